pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// Blue in both themes, whatever the theme's accent.
TextButton {
    id: blueButton

    textColor: "#FFFFFF"
    font.weight: Font.DemiBold
    background: Rectangle {
        implicitWidth: 32
        implicitHeight: 32
        color: blueButton.down ? "#1E40AF" : "#1D4ED8"
    }
}
