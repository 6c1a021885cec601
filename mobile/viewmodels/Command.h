#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration>
#include <functional>
#include <type_traits>

namespace Brenvik {

// An operation that a screen runs: execute() from QML, ExecuteAsync() from C++ (it ends when the
// operation has). A command wraps one method of its owner, which also owns the command. An
// asynchronous command cannot execute while its task runs (canExecute false; execute() is then
// ignored). An exception escaping the method goes to ReportEscapedException and the command can
// execute again; the app goes on.
//
// Commands are made on the first read of their property and kept:
//     Q_PROPERTY(Brenvik::Command* SubmitCommand READ SubmitCommand CONSTANT FINAL)
//     Command* SubmitCommand() { return Command::Lazy(submitCommand_, this, &C::SubmitAsync); }
// The method's kind decides the command's: void or QCoro::Task<>, with no argument or one. A
// typed method receives the argument converted to its type; a missing or wrong-typed argument
// arrives as that type's none (a null text, a null row, nullptr).
//
// A command that also depends on its owner's state names a const member function that says
// whether it is enabled; canExecute() asks it, and the owner calls EnabledChanged() whenever
// that state may have changed:
//     Command::Lazy(saveCommand_, this, &C::SaveAsync, &C::CanSave)
class Command final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands belong to their view models.")
    Q_PROPERTY(bool canExecute READ canExecute NOTIFY canExecuteChanged FINAL)
public:
    using Action = std::function<void(const QVariant&)>;
    using AsyncAction = std::function<QCoro::Task<>(const QVariant&)>;

    Command(Action action, QString what, QObject* owner);
    Command(AsyncAction action, QString what, QObject* owner);

    bool canExecute() const { return !running_ && (!enabled_ || enabled_()); }

    Q_INVOKABLE void execute(const QVariant& argument = {});
    // Never throws: what escapes the method is reported.
    [[nodiscard]] QCoro::Task<> ExecuteAsync(QVariant argument = {});

    template <class Owner, class Result, class... Args>
    static Command* Lazy(Command*& slot, Owner* owner, Result (Owner::*method)(Args...));
    template <class Owner, class Result, class... Args>
    static Command* Lazy(Command*& slot, Owner* owner, Result (Owner::*method)(Args...),
                         bool (Owner::*enabled)() const);

    // Announces that the owner's enabling state may have changed.
    void EnabledChanged() { emit canExecuteChanged(); }

    // The argument as the method's parameter type, or that type's none.
    template <class T> static T ArgumentAs(const QVariant& argument);

signals:
    void canExecuteChanged();

private:
    void SetRunning(bool running);

    Action action_;
    AsyncAction asyncAction_;
    std::function<bool()> enabled_;
    QString what_;
    bool running_ = false;
};

template <class T> T Command::ArgumentAs(const QVariant& argument) {
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        return qobject_cast<T>(argument.value<QObject*>());
    } else {
        if (argument.metaType() == QMetaType::fromType<T>())
            return argument.value<T>();
        return T{};
    }
}

template <class Owner, class Result, class... Args>
Command* Command::Lazy(Command*& slot, Owner* owner, Result (Owner::*method)(Args...)) {
    static_assert(sizeof...(Args) <= 1, "a command passes at most one argument");
    if (slot)
        return slot;
    auto call = [owner, method](const QVariant& argument) -> Result {
        if constexpr (sizeof...(Args) == 0)
            return (owner->*method)();
        else
            return (owner->*method)(ArgumentAs<std::remove_cvref_t<Args>...>(argument));
    };
    const QString what = QString::fromLatin1(owner->metaObject()->className());
    if constexpr (std::is_void_v<Result>)
        slot = new Command(Action(std::move(call)), what, owner);
    else
        slot = new Command(AsyncAction(std::move(call)), what, owner);
    return slot;
}

template <class Owner, class Result, class... Args>
Command* Command::Lazy(Command*& slot, Owner* owner, Result (Owner::*method)(Args...),
                       bool (Owner::*enabled)() const) {
    if (slot)
        return slot;
    Lazy(slot, owner, method);
    slot->enabled_ = [owner, enabled] { return (owner->*enabled)(); };
    return slot;
}

} // namespace Brenvik
