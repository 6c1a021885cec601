pragma ComponentBehavior: Bound
import Brenvik.Mobile

// A rich document: merged paragraphs, headings, separators and bordered tables, every text a
// link text block whose links run linkCommand. Set its width; its height follows the content.
DocumentPanelBuilder {
    id: panel

    implicitHeight: stack.implicitHeight

    DocumentBlockList {
        id: stack

        width: panel.width
        spacing: 6
        blocks: panel.blocks
        linkCommand: panel.linkCommand
    }
}
