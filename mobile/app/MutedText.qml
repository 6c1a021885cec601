pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// Secondary text: smaller, in the secondary colour, wrapping.
Label {
    color: Theme.SecondaryTextBrush
    font.pixelSize: 12
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
