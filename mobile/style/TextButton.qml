pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A button whose caption is always plain text: a button's own label would render markup and
// fetch images named in the text.
Button {
    id: control

    // The caption colour; an icon glyph inside takes it too.
    property color textColor: !control.enabled ? control.Universal.baseLowColor
                                               : control.checked || control.highlighted
                                                 ? Theme.OnFillBrush : control.Universal.baseHighColor
    property int textAlignment: Text.AlignHCenter

    contentItem: CaptionText {
        text: control.text
        font: control.font
        color: control.textColor
        horizontalAlignment: control.textAlignment
    }
}
