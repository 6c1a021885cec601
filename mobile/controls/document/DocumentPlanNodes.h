/*
 * Exposes a render plan to QML as three kinds of read-only objects that nest in a circle: blocks
 * may hold a table, a table holds cells, and a cell holds blocks again. The getters read from the
 * plan data each node keeps. The properties are CONSTANT, without change signals, so bindings
 * would not notice a later change to that data; new content needs new nodes.
 */
#pragma once

#include "controls/document/DocumentRenderPlan.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQmlIntegration>

namespace Brenvik {

// Needed ahead of its definition because a block points to a table, whose cells point back to
// blocks.
class DocumentTableNode;

// The render plan as objects that QML delegates bind to. A tree of nodes is made at once from a
// plan and never changes; the document panel drops the whole tree when it rebuilds.
class DocumentBlockNode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document panel.")
    Q_PROPERTY(bool IsSeparator READ IsSeparator CONSTANT FINAL)
    Q_PROPERTY(bool IsTable READ IsTable CONSTANT FINAL)
    Q_PROPERTY(QString Text READ Text CONSTANT FINAL)
    Q_PROPERTY(double FontSize READ FontSize CONSTANT FINAL)
    Q_PROPERTY(int LineHeight READ LineHeight CONSTANT FINAL)
    Q_PROPERTY(int FontWeight READ FontWeight CONSTANT FINAL)
    Q_PROPERTY(double TopMargin READ TopMargin CONSTANT FINAL)
    Q_PROPERTY(Brenvik::DocumentTableNode* Table READ Table CONSTANT FINAL)

public:
    DocumentBlockNode(const DocumentPlanItem& item, QObject* parent);

    bool IsSeparator() const { return item_.What == DocumentPlanItem::Kind::Separator; }
    bool IsTable() const { return item_.What == DocumentPlanItem::Kind::Table; }
    QString Text() const { return item_.Text; }
    double FontSize() const { return item_.FontSize; }
    int LineHeight() const { return item_.LineHeight; }
    int FontWeight() const { return item_.FontWeight; }
    double TopMargin() const { return item_.TopMargin; }
    DocumentTableNode* Table() const { return table_; }

    // One node per item, children of `parent`.
    [[nodiscard]] static QList<DocumentBlockNode*> Nodes(const QList<DocumentPlanItem>& items,
                                                         QObject* parent);

private:
    // A copy, so the node does not depend on the list it was made from.
    DocumentPlanItem item_;
    // Null unless the item carries a table; otherwise a child of this node.
    DocumentTableNode* table_ = nullptr;
};

// One table cell: its place and spans stay in the plan for layout code in C++, while QML sees the
// header flag and the content.
class DocumentCellNode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document panel.")
    Q_PROPERTY(bool IsHeader READ IsHeader CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<Brenvik::DocumentBlockNode> Blocks READ Blocks CONSTANT FINAL)

public:
    DocumentCellNode(const DocumentCellPlan& cell, QObject* parent);

    const DocumentCellPlan& Plan() const { return plan_; }
    bool IsHeader() const { return plan_.IsHeader; }
    // The cell's nested blocks, or its one text, or nothing.
    QQmlListProperty<DocumentBlockNode> Blocks();

private:
    DocumentCellPlan plan_;
    // Children of this cell, made from the plan's Content in the same order.
    QList<DocumentBlockNode*> blocks_;
};

// A table whose cells are all made in the constructor. The plan passed in must not be null, as it
// is dereferenced without a check.
class DocumentTableNode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document panel.")
    Q_PROPERTY(bool IsTopLevel READ IsTopLevel CONSTANT FINAL)
    Q_PROPERTY(double MinimumOuterWidth READ MinimumOuterWidth CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<Brenvik::DocumentCellNode> Cells READ Cells CONSTANT FINAL)

public:
    DocumentTableNode(std::shared_ptr<const DocumentTablePlan> plan, QObject* parent);

    const DocumentTablePlan& Plan() const { return *plan_; }
    bool IsTopLevel() const { return plan_->IsTopLevel; }
    double MinimumOuterWidth() const { return plan_->MinimumOuterWidth(); }
    QQmlListProperty<DocumentCellNode> Cells();

private:
    // Shared with the item of the block node that made this table, so the plan is not copied.
    std::shared_ptr<const DocumentTablePlan> plan_;
    // In the order of the plan's Cells, so an index fits both lists.
    QList<DocumentCellNode*> cells_;
};

} // namespace Brenvik
