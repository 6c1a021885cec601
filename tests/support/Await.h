#pragma once

#include <QCoroTask>
#include <exception>
#include <type_traits>
#include <utility>

namespace Brenvik::Testing {

namespace detail {
template <class T> QCoro::Task<T> Settle(QCoro::Task<T> task, std::exception_ptr& error) {
    try {
        co_return co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    co_return T{};
}

inline QCoro::Task<> Settle(QCoro::Task<> task, std::exception_ptr& error) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
}
} // namespace detail

// Waits for the task in a local event loop, then returns its value or throws what it threw
// (QCoro::waitFor alone waits forever for a task that throws).
template <class T> T Await(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::Settle(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        T value = QCoro::waitFor(detail::Settle(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
        return value;
    }
}

} // namespace Brenvik::Testing
