/*
 * Runs the detail page of one feed item, opened either with the full item from the feed or with
 * just an id and a title. A load started by the constructor replaces the item, rebuilds the detail
 * rows and the related list, and keeps a note the user has begun to edit. Saving a note and voting
 * go to the server first; on success they put a changed copy of the item on this page and in the
 * feed page, if there is one. Flags and counters for running loads and votes drive the busy state
 * and the enabling of the write commands.
 */
#include "viewmodels/ItemDetailViewModel.h"

#include "records/FeedItemText.h"
#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/ScoreStyling.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"
#include "wire/ApiProtocol.h"

#include <algorithm>

namespace Brenvik {
namespace {

const QString What = QStringLiteral("ItemDetailViewModel");

// Only the id and the title are known here; the other fields keep their defaults until the load
// replaces the item.
Ref<FeedItem> ProvisionalItem(QString id, QString title) {
    return FeedItem{.Id = std::move(id), .Name = std::move(title)};
}

// Any number other than 1 and -1, so 0 as well, is sent as no vote.
QString VoteValue(int vote) {
    switch (vote) {
    case 1:
        return ApiProtocol::UpvoteValue;
    case -1:
        return ApiProtocol::DownvoteValue;
    default:
        return ApiProtocol::NoVoteValue;
    }
}

// Lines of "label<separator>value"; a line without a label before the separator adds nothing.
void AddAttributeLines(const QString& attributes, QList<DetailRow>& rows) {
    const QStringView separator = ItemDetailViewModel::AttributeSeparator;
    for (const QStringView line : QStringView(attributes).split(u'\n', Qt::SkipEmptyParts)) {
        // The first separator splits the line, so further ones stay in the value. For a line that
        // starts with "Size" and a separator, at is 4: the label is "Size" and the value is all
        // that follows the separator.
        const qsizetype at = line.indexOf(separator);
        // Covers both -1, no separator at all, and 0, nothing before it.
        if (at <= 0)
            continue;
        // A separator at the very end gives an empty value, which the blank test then drops.
        const QString value = line.sliced(at + separator.size()).toString();
        if (!IsBlank(value))
            rows.append(DetailRow(line.first(at).toString(), value));
    }
}

} // namespace

// The feed's item counts as loaded, so loaded_ starts true while the constructor still fetches the
// detail.
ItemDetailViewModel::ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                         Ref<FeedItem> item,
                                         std::shared_ptr<FeedPageViewModel> feedPage,
                                         QObject* parent)
    : ItemDetailViewModel(shell, std::move(api), std::move(item), std::move(feedPage), true,
                          parent) {}

// There is no feed page to keep in step here, and loaded_ stays false until a reply has been
// shown.
ItemDetailViewModel::ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                         QString itemId, QString provisionalTitle, QObject* parent)
    : ItemDetailViewModel(shell, std::move(api),
                          ProvisionalItem(std::move(itemId), std::move(provisionalTitle)), nullptr,
                          false, parent) {}

ItemDetailViewModel::ItemDetailViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                         Ref<FeedItem> item,
                                         std::shared_ptr<FeedPageViewModel> feedPage, bool loaded,
                                         QObject* parent)
    : ViewModelBase(parent)
    , shell_(shell)
    , api_(std::move(api))
    , feedPage_(std::move(feedPage))
    , details_(new ListModel<DetailRow>(this))
    , related_(new ListModel<SearchResultItemViewModel>(this))
    , item_(FeedItem{})
    , loaded_(loaded) {
    // item_ already holds an empty record, so this first assignment can go through the same setter
    // as later ones.
    setItem(std::move(item));
    // Editor and saved note start out equal, so the first reply may replace the note unless the
    // user has typed by then.
    savedNote_ = item_->Note;
    setNoteText(item_->Note);
    RebuildDetails();
    // Started last, as the load reads item_ for its id and may begin to run within this call.
    StartDetached(LoadAsync(false), What);
}

ItemDetailViewModel::~ItemDetailViewModel() = default;

QString ItemDetailViewModel::Title() const {
    // The page carries the feed page's title, not the item's name.
    return FeedPageViewModel::PageTitle.toString();
}

void ItemDetailViewModel::setItem(Ref<FeedItem> value) {
    using C = ItemDetailViewModel;
    // The listed properties are read from item_, so each has to be announced when the item
    // changes; a new one computed from the item belongs in this list.
    SetProperty(item_, std::move(value), Notice(PropertyNames::Item, &C::ItemChanged),
                {Notice(PropertyNames::ScoreText, &C::ScoreTextChanged),
                 Notice(PropertyNames::ScoreBrush, &C::ScoreBrushChanged),
                 Notice(PropertyNames::IsUpvoted, &C::IsUpvotedChanged),
                 Notice(PropertyNames::IsDownvoted, &C::IsDownvotedChanged),
                 Notice(PropertyNames::UpvoteText, &C::UpvoteTextChanged),
                 Notice(PropertyNames::DownvoteText, &C::DownvoteTextChanged),
                 Notice(PropertyNames::HasWebsite, &C::HasWebsiteChanged),
                 Notice(PropertyNames::HasLink, &C::HasLinkChanged),
                 Notice(PropertyNames::HasSummary, &C::HasSummaryChanged)});
}

QString ItemDetailViewModel::ScoreText() const {
    return ScoreStyling::ScoreText(*item_);
}

QColor ItemDetailViewModel::ScoreBrush() const {
    return ScoreStyling::BrushForScore(item_->Score);
}

QString ItemDetailViewModel::UpvoteText() const {
    return (IsUpvoted() ? UpvotedText : NotUpvotedText).toString();
}

QString ItemDetailViewModel::DownvoteText() const {
    return (IsDownvoted() ? DownvotedText : NotDownvotedText).toString();
}

bool ItemDetailViewModel::HasWebsite() const {
    return !IsBlank(item_->Website);
}

bool ItemDetailViewModel::HasLink() const {
    return !IsBlank(item_->LinkUrl);
}

bool ItemDetailViewModel::HasSummary() const {
    return !IsBlank(item_->Summary);
}

void ItemDetailViewModel::setNoteText(QString value) {
    SetProperty(noteText_, std::move(value),
                Notice(PropertyNames::NoteText, &ItemDetailViewModel::NoteTextChanged));
}

void ItemDetailViewModel::setIsBusy(bool value) {
    // The result of SetProperty limits the further notices to calls that really changed the flag.
    if (SetProperty(isBusy_, value,
                    Notice(PropertyNames::IsBusy, &ItemDetailViewModel::IsBusyChanged)))
        WriteEnablingChanged();
}

void ItemDetailViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &ItemDetailViewModel::StatusTextChanged));
}

void ItemDetailViewModel::setRelatedSummary(QString value) {
    SetProperty(relatedSummary_, std::move(value),
                Notice(PropertyNames::RelatedSummary, &ItemDetailViewModel::RelatedSummaryChanged));
}

void ItemDetailViewModel::setHasDetails(bool value) {
    SetProperty(hasDetails_, value,
                Notice(PropertyNames::HasDetails, &ItemDetailViewModel::HasDetailsChanged));
}

Command* ItemDetailViewModel::OpenRelatedCommand() {
    return Command::Lazy(openRelatedCommand_, this, &ItemDetailViewModel::OpenRelated);
}

Command* ItemDetailViewModel::ReloadItemCommand() {
    return Command::Lazy(reloadItemCommand_, this, &ItemDetailViewModel::ReloadItemAsync);
}

Command* ItemDetailViewModel::SaveNoteCommand() {
    // The condition is asked again inside SaveNoteAsync, since that can be called without the
    // command.
    return Command::Lazy(saveNoteCommand_, this, &ItemDetailViewModel::SaveNoteAsync,
                         &ItemDetailViewModel::CanSaveNote);
}

Command* ItemDetailViewModel::UpvoteCommand() {
    return Command::Lazy(upvoteCommand_, this, &ItemDetailViewModel::UpvoteAsync,
                         &ItemDetailViewModel::CanVote);
}

Command* ItemDetailViewModel::DownvoteCommand() {
    return Command::Lazy(downvoteCommand_, this, &ItemDetailViewModel::DownvoteAsync,
                         &ItemDetailViewModel::CanVote);
}

Command* ItemDetailViewModel::OpenSourceCommand() {
    return Command::Lazy(openSourceCommand_, this, &ItemDetailViewModel::OpenSourceAsync);
}

Command* ItemDetailViewModel::OpenLinkCommand() {
    return Command::Lazy(openLinkCommand_, this, &ItemDetailViewModel::OpenLinkAsync);
}

void ItemDetailViewModel::WriteEnablingChanged() {
    for (Command* command : {saveNoteCommand_, upvoteCommand_, downvoteCommand_})
        if (command)
            command->EnabledChanged();
}

void ItemDetailViewModel::RebuildDetails() {
    const FeedItem& item = *item_;
    QList<DetailRow> rows;
    // Rows with a blank value are left out, so a sparse item gives a short list and not empty
    // lines.
    const auto add = [&rows](QString label, QString value) {
        if (!IsBlank(value))
            rows.append(DetailRow(std::move(label), std::move(value)));
    };
    for (auto& [label, value] :
         FeedItemText::BuildDetailPairs(item.Count, item.Amount, item.SecondCount, item.ThirdCount,
                                        item.CountUnit, item.CountText))
        add(std::move(label), std::move(value));
    // The order here is the order on the page, after the count and amount rows and before the free
    // attributes. The pairs refer to strings inside the item, which is not replaced while this
    // runs.
    const std::pair<QStringView, const QString&> own[] = {
        {RegionLabel, item.MetaText1},  {TypeLabel, item.Type},
        {DateLabel, item.MetaText3},    {AddressLabel, item.DetailText1},
        {HoursLabel, item.DetailText2}, {FeeLabel, item.DetailText3},
        {WebsiteLabel, item.Website},   {GuideLabel, item.DetailText4}};
    for (const auto& [label, value] : own)
        add(label.toString(), value);
    AddAttributeLines(item.Attributes, rows);
    details_->Rebuild(std::move(rows));
    // Taken from the rebuilt list, so an item whose values are all blank gives false.
    setHasDetails(details_->Count() > 0);
}

// Loads may overlap, so they are counted and none is refused. With two running the count is 2; the
// first to end leaves 1 and the page stays busy, the second leaves 0 and clears it.
bool ItemDetailViewModel::BeginLoad() {
    ++runningLoads_;
    setIsBusy(true);
    return true;
}

void ItemDetailViewModel::EndLoad() {
    --runningLoads_;
    setIsBusy(runningLoads_ > 0);
}

QCoro::Task<> ItemDetailViewModel::LoadAsync(bool refresh) {
    // Numbers the loads in the order they start, which need not be the order of their replies.
    const int load = ++loadsStarted_;
    return RunOperation(
        this,
        OwnMark<ItemDetailViewModel>{&ItemDetailViewModel::BeginLoad,
                                     &ItemDetailViewModel::EndLoad},
        [api = api_, id = item_->Id, refresh] { return api->GetFeedItemAsync(id, refresh); },
        [this, load](const FeedItemDetail& detail) {
            // A newer load has shown its reply already: this older one would undo it.
            if (load <= newestLoadShown_)
                return;
            // If load 2 answers before load 1, this becomes 2 and the reply of load 1 is dropped;
            // if they answer in order, both are shown.
            newestLoadShown_ = load;
            ShowLoaded(detail);
        });
}

void ItemDetailViewModel::ShowLoaded(const FeedItemDetail& detail) {
    // Checked before anything on the page changes, since the item is read right after.
    Required(detail.Item);
    // Decided before savedNote_ is updated below. An edited note stays in the editor, and
    // savedNote_ keeps its old text so that the edit still counts as unsaved.
    const bool unedited = SameText(noteText_, savedNote_);
    setItem(detail.Item);
    if (unedited) {
        savedNote_ = item_->Note;
        setNoteText(item_->Note);
    }
    RebuildDetails();
    const QList<SearchResultItemViewModel> rows =
        RowsOf(detail.Entities,
               [](const Ref<EntityInfo>& entity) { return SearchResultItemViewModel(entity); });
    // The summary gives all rows and then the unmarked ones: 5 rows with 2 marked give 5 and 3.
    const auto unmarked =
        std::count_if(rows.cbegin(), rows.cend(),
                      [](const SearchResultItemViewModel& row) { return !row.IsMarked(); });
    related_->Rebuild(rows);
    setRelatedSummary(RelatedPrefix + QString::number(rows.size()) + RelatedInfix +
                      QString::number(unmarked) + RelatedSuffix);
    setStatusText(item_->ItemStatus);
    // Set before the notice below, so that commands asked again whether they are enabled find the
    // item loaded.
    loaded_ = true;
    WriteEnablingChanged();
}

QCoro::Task<> ItemDetailViewModel::SaveNoteAsync() {
    // Guards direct calls, which do not pass through the command's own condition.
    if (!CanSaveNote())
        return NothingToRun();
    const QString edited = noteText_;
    // Two forms of the note are kept. For " call back " the trimmed "call back" is sent and stored
    // in the item, while savedNote_ takes the text with its spaces; otherwise the editor would
    // look edited right after the save. A blank note is sent as null.
    const QString note = IsBlank(edited) ? QString() : edited.trimmed();
    return RunOperation(
        this, NotBusy,
        [api = api_, id = item_->Id, note] { return api->SaveFeedItemNoteAsync(id, note); },
        [this, edited, note] {
            // The editor's text as it was sent: text typed during the save stays an unsaved edit.
            savedNote_ = edited;
            // Applied to the item as it is when the reply comes, so a reload that finished
            // meanwhile is not undone.
            ShowChangedItem(item_.With([&note](FeedItem& copy) { copy.Note = note; }));
            setStatusText(NoteSavedText.toString());
        });
}

// The flag is set before the notice, because the commands ask their conditions again in response.
// EndVote keeps the same order.
bool ItemDetailViewModel::BeginVote() {
    voting_ = true;
    WriteEnablingChanged();
    return true;
}

void ItemDetailViewModel::EndVote() {
    voting_ = false;
    WriteEnablingChanged();
}

QCoro::Task<> ItemDetailViewModel::VoteAsync(int vote) {
    if (!CanVote())
        return NothingToRun();
    // The vote is not shown ahead of the reply: MyVote changes only in the success callback, so a
    // failed request leaves the item as it was.
    return RunOperation(
        this,
        OwnMark<ItemDetailViewModel>{&ItemDetailViewModel::BeginVote,
                                     &ItemDetailViewModel::EndVote},
        [api = api_, id = item_->Id, vote] { return api->VoteFeedItemAsync(id, VoteValue(vote)); },
        [this, vote] {
            ShowChangedItem(item_.With([vote](FeedItem& copy) { copy.MyVote = vote; }));
            // Only a downvote has a status text; an upvote or a withdrawn vote clears the line.
            setStatusText(vote == -1 ? DownvotedStatus.toString() : QString());
        });
}

void ItemDetailViewModel::ShowChangedItem(Ref<FeedItem> item) {
    setItem(item);
    // Keeps the row in the feed list equal to this page; a page opened by id has no feed page.
    if (feedPage_)
        feedPage_->ReplaceItem(item);
}

QCoro::Task<> ItemDetailViewModel::UpvoteAsync() {
    // Voting the same way again withdraws the vote: with an upvote in place this sends 0,
    // otherwise 1, which also replaces a downvote.
    return VoteAsync(IsUpvoted() ? 0 : 1);
}

QCoro::Task<> ItemDetailViewModel::DownvoteAsync() {
    return VoteAsync(IsDownvoted() ? 0 : -1);
}

QCoro::Task<> ItemDetailViewModel::OpenSourceAsync() {
    QString website = item_->Website;
    // Returns before the prefix is added, as an empty website would otherwise become a prefix with
    // nothing after it.
    if (website.isEmpty())
        return OpenContentAsync(OpenUri, QString());
    // A website stored without a scheme gets one. The test ignores case, so a scheme in capitals
    // is not prefixed a second time.
    if (!website.startsWith(WebsiteSchemeStart, Qt::CaseInsensitive))
        website.prepend(WebsitePrefix);
    return OpenContentAsync(OpenUri, std::move(website));
}

QCoro::Task<> ItemDetailViewModel::OpenLinkAsync() {
    // Passed on as stored, without the prefixing done for the website.
    return OpenContentAsync(OpenUri, item_->LinkUrl);
}

void ItemDetailViewModel::OpenRelated(const SearchResultItemViewModel& row) {
    // A row without a record has nothing to open, and without a shell there is nowhere to show the
    // page.
    if (row.IsNull() || !shell_)
        return;
    // The new page shares this page's client and starts from the record already in the row.
    shell_->NavigateTo(MakeShared<EntityDetailViewModel>(api_, row.Record(), shell_));
}

} // namespace Brenvik
