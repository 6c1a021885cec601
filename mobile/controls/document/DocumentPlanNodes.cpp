/*
 * Builds the node tree by mutual recursion: a block node with a table makes a table node, that
 * makes one cell node per planned cell, and a cell makes block nodes for its content. Each node is
 * the QObject parent of those below it, so deleting the root's parent frees the tree.
 */
#include "controls/document/DocumentPlanNodes.h"

namespace Brenvik {

DocumentBlockNode::DocumentBlockNode(const DocumentPlanItem& item, QObject* parent)
    : QObject(parent)
    , item_(item) {
    if (item_.Table)
        table_ = new DocumentTableNode(item_.Table, this);
}

QList<DocumentBlockNode*> DocumentBlockNode::Nodes(const QList<DocumentPlanItem>& items,
                                                   QObject* parent) {
    QList<DocumentBlockNode*> nodes;
    nodes.reserve(items.size());
    for (const DocumentPlanItem& item : items)
        nodes.append(new DocumentBlockNode(item, parent));
    return nodes;
}

DocumentCellNode::DocumentCellNode(const DocumentCellPlan& cell, QObject* parent)
    : QObject(parent)
    , plan_(cell)
    , blocks_(DocumentBlockNode::Nodes(cell.Content, this)) {}

QQmlListProperty<DocumentBlockNode> DocumentCellNode::Blocks() {
    return {this, &blocks_};
}

DocumentTableNode::DocumentTableNode(std::shared_ptr<const DocumentTablePlan> plan, QObject* parent)
    : QObject(parent)
    , plan_(std::move(plan)) {
    // The parameter has been moved from by now, so the cells must be read through plan_.
    cells_.reserve(plan_->Cells.size());
    for (const DocumentCellPlan& cell : plan_->Cells)
        cells_.append(new DocumentCellNode(cell, this));
}

QQmlListProperty<DocumentCellNode> DocumentTableNode::Cells() {
    return {this, &cells_};
}

} // namespace Brenvik
