/*
 * Runs the page of one group: it shows the picked group at once, starts a load of the full detail
 * from the constructor and merges the reply into the page. Badge, progress, info and details are
 * computed from group_ on each read, so replacing the group means announcing each of them, while
 * description, highlights and flags are stored and announced by their setters. The follow toggle
 * and the open operations run separately from the load.
 */
#include "viewmodels/GroupDetailViewModel.h"

#include "services/ApiClient.h"
#include "services/LocationService.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/GroupStyling.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"

#include <QStringList>
#include <algorithm>

namespace Brenvik {
namespace {

using C = GroupDetailViewModel;

const QString What = QStringLiteral("GroupDetailViewModel");

// Announced by name when the load replaces the group.
const QString GroupName = QStringLiteral("Group");
const QString ProgressTextName = QStringLiteral("ProgressText");
const QString HasProgressName = QStringLiteral("HasProgress");
const QString LevelBrushName = QStringLiteral("LevelBrush");
const QString InfoLineName = QStringLiteral("InfoLine");
const QString DetailsName = QStringLiteral("Details");

// Highlights sum up a group's entries when none of them has its own document.
bool AnyEntryHasDocument(const GroupDetail& detail) {
    // The list itself may be absent and may hold null entries; both count as having no document.
    return detail.Entries &&
           std::any_of(detail.Entries->cbegin(), detail.Entries->cend(),
                       [](const Ref<GroupEntry>& entry) { return entry && entry->HasDocument; });
}

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle across the awaits. The location is awaited first, as its text is an
// argument of the group request.
QCoro::Task<Ref<GroupDetail>> FetchDetailAsync(std::shared_ptr<ApiClient> api, QString groupId) {
    const QString location = co_await LocationService::GetLocationTextAsync();
    co_return co_await api->GetGroupAsync(groupId, location);
}

} // namespace

GroupDetailViewModel::GroupDetailViewModel(std::shared_ptr<ApiClient> api, Ref<GroupInfo> group,
                                           QObject* parent)
    : ViewModelBase(parent)
    , api_(std::move(api))
    , group_(std::move(group))
    , entries_(new ListModel<GroupEntryViewModel*>(this)) {
    // The flag is copied from the picked group and not read again from the reply, so a toggle made
    // while the load runs is not overwritten.
    setIsFollowed(group_->IsFollowed);
    // Started last, so that the model and the flag are in place even if the first part of the task
    // runs at once.
    StartDetached(LoadAsync(), What);
}

GroupDetailViewModel::~GroupDetailViewModel() = default;

QColor GroupDetailViewModel::BadgeBrush() const {
    return GroupStyling::BrushForKind(group_->Kind);
}

QString GroupDetailViewModel::ProgressText() const {
    return GroupStyling::ProgressText(*group_);
}

QColor GroupDetailViewModel::LevelBrush() const {
    // A marked group passes no level and so gets the default colour, whatever its countdown says.
    return GroupStyling::BrushForLevel(group_->IsMarked ? std::nullopt : group_->Countdown);
}

QString GroupDetailViewModel::InfoLineOf(const GroupInfo& group) {
    // Only a null region gives the text for an unknown one; a region that is empty but not null is
    // kept. Without a distance the line ends after the region.
    QString line = group.Region.isNull() ? SharedTexts::UnknownRegion.toString() : group.Region;
    if (group.Distance)
        line += SharedTexts::PartSeparator + DistancePrefix +
                DistanceFormatter::FormatDistance(*group.Distance);
    return line;
}

QString GroupDetailViewModel::DetailsOf(const GroupInfo& group) {
    QStringList parts;
    if (!group.PrimaryInfo.isNull())
        parts << PrimaryInfoPrefix + group.PrimaryInfo;
    // A secondary text equal to the primary is dropped, so the same words are not shown twice. The
    // null test on the primary is needed because Qt compares a null string equal to an empty one.
    // With primary "A", secondary "A" and size "20", two lines result: the primary and the size.
    if (!group.SecondaryInfo.isNull() &&
        (group.PrimaryInfo.isNull() || group.SecondaryInfo != group.PrimaryInfo))
        parts << SecondaryInfoPrefix + group.SecondaryInfo;
    if (!group.SizeInfo.isNull())
        parts << SizeInfoPrefix + group.SizeInfo;
    if (group.Topics && !group.Topics->isEmpty())
        parts << TopicsPrefix + group.Topics->join(SharedTexts::ListSeparator);
    // With no parts the result is an empty text that is not null.
    return parts.isEmpty() ? QStringLiteral("") : parts.join(DetailsSeparator);
}

void GroupDetailViewModel::setDescription(QString value) {
    SetProperty(description_, std::move(value),
                Notice(PropertyNames::Description, &C::DescriptionChanged));
}

void GroupDetailViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &C::StatusTextChanged));
}

void GroupDetailViewModel::setHighlights(QString value) {
    SetProperty(highlights_, std::move(value),
                Notice(PropertyNames::Highlights, &C::HighlightsChanged));
}

void GroupDetailViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &C::IsBusyChanged));
}

void GroupDetailViewModel::setIsFollowed(bool value) {
    SetProperty(isFollowed_, value, Notice(PropertyNames::IsFollowed, &C::IsFollowedChanged));
}

void GroupDetailViewModel::setHasEntries(bool value) {
    SetProperty(hasEntries_, value, Notice(PropertyNames::HasEntries, &C::HasEntriesChanged));
}

Command* GroupDetailViewModel::ToggleFollowCommand() {
    return Command::Lazy(toggleFollowCommand_, this, &C::ToggleFollowAsync);
}

Command* GroupDetailViewModel::OpenWebsiteCommand() {
    return Command::Lazy(openWebsiteCommand_, this, &C::OpenWebsiteAsync);
}

Command* GroupDetailViewModel::OpenUrlCommand() {
    return Command::Lazy(openUrlCommand_, this, &C::OpenUrlAsync);
}

Command* GroupDetailViewModel::OpenEntryLinkCommand() {
    return Command::Lazy(openEntryLinkCommand_, this, &C::OpenEntryLinkAsync);
}

QCoro::Task<> GroupDetailViewModel::LoadAsync() {
    // The request holds copies of the client and the group id and does not use the page; only the
    // reply callback touches it.
    return RunOperation(
        this, &C::setIsBusy,
        [api = api_, groupId = group_->Id] { return FetchDetailAsync(api, groupId); },
        [this](const GroupDetail& detail) { ShowDetail(detail); });
}

void GroupDetailViewModel::ShowDetail(const GroupDetail& detail) {
    // A reply without its group keeps the picked one rather than leave the page without any.
    if (detail.Group)
        ReplaceGroup(detail.Group);
    setDescription(detail.Description.isNull() ? NoDescriptionText.toString() : detail.Description);
    // An entry keeps its own number for its document, whatever entries the reply left out.
    entries_->Append(RowsOf(detail.Entries, [this](const Ref<GroupEntry>& entry) {
        // Made after ReplaceGroup, so the rows ask for documents under the id of the group now on
        // the page.
        return new GroupEntryViewModel(api_, group_->Id, entry);
    }));
    // Read after the append, so a missing or empty entry list gives false.
    setHasEntries(entries_->Count() > 0);
    // One entry with a document is enough to clear the highlights.
    setHighlights(AnyEntryHasDocument(detail) ? QString() : detail.Highlights);
}

void GroupDetailViewModel::ReplaceGroup(Ref<GroupInfo> group) {
    // Stored before the first notice, because a listener that reads a property in response must
    // already get the new group's value. These notices go out without comparing old and new
    // values. A property newly computed from group_ needs its own line here.
    group_ = std::move(group);
    RaisePropertyChanged(Notice(GroupName, &C::GroupChanged));
    RaisePropertyChanged(Notice(PropertyNames::Title, &C::TitleChanged));
    RaisePropertyChanged(Notice(PropertyNames::BadgeBrush, &C::BadgeBrushChanged));
    RaisePropertyChanged(Notice(ProgressTextName, &C::ProgressTextChanged));
    RaisePropertyChanged(Notice(HasProgressName, &C::HasProgressChanged));
    RaisePropertyChanged(Notice(LevelBrushName, &C::LevelBrushChanged));
    RaisePropertyChanged(Notice(InfoLineName, &C::InfoLineChanged));
    RaisePropertyChanged(Notice(DetailsName, &C::DetailsChanged));
}

QCoro::Task<> GroupDetailViewModel::ToggleFollowAsync() {
    return RunOperation(
        this, NotBusy,
        [this, api = api_] {
            // Flipped before the request is made, since the request sends the new state: from
            // false, the page shows true and true is sent.
            setIsFollowed(!isFollowed_);
            return api->SetGroupFollowedAsync(group_->Id, isFollowed_);
        },
        [] {});
}

QCoro::Task<> GroupDetailViewModel::OpenWebsiteAsync() {
    co_await OpenContentAsync(OpenUri, group_->Url);
}

QCoro::Task<> GroupDetailViewModel::OpenUrlAsync(QString text) {
    co_await OpenMapSearchAsync(OpenUri, std::move(text));
}

QCoro::Task<> GroupDetailViewModel::OpenEntryLinkAsync(GroupEntryViewModel* entry) {
    // The row is dereferenced below, so a null one ends the operation here.
    if (!entry)
        co_return;
    co_await OpenContentAsync(OpenUri, entry->Entry()->Url);
}

} // namespace Brenvik
