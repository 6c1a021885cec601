pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal // qmllint disable unused-imports
import QtQuick.Templates as T
import Brenvik.Mobile

// The shape of the chips: rounded ends, a 1-pixel border; primary fill and accent border when
// checked.
Rectangle {
    id: shape

    required property T.AbstractButton control

    implicitWidth: 32
    implicitHeight: 28
    radius: height / 2
    border.width: 1
    color: shape.control.checked ? Theme.PrimaryBrush
                                 : shape.control.down ? shape.control.Universal.baseMediumLowColor
                                                      : shape.control.Universal.baseLowColor
    border.color: shape.control.checked ? Theme.AccentBrush
                                        : shape.control.Universal.baseMediumLowColor
}
