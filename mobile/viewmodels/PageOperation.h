#pragma once

#include "records/Record.h"
#include "services/ApiMessages.h"
#include "services/ServiceException.h"
#include "viewmodels/OperationFailure.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// One page operation, start to end:
//     return RunOperation(this, &Page::setIsBusy,
//                         [api = api_, id] { return api->GetEntityFormAsync(id, false); },
//                         [this](const EntityForm& form) { ShowForm(&form); });
// The page's operation returns it; a coroutine that goes on after it keeps it in a variable and
// then awaits that: with GCC 12, co_await on the call itself, with capturing lambdas among its
// arguments, corrupts memory.
// 1. Refused when its busy mark is up (nothing is sent); else the mark goes up.
// 2. The request is started (a callable, so that a refused operation sends nothing) and awaited.
// 3. When the page is gone by then, the operation ends; nothing of the page is touched again.
// 4. The reply goes to the success step, a failure's text (OperationFailureText) to the page's
//    status line or to the failure step given instead.
// 5. The mark goes down.
// A success step that takes `const T&` of a reply Ref<T> needs the record: a reply that is none
// is a failure then. A step that takes Ref<T> gets none as it is; one without a parameter does not
// look at the reply.
//
// Busy marks: the page's busy setter (refused while page.IsBusy()); a plain flag of the page
// (bool Page::*); NotBusy; OwnMark; or an object with `bool TryRaise(Page&)` and
// `void Lower(Page&)`.
namespace Brenvik {

struct NotBusyMark {};
inline constexpr NotBusyMark NotBusy;

// A busy mark of the page's own making: `Begin` says whether the operation may start.
template <class Page> struct OwnMark {
    bool (Page::*Begin)();
    void (Page::*End)();

    bool TryRaise(Page& page) const { return (page.*Begin)(); }
    void Lower(Page& page) const { (page.*End)(); }
};

// Thrown by ForPage when the page went while a step of its operation awaited: RunOperation ends on
// it without a word.
struct PageGone {};

// The operation of a page that has nothing to run now (its preconditions do not hold): ends at
// once.
[[nodiscard]] inline QCoro::Task<> NothingToRun() {
    co_return;
}

// The record a page needs from a reply: a record that is none fails the operation.
template <class T> const T& Required(const Ref<T>& record) {
    if (!record)
        throw ApiException(ApiMessages::NoResultMessage.toString());
    return *record;
}

// The list a page needs from a reply (the rows of a page of results): none fails the operation.
template <class C, class Tag> const C& Required(const Shared<C, Tag>& list) {
    if (!list)
        throw ApiException(ApiMessages::NoResultMessage.toString());
    return *list;
}

// Awaits `task` inside a step of `page`'s operation that goes on with the page afterwards: when the
// page is gone by then, the operation ends there (PageGone).
template <class T> [[nodiscard]] QCoro::Task<T> ForPage(const QObject* page, QCoro::Task<T> task) {
    const QPointer<const QObject> self(page);
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        if (!self)
            throw PageGone{};
        throw;
    }
    if (!self)
        throw PageGone{};
    co_return std::move(*value);
}

namespace detail {

template <class Page, class Mark> bool RaiseMark(Page& page, const Mark& mark) {
    if constexpr (std::is_same_v<Mark, NotBusyMark>) {
        return true;
    } else if constexpr (std::is_member_object_pointer_v<Mark>) {
        if (page.*mark)
            return false;
        page.*mark = true;
        return true;
    } else if constexpr (std::is_member_function_pointer_v<Mark>) {
        if (page.IsBusy())
            return false;
        (page.*mark)(true);
        return true;
    } else {
        return mark.TryRaise(page);
    }
}

template <class Page, class Mark> void LowerMark(Page& page, const Mark& mark) {
    if constexpr (std::is_member_object_pointer_v<Mark>)
        page.*mark = false;
    else if constexpr (std::is_member_function_pointer_v<Mark>)
        (page.*mark)(false);
    else if constexpr (!std::is_same_v<Mark, NotBusyMark>)
        mark.Lower(page);
}

template <class T> struct RefTarget {};
template <class T> struct RefTarget<Ref<T>> { using Type = T; };

template <class Reply, class Succeed> void Deliver(Reply&& reply, Succeed& succeed) {
    if constexpr (std::is_invocable_v<Succeed&>)
        succeed();
    else if constexpr (std::is_invocable_v<Succeed&, Reply&&>)
        succeed(std::move(reply));
    else
        succeed(Required<typename RefTarget<std::decay_t<Reply>>::Type>(reply));
}

// What an escaped failure of the page's operation is reported as: the page's OperationName when
// it has one, else its class name.
template <class Page> QString OperationName(const Page& page) {
    if constexpr (requires { Page::OperationName; }) {
        return Page::OperationName.toString();
    } else {
        const QString name = QString::fromLatin1(page.metaObject()->className());
        return name.mid(name.lastIndexOf(u':') + 1);
    }
}

// The default failure step: the page's status line.
struct StatusLine {};

} // namespace detail

template <class Page, class Mark, class Start, class Succeed, class Fail>
[[nodiscard]] QCoro::Task<> RunOperation(Page* page, Mark mark, Start start, Succeed succeed,
                                         Fail fail) {
    if (!detail::RaiseMark(*page, mark))
        co_return;
    const QPointer<Page> self(page);
    std::exception_ptr failure;
    try {
        using Reply = typename decltype(start())::value_type;
        if constexpr (std::is_void_v<Reply>) {
            co_await start();
            if (!self)
                co_return;
            succeed();
        } else {
            Reply reply = co_await start();
            if (!self)
                co_return;
            detail::Deliver(std::move(reply), succeed);
        }
    } catch (const PageGone&) {
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        failure = std::current_exception();
    }
    if (failure) {
        QString text = OperationFailureText(detail::OperationName(*page), std::move(failure));
        if constexpr (std::is_same_v<Fail, detail::StatusLine>)
            page->setStatusText(std::move(text));
        else
            fail(std::move(text));
    }
    if (self)
        detail::LowerMark(*page, mark);
}

template <class Page, class Mark, class Start, class Succeed>
[[nodiscard]] QCoro::Task<> RunOperation(Page* page, Mark mark, Start start, Succeed succeed) {
    return RunOperation(page, std::move(mark), std::move(start), std::move(succeed),
                        detail::StatusLine{});
}

} // namespace Brenvik
