/*
 * Runs an owner's method as a command, either directly or as a coroutine. execute() starts
 * ExecuteAsync() detached, and an asynchronous action holds the running flag from before its await
 * until it ends or throws.
 */
#include "viewmodels/Command.h"

#include "support/DetachedTask.h"

#include <QPointer>

namespace Brenvik {

Command::Command(Action action, QString what, QObject* owner)
    : QObject(owner)
    , action_(std::move(action))
    , what_(std::move(what)) {}

Command::Command(AsyncAction action, QString what, QObject* owner)
    : QObject(owner)
    , asyncAction_(std::move(action))
    , what_(std::move(what)) {}

void Command::execute(const QVariant& argument) {
    StartDetached(ExecuteAsync(argument), what_);
}

QCoro::Task<> Command::ExecuteAsync(QVariant argument) {
    if (!canExecute())
        co_return;
    if (action_) {
        try {
            action_(argument);
        } catch (...) {
            ReportEscapedException(what_, std::current_exception());
        }
        co_return;
    }
    // The command may be deleted while the task is awaited, so the guard tells whether it still
    // exists and the name is copied beforehand for the report.
    QPointer<Command> self(this);
    const QString what = what_;
    SetRunning(true);
    try {
        co_await asyncAction_(argument);
    } catch (...) {
        ReportEscapedException(what, std::current_exception());
    }
    if (self)
        SetRunning(false);
}

void Command::SetRunning(bool running) {
    if (running_ == running)
        return;
    running_ = running;
    emit canExecuteChanged();
}

} // namespace Brenvik
