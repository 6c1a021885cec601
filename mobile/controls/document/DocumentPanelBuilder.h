#pragma once

#include "controls/document/DocumentPlanNodes.h"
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

    const Ref<EntryDocument>& Document() const { return document_; }
    QVariant DocumentValue() const;
    void SetDocument(const QVariant& value);
    double BaseFontSize() const { return baseFontSize_; }
    void SetBaseFontSize(double size);
    Command* LinkCommand() const { return linkCommand_; }
    void SetLinkCommand(Command* command);
    QQmlListProperty<DocumentBlockNode> Blocks();
    const QList<DocumentBlockNode*>& BlockNodes() const { return blocks_; }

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

    Ref<EntryDocument> document_;
    double baseFontSize_ = DocumentRenderPlan::DefaultBaseFontSize;
    QPointer<Command> linkCommand_;
    bool dirty_ = true;
    // Owns the nodes of the last rebuild.
    QObject* nodes_ = nullptr;
    QList<DocumentBlockNode*> blocks_;
};

} // namespace Brenvik
