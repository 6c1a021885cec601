pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The title of a card, a section or a status: semi-bold body text.
BodyText {
    font.weight: Font.DemiBold
}
