pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// A bordered table. The table draws its left and top lines and every cell its right and bottom
// ones, so each line is drawn once and the lines meet around spanning cells; where two lines
// cross, only one covers the pixel, since the lines are translucent.
Item {
    id: frame

    required property DocumentTableNode node
    property Command linkCommand
    readonly property color lineColor: Theme.TableLineBrush
    readonly property color headerColor: Theme.TableHeaderBrush

    implicitWidth: frame.node.MinimumOuterWidth
    implicitHeight: grid.height + 1

    Rectangle {
        width: 1
        height: frame.height
        color: frame.lineColor
    }

    Rectangle {
        x: 1
        width: frame.width - 1
        height: 1
        color: frame.lineColor
    }

    DocumentGrid {
        id: grid

        objectName: "grid"
        x: 1
        y: 1
        width: frame.width - 1
        table: frame.node

        Repeater {
            model: frame.node.Cells

            delegate: DocumentGridCell {
                id: cell

                required property DocumentCellNode modelData

                node: cell.modelData
                // The padding, and the cell's own bottom line.
                implicitHeight: content.height + 9

                Rectangle {
                    anchors.fill: parent
                    visible: cell.modelData.IsHeader
                    color: frame.headerColor
                }

                Rectangle {
                    x: cell.width - 1
                    width: 1
                    height: cell.height
                    color: frame.lineColor
                }

                Rectangle {
                    y: cell.height - 1
                    width: cell.width - 1
                    height: 1
                    color: frame.lineColor
                }

                DocumentBlockList {
                    id: content

                    x: 6
                    y: 4
                    width: Math.max(0, cell.width - 13)
                    spacing: 4
                    blocks: cell.modelData.Blocks
                    linkCommand: frame.linkCommand
                }
            }
        }
    }
}
