#include "viewmodels/FeedPageViewModel.h"

#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {
namespace {

const QString What = QStringLiteral("FeedPageViewModel");

constexpr QStringView VoteLabels[] = {u"전체 (투표 무관)", u"추천한 글", u"투표 안 한 글",
                                      u"비추천한 글"};
static_assert(VoteLabels[0].size() == 10 && VoteLabels[1].size() == 5 &&
              VoteLabels[2].size() == 8 && VoteLabels[3].size() == 6);

constexpr QStringView SortLabels[] = {u"진행중 우선 정렬", u"최신 등록순",
                                      SharedTexts::NameSortLabel, u"추천 많은순",
                                      u"오래된 등록 순서"};
static_assert(SortLabels[0].size() == 9 && SortLabels[1].size() == 6 && SortLabels[2].size() == 3 &&
              SortLabels[3].size() == 6 && SortLabels[4].size() == 9);

template <std::size_t N> QStringList TextsOf(const QStringView (&texts)[N]) {
    QStringList list;
    for (const QStringView text : texts)
        list.append(text.toString());
    return list;
}

} // namespace

FeedPageViewModel::FeedPageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                     QObject* parent)
    : ViewModelBase(parent)
    , shell_(shell)
    , api_(std::move(api))
    , items_(new ListModel<FeedItemRow>(this))
    , categories_(new ListModel<OptionEntry>(this)) {
    categories_->Append(OptionEntry(QStringLiteral(""), SharedTexts::AllCategoriesName.toString()));
    setSelectedCategory(categories_->At(0));
    reloadSuppressed_ = false;
    StartDetached(RefreshAsync(), What);
}

FeedPageViewModel::~FeedPageViewModel() = default;

QStringList FeedPageViewModel::VoteOptions() const {
    return TextsOf(VoteLabels);
}

QStringList FeedPageViewModel::SortOptions() const {
    return TextsOf(SortLabels);
}

void FeedPageViewModel::setSearchText(QString value) {
    SetProperty(searchText_, std::move(value),
                Notice(PropertyNames::SearchText, &FeedPageViewModel::SearchTextChanged));
}

void FeedPageViewModel::setSelectedCategory(OptionEntry value) {
    SetProperty(
        selectedCategory_, std::move(value),
        Notice(PropertyNames::SelectedCategory, &FeedPageViewModel::SelectedCategoryChanged), {},
        &FeedPageViewModel::OnSelectedCategoryChanged);
}

void FeedPageViewModel::setVoteFilterIndex(int value) {
    SetProperty(voteFilterIndex_, value,
                Notice(PropertyNames::VoteFilterIndex, &FeedPageViewModel::VoteFilterIndexChanged),
                {}, &FeedPageViewModel::OnVoteFilterIndexChanged);
}

void FeedPageViewModel::setSortIndex(int value) {
    SetProperty(sortIndex_, value,
                Notice(PropertyNames::SortIndex, &FeedPageViewModel::SortIndexChanged), {},
                &FeedPageViewModel::OnSortIndexChanged);
}

void FeedPageViewModel::setIncludeFlag(bool value) {
    SetProperty(includeFlag_, value,
                Notice(PropertyNames::IncludeFlag, &FeedPageViewModel::IncludeFlagChanged), {},
                &FeedPageViewModel::OnIncludeFlagChanged);
}

void FeedPageViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &FeedPageViewModel::IsBusyChanged));
}

void FeedPageViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &FeedPageViewModel::StatusTextChanged));
}

void FeedPageViewModel::setHasMore(bool value) {
    SetProperty(hasMore_, value,
                Notice(PropertyNames::HasMore, &FeedPageViewModel::HasMoreChanged));
}

void FeedPageViewModel::setSelectedItem(FeedItemRow value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &FeedPageViewModel::SelectedItemChanged), {},
                &FeedPageViewModel::OnSelectedItemChanged);
}

Command* FeedPageViewModel::RefreshCommand() {
    return Command::Lazy(refreshCommand_, this, &FeedPageViewModel::RefreshAsync);
}

Command* FeedPageViewModel::LoadMoreCommand() {
    return Command::Lazy(loadMoreCommand_, this, &FeedPageViewModel::LoadMoreAsync);
}

FeedQuery FeedPageViewModel::CurrentQuery() const {
    return FeedQuery{.VoteFilterIndex = voteFilterIndex_,
                     .SortIndex = sortIndex_,
                     .IncludeFlag = includeFlag_,
                     .SearchText = searchText_,
                     .CategoryKey = selectedCategory_.Key()};
}

void FeedPageViewModel::ReloadIfReady() {
    if (!reloadSuppressed_)
        StartDetached(RefreshAsync(), What);
}

void FeedPageViewModel::OnSelectedItemChanged(const FeedItemRow& row) {
    if (row.IsNull())
        return;
    if (shell_)
        shell_->NavigateTo(
            MakeShared<ItemDetailViewModel>(shell_, api_, row.Record(), weak_from_this().lock()));
    setSelectedItem(FeedItemRow());
}

QCoro::Task<> FeedPageViewModel::RefreshAsync() {
    return refresh_.RunAsync(this, api_,
                             RefreshRequests::Steps<FeedPageViewModel, FirstPage>{
                                 .Fetch = &FeedPageViewModel::FetchFirstPageAsync,
                                 .Show = &FeedPageViewModel::ShowPage,
                                 .SetBusy = &FeedPageViewModel::setIsBusy});
}

QCoro::Task<FeedPageViewModel::FirstPage> FeedPageViewModel::FetchFirstPageAsync() {
    const std::shared_ptr<ApiClient> api = api_;
    FeedQuery query = CurrentQuery();
    Ref<FeedItemPage> page = co_await api->GetFeedItemsAsync(query.Pairs(0));
    co_return FirstPage{std::move(query), std::move(page)};
}

void FeedPageViewModel::ShowPage(FirstPage reply) {
    const FeedItemPage& page = Required(reply.Page);
    Required(page.Items);
    FillCategoriesOnce(page);
    items_->Rebuild(RowsOfPage<FeedItemRow>(page));
    shownQuery_ = std::move(reply.Query);
    setHasMore(items_->Count() < page.Total);
    setStatusText(QString::number(page.Total) + SharedTexts::CountSuffix);
}

void FeedPageViewModel::FillCategoriesOnce(const FeedItemPage& page) {
    if (categories_->Count() != 1 || !page.Categories)
        return;
    QList<OptionEntry> entries;
    for (const QString& category : *page.Categories)
        if (!category.isNull())
            entries.append(OptionEntry(category, category));
    reloadSuppressed_ = true;
    categories_->Append(std::move(entries));
    reloadSuppressed_ = false;
}

QCoro::Task<> FeedPageViewModel::LoadMoreAsync() {
    if (isBusy_ || !shownQuery_)
        return NothingToRun();
    // A refresh started meanwhile replaces the rows: this page of the old ones is dropped.
    const int refreshes = refresh_.Count();
    return RunOperation(
        this, &FeedPageViewModel::loadingMore_,
        [api = api_, query = shownQuery_->Pairs(int(items_->Count()))] {
            return api->GetFeedItemsAsync(query);
        },
        [this, refreshes](const FeedItemPage& page) {
            if (refresh_.Count() != refreshes)
                return;
            Required(page.Items);
            items_->Append(RowsOfPage<FeedItemRow>(page));
            setHasMore(items_->Count() < page.Total);
        },
        [this, refreshes](QString failure) {
            if (refresh_.Count() == refreshes)
                setStatusText(std::move(failure));
        });
}

void FeedPageViewModel::ReplaceItem(const Ref<FeedItem>& item) {
    if (!item)
        return;
    const QList<FeedItemRow>& rows = items_->Rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (SameText(rows[i].Record()->Id, item->Id)) {
            items_->Replace(i, FeedItemRow(item));
            return;
        }
    }
}

} // namespace Brenvik
