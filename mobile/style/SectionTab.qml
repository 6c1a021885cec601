pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A section tab. It is not checkable itself: `checked` follows the section flag it is bound to,
// and a press only runs the section's command.
CommandButton {
    font.weight: Font.DemiBold
    leftPadding: 8
    rightPadding: 8
    topPadding: 7
    bottomPadding: 7
    checkable: false
}
