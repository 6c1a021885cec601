pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal

// Text in the style's font and colour, wrapping; plain text, so markup in server text shows as
// it is and names no image to fetch.
Label {
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
}
