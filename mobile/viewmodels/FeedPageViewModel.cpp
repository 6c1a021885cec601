/*
 * Fills the feed list from the server and keeps its filters. Each filter setter ends in
 * ReloadIfReady; the first page is then fetched with a snapshot of the filters, and ShowPage
 * stores that snapshot next to the rows it belongs to. Later pages are asked for with the stored
 * snapshot, not the current filters, so one list never mixes two queries. Selecting a row is a
 * one-time event that opens the item page and clears itself.
 */
#include "viewmodels/FeedPageViewModel.h"

#include "services/ApiClient.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {
namespace {

// A label's position is the VoteFilterIndex that goes into the query, so reordering the labels
// would change what each one asks for.
constexpr QStringView VoteLabels[] = {u"전체 (투표 무관)", u"추천한 글", u"투표 안 한 글",
                                      u"비추천한 글"};
static_assert(VoteLabels[0].size() == 10 && VoteLabels[1].size() == 5 &&
              VoteLabels[2].size() == 8 && VoteLabels[3].size() == 6);

// Positions are SortIndex values, under the same rule as the vote labels.
constexpr QStringView SortLabels[] = {u"진행중 우선 정렬", u"최신 등록순",
                                      SharedTexts::NameSortLabel, u"추천 많은순",
                                      u"오래된 등록 순서"};
static_assert(SortLabels[0].size() == 9 && SortLabels[1].size() == 6 && SortLabels[2].size() == 3 &&
              SortLabels[3].size() == 6 && SortLabels[4].size() == 9);

// N is deduced from the array, so the list follows the number of labels.
template <std::size_t N> QStringList TextsOf(const QStringView (&texts)[N]) {
    QStringList list;
    for (const QStringView text : texts)
        list.append(text.toString());
    return list;
}

} // namespace

FeedPageViewModel::FeedPageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api,
                                     QObject* parent)
    : ListPageViewModel(std::move(api), parent)
    , shell_(shell)
    , items_(new ListModel<FeedItemRow>(this))
    , categories_(new ListModel<OptionEntry>(this)) {
    // Selecting the first category would call ReloadIfReady through its change hook while the page
    // is still being set up. Reloads are held for that step, and the one at the end stands for all
    // of it.
    HoldReloads(true);
    categories_->Append(OptionEntry(QStringLiteral(""), SharedTexts::AllCategoriesName.toString()));
    setSelectedCategory(categories_->At(0));
    HoldReloads(false);
    ReloadIfReady();
}

FeedPageViewModel::~FeedPageViewModel() = default;

QStringList FeedPageViewModel::VoteOptions() const {
    return TextsOf(VoteLabels);
}

QStringList FeedPageViewModel::SortOptions() const {
    return TextsOf(SortLabels);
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

void FeedPageViewModel::setSelectedItem(FeedItemRow value) {
    SetProperty(selectedItem_, std::move(value),
                Notice(PropertyNames::SelectedItem, &FeedPageViewModel::SelectedItemChanged), {},
                &FeedPageViewModel::OnSelectedItemChanged);
}

// The only place where the filters are gathered, for BuildQuery as well as for the first page.
FeedQuery FeedPageViewModel::CurrentQuery() const {
    return FeedQuery{.VoteFilterIndex = voteFilterIndex_,
                     .SortIndex = sortIndex_,
                     .IncludeFlag = includeFlag_,
                     .SearchText = SearchText(),
                     .CategoryKey = selectedCategory_.Key()};
}

void FeedPageViewModel::OnSelectedItemChanged(const FeedItemRow& row) {
    if (row.IsNull())
        return;
    // weak_from_this().lock() gives null if no shared_ptr owns this page, where shared_from_this()
    // would throw.
    if (shell_)
        shell_->NavigateTo(
            MakeShared<ItemDetailViewModel>(shell_, Api(), row.Record(), weak_from_this().lock()));
    // Clears the selection so that the same row can be picked again. This runs the hook a second
    // time, with a null row, which the check at the top ends.
    setSelectedItem(FeedItemRow());
}

QCoro::Task<ListPageViewModel::PageReply>
FeedPageViewModel::FetchFirstPageAsync(Ref<ServerStatus>) {
    const std::shared_ptr<ApiClient> api = Api();
    // Taken before the await, since the user may change a filter while the reply is on its way.
    // The page itself is changed only when the returned function runs.
    FeedQuery query = CurrentQuery();
    Ref<FeedItemPage> page = co_await api->GetFeedItemsAsync(query.Pairs(0));
    co_return [this, query = std::move(query), page = std::move(page)] { ShowPage(query, page); };
}

void FeedPageViewModel::ShowPage(const FeedQuery& query, const Ref<FeedItemPage>& reply) {
    const FeedItemPage& page = Required(reply);
    // Checked ahead of the first change to the categories or rows.
    Required(page.Items);
    FillCategoriesOnce(page);
    ShowRows(*items_, page);
    shownQuery_ = query;
    // Shows the reply's Total, not the number of rows loaded: a total of 120 reads 120 although
    // the first page brings 50.
    setStatusText(QString::number(page.Total) + SharedTexts::CountSuffix);
}

void FeedPageViewModel::FillCategoriesOnce(const FeedItemPage& page) {
    // One entry means that only the "all" choice is there. A reply without usable categories
    // leaves it at one, so a later reply can still fill the list.
    if (categories_->Count() != 1 || !page.Categories)
        return;
    QList<OptionEntry> entries;
    for (const QString& category : *page.Categories)
        if (!category.isNull())
            entries.append(OptionEntry(category, category));
    // Held so that a selection change set off by the new entries starts no reload.
    HoldReloads(true);
    categories_->Append(std::move(entries));
    HoldReloads(false);
}

QCoro::Task<ListPageViewModel::PageReply> FeedPageViewModel::FetchNextPageAsync(int offset) {
    return AppendingAsync(items_, Api()->GetFeedItemsAsync(shownQuery_.Pairs(offset)));
}

// Replaces the first row with the same id and stops; a null item or an id not in the list changes
// nothing. The new row holds the new record, so it compares as different from the old one.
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
