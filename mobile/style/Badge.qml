pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A small coloured label with white semi-bold text.
Control {
    id: badge

    property string text
    property color color: Theme.AccentBrush

    leftPadding: 6
    rightPadding: 6
    topPadding: 2
    bottomPadding: 2

    background: Rectangle {
        color: badge.color
        radius: Units.badgeRadius
    }

    contentItem: Text {
        text: badge.text
        textFormat: Text.PlainText
        color: Theme.OnFillBrush
        font.pixelSize: Units.badgeFontSize
        font.weight: Font.DemiBold
        verticalAlignment: Text.AlignVCenter
    }
}
