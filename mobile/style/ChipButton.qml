pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A fully rounded toggle chip; checked it takes the primary colour with an accent border.
TextButton {
    id: control

    checkable: true
    leftPadding: Units.chipHorizontalPadding
    rightPadding: Units.chipHorizontalPadding
    topPadding: Units.chipVerticalPadding
    bottomPadding: Units.chipVerticalPadding
    font.pixelSize: Units.bodyFontSize

    background: ChipBackground {
        control: control
    }
}
