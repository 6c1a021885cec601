pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A separator line of a document: plain text in the secondary colour.
Text {
    id: separator

    required property DocumentBlockNode node

    text: separator.node.Text
    textFormat: Text.PlainText
    color: Theme.SecondaryTextBrush
    font.pixelSize: separator.node.FontSize
}
