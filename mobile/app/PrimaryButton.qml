pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The main action of a screen: primary colour, darker under the pointer and while pressed, white
// caption in every state.
TextButton {
    id: control

    textColor: "#FFFFFF"

    background: Rectangle {
        implicitWidth: 32
        implicitHeight: 32
        radius: 4
        opacity: control.enabled ? 1 : 0.5
        color: control.down ? Theme.PrimaryPressedBrush
                            : control.hovered ? Theme.PrimaryHoverBrush : Theme.PrimaryBrush
    }
}
