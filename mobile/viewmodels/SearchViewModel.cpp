#include "viewmodels/SearchViewModel.h"

#include "records/EntityCategoryCatalog.h"
#include "security/TokenList.h"
#include "services/ApiClient.h"
#include "services/LocationOverrideStore.h"
#include "support/DetachedTask.h"
#include "viewmodels/AllCategoriesFilterViewModel.h"
#include "viewmodels/CategoryFilterViewModel.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"
#include "wire/ApiProtocol.h"

#include <QLocale>
#include <algorithm>

namespace Brenvik {
namespace {

const QString What = QStringLiteral("SearchViewModel");

} // namespace

SearchViewModel::SearchViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                 QObject* parent)
    : ViewModelBase(parent)
    , shell_(shell)
    , api_(std::move(api))
    , items_(new ListModel<SearchResultItemViewModel>(this))
    , searchTerms_(new ListModel<QString>(this))
    , allCategories_(new AllCategoriesFilterViewModel(this))
    , locationOverride_(LocationOverrideStore::Value()) {
    for (const EntityCategory category : EntityCategoryCatalog::FilterCategories())
        categoryChips_.append(new CategoryFilterViewModel(category, this));
    for (CategoryFilterViewModel* chip : categoryChips_)
        connect(chip, &CategoryFilterViewModel::IsSelectedChanged, this,
                &SearchViewModel::OnCategoryChanged);
    connect(allCategories_, &AllCategoriesFilterViewModel::IsSelectedChanged, this,
            &SearchViewModel::OnAllCategoriesChanged);
    StartRefresh();
}

SearchViewModel::~SearchViewModel() = default;

QList<QObject*> SearchViewModel::CategoryChipObjects() const {
    return QList<QObject*>(categoryChips_.cbegin(), categoryChips_.cend());
}

QQmlListProperty<CategoryFilterViewModel> SearchViewModel::CategoryChipList() {
    using Chips = QList<CategoryFilterViewModel*>;
    using Property = QQmlListProperty<CategoryFilterViewModel>;
    return Property(
        this, &categoryChips_,
        [](Property* chips) { return static_cast<const Chips*>(chips->data)->size(); },
        [](Property* chips, qsizetype index) {
            return static_cast<const Chips*>(chips->data)->at(index);
        });
}

QList<QObject*> SearchViewModel::FilterChips() const {
    return QList<QObject*>{allCategories_} + CategoryChipObjects();
}

QStringList SearchViewModel::SortOptions() const {
    return {BestMatchSortLabel.toString(), SharedTexts::NewestSortLabel.toString(),
            SharedTexts::DistanceSortLabel.toString(), SharedTexts::NameSortLabel.toString()};
}

void SearchViewModel::setSearchText(QString value) {
    SetProperty(searchText_, std::move(value),
                Notice(PropertyNames::SearchText, &SearchViewModel::SearchTextChanged));
}

void SearchViewModel::setFirstFilterFlag(bool value) {
    SetProperty(firstFilterFlag_, value,
                Notice(PropertyNames::FirstFilterFlag, &SearchViewModel::FirstFilterFlagChanged),
                {}, &SearchViewModel::OnFirstFilterFlagChanged);
}

void SearchViewModel::setSecondFilterFlag(bool value) {
    SetProperty(secondFilterFlag_, value,
                Notice(PropertyNames::SecondFilterFlag, &SearchViewModel::SecondFilterFlagChanged),
                {}, &SearchViewModel::OnSecondFilterFlagChanged);
}

void SearchViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &SearchViewModel::IsBusyChanged));
}

void SearchViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &SearchViewModel::StatusTextChanged));
}

void SearchViewModel::setHasMore(bool value) {
    SetProperty(hasMore_, value, Notice(PropertyNames::HasMore, &SearchViewModel::HasMoreChanged));
}

void SearchViewModel::setSelectedItem(SearchResultItemViewModel value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &SearchViewModel::SelectedItemChanged), {},
                &SearchViewModel::OnSelectedItemChanged);
}

void SearchViewModel::setSortIndex(int value) {
    SetProperty(sortIndex_, value,
                Notice(PropertyNames::SortIndex, &SearchViewModel::SortIndexChanged),
                {Notice(PropertyNames::IsDistanceSort, &SearchViewModel::IsDistanceSortChanged)},
                &SearchViewModel::OnSortIndexChanged);
}

void SearchViewModel::setLocationOverride(QString value) {
    SetProperty(locationOverride_, std::move(value),
                Notice(PropertyNames::LocationOverride, &SearchViewModel::LocationOverrideChanged));
}

QString SearchViewModel::LocationOverrideLabel() const {
    const QString stored = LocationOverrideStore::Value();
    if (stored.isNull())
        return SharedTexts::NoLocationOverrideLabel.toString();
    return SharedTexts::LocationOverridePrefix + stored;
}

QString SearchViewModel::QueryText() const {
    return TokenList::JoinTokens(searchTerms_->Rows(), searchText_);
}

QList<EntityCategory> SearchViewModel::SelectedCategoryValues() const {
    QList<EntityCategory> values;
    if (allCategories_->IsSelected())
        return values;
    for (const CategoryFilterViewModel* chip : categoryChips_)
        if (chip->IsSelected())
            values.append(chip->Value());
    return values;
}

QString SearchViewModel::SortKey() const {
    switch (sortIndex_) {
    case 1:
        return ApiProtocol::NewestSort;
    case 2:
        return ApiProtocol::DistanceSort;
    case 3:
        return ApiProtocol::TitleSort;
    default:
        return ApiProtocol::BestMatchSort;
    }
}

Command* SearchViewModel::AddSearchTermCommand() {
    return Command::Lazy(addSearchTermCommand_, this, &SearchViewModel::AddSearchTermAsync);
}

Command* SearchViewModel::RemoveSearchTermCommand() {
    return Command::Lazy(removeSearchTermCommand_, this, &SearchViewModel::RemoveSearchTermAsync);
}

Command* SearchViewModel::ApplyLocationOverrideCommand() {
    return Command::Lazy(applyLocationOverrideCommand_, this,
                         &SearchViewModel::ApplyLocationOverrideAsync);
}

Command* SearchViewModel::ClearLocationOverrideCommand() {
    return Command::Lazy(clearLocationOverrideCommand_, this,
                         &SearchViewModel::ClearLocationOverrideAsync);
}

Command* SearchViewModel::RefreshCommand() {
    return Command::Lazy(refreshCommand_, this, &SearchViewModel::RefreshAsync);
}

Command* SearchViewModel::LoadMoreCommand() {
    return Command::Lazy(loadMoreCommand_, this, &SearchViewModel::LoadMoreAsync);
}

Command* SearchViewModel::ServerActionCommand() {
    return Command::Lazy(serverActionCommand_, this, &SearchViewModel::ServerActionAsync);
}

QCoro::Task<> SearchViewModel::AddSearchTermAsync() {
    QStringList terms = searchTerms_->Rows();
    const qsizetype known = terms.size();
    TokenList::AddTokens(terms, searchText_);
    searchTerms_->Append(terms.mid(known));
    setSearchText(QString());
    RaisePropertyChanged(
        Notice(PropertyNames::HasSearchTerms, &SearchViewModel::HasSearchTermsChanged));
    co_await RefreshAsync();
}

QCoro::Task<> SearchViewModel::RemoveSearchTermAsync(QString term) {
    const qsizetype index = term.isNull() ? -1 : searchTerms_->Rows().indexOf(term);
    if (index < 0)
        co_return;
    searchTerms_->RemoveAt(index);
    RaisePropertyChanged(
        Notice(PropertyNames::HasSearchTerms, &SearchViewModel::HasSearchTermsChanged));
    co_await RefreshAsync();
}

QCoro::Task<> SearchViewModel::ApplyLocationOverrideAsync() {
    LocationOverrideStore::Set(locationOverride_);
    RaisePropertyChanged(Notice(PropertyNames::LocationOverrideLabel,
                                &SearchViewModel::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

QCoro::Task<> SearchViewModel::ClearLocationOverrideAsync() {
    setLocationOverride(QString());
    LocationOverrideStore::Set(QString());
    RaisePropertyChanged(Notice(PropertyNames::LocationOverrideLabel,
                                &SearchViewModel::LocationOverrideLabelChanged));
    co_await RefreshAsync();
}

void SearchViewModel::OnFirstFilterFlagChanged(bool) {
    StartRefresh();
}

void SearchViewModel::OnSecondFilterFlagChanged(bool) {
    StartRefresh();
}

void SearchViewModel::OnSortIndexChanged(int) {
    StartRefresh();
}

void SearchViewModel::OnSelectedItemChanged(const SearchResultItemViewModel& value) {
    if (value.IsNull())
        return;
    if (shell_)
        shell_->NavigateTo(MakeShared<EntityDetailViewModel>(api_, value.Record(), shell_));
    setSelectedItem(SearchResultItemViewModel());
}

void SearchViewModel::OnAllCategoriesChanged() {
    if (synchronisingChips_ || !allCategories_->IsSelected())
        return;
    synchronisingChips_ = true;
    for (CategoryFilterViewModel* chip : categoryChips_)
        chip->setIsSelected(false);
    synchronisingChips_ = false;
    StartRefresh();
}

void SearchViewModel::OnCategoryChanged() {
    if (synchronisingChips_)
        return;
    const auto isSelected = [](const CategoryFilterViewModel* chip) { return chip->IsSelected(); };
    if (std::all_of(categoryChips_.cbegin(), categoryChips_.cend(), isSelected)) {
        // Switched after this notification has run its course.
        Post(this, [this] { SelectAllCategoriesIfAllChipsAre(); });
        return;
    }
    synchronisingChips_ = true;
    allCategories_->setIsSelected(
        std::none_of(categoryChips_.cbegin(), categoryChips_.cend(), isSelected));
    synchronisingChips_ = false;
    StartRefresh();
}

void SearchViewModel::SelectAllCategoriesIfAllChipsAre() {
    // A chip unticked since the post keeps the selection as the user left it.
    for (const CategoryFilterViewModel* chip : categoryChips_)
        if (!chip->IsSelected())
            return;
    allCategories_->setIsSelected(true);
}

void SearchViewModel::StartRefresh() {
    StartDetached(RefreshAsync(), What);
}

QCoro::Task<SearchViewModel::Query> SearchViewModel::CurrentQueryAsync() const {
    Query query{QueryText(), SelectedCategoryValues(), firstFilterFlag_, secondFilterFlag_,
                SortKey()};
    if (!IsDistanceSort())
        co_return query;
    const auto [location, locationOverride] = co_await LocationOverrideStore::ResolveAsync();
    query.Location = location;
    query.LocationOverride = locationOverride;
    co_return query;
}

QCoro::Task<Ref<EntityPage>> SearchViewModel::SearchAsync(std::shared_ptr<ApiClient> api,
                                                          Query query, int offset) {
    co_return co_await api->SearchEntitiesAsync(
        query.Text, query.Categories, query.FirstFilter, query.SecondFilter, offset,
        ApiProtocol::PageLength, query.SortKey, query.Location, query.LocationOverride);
}

void SearchViewModel::AppendRows(const EntityPage& page) {
    Required(page.Items);
    items_->Append(RowsOfPage<SearchResultItemViewModel>(page));
    setHasMore(items_->Count() < page.Total);
}

bool SearchViewModel::BeginRefresh() {
    if (isBusy_) {
        refreshPending_ = true;
        return false;
    }
    setIsBusy(true);
    ++refreshCounter_;
    return true;
}

void SearchViewModel::EndRefresh() {
    setIsBusy(false);
    if (refreshPending_) {
        refreshPending_ = false;
        StartRefresh();
    }
}

QCoro::Task<> SearchViewModel::RefreshAsync() {
    return RunOperation(
        this,
        OwnMark<SearchViewModel>{&SearchViewModel::BeginRefresh, &SearchViewModel::EndRefresh},
        [this] { return FetchRefreshAsync(); },
        [this](Refreshed reply) { ShowRefreshed(std::move(reply)); });
}

QCoro::Task<SearchViewModel::Refreshed> SearchViewModel::FetchRefreshAsync() {
    const std::shared_ptr<ApiClient> api = api_;
    Ref<ServerStatus> status = co_await ForPage(this, api->GetStatusAsync());
    Query query = co_await ForPage(this, CurrentQueryAsync());
    Ref<EntityPage> page = co_await SearchAsync(api, query, 0);
    co_return Refreshed{std::move(status), std::move(query), std::move(page)};
}

void SearchViewModel::ShowRefreshed(Refreshed reply) {
    // A refresh asked for meanwhile follows with the filters as they are now.
    if (refreshPending_)
        return;
    const ServerStatus& status = Required(reply.Status);
    const EntityPage& page = Required(reply.Page);
    Required(page.Items);
    items_->Rebuild(RowsOfPage<SearchResultItemViewModel>(page));
    shownQuery_ = std::move(reply.Shown);
    setHasMore(items_->Count() < page.Total);
    setStatusText(FormatStatusText(status, page));
}

QCoro::Task<> SearchViewModel::LoadMoreAsync() {
    if (isBusy_ || !shownQuery_)
        return NothingToRun();
    // A refresh started meanwhile replaces the rows: this page of the old ones is dropped.
    const int refreshes = refreshCounter_;
    return RunOperation(
        this, &SearchViewModel::loadingMore_,
        [api = api_, query = *shownQuery_, offset = int(items_->Count())] {
            return SearchAsync(api, query, offset);
        },
        [this, refreshes](const EntityPage& page) {
            if (refreshCounter_ == refreshes)
                AppendRows(page);
        },
        [this, refreshes](QString failure) {
            if (refreshCounter_ == refreshes)
                setStatusText(std::move(failure));
        });
}

QCoro::Task<> SearchViewModel::ServerActionAsync() {
    return RunOperation(
        this, NotBusy, [api = api_] { return api->RunSearchActionAsync(); },
        [this](const OperationResult& result) { setStatusText(result.Message); });
}

QString SearchViewModel::FormatStatusText(const ServerStatus& status, const EntityPage& page) {
    QString text =
        status.DisplayName + SharedTexts::PartSeparator + QString::number(page.Total) + TotalSuffix;
    if (status.UpdatedAt)
        text += QLocale::c().toString(status.UpdatedAt->toLocalTime(), UpdateTimeFormat) +
                UpdateTimeSuffix;
    else
        text += NoUpdateTime;
    if (status.StatusFlag)
        text += FlagText;
    if (!page.Notice.isNull())
        text += NoticeSeparator + page.Notice;
    return text;
}

} // namespace Brenvik
