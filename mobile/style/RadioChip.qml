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

    contentItem: CaptionText {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        color: control.checked ? Theme.OnFillBrush : control.Universal.foreground
        opacity: control.enabled ? 1 : 0.2
    }

    background: ChipBackground {
        control: control
    }
}
