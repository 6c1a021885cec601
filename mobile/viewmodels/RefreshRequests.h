#pragma once

#include "services/ApiClient.h"
#include "viewmodels/PageOperation.h"

#include <QCoroTask>
#include <memory>
#include <utility>

namespace Brenvik {

// The refresh of a list page that loses no change: every request is counted and one refresh runs
// at a time. A pass reads the count once the status call is back, just before it reads the page
// for its query; when a request came after that, the pass's reply (or failure) is stale: it is
// not shown and the refresh asks again with the page as it is then.
class RefreshRequests {
public:
    // What one pass does, as members of the page.
    template <class Page, class Reply> struct Steps {
        // Builds the query from the page as it is now and sends it; gets the status reply.
        QCoro::Task<Reply> (Page::*Fetch)(Ref<ServerStatus>);
        void (Page::*Show)(Reply);
        void (Page::*SetBusy)(bool);
    };

    // A refresh of `page` (a page operation), with its busy flag on while it runs; while one
    // runs, only counts the request, which the running refresh then serves.
    template <class Page, class Reply>
    [[nodiscard]] QCoro::Task<> RunAsync(Page* page, std::shared_ptr<ApiClient> api,
                                         Steps<Page, Reply> steps);

private:
    // The page's busy mark while a refresh runs; this object is the page's member.
    template <class Page> struct Running {
        RefreshRequests* Requests;
        void (Page::*SetBusy)(bool);

        bool TryRaise(Page& page) const {
            if (Requests->running_)
                return false;
            Requests->running_ = true;
            (page.*SetBusy)(true);
            return true;
        }
        void Lower(Page& page) const {
            Requests->running_ = false;
            (page.*SetBusy)(false);
        }
    };

    // The reply, or the failure, of the first pass that no request made stale.
    template <class Page, class Reply>
    [[nodiscard]] QCoro::Task<Reply>
    NewestReplyAsync(Page* page, std::shared_ptr<ApiClient> api,
                     QCoro::Task<Reply> (Page::*fetch)(Ref<ServerStatus>));

    int count_ = 0;
    bool running_ = false;
};

template <class Page, class Reply>
QCoro::Task<> RefreshRequests::RunAsync(Page* page, std::shared_ptr<ApiClient> api,
                                        Steps<Page, Reply> steps) {
    ++count_;
    return RunOperation(
        page, Running<Page>{this, steps.SetBusy},
        [this, page, api = std::move(api), fetch = steps.Fetch] {
            return NewestReplyAsync(page, api, fetch);
        },
        [page, show = steps.Show](Reply reply) { (page->*show)(std::move(reply)); });
}

template <class Page, class Reply>
QCoro::Task<Reply>
RefreshRequests::NewestReplyAsync(Page* page, std::shared_ptr<ApiClient> api,
                                  QCoro::Task<Reply> (Page::*fetch)(Ref<ServerStatus>)) {
    for (;;) {
        int seen = count_;
        try {
            Ref<ServerStatus> status = co_await ForPage(page, api->GetStatusAsync());
            seen = count_;
            Reply reply = co_await ForPage(page, (page->*fetch)(std::move(status)));
            if (count_ == seen)
                co_return reply;
        } catch (const PageGone&) {
            throw;
        } catch (...) {
            if (count_ == seen)
                throw;
        }
    }
}

} // namespace Brenvik
