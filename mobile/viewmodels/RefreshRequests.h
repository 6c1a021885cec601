#pragma once

#include "services/ApiClient.h"

#include <QCoroTask>
#include <QPointer>
#include <exception>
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
        // Builds the query from the page as it is now and sends it.
        QCoro::Task<Reply> (Page::*Fetch)();
        void (Page::*Show)(Reply);
        void (Page::*Fail)(std::exception_ptr);
        void (Page::*SetBusy)(bool);
    };

    // A refresh of `page`, with its busy flag on while it runs; while one runs, only counts the
    // request, which the running refresh then serves.
    template <class Page, class Reply>
    [[nodiscard]] QCoro::Task<> RunAsync(Page* page, std::shared_ptr<ApiClient> api,
                                         Steps<Page, Reply> steps);

    // Changes with every request: a reply that began before a change is stale.
    [[nodiscard]] int Count() const { return count_; }

private:
    int count_ = 0;
    bool running_ = false;
};

template <class Page, class Reply>
QCoro::Task<> RefreshRequests::RunAsync(Page* page, std::shared_ptr<ApiClient> api,
                                        Steps<Page, Reply> steps) {
    ++count_;
    if (running_)
        co_return;
    // This object is the page's member: neither is touched once the page has gone.
    const QPointer<Page> self(page);
    running_ = true;
    (page->*steps.SetBusy)(true);
    for (bool again = true; again;) {
        int seen = count_;
        try {
            co_await api->GetStatusAsync();
            if (!self)
                co_return;
            seen = count_;
            Reply reply = co_await (page->*steps.Fetch)();
            if (!self)
                co_return;
            again = count_ != seen;
            if (!again)
                (page->*steps.Show)(std::move(reply));
        } catch (...) {
            if (!self)
                co_return;
            again = count_ != seen;
            if (!again)
                (page->*steps.Fail)(std::current_exception());
        }
    }
    running_ = false;
    (page->*steps.SetBusy)(false);
}

} // namespace Brenvik
