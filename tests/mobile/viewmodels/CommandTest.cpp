/*
 * Exercises commands bound to plain, one-argument, asynchronous, throwing and guarded member
 * functions. Owner offers the commands and records what its functions received, while its
 * asynchronous functions wait on one gate, so a test decides with Released when a run ends.
 * Exceptions that leave a command reach the handler that init installs, which fills a list for the
 * test to compare. A test that starts a held run has to emit Released and then wait until the
 * command is executable again.
 */
#include "viewmodels/Command.h"

#include "support/DetachedTask.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Holds an operation until the test releases it, so overlaps are ordered without timing.
class Gate final : public QObject {
    Q_OBJECT
signals:
    void Released();
};

class Owner final : public QObject {
    Q_OBJECT
public:
    // The member pointer starts null and is filled on the first call, so later calls return the
    // same command.
    Command* PlainCommand() { return Command::Lazy(plain_, this, &Owner::Plain); }
    Command* TypedCommand() { return Command::Lazy(typed_, this, &Owner::Typed); }
    Command* RowCommand() { return Command::Lazy(row_, this, &Owner::TakeObject); }
    Command* AsyncCommand() { return Command::Lazy(async_, this, &Owner::HeldAsync); }
    Command* ThrowingCommand() { return Command::Lazy(throwing_, this, &Owner::ThrowAsync); }
    Command* GuardedCommand() {
        // Shares HeldAsync with AsyncCommand, so both count in asyncRuns and wait on the same
        // gate; only this one also asks IsOpen.
        return Command::Lazy(guarded_, this, &Owner::HeldAsync, &Owner::IsOpen);
    }
    bool IsOpen() const { return open; }

    bool open = false;

    int plainRuns = 0;
    QStringList texts;
    QList<QObject*> objects;
    int asyncRuns = 0;
    Gate gate;

private:
    void Plain() {
        ++plainRuns;
        // Only the second run throws, so a test can see that a failure does not stop the third.
        if (plainRuns == 2)
            throw std::runtime_error("second run");
    }
    // A null text is stored as a marker, because QString compares null and empty as equal.
    void Typed(const QString& text) { texts << (text.isNull() ? u"<none>"_s : text); }
    void TakeObject(Gate* given) { objects << given; }
    QCoro::Task<> HeldAsync() {
        // Counted before the wait, so a run that is still held already shows.
        ++asyncRuns;
        co_await qCoro(&gate, &Gate::Released);
    }
    QCoro::Task<> ThrowAsync() {
        // Suspends first, so the exception arises after execute has returned to its caller.
        co_await qCoro(&gate, &Gate::Released);
        throw std::runtime_error("lost reply");
    }

    Command* plain_ = nullptr;
    Command* typed_ = nullptr;
    Command* row_ = nullptr;
    Command* async_ = nullptr;
    Command* throwing_ = nullptr;
    Command* guarded_ = nullptr;
};

} // namespace

class CommandTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        escaped.clear();
        SetEscapedExceptionHandler(
            [this](const QString&, const QString& message) { escaped << message; });
    }
    // The handler captures this, so it is replaced before the test object can go.
    void cleanup() { SetEscapedExceptionHandler({}); }

    void madeOnFirstRead_andKept();
    void plain_reportsEscapedException();
    void typed_argumentOrNone_data();
    void typed_argumentOrNone();
    void typedObject_wrongTypeIsNull();
    void async_notExecutableWhileHeld();
    void async_throwing_reportsAndRecovers();
    void guarded_followsOwnerState();

private:
    QStringList escaped;
};

void CommandTest::madeOnFirstRead_andKept() {
    Owner owner;
    Command* first = owner.PlainCommand();
    QCOMPARE(owner.PlainCommand(), first);
    QCOMPARE(first->parent(), &owner);
    QVERIFY(owner.AsyncCommand() != first);
}

void CommandTest::plain_reportsEscapedException() {
    Owner owner;
    owner.PlainCommand()->execute();
    owner.PlainCommand()->execute();
    owner.PlainCommand()->execute();
    QCOMPARE(owner.plainRuns, 3);
    QCOMPARE(escaped, QStringList{u"second run"_s});
    QVERIFY(owner.PlainCommand()->canExecute());
}

void CommandTest::typed_argumentOrNone_data() {
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("received");
    QTest::newRow("text") << QVariant(u"Seoul"_s) << u"Seoul"_s;
    QTest::newRow("missing") << QVariant() << u"<none>"_s;
    // QVariant could convert 7 to text, yet the row expects a number to count as no argument.
    QTest::newRow("number") << QVariant(7) << u"<none>"_s;
}

void CommandTest::typed_argumentOrNone() {
    QFETCH(QVariant, argument);
    QFETCH(QString, received);
    Owner owner;
    owner.TypedCommand()->execute(argument);
    QCOMPARE(owner.texts, QStringList{received});
}

void CommandTest::typedObject_wrongTypeIsNull() {
    Owner owner;
    owner.RowCommand()->execute(QVariant::fromValue(&owner.gate));
    // A QObject that is no Gate and a text both arrive as null, and the function still runs: three
    // calls, three entries.
    owner.RowCommand()->execute(QVariant::fromValue(static_cast<QObject*>(&owner)));
    owner.RowCommand()->execute(u"text"_s);
    QCOMPARE(owner.objects, (QList<QObject*>{&owner.gate, nullptr, nullptr}));
}

void CommandTest::async_notExecutableWhileHeld() {
    Owner owner;
    Command* command = owner.AsyncCommand();
    QSignalSpy changes(command, &Command::canExecuteChanged);

    command->execute();
    QVERIFY(!command->canExecute());
    command->execute(); // ignored while the first run is held
    QCOMPARE(owner.asyncRuns, 1);

    emit owner.gate.Released();
    QTRY_VERIFY(command->canExecute());
    // One change when the run starts and one when it ends; the ignored execute adds none.
    QCOMPARE(changes.size(), 2);
    command->execute();
    QCOMPARE(owner.asyncRuns, 2);
    emit owner.gate.Released();
    QTRY_VERIFY(command->canExecute()); // the second run ends before its owner goes
}

void CommandTest::async_throwing_reportsAndRecovers() {
    Owner owner;
    Command* command = owner.ThrowingCommand();
    command->execute();
    QVERIFY(!command->canExecute());
    QVERIFY(escaped.isEmpty());

    emit owner.gate.Released();

    QTRY_VERIFY(command->canExecute());
    QCOMPARE(escaped, QStringList{u"lost reply"_s});
}

void CommandTest::guarded_followsOwnerState() {
    Owner owner;
    Command* command = owner.GuardedCommand();
    QCOMPARE(owner.GuardedCommand(), command);
    QSignalSpy changed(command, &Command::canExecuteChanged);
    QVERIFY(!command->canExecute());
    command->execute();
    QCOMPARE(owner.asyncRuns, 0);

    owner.open = true;
    // IsOpen has no signal of its own, so the owner's change must be announced by hand.
    command->EnabledChanged();
    QCOMPARE(changed.count(), 1);
    QVERIFY(command->canExecute());
    command->execute();
    QCOMPARE(owner.asyncRuns, 1);
    QVERIFY(!command->canExecute()); // running
    emit owner.gate.Released();
    QTRY_VERIFY(command->canExecute());
}

QTEST_GUILESS_MAIN(CommandTest)
#include "CommandTest.moc"
