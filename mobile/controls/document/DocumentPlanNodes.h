#pragma once

#include "DocumentRenderPlan.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQmlIntegration>

namespace Brenvik {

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

    bool IsSeparator() const { return m_item.What == DocumentPlanItem::Kind::Separator; }
    bool IsTable() const { return m_item.What == DocumentPlanItem::Kind::Table; }
    QString Text() const { return m_item.Text; }
    double FontSize() const { return m_item.FontSize; }
    int LineHeight() const { return m_item.LineHeight; }
    int FontWeight() const { return m_item.FontWeight; }
    double TopMargin() const { return m_item.TopMargin; }
    DocumentTableNode* Table() const { return m_table; }

    // One node per item, children of `parent`.
    [[nodiscard]] static QList<DocumentBlockNode*> Nodes(const QList<DocumentPlanItem>& items,
                                                         QObject* parent);

private:
    DocumentPlanItem m_item;
    DocumentTableNode* m_table = nullptr;
};

class DocumentCellNode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document panel.")
    Q_PROPERTY(bool IsHeader READ IsHeader CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<Brenvik::DocumentBlockNode> Blocks READ Blocks CONSTANT FINAL)

public:
    DocumentCellNode(const DocumentCellPlan& cell, QObject* parent);

    const DocumentCellPlan& Plan() const { return m_plan; }
    bool IsHeader() const { return m_plan.IsHeader; }
    // The cell's nested blocks, or its one text, or nothing.
    QQmlListProperty<DocumentBlockNode> Blocks();

private:
    DocumentCellPlan m_plan;
    QList<DocumentBlockNode*> m_blocks;
};

class DocumentTableNode final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the document panel.")
    Q_PROPERTY(bool IsTopLevel READ IsTopLevel CONSTANT FINAL)
    Q_PROPERTY(double MinimumOuterWidth READ MinimumOuterWidth CONSTANT FINAL)
    Q_PROPERTY(QQmlListProperty<Brenvik::DocumentCellNode> Cells READ Cells CONSTANT FINAL)

public:
    DocumentTableNode(std::shared_ptr<const DocumentTablePlan> plan, QObject* parent);

    const DocumentTablePlan& Plan() const { return *m_plan; }
    bool IsTopLevel() const { return m_plan->IsTopLevel; }
    double MinimumOuterWidth() const { return m_plan->MinimumOuterWidth(); }
    QQmlListProperty<DocumentCellNode> Cells();

private:
    std::shared_ptr<const DocumentTablePlan> m_plan;
    QList<DocumentCellNode*> m_cells;
};

} // namespace Brenvik
