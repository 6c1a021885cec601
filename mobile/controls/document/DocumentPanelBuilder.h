#pragma once

#include "DocumentPlanNodes.h"
#include "records/EntryDocument.h"
#include "viewmodels/Command.h"

#include <QPointer>
#include <QQmlListProperty>
#include <QQuickItem>
#include <QVariant>
#include <QtQmlIntegration>

namespace Brenvik {

// The state of a document panel (RichDocumentPanel.qml): the document, the base font size and
// the link command. Any change marks the panel for a rebuild at its next polish, so several
// changes in a row rebuild once; the rebuild replaces `blocks`, which the panel's QML turns into
// controls.
class DocumentPanelBuilder : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Holds a Ref<EntryDocument>; anything else, null included, is no document.
    Q_PROPERTY(QVariant document READ DocumentValue WRITE SetDocument NOTIFY documentChanged FINAL)
    Q_PROPERTY(double baseFontSize READ BaseFontSize WRITE SetBaseFontSize NOTIFY
                   baseFontSizeChanged FINAL)
    Q_PROPERTY(Brenvik::Command* linkCommand READ LinkCommand WRITE SetLinkCommand NOTIFY
                   linkCommandChanged FINAL)
    Q_PROPERTY(
        QQmlListProperty<Brenvik::DocumentBlockNode> blocks READ Blocks NOTIFY blocksChanged FINAL)

public:
    explicit DocumentPanelBuilder(QQuickItem* parent = nullptr);

    const Ref<EntryDocument>& Document() const { return m_document; }
    QVariant DocumentValue() const;
    void SetDocument(const QVariant& value);
    double BaseFontSize() const { return m_baseFontSize; }
    void SetBaseFontSize(double size);
    Command* LinkCommand() const { return m_linkCommand; }
    void SetLinkCommand(Command* command);
    QQmlListProperty<DocumentBlockNode> Blocks();
    const QList<DocumentBlockNode*>& BlockNodes() const { return m_blocks; }

signals:
    void documentChanged();
    void baseFontSizeChanged();
    void linkCommandChanged();
    void blocksChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;

private:
    void MarkDirty();
    void Rebuild();

    Ref<EntryDocument> m_document;
    double m_baseFontSize = DocumentRenderPlan::DefaultBaseFontSize;
    QPointer<Command> m_linkCommand;
    bool m_dirty = true;
    // Owns the nodes of the last rebuild.
    QObject* m_nodes = nullptr;
    QList<DocumentBlockNode*> m_blocks;
};

} // namespace Brenvik
