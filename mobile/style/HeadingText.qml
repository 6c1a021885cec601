pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The heading of a screen or a prompt: large bold body text.
BodyText {
    font.pixelSize: Units.headingFontSize
    font.weight: Font.Bold
}
