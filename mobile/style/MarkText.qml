pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A mark beside a row's badges (followed, upvoted): plain text in the warning colour, centred on
// the height it is given.
Text {
    textFormat: Text.PlainText
    color: Theme.WarningBrush
    verticalAlignment: Text.AlignVCenter
}
