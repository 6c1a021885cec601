pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// Blue in both themes, whatever the theme's accent.
TextButton {
    id: blueButton

    textColor: Theme.OnFillBrush
    font.weight: Font.DemiBold
    background: Rectangle {
        implicitWidth: 32
        implicitHeight: 32
        color: blueButton.down ? Theme.BlueButtonPressedBrush : Theme.BlueButtonBrush
    }
}
