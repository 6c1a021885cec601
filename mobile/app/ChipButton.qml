pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A fully rounded toggle chip; checked it takes the primary colour with an accent border.
TextButton {
    id: control

    checkable: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: 13

    background: ChipBackground {
        control: control
    }
}
