#include "viewmodels/BrowsePageViewModel.h"

#include "services/ApiProtocol.h"
#include "services/LocationOverrideStore.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/OperationFailure.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include <algorithm>

namespace Brenvik {
namespace {

using B = BrowsePageViewModel;
namespace AP = ApiProtocol;

const QString What = QStringLiteral("BrowsePageViewModel");

// Raised by name when the operations that change their inputs run.
const QString TagSummaryName = QStringLiteral("TagSummary");
const QString LocationOverrideLabelName = QStringLiteral("LocationOverrideLabel");

QLatin1StringView SortValue(int index) {
    switch (index) {
    case 1:
        return AP::NewestSort;
    case 2:
        return AP::DistanceSort;
    case 3:
        return AP::TitleSort;
    default:
        return AP::FeaturedSort;
    }
}

QString SwitchText(bool on) {
    return on ? AP::TrueText : AP::FalseText;
}

void AddSelection(QueryPairs& query, QLatin1StringView key, const OptionEntry& selection) {
    if (!selection.Key().isEmpty())
        query.append({key, selection.Key()});
}

} // namespace

BrowsePageViewModel::BrowsePageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                         bool alternate, QObject* parent)
    : ViewModelBase(parent)
    , shell_(shell)
    , api_(std::move(api))
    , alternate_(alternate)
    , items_(new ListModel<BrowseItemRow>(this))
    , facets_(new ListModel<OptionEntry>(this))
    , topics_(new ListModel<OptionEntry>(this))
    , categories_(new ListModel<OptionEntry>(this))
    , selectableTags_(new ListModel<SelectableOption*>(this))
    , locationOverride_(LocationOverrideStore::Value()) {
    facets_->Append(OptionEntry(QStringLiteral(""), AllFacetsName.toString()));
    topics_->Append(OptionEntry(QStringLiteral(""), AllTopicsName.toString()));
    categories_->Append({OptionEntry(QStringLiteral(""), SharedTexts::AllCategoriesName.toString()),
                         OptionEntry(AP::UncategorisedKey, UncategorisedName.toString())});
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

QStringList BrowsePageViewModel::SortOptions() const {
    return {FeaturedSortLabel.toString(), SharedTexts::NewestSortLabel.toString(),
            SharedTexts::DistanceSortLabel.toString(), SharedTexts::NameSortLabel.toString()};
}

QString BrowsePageViewModel::LocationOverrideLabel() const {
    const QString stored = LocationOverrideStore::Value();
    if (stored.isNull())
        return SharedTexts::NoLocationOverrideLabel.toString();
    return SharedTexts::LocationOverridePrefix + stored;
}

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

void BrowsePageViewModel::setSearchText(QString value) {
    SetProperty(searchText_, std::move(value),
                Notice(PropertyNames::SearchText, &B::SearchTextChanged));
}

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

void BrowsePageViewModel::setSortIndex(int value) {
    SetProperty(sortIndex_, value, Notice(PropertyNames::SortIndex, &B::SortIndexChanged),
                {Notice(PropertyNames::IsDistanceSort, &B::IsDistanceSortChanged)},
                &B::OnFilterChanged<int>);
}

void BrowsePageViewModel::setLocationOverride(QString value) {
    SetProperty(locationOverride_, std::move(value),
                Notice(PropertyNames::LocationOverride, &B::LocationOverrideChanged));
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

void BrowsePageViewModel::setIsMapView(bool value) {
    SetProperty(isMapView_, value, Notice(PropertyNames::IsMapView, &B::IsMapViewChanged), {},
                &B::OnFilterChanged<bool>);
}

void BrowsePageViewModel::setIsFilterPanelOpen(bool value) {
    SetProperty(isFilterPanelOpen_, value,
                Notice(PropertyNames::IsFilterPanelOpen, &B::IsFilterPanelOpenChanged));
}

void BrowsePageViewModel::setSelectedItem(BrowseItemRow value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &B::SelectedItemChanged), {},
                &B::OnSelectedItemChanged);
}

void BrowsePageViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &B::IsBusyChanged));
}

void BrowsePageViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &B::StatusTextChanged));
}

void BrowsePageViewModel::setHasMore(bool value) {
    SetProperty(hasMore_, value, Notice(PropertyNames::HasMore, &B::HasMoreChanged));
}

void BrowsePageViewModel::setLastResults(List<GroupInfo> value) {
    SetProperty(lastResults_, std::move(value),
                Notice(PropertyNames::LastResults, &B::LastResultsChanged));
}

// --- Hooks -------------------------------------------------------------------------------------

void BrowsePageViewModel::ReloadIfReady() {
    if (!initialLoading_)
        StartDetached(RefreshAsync(), What);
}

void BrowsePageViewModel::OnTopicChanged(const OptionEntry& topic) {
    // A specific tag replaces the saved-tags filter; the all-entry leaves it as it is.
    if (!topic.Key().isEmpty())
        setUseMyTags(false);
    ReloadIfReady();
}

void BrowsePageViewModel::OnSelectedItemChanged(const BrowseItemRow& row) {
    if (row.IsNull())
        return;
    OpenGroup(row.Record());
    setSelectedItem(BrowseItemRow());
}

void BrowsePageViewModel::OpenById(const QString& id) {
    const auto found = std::find_if(lastResults_->cbegin(), lastResults_->cend(),
                                    [&](const Ref<GroupInfo>& group) { return group->Id == id; });
    if (found != lastResults_->cend())
        OpenGroup(*found);
}

void BrowsePageViewModel::OpenGroup(Ref<GroupInfo> group) {
    if (shell_)
        shell_->NavigateTo(MakeShared<GroupDetailViewModel>(api_, std::move(group)));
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
    QPointer<BrowsePageViewModel> self(this);
    const std::shared_ptr<ApiClient> api = api_;
    initialLoading_ = true;
    try {
        co_await api->GetStatusAsync();
        if (!self)
            co_return;
        const Ref<BrowseFacets> facets = co_await api->GetBrowseFacetsAsync(ModeQueryValue());
        if (!self)
            co_return;
        ShowFacets(*facets);
    } catch (...) {
        if (!self)
            co_return;
        setStatusText(OperationFailureText(What, std::current_exception()));
    }
    initialLoading_ = false;
    co_await RefreshAsync();
}

void BrowsePageViewModel::ShowFacets(const BrowseFacets& facets) {
    const auto entries = [](const List<IdNamePair>& pairs) {
        QList<OptionEntry> list;
        if (pairs)
            for (const Ref<IdNamePair>& pair : *pairs)
                list.append(OptionEntry(pair->Id, pair->Name));
        return list;
    };
    facets_->Append(entries(facets.Facets));
    topics_->Append(entries(facets.Topics));
    QList<OptionEntry> categories;
    if (facets.Categories)
        for (const QString& category : *facets.Categories)
            categories.append(OptionEntry(category, category));
    categories_->Append(std::move(categories));

    const QStringList saved = facets.SavedTopics ? *facets.SavedTopics : QStringList();
    QList<SelectableOption*> tags;
    if (facets.Topics) {
        for (const Ref<IdNamePair>& pair : *facets.Topics) {
            auto* tag = new SelectableOption(pair->Id, pair->Name, saved.contains(pair->Id));
            connect(tag, &SelectableOption::IsSelectedChanged, this, &B::OnTagSelectionChanged);
            tags.append(tag);
        }
    }
    selectableTags_->Append(std::move(tags));

    setFacet(facets_->At(0));
    setTopic(topics_->At(0));
    setSelectedCategory(categories_->At(0));
    setUseMyTags(!saved.isEmpty());
    RaisePropertyChanged(Notice(TagSummaryName, &B::TagSummaryChanged));
}

QCoro::Task<QueryPairs> BrowsePageViewModel::BuildQueryAsync(int offset) {
    QPointer<BrowsePageViewModel> self(this);
    QueryPairs query{
        {AP::PageOffsetKey, QString::number(offset)},
        {AP::PageSizeKey, QString::number(AP::PageLength)},
        {AP::SortKey, SortValue(sortIndex_)},
        {AP::MyTopicsKey, SwitchText(useMyTags_)},
        {AP::OnlyActiveKey, SwitchText(secondFilterFlag_)},
        {AP::BrowseModeKey, ModeQueryValue()},
    };
    if (!SharedTexts::IsBlank(searchText_))
        query.append({AP::SearchKey, searchText_.trimmed()});
    AddSelection(query, AP::FacetKey, facet_);
    AddSelection(query, AP::TopicKey, topic_);
    AddSelection(query, AP::CategoryKey, selectedCategory_);
    if (isMapView_)
        query.append({AP::MapKey, AP::TrueText});
    if (!IsDistanceSort())
        co_return query;
    const LocationOverrideStore::ResolvedLocation location =
        co_await LocationOverrideStore::ResolveAsync();
    if (!location.DeviceLocation.isNull())
        query.append({AP::NearKey, location.DeviceLocation});
    if (!location.Override.isNull())
        query.append({AP::PlaceKey, location.Override});
    co_return query;
}

QCoro::Task<> BrowsePageViewModel::RefreshAsync() {
    return refresh_.RunAsync(this, api_,
                             RefreshRequests::Steps<B, FirstPage>{.Fetch = &B::FetchFirstPageAsync,
                                                                  .Show = &B::ShowPage,
                                                                  .Fail = &B::ShowFailure,
                                                                  .SetBusy = &B::setIsBusy});
}

QCoro::Task<B::FirstPage> BrowsePageViewModel::FetchFirstPageAsync() {
    const std::shared_ptr<ApiClient> api = api_;
    // A switch of the presentation after this asks again, so the reply lands where it belongs.
    const bool mapView = isMapView_;
    QueryPairs query = co_await BuildQueryAsync(0);
    Ref<GroupPage> page = co_await api->GetGroupsAsync(query);
    co_return FirstPage{mapView, std::move(query), std::move(page)};
}

void BrowsePageViewModel::ShowPage(FirstPage reply) {
    const GroupPage& page = *reply.Page;
    if (reply.MapView) {
        setLastResults(page.Items ? page.Items : List<GroupInfo>::New());
        setStatusText(page.Notice);
        return;
    }
    items_->Rebuild(RowsOfPage<BrowseItemRow>(page));
    listQuery_ = std::move(reply.Query);
    setHasMore(items_->Count() < page.Total);
    QString status = QString::number(page.Total) + SharedTexts::CountSuffix;
    if (!page.Notice.isNull())
        status += SharedTexts::PartSeparator + page.Notice;
    setStatusText(std::move(status));
}

void BrowsePageViewModel::ShowFailure(std::exception_ptr error) {
    setStatusText(OperationFailureText(What, std::move(error)));
}

QCoro::Task<> BrowsePageViewModel::LoadMoreAsync() {
    if (isBusy_ || loadingMore_ || !listQuery_)
        co_return;
    QPointer<BrowsePageViewModel> self(this);
    const std::shared_ptr<ApiClient> api = api_;
    const int refreshes = refresh_.Count();
    QueryPairs query = *listQuery_;
    query.first().second = QString::number(items_->Count());
    loadingMore_ = true;
    try {
        const Ref<GroupPage> page = co_await api->GetGroupsAsync(query);
        if (!self)
            co_return;
        if (refresh_.Count() == refreshes)
            AppendRows(*page);
    } catch (...) {
        if (!self)
            co_return;
        if (refresh_.Count() == refreshes)
            setStatusText(OperationFailureText(What, std::current_exception()));
    }
    loadingMore_ = false;
}

void BrowsePageViewModel::AppendRows(const GroupPage& page) {
    items_->Append(RowsOfPage<BrowseItemRow>(page));
    setHasMore(items_->Count() < page.Total);
}

// --- Tags, location, action --------------------------------------------------------------------

void BrowsePageViewModel::OnTagSelectionChanged() {
    RaisePropertyChanged(Notice(TagSummaryName, &B::TagSummaryChanged));
    if (savingTags_) {
        saveTagsPending_ = true;
        return;
    }
    StartDetached(SaveTagsAsync(), What);
}

QStringList BrowsePageViewModel::SelectedTagKeys() const {
    QStringList keys;
    for (const SelectableOption* tag : selectableTags_->Rows())
        if (tag->IsSelected())
            keys << tag->Key();
    return keys;
}

QCoro::Task<> BrowsePageViewModel::SaveTagsAsync() {
    QPointer<BrowsePageViewModel> self(this);
    const std::shared_ptr<ApiClient> api = api_;
    savingTags_ = true;
    do {
        saveTagsPending_ = false;
        try {
            const QStringList keys = SelectedTagKeys();
            co_await api->SaveTagsAsync(keys);
            if (!self)
                co_return;
            if (!keys.isEmpty() && !useMyTags_)
                setUseMyTags(true);
            else
                ReloadIfReady();
        } catch (...) {
            if (!self)
                co_return;
            setStatusText(OperationFailureText(What, std::current_exception()));
        }
    } while (saveTagsPending_);
    savingTags_ = false;
}

QCoro::Task<> BrowsePageViewModel::ApplyLocationOverrideAsync() {
    LocationOverrideStore::Set(locationOverride_);
    RaisePropertyChanged(Notice(LocationOverrideLabelName, &B::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

QCoro::Task<> BrowsePageViewModel::ClearLocationOverrideAsync() {
    setLocationOverride(QString());
    LocationOverrideStore::Set(QString());
    RaisePropertyChanged(Notice(LocationOverrideLabelName, &B::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

QCoro::Task<> BrowsePageViewModel::ServerActionAsync() {
    QPointer<BrowsePageViewModel> self(this);
    const std::shared_ptr<ApiClient> api = api_;
    try {
        const Ref<OperationResult> result = co_await api->RunBrowseActionAsync();
        if (self)
            setStatusText(result->Message);
    } catch (...) {
        if (self)
            setStatusText(OperationFailureText(What, std::current_exception()));
    }
}

// --- Commands ----------------------------------------------------------------------------------

Command* BrowsePageViewModel::RefreshCommand() {
    return Command::Lazy(refreshCommand_, this, &B::RefreshAsync);
}
Command* BrowsePageViewModel::LoadMoreCommand() {
    return Command::Lazy(loadMoreCommand_, this, &B::LoadMoreAsync);
}
Command* BrowsePageViewModel::ApplyLocationOverrideCommand() {
    return Command::Lazy(applyLocationOverrideCommand_, this, &B::ApplyLocationOverrideAsync);
}
Command* BrowsePageViewModel::ClearLocationOverrideCommand() {
    return Command::Lazy(clearLocationOverrideCommand_, this, &B::ClearLocationOverrideAsync);
}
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
