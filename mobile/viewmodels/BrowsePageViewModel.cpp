/*
 * Drives the browse page: it loads the choice lists once, turns the chosen filters into a query
 * and shows the reply as list rows or map results. Filter setters end in ReloadIfReady, whose
 * refresh comes back through FetchFirstPageAsync, BuildQueryAsync and ShowPage. ShowPage also
 * keeps the query of the list rows, which FetchNextPageAsync repeats with a new offset. Changes to
 * the user's tags take a separate path: they are saved first, and the refresh follows a completed
 * save.
 */
#include "viewmodels/BrowsePageViewModel.h"

#include "services/LocationOverrideStore.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"
#include "wire/ApiProtocol.h"

#include <algorithm>

namespace Brenvik {
namespace {

using B = BrowsePageViewModel;
namespace AP = ApiProtocol;

const QString What = QStringLiteral("BrowsePageViewModel");

// Raised by name when the tag selection changes.
const QString TagSummaryName = QStringLiteral("TagSummary");

QString SwitchText(bool on) {
    return on ? AP::TrueText : AP::FalseText;
}

// An empty key, which the all-entries carry, leaves the parameter out of the query instead of
// sending an empty value.
void AddSelection(QueryPairs& query, QLatin1StringView key, const OptionEntry& selection) {
    if (!selection.Key().isEmpty())
        query.append({key, selection.Key()});
}

// The status reply is awaited and dropped, and if that request throws, the facets are not asked
// for. The parameters are taken by value because the coroutine can outlive the caller's variables.
QCoro::Task<Ref<BrowseFacets>> FetchFacetsAsync(std::shared_ptr<ApiClient> api, QString mode) {
    co_await api->GetStatusAsync();
    co_return co_await api->GetBrowseFacetsAsync(mode);
}

QList<OptionEntry> EntriesOf(const List<IdNamePair>& pairs) {
    return RowsOf(pairs,
                  [](const Ref<IdNamePair>& pair) { return OptionEntry(pair->Id, pair->Name); });
}

} // namespace

BrowsePageViewModel::BrowsePageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                         bool alternate, QObject* parent)
    : DistanceListPageViewModel(std::move(api), FeaturedSortLabel, AP::FeaturedSort, parent)
    , shell_(shell)
    , alternate_(alternate)
    , items_(new ListModel<BrowseItemRow>(this))
    , facets_(new ListModel<OptionEntry>(this))
    , topics_(new ListModel<OptionEntry>(this))
    , categories_(new ListModel<OptionEntry>(this))
    , selectableTags_(new ListModel<SelectableOption*>(this)) {
    // The all-entries go in first and ShowFacets appends behind them, so index 0 remains the
    // all-entry that it selects.
    facets_->Append(OptionEntry(QStringLiteral(""), AllFacetsName.toString()));
    topics_->Append(OptionEntry(QStringLiteral(""), AllTopicsName.toString()));
    categories_->Append({OptionEntry(QStringLiteral(""), SharedTexts::AllCategoriesName.toString()),
                         OptionEntry(AP::UncategorisedKey, UncategorisedName.toString())});
    // Started last, because the load reads alternate_ for its mode and fills the lists made above.
    StartDetached(InitialLoadAsync(), What);
}

BrowsePageViewModel::~BrowsePageViewModel() = default;

QString BrowsePageViewModel::Title() const {
    return (alternate_ ? SharedTexts::AltBrowsePageTitle : SharedTexts::BrowsePageTitle).toString();
}

QString BrowsePageViewModel::ModeText() const {
    return (alternate_ ? EventModeText : RegularModeText).toString();
}

QString BrowsePageViewModel::ModeQueryValue() const {
    return alternate_ ? AP::EventModeValue : AP::RegularModeValue;
}

// Names at most two tags. With A, B and C selected the text is the prefix, A and B with a
// separator, the marker for more, then the closing text; with only A and B the marker is left out.
QString BrowsePageViewModel::TagSummary() const {
    QStringList names;
    for (const SelectableOption* tag : selectableTags_->Rows())
        if (tag->IsSelected())
            names << tag->Name();
    if (names.isEmpty())
        return NoTagsSummary.toString();
    QString summary = TagSummaryPrefix + names.mid(0, 2).join(SharedTexts::ListSeparator);
    if (names.size() > 2)
        summary += MoreTagsMarker;
    return summary + ShellViewModel::UpdateTextEnd;
}

// --- Setters -----------------------------------------------------------------------------------

void BrowsePageViewModel::setFacet(OptionEntry value) {
    SetProperty(facet_, std::move(value), Notice(PropertyNames::Facet, &B::FacetChanged), {},
                &B::OnFilterChanged<OptionEntry>);
}

void BrowsePageViewModel::setTopic(OptionEntry value) {
    SetProperty(topic_, std::move(value), Notice(PropertyNames::Topic, &B::TopicChanged), {},
                &B::OnTopicChanged);
}

void BrowsePageViewModel::setSelectedCategory(OptionEntry value) {
    SetProperty(selectedCategory_, std::move(value),
                Notice(PropertyNames::SelectedCategory, &B::SelectedCategoryChanged), {},
                &B::OnFilterChanged<OptionEntry>);
}

void BrowsePageViewModel::setUseMyTags(bool value) {
    SetProperty(useMyTags_, value, Notice(PropertyNames::UseMyTags, &B::UseMyTagsChanged), {},
                &B::OnFilterChanged<bool>);
}

void BrowsePageViewModel::setSecondFilterFlag(bool value) {
    SetProperty(secondFilterFlag_, value,
                Notice(PropertyNames::SecondFilterFlag, &B::SecondFilterFlagChanged), {},
                &B::OnFilterChanged<bool>);
}

// Changing the presentation needs a refresh as a filter does: map mode sends an extra parameter
// and fills lastResults_, list mode fills items_.
void BrowsePageViewModel::setIsMapView(bool value) {
    SetProperty(isMapView_, value, Notice(PropertyNames::IsMapView, &B::IsMapViewChanged), {},
                &B::OnFilterChanged<bool>);
}

// Has no reload hook, since the panel's state is not part of the query.
void BrowsePageViewModel::setIsFilterPanelOpen(bool value) {
    SetProperty(isFilterPanelOpen_, value,
                Notice(PropertyNames::IsFilterPanelOpen, &B::IsFilterPanelOpenChanged));
}

void BrowsePageViewModel::setSelectedItem(BrowseItemRow value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &B::SelectedItemChanged), {},
                &B::OnSelectedItemChanged);
}

// The list must not be null, because OpenById iterates it without a check; ShowPage passes Items
// through Required beforehand.
void BrowsePageViewModel::setLastResults(List<GroupInfo> value) {
    SetProperty(lastResults_, std::move(value),
                Notice(PropertyNames::LastResults, &B::LastResultsChanged));
}

// --- Hooks -------------------------------------------------------------------------------------

void BrowsePageViewModel::OnTopicChanged(const OptionEntry& topic) {
    // A specific tag replaces the saved-tags filter; the all-entry leaves it as it is.
    if (!topic.Key().isEmpty())
        setUseMyTags(false);
    // Runs for the all-entry too, since going back to it also changes the query.
    ReloadIfReady();
}

void BrowsePageViewModel::OnSelectedItemChanged(const BrowseItemRow& row) {
    if (row.IsNull())
        return;
    OpenGroup(row.Record());
    // Clearing the selection lets the same card be chosen again. The nested change arrives here
    // with a null row and stops at the check above.
    setSelectedItem(BrowseItemRow());
}

void BrowsePageViewModel::OpenById(const QString& id) {
    const auto found =
        std::find_if(lastResults_->cbegin(), lastResults_->cend(),
                     [&](const Ref<GroupInfo>& group) { return group && group->Id == id; });
    if (found != lastResults_->cend())
        OpenGroup(*found);
}

// shell_ is a QPointer and reads null once the shell is destroyed; the call then does nothing.
void BrowsePageViewModel::OpenGroup(Ref<GroupInfo> group) {
    if (shell_)
        shell_->NavigateTo(MakeShared<GroupDetailViewModel>(Api(), std::move(group)));
}

void BrowsePageViewModel::ShowList() {
    setIsMapView(false);
}

void BrowsePageViewModel::ShowOnMap() {
    setIsMapView(true);
}

void BrowsePageViewModel::ToggleFilterPanel() {
    setIsFilterPanelOpen(!isFilterPanelOpen_);
}

// --- Loading -----------------------------------------------------------------------------------

QCoro::Task<> BrowsePageViewModel::InitialLoadAsync() {
    return RunOperation(
        this, OwnMark<B>{&B::BeginInitialLoad, &B::EndInitialLoad},
        [api = Api(), mode = ModeQueryValue()] { return FetchFacetsAsync(api, mode); },
        [this](const BrowseFacets& facets) { ShowFacets(facets); });
}

bool BrowsePageViewModel::BeginInitialLoad() {
    // ShowFacets sets several filters, each of which asks for a refresh. The hold spans that work
    // so that a single request follows it.
    HoldReloads(true);
    return true;
}

void BrowsePageViewModel::EndInitialLoad() {
    // Must come before the reload request, which would otherwise still be held.
    HoldReloads(false);
    ReloadIfReady();
}

// Appends without clearing, so it may run only once per page; a second run would double the
// choices.
void BrowsePageViewModel::ShowFacets(const BrowseFacets& facets) {
    facets_->Append(EntriesOf(facets.Facets));
    topics_->Append(EntriesOf(facets.Topics));
    QList<OptionEntry> categories;
    if (facets.Categories)
        for (const QString& category : *facets.Categories)
            if (!category.isNull())
                categories.append(OptionEntry(category, category));
    categories_->Append(std::move(categories));

    const QStringList saved = facets.SavedTopics ? *facets.SavedTopics : QStringList();
    selectableTags_->Append(RowsOf(facets.Topics, [this, &saved](const Ref<IdNamePair>& pair) {
        // The saved state goes in through the constructor, before the signal is connected, so
        // filling the list does not start a tag save.
        auto* tag = new SelectableOption(pair->Id, pair->Name, saved.contains(pair->Id));
        connect(tag, &SelectableOption::IsSelectedChanged, this, &B::OnTagSelectionChanged);
        return tag;
    }));

    // Nothing in the three choice lists narrows the first refresh; only the saved-tags switch can
    // start on, when the reply holds saved tags. The all-topics entry has an empty key, so
    // setTopic does not touch that switch.
    setFacet(facets_->At(0));
    setTopic(topics_->At(0));
    setSelectedCategory(categories_->At(0));
    setUseMyTags(!saved.isEmpty());
    // The tags were created with their state already set, so no selection signal has announced the
    // new summary.
    RaisePropertyChanged(Notice(TagSummaryName, &B::TagSummaryChanged));
}

QCoro::Task<QueryPairs> BrowsePageViewModel::BuildQueryAsync(int offset) {
    // The offset has to stay the first pair, because FetchNextPageAsync overwrites the first
    // pair's value.
    QueryPairs query{
        {AP::PageOffsetKey, QString::number(offset)},
        {AP::PageSizeKey, QString::number(AP::PageLength)},
        {AP::SortKey, SortKey()},
        {AP::MyTopicsKey, SwitchText(useMyTags_)},
        {AP::OnlyActiveKey, SwitchText(secondFilterFlag_)},
        {AP::BrowseModeKey, ModeQueryValue()},
    };
    if (!IsBlank(SearchText()))
        query.append({AP::SearchKey, SearchText().trimmed()});
    AddSelection(query, AP::FacetKey, facet_);
    AddSelection(query, AP::TopicKey, topic_);
    AddSelection(query, AP::CategoryKey, selectedCategory_);
    if (isMapView_)
        query.append({AP::MapKey, AP::TrueText});
    // Only a distance sort needs a location; other sorts finish here without resolving one.
    if (!IsDistanceSort())
        co_return query;
    // The filters were read before this wait, so a change made during it is not in this query.
    const LocationOverrideStore::ResolvedLocation location =
        co_await LocationOverrideStore::ResolveAsync();
    // The two values are tested separately, so the query can carry both, one or neither.
    if (!location.DeviceLocation.isNull())
        query.append({AP::NearKey, location.DeviceLocation});
    if (!location.Override.isNull())
        query.append({AP::PlaceKey, location.Override});
    co_return query;
}

QCoro::Task<ListPageViewModel::PageReply>
BrowsePageViewModel::FetchFirstPageAsync(Ref<ServerStatus>) {
    const std::shared_ptr<ApiClient> api = Api();
    // A switch of the presentation after this asks again, so the reply lands where it belongs.
    const bool mapView = isMapView_;
    QueryPairs query = co_await BuildQueryAsync(0);
    Ref<GroupPage> page = co_await api->GetGroupsAsync(query);
    // Hands back the display step instead of running it, so the caller can still drop an outdated
    // reply. The query travels with the page it produced.
    co_return [this, mapView, query = std::move(query), page = std::move(page)] {
        ShowPage(mapView, query, page);
    };
}

void BrowsePageViewModel::ShowPage(bool mapView, const QueryPairs& query,
                                   const Ref<GroupPage>& reply) {
    // Page and items are checked before any state changes.
    const GroupPage& page = Required(reply);
    Required(page.Items);
    if (mapView) {
        setLastResults(page.Items);
    } else {
        ShowRows(*items_, page);
        // Not stored in map mode: the list rows are still those of the earlier list query, and
        // load-more has to match them.
        listQuery_ = query;
    }
    // Both presentations count the groups alike.
    QString status = QString::number(page.Total) + SharedTexts::CountSuffix;
    // With a total of 12 the status is 12 and the count suffix; a notice that is not null follows
    // after a separator.
    if (!page.Notice.isNull())
        status += SharedTexts::PartSeparator + page.Notice;
    setStatusText(std::move(status));
}

QCoro::Task<ListPageViewModel::PageReply> BrowsePageViewModel::FetchNextPageAsync(int offset) {
    QueryPairs query = listQuery_;
    // For offset 40 only the first value becomes 40; filters, sort and any location stay as they
    // were for the first page. listQuery_ must not be empty here, so a list page has to have been
    // shown before.
    query.first().second = QString::number(offset);
    return AppendingAsync(items_, Api()->GetGroupsAsync(std::move(query)));
}

// --- Tags, location, action --------------------------------------------------------------------

void BrowsePageViewModel::OnTagSelectionChanged() {
    RaisePropertyChanged(Notice(TagSummaryName, &B::TagSummaryChanged));
    StartDetached(SaveTagsAsync(), What);
}

QStringList BrowsePageViewModel::SelectedTagKeys() const {
    QStringList keys;
    for (const SelectableOption* tag : selectableTags_->Rows())
        if (tag->IsSelected())
            keys << tag->Key();
    return keys;
}

// Refuses a second save while one runs and only notes that it is due. If A, B and C are toggled
// quickly, A starts a save, B and C set the pending flag, and one further save sends the selection
// with all three changes.
bool BrowsePageViewModel::BeginTagSave() {
    if (savingTags_) {
        saveTagsPending_ = true;
        return false;
    }
    savingTags_ = true;
    saveTagsPending_ = false;
    return true;
}

void BrowsePageViewModel::EndTagSave() {
    // Cleared before the follow-up starts, or BeginTagSave would refuse it. That call also resets
    // the pending flag.
    savingTags_ = false;
    if (saveTagsPending_)
        StartDetached(SaveTagsAsync(), What);
}

QCoro::Task<> BrowsePageViewModel::SaveTagsAsync() {
    // Read afresh for each save, so a follow-up sends the current selection and not the one that
    // was refused.
    const QStringList keys = SelectedTagKeys();
    return RunOperation(
        this, OwnMark<B>{&B::BeginTagSave, &B::EndTagSave},
        [api = Api(), keys] { return api->SaveTagsAsync(keys); },
        [this, keys] {
            // Turning the switch on already reloads through its hook. The direct reload covers an
            // empty selection and a switch that was on before.
            if (!keys.isEmpty() && !useMyTags_)
                setUseMyTags(true);
            else
                ReloadIfReady();
        });
}

QCoro::Task<> BrowsePageViewModel::ServerActionAsync() {
    // The result's message replaces the status text until the next refresh writes its count there.
    return RunOperation(
        this, NotBusy, [api = Api()] { return api->RunBrowseActionAsync(); },
        [this](const OperationResult& result) { setStatusText(result.Message); });
}

// --- Commands ----------------------------------------------------------------------------------

Command* BrowsePageViewModel::ServerActionCommand() {
    return Command::Lazy(serverActionCommand_, this, &B::ServerActionAsync);
}
Command* BrowsePageViewModel::ShowListCommand() {
    return Command::Lazy(showListCommand_, this, &B::ShowList);
}
Command* BrowsePageViewModel::ShowMapCommand() {
    return Command::Lazy(showMapCommand_, this, &B::ShowOnMap);
}
Command* BrowsePageViewModel::ToggleFilterPanelCommand() {
    return Command::Lazy(toggleFilterPanelCommand_, this, &B::ToggleFilterPanel);
}

} // namespace Brenvik
