#include "DocumentPlanNodes.h"

namespace Brenvik {

DocumentBlockNode::DocumentBlockNode(const DocumentPlanItem& item, QObject* parent)
    : QObject(parent)
    , m_item(item) {
    if (m_item.Table)
        m_table = new DocumentTableNode(m_item.Table, this);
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
    , m_plan(cell)
    , m_blocks(DocumentBlockNode::Nodes(cell.Content, this)) {}

QQmlListProperty<DocumentBlockNode> DocumentCellNode::Blocks() {
    return {this, &m_blocks};
}

DocumentTableNode::DocumentTableNode(std::shared_ptr<const DocumentTablePlan> plan, QObject* parent)
    : QObject(parent)
    , m_plan(std::move(plan)) {
    m_cells.reserve(m_plan->Cells.size());
    for (const DocumentCellPlan& cell : m_plan->Cells)
        m_cells.append(new DocumentCellNode(cell, this));
}

QQmlListProperty<DocumentCellNode> DocumentTableNode::Cells() {
    return {this, &m_cells};
}

} // namespace Brenvik
