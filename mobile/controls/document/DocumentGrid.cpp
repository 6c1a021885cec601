/*
 * Lays out table cells in the scene graph's polish step. A new table, another width, an added or
 * removed child, or a cell's new node or implicit height requests a polish, and updatePolish then
 * runs Relayout. That sets the cells' x and width from the column edges, reads the implicit
 * heights that result, and only then derives the rows and sets y and height. Plans index straight
 * into the edge lists, so position plus span must stay within the table's column and row counts.
 */
#include "controls/document/DocumentGrid.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Brenvik {

DocumentGridCell::DocumentGridCell(QQuickItem* parent)
    : QQuickItem(parent) {}

void DocumentGridCell::SetNode(DocumentCellNode* node) {
    if (node == node_)
        return;
    node_ = node;
    emit nodeChanged();
}

DocumentGrid::DocumentGrid(QQuickItem* parent)
    : QQuickItem(parent) {}

void DocumentGrid::SetTable(DocumentTableNode* table) {
    if (table == table_)
        return;
    table_ = table;
    polish();
    emit tableChanged();
}

QList<double> DocumentGrid::ColumnWidths(const QList<DocumentColumnPlan>& columns, double width) {
    // -1 marks a column that has no width yet, since 0 is a possible width.
    QList<double> widths(columns.size(), -1);
    double remaining = width;
    double weights = 0;
    for (const DocumentColumnPlan& column : columns)
        weights += column.Weight;
    // A column whose share falls below its minimum takes its minimum and leaves the share; the
    // others' shares only shrink, so one pass fixes every such column of a round.
    for (bool fixedAny = true; fixedAny && weights > 0;) {
        fixedAny = false;
        // Stays fixed for the whole round while `remaining` and `weights` change. For width 100,
        // weights 1 and 1 and minimums 70 and 10, round one has 50 per weight and fixes the first
        // column at 70; round two has 30, which suits the second column.
        const double perWeight = remaining / weights;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (widths[i] >= 0 || columns[i].Weight * perWeight >= columns[i].MinimumWidth)
                continue;
            widths[i] = columns[i].MinimumWidth;
            remaining -= columns[i].MinimumWidth;
            weights -= columns[i].Weight;
            fixedAny = true;
        }
    }
    // When every column has taken its minimum, no weight is left to divide by.
    const double perWeight = weights > 0 ? remaining / weights : 0;
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (widths[i] < 0)
            widths[i] = columns[i].Weight * perWeight;
    return widths;
}

QList<double> DocumentGrid::Edges(const QList<double>& sizes) {
    QList<double> edges{0};
    double sum = 0;
    for (const double size : sizes) {
        sum += size;
        // Rounding the running sum keeps errors from adding up: three sizes of 33.4 give edges 0,
        // 33, 67 and 100, while rounding each size would end at 99.
        edges.append(std::round(sum));
    }
    return edges;
}

void DocumentGrid::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change != ItemChildAddedChange && change != ItemChildRemovedChange)
        return;
    if (auto* cell = qobject_cast<DocumentGridCell*>(data.item);
        cell && change == ItemChildAddedChange) {
        connect(cell, &QQuickItem::implicitHeightChanged, this, [this] {
            // Relayout itself changes implicit heights by setting widths; without this check each
            // pass could request another.
            if (!arranging_)
                polish();
        });
        connect(cell, &DocumentGridCell::nodeChanged, this, &QQuickItem::polish);
    }
    polish();
}

void DocumentGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is no input to the layout, so a change of height alone needs no new pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void DocumentGrid::updatePolish() {
    arranging_ = true;
    Relayout();
    arranging_ = false;
}

QList<DocumentGridCell*> DocumentGrid::Cells() const {
    QList<DocumentGridCell*> cells;
    // A cell without a node has no position in the plan, so it is left out and keeps its geometry.
    for (QQuickItem* child : childItems())
        if (auto* cell = qobject_cast<DocumentGridCell*>(child); cell && cell->Node())
            cells.append(cell);
    return cells;
}

void DocumentGrid::Relayout() {
    if (!table_) {
        setImplicitSize(0, 0);
        return;
    }
    const DocumentTablePlan& plan = table_->Plan();
    const QList<double> columnEdges = Edges(ColumnWidths(plan.Columns, width()));
    const QList<DocumentGridCell*> cells = Cells();
    // Widths first: a cell's height follows from its width.
    for (DocumentGridCell* cell : cells) {
        const DocumentCellPlan& at = cell->Node()->Plan();
        cell->setX(columnEdges[at.Column]);
        cell->setWidth(columnEdges[at.Column + at.ColumnSpan] - columnEdges[at.Column]);
    }
    const QList<double> rowEdges = Edges(RowHeights(cells));
    for (DocumentGridCell* cell : cells) {
        const DocumentCellPlan& at = cell->Node()->Plan();
        cell->setY(rowEdges[at.Row]);
        cell->setHeight(rowEdges[at.Row + at.RowSpan] - rowEdges[at.Row]);
    }
    // The edges start with 0, so last() is valid even for a table without rows.
    setImplicitSize(plan.NaturalWidth, rowEdges.last());
}

QList<double> DocumentGrid::RowHeights(const QList<DocumentGridCell*>& cells) const {
    QList<double> heights(table_->Plan().RowCount, 0);
    QList<DocumentGridCell*> bySpan = cells;
    // Single rows first, so that a spanning cell adds only what its rows still lack.
    std::stable_sort(bySpan.begin(), bySpan.end(), [](DocumentGridCell* a, DocumentGridCell* b) {
        return a->Node()->Plan().RowSpan < b->Node()->Plan().RowSpan;
    });
    for (DocumentGridCell* cell : bySpan) {
        const DocumentCellPlan& at = cell->Node()->Plan();
        const auto first = heights.begin() + at.Row;
        // Rounding the wanted height up keeps the row heights whole and never cuts off a fraction
        // of the content.
        const double lacking =
            std::ceil(cell->implicitHeight()) - std::accumulate(first, first + at.RowSpan, 0.0);
        if (lacking <= 0)
            continue;
        const double share = std::floor(lacking / at.RowSpan);
        for (int r = 0; r < at.RowSpan; ++r)
            first[r] += share;
        // The last row takes what the division leaves over. A cell wanting 51 over two rows of 20
        // lacks 11: each row gets 5 and the last 1 more, giving 25 and 26.
        first[at.RowSpan - 1] += lacking - share * at.RowSpan;
    }
    return heights;
}

} // namespace Brenvik
