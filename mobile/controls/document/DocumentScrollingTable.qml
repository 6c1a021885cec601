pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import Brenvik.Mobile

// A top-level document table: as wide as the space it is given but never narrower than its
// columns' minimums, scrolling sideways when that is wider than the space.
Flickable {
    id: scroller

    required property DocumentTableNode node
    property Command linkCommand

    height: table.height
    contentWidth: table.width
    contentHeight: table.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: scroller.contentWidth > scroller.width
    clip: true
    ScrollBar.horizontal: ScrollBar {
        policy: ScrollBar.AsNeeded
    }

    DocumentTable {
        id: table

        objectName: "scrollingTable"
        width: Math.max(scroller.node.MinimumOuterWidth, scroller.width)
        node: scroller.node
        linkCommand: scroller.linkCommand
    }
}
