pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A radio button drawn as a chip: one of a group is checked, in the primary colour.
RadioButton {
    id: control

    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: 13
    indicator: null

    contentItem: Text {
        text: control.text
        font: control.font
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: control.checked ? "#FFFFFF" : control.Universal.foreground
        opacity: control.enabled ? 1 : 0.2
    }

    background: ChipBackground {
        control: control
    }
}
