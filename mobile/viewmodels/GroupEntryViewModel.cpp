/*
 * Fetches an entry's document when its row is expanded and reports progress through the status
 * text. Setting IsExpanded runs a change hook, the hook starts the load, and the reply fills the
 * document and clears the status. A failure puts its message in the status and leaves the document
 * null, so a later expansion asks again.
 */
#include "viewmodels/GroupEntryViewModel.h"

#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"

namespace Brenvik {
namespace {
const QString What = QStringLiteral("GroupEntryViewModel");
} // namespace

GroupEntryViewModel::GroupEntryViewModel(std::shared_ptr<ApiClient> api, QString groupId,
                                         Ref<GroupEntry> entry, QObject* parent)
    : ObservableObject(parent)
    , api_(std::move(api))
    , groupId_(std::move(groupId))
    , entry_(std::move(entry)) {}

void GroupEntryViewModel::setIsExpanded(bool value) {
    // The last argument is the hook that starts the fetch, so isExpanded_ must be changed through
    // this setter.
    SetProperty(isExpanded_, value,
                Notice(PropertyNames::IsExpanded, &GroupEntryViewModel::IsExpandedChanged), {},
                &GroupEntryViewModel::OnIsExpandedChanged);
}

QVariant GroupEntryViewModel::DocumentValue() const {
    // QML gets a plain null here, not a variant that wraps an empty Ref.
    if (!document_)
        return QVariant::fromValue(nullptr);
    return QVariant::fromValue(document_);
}

void GroupEntryViewModel::setDocument(Ref<EntryDocument> value) {
    SetProperty(document_, std::move(value),
                Notice(PropertyNames::Document, &GroupEntryViewModel::DocumentChanged));
}

void GroupEntryViewModel::setEntryStatus(QString value) {
    SetProperty(entryStatus_, std::move(value),
                Notice(PropertyNames::EntryStatus, &GroupEntryViewModel::EntryStatusChanged));
}

void GroupEntryViewModel::OnIsExpandedChanged(bool value) {
    // Collapsing loads nothing, and a document already held is not fetched again.
    if (!value || document_)
        return;
    StartDetached(LoadDocumentAsync(), What);
}

QCoro::Task<> GroupEntryViewModel::LoadDocumentAsync() {
    return RunOperation(
        this, &GroupEntryViewModel::loading_,
        [this, api = api_] {
            setEntryStatus(LoadingText.toString());
            return api->GetEntryDocumentAsync(groupId_, entry_->Number);
        },
        [this](Ref<EntryDocument> document) {
            // The document is set before the loading text is cleared, so the row is not left with
            // neither.
            setDocument(std::move(document));
            setEntryStatus(QString());
        },
        [this](QString failure) { setEntryStatus(std::move(failure)); });
}

} // namespace Brenvik
