pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A text of a document: a link text block with the node's size, weight, line height and top margin.
LinkTextBlock {
    id: text

    required property DocumentBlockNode node

    linkText: text.node.Text
    lineHeight: text.node.LineHeight
    topPadding: text.node.TopMargin
    font.pixelSize: text.node.FontSize
    font.weight: text.node.FontWeight
}
