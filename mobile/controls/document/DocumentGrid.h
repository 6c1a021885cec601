#pragma once

#include "controls/document/DocumentPlanNodes.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

namespace Brenvik {

// A cell of a DocumentGrid: placed by its node, sized by the grid to fill its whole area, and
// as tall as its implicit height asks (at least).
class DocumentGridCell : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brenvik::DocumentCellNode* node READ Node WRITE SetNode NOTIFY nodeChanged FINAL)

public:
    explicit DocumentGridCell(QQuickItem* parent = nullptr);

    DocumentCellNode* Node() const { return node_; }
    void SetNode(DocumentCellNode* node);

signals:
    void nodeChanged();

private:
    QPointer<DocumentCellNode> node_;
};

// The grid of a document table: star columns that share the width by weight but never go below
// their minimums, rows as tall as their tallest cell (a cell spanning rows shares what it lacks
// among them), every cell stretched over its area. Edges fall on whole pixels so that the cells'
// lines meet.
class DocumentGrid : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        Brenvik::DocumentTableNode* table READ Table WRITE SetTable NOTIFY tableChanged FINAL)

public:
    explicit DocumentGrid(QQuickItem* parent = nullptr);

    DocumentTableNode* Table() const { return table_; }
    void SetTable(DocumentTableNode* table);

    // The widths of the columns sharing `width`: by weight, each at least its minimum (all at
    // their minimums when the width does not reach their sum).
    [[nodiscard]] static QList<double> ColumnWidths(const QList<DocumentColumnPlan>& columns,
                                                    double width);
    // Whole-pixel positions of the column edges, first 0.
    [[nodiscard]] static QList<double> Edges(const QList<double>& sizes);

signals:
    void tableChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    void Relayout();
    [[nodiscard]] QList<DocumentGridCell*> Cells() const;
    [[nodiscard]] QList<double> RowHeights(const QList<DocumentGridCell*>& cells) const;

    QPointer<DocumentTableNode> table_;
    // Set while the grid sizes its cells, whose implicit heights follow their widths at once.
    bool arranging_ = false;
};

} // namespace Brenvik
