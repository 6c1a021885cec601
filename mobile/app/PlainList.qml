pragma ComponentBehavior: Bound
import QtQuick

// A list without item chrome: items sit 8 apart, and 8 below the last.
ListView {
    spacing: 8
    bottomMargin: 8
    clip: true
    boundsBehavior: Flickable.StopAtBounds
}
