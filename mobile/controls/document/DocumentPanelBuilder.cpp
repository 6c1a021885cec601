#include "DocumentPanelBuilder.h"

#include "viewmodels/Command.h"

namespace Brenvik {

DocumentPanelBuilder::DocumentPanelBuilder(QQuickItem* parent)
    : QQuickItem(parent) {}

QVariant DocumentPanelBuilder::DocumentValue() const {
    return m_document ? QVariant::fromValue(m_document) : QVariant::fromValue(nullptr);
}

void DocumentPanelBuilder::SetDocument(const QVariant& value) {
    Ref<EntryDocument> document = value.value<Ref<EntryDocument>>();
    // An equal document shows the same.
    if (document == m_document)
        return;
    m_document = std::move(document);
    MarkDirty();
    emit documentChanged();
}

void DocumentPanelBuilder::SetBaseFontSize(double size) {
    if (size == m_baseFontSize)
        return;
    m_baseFontSize = size;
    MarkDirty();
    emit baseFontSizeChanged();
}

void DocumentPanelBuilder::SetLinkCommand(Command* command) {
    if (command == m_linkCommand)
        return;
    m_linkCommand = command;
    MarkDirty();
    emit linkCommandChanged();
}

QQmlListProperty<DocumentBlockNode> DocumentPanelBuilder::Blocks() {
    return {this, &m_blocks};
}

void DocumentPanelBuilder::componentComplete() {
    QQuickItem::componentComplete();
    polish();
}

void DocumentPanelBuilder::MarkDirty() {
    m_dirty = true;
    polish();
}

void DocumentPanelBuilder::updatePolish() {
    if (m_dirty)
        Rebuild();
}

void DocumentPanelBuilder::Rebuild() {
    m_dirty = false;
    QObject* previous = m_nodes;
    m_nodes = new QObject(this);
    m_blocks = DocumentBlockNode::Nodes(DocumentRenderPlan::Build(m_document.get(), m_baseFontSize),
                                        m_nodes);
    emit blocksChanged();
    // The delegates of the old nodes are gone by now; bindings may still be queued on them.
    if (previous)
        previous->deleteLater();
}

} // namespace Brenvik
