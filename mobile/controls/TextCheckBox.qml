pragma ComponentBehavior: Bound
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A check box whose caption is plain text. Two-way: bind `checked` to the view model's flag and
// write it back on `toggled`; the box's own toggle keeps the binding, so it follows the flag.
CheckBox {
    id: control

    contentItem: CaptionText {
        leftPadding: control.indicator && !control.mirrored ? control.indicator.width + control.spacing : 0
        rightPadding: control.indicator && control.mirrored ? control.indicator.width + control.spacing : 0
        text: control.text
        font: control.font
        color: control.Universal.foreground
        opacity: control.enabled ? 1 : 0.2
    }
}
