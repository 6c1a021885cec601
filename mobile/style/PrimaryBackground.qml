pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Brenvik.Mobile

// The fill of the main action of a screen: primary colour, darker under the pointer and while
// pressed, faded while disabled.
Rectangle {
    id: shape

    required property T.AbstractButton control

    implicitWidth: 32
    implicitHeight: 32
    radius: Units.buttonRadius
    opacity: shape.control.enabled ? 1 : 0.5
    color: shape.control.down ? Theme.PrimaryPressedBrush
                              : shape.control.hovered ? Theme.PrimaryHoverBrush : Theme.PrimaryBrush
}
