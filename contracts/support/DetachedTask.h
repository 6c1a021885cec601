#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>

namespace Brenvik {

// Receives the exceptions that escape detached tasks: what the task was, and the message.
using EscapedExceptionHandler = std::function<void(const QString& what, const QString& message)>;

// Replaces the handler (tests install one to see what escaped); an empty handler restores the
// default, which logs a warning.
void SetEscapedExceptionHandler(EscapedExceptionHandler handler);

// Hands an exception that nobody awaits to the escaped-exception handler.
void ReportEscapedException(const QString& what, std::exception_ptr error);

namespace detail {
template <class T> [[nodiscard]] QCoro::Task<> RunDetached(QCoro::Task<T> task, QString what) {
    try {
        co_await task;
    } catch (...) {
        ReportEscapedException(what, std::current_exception());
    }
}
} // namespace detail

// Lets `task` run to its end with no awaiter. An exception that escapes it is reported instead of
// being dropped with the task. A detached member coroutine must not outlive its object unnoticed:
// it holds a QPointer to `this` and returns when the pointer is null after any co_await.
template <class T> void StartDetached(QCoro::Task<T>&& task, QString what) {
    // The one deliberate drop of a task: a started task runs on after its handle is gone.
    static_cast<void>(detail::RunDetached(std::move(task), std::move(what)));
}

} // namespace Brenvik
