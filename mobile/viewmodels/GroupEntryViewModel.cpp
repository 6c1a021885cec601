#include "viewmodels/GroupEntryViewModel.h"

#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/OperationFailure.h"
#include "viewmodels/PropertyNames.h"

#include <QPointer>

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
    SetProperty(isExpanded_, value,
                Notice(PropertyNames::IsExpanded, &GroupEntryViewModel::IsExpandedChanged), {},
                &GroupEntryViewModel::OnIsExpandedChanged);
}

QVariant GroupEntryViewModel::DocumentValue() const {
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
    if (!value || document_ || loading_)
        return;
    StartDetached(LoadDocumentAsync(), What);
}

QCoro::Task<> GroupEntryViewModel::LoadDocumentAsync() {
    QPointer<GroupEntryViewModel> self(this);
    const std::shared_ptr<ApiClient> api = api_;
    loading_ = true;
    setEntryStatus(LoadingText.toString());
    try {
        Ref<EntryDocument> document = co_await api->GetEntryDocumentAsync(groupId_, entry_->Number);
        if (!self)
            co_return;
        setDocument(std::move(document));
        setEntryStatus(QString());
    } catch (...) {
        if (!self)
            co_return;
        setEntryStatus(OperationFailureText(What, std::current_exception()));
    }
    loading_ = false;
}

} // namespace Brenvik
