pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A list without item chrome: items sit a list spacing apart, and as far below the last.
ListView {
    spacing: Units.listSpacing
    bottomMargin: Units.listSpacing
    clip: true
    boundsBehavior: Flickable.StopAtBounds
}
