pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The app's picture: a map pin over a folded page on the primary colour.
Rectangle {
    id: mark

    implicitWidth: 72
    implicitHeight: 72
    radius: width * 0.24
    color: Theme.PrimaryBrush

    Rectangle {
        x: mark.width * 0.22
        y: mark.height * 0.30
        width: mark.width * 0.56
        height: mark.height * 0.46
        radius: mark.width * 0.06
        color: Theme.OnFillBrush
        opacity: 0.9
    }

    Rectangle {
        id: pin

        x: mark.width * 0.36
        y: mark.height * 0.16
        width: mark.width * 0.28
        height: width
        radius: width / 2
        color: Theme.MarkPinBrush
        border.color: Theme.OnFillBrush
        border.width: Math.max(2, mark.width * 0.04)
    }

    Rectangle {
        anchors.horizontalCenter: pin.horizontalCenter
        y: pin.y + pin.height - 2
        width: mark.width * 0.05
        height: mark.height * 0.20
        radius: width / 2
        color: Theme.MarkPinBrush
    }
}
