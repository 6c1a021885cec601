pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The controls of a list of document blocks, top to bottom. A top-level table is at least as
// wide as the list and scrolls sideways when it needs more; a nested one stretches.
Column {
    id: list

    // The DocumentBlockNode list to show.
    property var blocks
    property Command linkCommand

    // By address: a table's cells hold block lists in turn.
    function show(loader: Loader, node: DocumentBlockNode) {
        if (node.IsSeparator)
            loader.setSource(Qt.resolvedUrl("DocumentSeparator.qml"), {node: node})
        else if (!node.IsTable)
            loader.setSource(Qt.resolvedUrl("DocumentText.qml"),
                             {node: node, linkCommand: list.linkCommand})
        else
            loader.setSource(Qt.resolvedUrl(node.Table.IsTopLevel ? "DocumentScrollingTable.qml"
                                                                  : "DocumentTable.qml"),
                             {node: node.Table, linkCommand: list.linkCommand})
    }

    Repeater {
        model: list.blocks

        delegate: Loader {
            id: block

            required property DocumentBlockNode modelData

            width: list.width
            Component.onCompleted: list.show(block, block.modelData)
        }
    }
}
