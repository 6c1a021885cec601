/*
 * Defers the costly work to the polish step: a setter ignores a value equal to the stored one,
 * otherwise stores it, calls MarkDirty and signals. Qt then calls updatePolish, where Rebuild
 * turns the document and font size into a render plan and the plan into nodes under a fresh parent
 * object.
 */
#include "controls/document/DocumentPanelBuilder.h"

#include "viewmodels/Command.h"

namespace Brenvik {

DocumentPanelBuilder::DocumentPanelBuilder(QQuickItem* parent)
    : QQuickItem(parent) {}

QVariant DocumentPanelBuilder::DocumentValue() const {
    // Without a document the variant holds a null pointer, which QML reads as null rather than
    // undefined.
    return document_ ? QVariant::fromValue(document_) : QVariant::fromValue(nullptr);
}

void DocumentPanelBuilder::SetDocument(const QVariant& value) {
    Ref<EntryDocument> document = value.value<Ref<EntryDocument>>();
    // An equal document shows the same.
    if (document == document_)
        return;
    document_ = std::move(document);
    MarkDirty();
    emit documentChanged();
}

void DocumentPanelBuilder::SetBaseFontSize(double size) {
    if (size == baseFontSize_)
        return;
    baseFontSize_ = size;
    MarkDirty();
    emit baseFontSizeChanged();
}

void DocumentPanelBuilder::SetLinkCommand(Command* command) {
    if (command == linkCommand_)
        return;
    linkCommand_ = command;
    MarkDirty();
    emit linkCommandChanged();
}

QQmlListProperty<DocumentBlockNode> DocumentPanelBuilder::Blocks() {
    return {this, &blocks_};
}

void DocumentPanelBuilder::componentComplete() {
    QQuickItem::componentComplete();
    // dirty_ starts out true, so this builds the first blocks even if no property was ever set.
    polish();
}

void DocumentPanelBuilder::MarkDirty() {
    dirty_ = true;
    polish();
}

void DocumentPanelBuilder::updatePolish() {
    if (dirty_)
        Rebuild();
}

void DocumentPanelBuilder::Rebuild() {
    // Cleared before the work, so a change made by a blocksChanged handler marks the panel again
    // and is not lost.
    dirty_ = false;
    QObject* previous = nodes_;
    nodes_ = new QObject(this);
    blocks_ =
        DocumentBlockNode::Nodes(DocumentRenderPlan::Build(document_.get(), baseFontSize_), nodes_);
    emit blocksChanged();
    // The delegates of the old nodes are gone by now; bindings may still be queued on them.
    if (previous)
        previous->deleteLater();
}

} // namespace Brenvik
