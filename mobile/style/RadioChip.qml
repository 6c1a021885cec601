pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A radio button drawn as a chip: one of a group is checked, in the primary colour.
RadioButton {
    id: control

    leftPadding: Units.chipHorizontalPadding
    rightPadding: Units.chipHorizontalPadding
    topPadding: Units.chipVerticalPadding
    bottomPadding: Units.chipVerticalPadding
    font.pixelSize: Units.bodyFontSize
    indicator: null

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.checked ? Theme.OnFillBrush : control.Universal.foreground
        opacity: control.enabled ? 1 : 0.2
    }

    background: ChipBackground {
        control: control
    }
}
