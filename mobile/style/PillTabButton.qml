pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A tab of a pill tab bar.
TabButton {
    id: control

    font.pixelSize: Units.mediumFontSize
    font.weight: Font.DemiBold
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    implicitHeight: Math.max(38, implicitContentHeight)

    contentItem: CaptionText {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        color: control.checked ? control.Universal.foreground : control.Universal.baseMediumColor
    }
}
