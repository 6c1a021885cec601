pragma ComponentBehavior: Bound
import Brenvik.Mobile

// Secondary text: smaller body text in the secondary colour.
BodyText {
    color: Theme.SecondaryTextBrush
    font.pixelSize: Units.smallFontSize
}
