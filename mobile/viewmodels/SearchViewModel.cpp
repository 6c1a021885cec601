/*
 * Runs the search page: it turns terms, chips, flags and sort order into a query, and turns the
 * replies into rows and a status line. Changes of a flag or chip end in ReloadIfReady, while
 * adding or removing a term awaits RefreshAsync. A refresh fetches the server status, then builds
 * the query, then fetches the first page, and hands back a closure that changes the page only if
 * no newer refresh was asked for meanwhile. The query of the shown rows is kept in shownQuery_ for
 * the following pages.
 */
#include "viewmodels/SearchViewModel.h"

#include "records/EntityCategoryCatalog.h"
#include "security/TokenList.h"
#include "services/ApiClient.h"
#include "services/LocationOverrideStore.h"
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

using S = SearchViewModel;

SearchViewModel::SearchViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                 QObject* parent)
    : DistanceListPageViewModel(std::move(api), BestMatchSortLabel, ApiProtocol::BestMatchSort,
                                parent)
    , shell_(shell)
    , items_(new ListModel<SearchResultItemViewModel>(this))
    , searchTerms_(new ListModel<QString>(this))
    , allCategories_(new AllCategoriesFilterViewModel(this)) {
    for (const EntityCategory category : EntityCategoryCatalog::FilterCategories())
        categoryChips_.append(new CategoryFilterViewModel(category, this));
    // Connected once the list is complete, because OnCategoryChanged judges all chips together.
    for (CategoryFilterViewModel* chip : categoryChips_)
        connect(chip, &CategoryFilterViewModel::IsSelectedChanged, this,
                &SearchViewModel::OnCategoryChanged);
    connect(allCategories_, &AllCategoriesFilterViewModel::IsSelectedChanged, this,
            &SearchViewModel::OnAllCategoriesChanged);
    ReloadIfReady();
}

SearchViewModel::~SearchViewModel() = default;

QList<QObject*> SearchViewModel::CategoryChipObjects() const {
    return QList<QObject*>(categoryChips_.cbegin(), categoryChips_.cend());
}

QQmlListProperty<CategoryFilterViewModel> SearchViewModel::CategoryChipList() {
    using Chips = QList<CategoryFilterViewModel*>;
    using Property = QQmlListProperty<CategoryFilterViewModel>;
    // Only the count and the element functions are given, so QML gets no way to append, replace or
    // clear. The data pointer refers to the member list itself, not to a copy.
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

void SearchViewModel::setSelectedItem(SearchResultItemViewModel value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &SearchViewModel::SelectedItemChanged), {},
                &SearchViewModel::OnSelectedItemChanged);
}

// Text that is typed but not yet added as a term counts too, so a search works without
// AddSearchTermAsync.
QString SearchViewModel::QueryText() const {
    return TokenList::JoinTokens(searchTerms_->Rows(), SearchText());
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

Command* SearchViewModel::AddSearchTermCommand() {
    return Command::Lazy(addSearchTermCommand_, this, &SearchViewModel::AddSearchTermAsync);
}

Command* SearchViewModel::RemoveSearchTermCommand() {
    return Command::Lazy(removeSearchTermCommand_, this, &SearchViewModel::RemoveSearchTermAsync);
}

Command* SearchViewModel::ServerActionCommand() {
    return Command::Lazy(serverActionCommand_, this, &SearchViewModel::ServerActionAsync);
}

QCoro::Task<> SearchViewModel::AddSearchTermAsync() {
    QStringList terms = searchTerms_->Rows();
    const qsizetype known = terms.size();
    // AddTokens works on a copy of the rows, and only what it put after the first `known` entries
    // goes to the model. With two terms and one new token, `known` is 2 and mid(2) holds just the
    // third. This relies on AddTokens leaving the earlier entries in place.
    TokenList::AddTokens(terms, SearchText());
    searchTerms_->Append(terms.mid(known));
    setSearchText(QString());
    RaisePropertyChanged(
        Notice(PropertyNames::HasSearchTerms, &SearchViewModel::HasSearchTermsChanged));
    co_await RefreshAsync();
}

QCoro::Task<> SearchViewModel::RemoveSearchTermAsync(QString term) {
    // A null term is ruled out first, because QString compares null equal to empty and indexOf
    // could match an empty row.
    const qsizetype index = term.isNull() ? -1 : searchTerms_->Rows().indexOf(term);
    if (index < 0)
        co_return;
    searchTerms_->RemoveAt(index);
    RaisePropertyChanged(
        Notice(PropertyNames::HasSearchTerms, &SearchViewModel::HasSearchTermsChanged));
    co_await RefreshAsync();
}

void SearchViewModel::OnFirstFilterFlagChanged(bool) {
    ReloadIfReady();
}

void SearchViewModel::OnSecondFilterFlagChanged(bool) {
    ReloadIfReady();
}

void SearchViewModel::OnSelectedItemChanged(const SearchResultItemViewModel& value) {
    // The reset at the end of this handler sets a null row, and this check keeps that from
    // navigating or resetting again.
    if (value.IsNull())
        return;
    if (shell_)
        shell_->NavigateTo(MakeShared<EntityDetailViewModel>(Api(), value.Record(), shell_));
    // Cleared so that choosing the same row again counts as a change: two rows over the same
    // record object compare equal.
    setSelectedItem(SearchResultItemViewModel());
}

void SearchViewModel::OnAllCategoriesChanged() {
    if (synchronisingChips_ || !allCategories_->IsSelected())
        return;
    // Each chip unticked here signals OnCategoryChanged. The flag silences those calls, so the
    // whole switch leads to one reload and the "all" chip is not recomputed halfway.
    synchronisingChips_ = true;
    for (CategoryFilterViewModel* chip : categoryChips_)
        chip->setIsSelected(false);
    synchronisingChips_ = false;
    ReloadIfReady();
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
    // The "all" chip mirrors the others: it goes off once one chip is ticked and on again when the
    // last one is unticked. The flag keeps OnAllCategoriesChanged from answering this change, so
    // the reload below is the only one.
    synchronisingChips_ = true;
    allCategories_->setIsSelected(
        std::none_of(categoryChips_.cbegin(), categoryChips_.cend(), isSelected));
    synchronisingChips_ = false;
    ReloadIfReady();
}

void SearchViewModel::SelectAllCategoriesIfAllChipsAre() {
    // A chip unticked since the post keeps the selection as the user left it.
    for (const CategoryFilterViewModel* chip : categoryChips_)
        if (!chip->IsSelected())
            return;
    // The flag is not set here on purpose of the flow: OnAllCategoriesChanged must run, since it
    // unticks the chips and reloads.
    allCategories_->setIsSelected(true);
}

QCoro::Task<SearchQuery> SearchViewModel::CurrentQueryAsync() const {
    // The filters are copied before the wait for a location, so a query never mixes values from
    // before and after it. The location is resolved only for the distance sort.
    SearchQuery query{QueryText(), SelectedCategoryValues(), firstFilterFlag_, secondFilterFlag_,
                      SortKey()};
    if (!IsDistanceSort())
        co_return query;
    const auto [location, locationOverride] = co_await LocationOverrideStore::ResolveAsync();
    query.Location = location;
    query.LocationOverride = locationOverride;
    co_return query;
}

bool SearchViewModel::BeginRefresh() {
    // Returning false refuses this run, and the pending flag makes EndRefresh start another.
    // Several requests during one refresh set the same flag and so lead to one follow-up.
    if (IsBusy()) {
        refreshPending_ = true;
        return false;
    }
    setIsBusy(true);
    return true;
}

void SearchViewModel::EndRefresh() {
    // Busy is cleared before the reload, or BeginRefresh would refuse it and mark it pending
    // again. The pending flag is likewise cleared first, so that it can record requests made
    // during the follow-up.
    setIsBusy(false);
    if (refreshPending_) {
        refreshPending_ = false;
        ReloadIfReady();
    }
}

QCoro::Task<> SearchViewModel::RunRefreshAsync() {
    return RunOperation(
        this, OwnMark<S>{&S::BeginRefresh, &S::EndRefresh},
        [this, api = Api()] { return FetchAfterStatusAsync(api); },
        [this](PageReply reply) {
            // The refresh asked for meanwhile follows with the filters as they are now.
            if (!refreshPending_)
                reply();
        });
}

QCoro::Task<ListPageViewModel::PageReply>
SearchViewModel::FetchAfterStatusAsync(std::shared_ptr<ApiClient> api) {
    Ref<ServerStatus> status = co_await ForPage(this, api->GetStatusAsync());
    co_return co_await FetchFirstPageAsync(std::move(status));
}

QCoro::Task<ListPageViewModel::PageReply>
SearchViewModel::FetchFirstPageAsync(Ref<ServerStatus> status) {
    const std::shared_ptr<ApiClient> api = Api();
    SearchQuery query = co_await ForPage(this, CurrentQueryAsync());
    Ref<EntityPage> page = co_await api->SearchEntitiesAsync(query, 0, ApiProtocol::PageLength);
    // The result is a closure instead of a direct change, which lets RunRefreshAsync drop it when
    // a newer request is pending. It owns the status, the query and the page, so they outlive this
    // coroutine.
    co_return [this, status = std::move(status), query = std::move(query), page = std::move(page)] {
        ShowRefreshed(status, query, page);
    };
}

void SearchViewModel::ShowRefreshed(const Ref<ServerStatus>& status, const SearchQuery& query,
                                    const Ref<EntityPage>& reply) {
    // Both replies go through Required before the rows, the kept query or the status text are
    // touched.
    const ServerStatus& shownStatus = Required(status);
    const EntityPage& page = Required(reply);
    ShowRows(*items_, page);
    shownQuery_ = query;
    setStatusText(FormatStatusText(shownStatus, page));
}

// Asks with the kept query instead of the current filters, because the offset counts rows of that
// query's result.
QCoro::Task<ListPageViewModel::PageReply> SearchViewModel::FetchNextPageAsync(int offset) {
    return AppendingAsync(items_,
                          Api()->SearchEntitiesAsync(shownQuery_, offset, ApiProtocol::PageLength));
}

QCoro::Task<> SearchViewModel::ServerActionAsync() {
    return RunOperation(
        this, NotBusy, [api = Api()] { return api->RunSearchActionAsync(); },
        [this](const OperationResult& result) { setStatusText(result.Message); });
}

// For the name "A", a total of 12, no update time, no flag and a null notice, the line is "A · 12건
// · 갱신 전". The flag would add " · 일부 지연", and a notice starts on a line of its own.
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
