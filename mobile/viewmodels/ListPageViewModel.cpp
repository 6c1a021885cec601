/*
 * Holds a list page's search text and status, and runs its refreshes and the loading of further
 * rows. Each RefreshAsync call raises refreshRequests_, and a load-more applies its outcome only
 * if that number has not moved since it began. Rows or errors meant for an older list therefore
 * never reach a newer one.
 */
#include "viewmodels/ListPageViewModel.h"

#include "services/ApiClient.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/PropertyNames.h"

namespace Brenvik {

using L = ListPageViewModel;

ListPageViewModel::ListPageViewModel(std::shared_ptr<ApiClient> api, QObject* parent)
    : ViewModelBase(parent)
    , api_(std::move(api)) {}

ListPageViewModel::~ListPageViewModel() = default;

void ListPageViewModel::setSearchText(QString value) {
    SetProperty(searchText_, std::move(value),
                Notice(PropertyNames::SearchText, &L::SearchTextChanged));
}

void ListPageViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &L::IsBusyChanged));
}

void ListPageViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &L::StatusTextChanged));
}

void ListPageViewModel::setHasMore(bool value) {
    SetProperty(hasMore_, value, Notice(PropertyNames::HasMore, &L::HasMoreChanged));
}

Command* ListPageViewModel::RefreshCommand() {
    return Command::Lazy(refreshCommand_, this, &L::RefreshAsync);
}

Command* ListPageViewModel::LoadMoreCommand() {
    return Command::Lazy(loadMoreCommand_, this, &L::LoadMoreAsync);
}

void ListPageViewModel::ReloadIfReady() {
    // While reloads are held the call is dropped, not queued here.
    if (!reloadsHeld_)
        StartDetached(RefreshAsync(), detail::OperationName(*this));
}

QCoro::Task<> ListPageViewModel::RefreshAsync() {
    // Raised before the request starts, so a load-more already under way is outdated at once, even
    // if this refresh then fails. RunRefreshAsync alone does not outdate it.
    ++refreshRequests_;
    return RunRefreshAsync();
}

QCoro::Task<> ListPageViewModel::RunRefreshAsync() {
    return refresh_.RunAsync(this, api_,
                             RefreshRequests::Steps<L, PageReply>{.Fetch = &L::FetchFirstPageAsync,
                                                                  .Show = &L::ShowReply,
                                                                  .SetBusy = &L::setIsBusy});
}

QCoro::Task<> ListPageViewModel::LoadMoreAsync() {
    // The offset below is the count of rows already in the list, so it needs rows on show and no
    // busy page.
    if (isBusy_ || !rowsShown_)
        return NothingToRun();
    // If this is 3 with 40 rows listed, the fetch starts at offset 40; a refresh during it makes
    // the counter 4, and the reply is discarded.
    const int requests = refreshRequests_;
    return RunOperation(
        this, &L::loadingMore_,
        [this, offset = ItemModel()->count()] { return FetchNextPageAsync(offset); },
        [this, requests](PageReply reply) {
            if (refreshRequests_ == requests)
                reply();
        },
        [this, requests](QString failure) {
            // An outdated failure stays silent too, or it would overwrite the newer refresh's
            // status text.
            if (refreshRequests_ == requests)
                setStatusText(std::move(failure));
        });
}

} // namespace Brenvik
