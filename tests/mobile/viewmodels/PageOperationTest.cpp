/*
 * Checks how RunOperation and ForPage carry a page's request: marking the page busy, handing the
 * reply to a step, turning failures into status text, and ending quietly when the page is deleted
 * on the way. A Gate holds a request at its co_await until the test opens it, which lets the test
 * inspect or delete the page at that exact point. The table of run combines the kinds of busy
 * mark, reply, step and moment of deletion, while refusedWhileBusy starts an operation on a page
 * that is already marked. Exceptions given to the escaped-exception handler are collected and
 * counted.
 */
#include "viewmodels/PageOperation.h"

#include "records/FeedItem.h"
#include "services/ApiMessages.h"
#include "services/ServiceException.h"
#include "support/DetachedTask.h"
#include "viewmodels/SharedTexts.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// What a step awaits: it goes on when the test opens the gate.
class Gate final : public QObject {
    Q_OBJECT
public:
    // The awaiting step resumes through the event loop.
    void Open() {
        emit opened();
        QCoreApplication::processEvents();
    }
    // Set before the await and cleared after it, so a test can tell that a request was reached and
    // is still held.
    bool waiting = false;
signals:
    void opened();
};

// A QCoro task starts running at the call, so waiting is already true when the caller gets the
// task back, with no turn of the event loop.
QCoro::Task<> Pass(Gate* gate) {
    gate->waiting = true;
    co_await qCoro(gate, &Gate::opened);
    gate->waiting = false;
}

enum class Answer { Record, None, ServiceFailure, OtherFailure };

QCoro::Task<Ref<FeedItem>> Reply(Gate* gate, Answer answer) {
    // The gate comes before the answer, so a null or a failure arrives after the suspension, when
    // the page may already be gone.
    co_await Pass(gate);
    switch (answer) {
    case Answer::Record:
        co_return FeedItem{.Id = u"item-1"_s};
    case Answer::None:
        co_return Ref<FeedItem>();
    case Answer::ServiceFailure:
        throw ApiException(u"서버 오류"_s);
    case Answer::OtherFailure:
        throw std::runtime_error("broken");
    }
    co_return Ref<FeedItem>();
}

// Two awaits, the page read between them, as a refresh reads its filters after the status call.
QCoro::Task<Ref<FeedItem>> TwoSteps(QObject* page, Gate* first, Gate* second, Answer answer,
                                    int& readsBetween) {
    // ForPage guards this await. If the page is deleted before the first gate opens, the coroutine
    // must not reach the next line; otherwise readsBetween would become 1 and the second gate
    // would start waiting, and run checks both.
    co_await ForPage(page, Reply(first, Answer::Record));
    ++readsBetween;
    co_return co_await Reply(second, answer);
}

class TestPage final : public QObject {
    Q_OBJECT
public:
    bool IsBusy() const { return busy; }
    void setIsBusy(bool value) {
        busy = value;
        // Logs each call, repeated values too, so a surplus raise or lower shows and not just the
        // final state.
        busyChanges << value;
    }
    void setStatusText(QString value) { status = std::move(value); }

    bool busy = false;
    // Passed to RunOperation as a member pointer, without a setter, so its changes leave no entry
    // in busyChanges.
    bool loading = false;
    QList<bool> busyChanges;
    QString status;
};

// A mark of the page's own: counts the operations it lets start.
struct CountingMark {
    // Points to a counter in the test because the mark is passed by value, and a count kept inside
    // it would end up in a copy.
    int* started;
    bool TryRaise(TestPage& page) const {
        ++*started;
        page.setIsBusy(true);
        return true;
    }
    void Lower(TestPage& page) const { page.setIsBusy(false); }
};

enum class Mark { Setter, Flag, None, Custom };
// The table uses DuringRequest in rows with one await, and the other two moments in rows with two.
enum class Gone { Never, DuringRequest, DuringFirstStep, DuringSecondStep };
// Record takes the record itself and so needs one, Ref takes the handle and accepts null, and
// Plain takes nothing and ignores the reply.
enum class Step { Record, Ref, Plain };

} // namespace

class PageOperationTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each data row, so exceptions collected in one row do not count in
    // the next.
    void init() {
        escaped.clear();
        SetEscapedExceptionHandler(
            [this](const QString& what, const QString&) { escaped << what; });
    }
    // The handler captures this test object, so it is removed again after each row.
    void cleanup() { SetEscapedExceptionHandler({}); }

    void run_data();
    void run();
    void refusedWhileBusy_data();
    void refusedWhileBusy();

private:
    QStringList escaped;
};

void PageOperationTest::run_data() {
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("twoSteps");
    QTest::addColumn<Gone>("gone");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QString>("status");

    const QString noResult = ApiMessages::NoResultMessage.toString();
    const QString unexpected = SharedTexts::UnexpectedFailure.toString();
    const QString none;
    // clang-format off
    QTest::newRow("record") << Mark::Setter << Answer::Record << Step::Record << false << Gone::Never << true << none;
    QTest::newRow("record, plain flag") << Mark::Flag << Answer::Record << Step::Record << false << Gone::Never << true << none;
    QTest::newRow("record, not busy") << Mark::None << Answer::Record << Step::Record << false << Gone::Never << true << none;
    QTest::newRow("record, own mark") << Mark::Custom << Answer::Record << Step::Record << false << Gone::Never << true << none;
    // A step that takes the record cannot run on a null reply, which therefore becomes a status
    // text. In the next two rows the same null reply counts as delivered, because those steps can
    // do without a record.
    QTest::newRow("none, record needed") << Mark::Setter << Answer::None << Step::Record << false << Gone::Never << false << noResult;
    QTest::newRow("none, asked for") << Mark::Setter << Answer::None << Step::Ref << false << Gone::Never << true << none;
    QTest::newRow("none, reply unused") << Mark::Flag << Answer::None << Step::Plain << false << Gone::Never << true << none;
    QTest::newRow("service failure") << Mark::Setter << Answer::ServiceFailure << Step::Record << false << Gone::Never << false << u"서버 오류"_s;
    // The page shows the general text, not the exception's own "broken", and the exception goes to
    // the escaped handler, which run counts as 1.
    QTest::newRow("other failure") << Mark::Flag << Answer::OtherFailure << Step::Record << false << Gone::Never << false << unexpected;
    // In the rows with a deleted page the status column is not compared, as there is no page left
    // to read; run checks instead that the step did not run and nothing escaped.
    QTest::newRow("gone during request") << Mark::Setter << Answer::Record << Step::Record << false << Gone::DuringRequest << false << none;
    QTest::newRow("gone before a failure") << Mark::Setter << Answer::ServiceFailure << Step::Record << false << Gone::DuringRequest << false << none;
    QTest::newRow("gone before none") << Mark::Flag << Answer::None << Step::Record << false << Gone::DuringRequest << false << none;
    QTest::newRow("two steps") << Mark::Setter << Answer::Record << Step::Record << true << Gone::Never << true << none;
    QTest::newRow("two steps, second fails") << Mark::Setter << Answer::ServiceFailure << Step::Record << true << Gone::Never << false << u"서버 오류"_s;
    QTest::newRow("gone during first step") << Mark::Setter << Answer::Record << Step::Record << true << Gone::DuringFirstStep << false << none;
    QTest::newRow("gone during second step") << Mark::Custom << Answer::Record << Step::Record << true << Gone::DuringSecondStep << false << none;
    // On a living page this exception would reach the escaped handler; with the page gone it must
    // be dropped silently.
    QTest::newRow("gone before second fails") << Mark::Flag << Answer::OtherFailure << Step::Record << true << Gone::DuringSecondStep << false << none;
    // clang-format on
}

void PageOperationTest::run() {
    QFETCH(Mark, mark);
    QFETCH(Answer, answer);
    QFETCH(Step, step);
    QFETCH(bool, twoSteps);
    QFETCH(Gone, gone);
    QFETCH(bool, delivered);
    QFETCH(QString, status);

    // On the heap, since some rows delete the page in the middle of the operation and the others
    // at the end. The QPointer turns null on deletion and can still be asked afterwards.
    auto* page = new TestPage;
    const QPointer<TestPage> watch(page);
    Gate first;
    Gate second;
    int readsBetween = 0;
    int started = 0;
    // A non-null start value, so a null found here in the Ref row can only have been put there by
    // the step.
    Ref<FeedItem> got = FeedItem{.Id = u"untouched"_s};
    bool stepRan = false;
    const auto start = [&]() -> QCoro::Task<Ref<FeedItem>> {
        if (twoSteps)
            return TwoSteps(page, &first, &second, answer, readsBetween);
        return Reply(&first, answer);
    };
    // Generic because each kind of mark has its own type: a setter pointer, a data member pointer,
    // NotBusy, or an object with TryRaise and Lower.
    const auto run = [&](auto busyMark) {
        switch (step) {
        case Step::Record:
            return RunOperation(page, busyMark, start, [&](const FeedItem& item) {
                stepRan = true;
                got = item;
            });
        case Step::Ref:
            return RunOperation(page, busyMark, start, [&](Ref<FeedItem> item) {
                stepRan = true;
                got = std::move(item);
            });
        case Step::Plain:
            break;
        }
        return RunOperation(page, busyMark, start, [&] { stepRan = true; });
    };
    QCoro::Task<> operation = [&] {
        switch (mark) {
        case Mark::Setter:
            return run(&TestPage::setIsBusy);
        case Mark::Flag:
            return run(&TestPage::loading);
        case Mark::None:
            return run(NotBusy);
        case Mark::Custom:
            break;
        }
        return run(CountingMark{&started});
    }();

    // Reads through page, so it may be called only while the page is alive.
    const auto busyNow = [&] { return mark == Mark::Flag ? page->loading : page->busy; };
    QVERIFY(first.waiting);
    QCOMPARE(busyNow(), mark != Mark::None);
    if (gone == Gone::DuringRequest || gone == Gone::DuringFirstStep)
        delete page;
    first.Open();
    // If the page went during the first step, nothing waits on the second gate, so it stays
    // closed.
    if (twoSteps && gone != Gone::DuringFirstStep) {
        QCOMPARE(readsBetween, 1);
        QVERIFY(second.waiting);
        QCOMPARE(busyNow(), mark != Mark::None);
        if (gone == Gone::DuringSecondStep)
            delete page;
        second.Open();
    }
    // The operation must have ended by now, without further turns of the event loop, so waitFor
    // has nothing left to wait for.
    QVERIFY(operation.isReady());
    QCoro::waitFor(operation);

    QCOMPARE(stepRan, delivered);
    if (gone != Gone::Never) {
        QVERIFY(!watch);
        // One read only if the first step finished before the deletion: "gone during second step"
        // gives 1, "gone during first step" gives 0.
        QCOMPARE(readsBetween, twoSteps && gone == Gone::DuringSecondStep ? 1 : 0);
        QVERIFY(!second.waiting);
        QVERIFY(escaped.isEmpty());
        return;
    }
    QCOMPARE(page->status, status);
    QVERIFY(!busyNow());
    // Exactly one raise and one lower, in the failing and two-step rows too: the page does not
    // drop its mark between the two awaits.
    if (mark == Mark::Setter || mark == Mark::Custom)
        QCOMPARE(page->busyChanges, (QList<bool>{true, false}));
    if (mark == Mark::Custom)
        QCOMPARE(started, 1);
    if (step == Step::Record && delivered)
        QCOMPARE(got->Id, u"item-1"_s);
    if (step == Step::Ref)
        QVERIFY(!got); // asked for, none delivered as none
    // A service failure ends as status text alone; only the unexpected exception is passed on to
    // the handler.
    QCOMPARE(escaped.size(), answer == Answer::OtherFailure ? 1 : 0);
    delete page;
}

void PageOperationTest::refusedWhileBusy_data() {
    QTest::addColumn<bool>("flag"); // else the busy property
    QTest::newRow("busy property") << false;
    QTest::newRow("plain flag") << true;
}

void PageOperationTest::refusedWhileBusy() {
    QFETCH(bool, flag);
    TestPage page;
    // Raises just the mark that the operation is about to try: with flag true, loading is up and
    // busy is down.
    page.busy = !flag;
    page.loading = flag;
    page.status = u"그대로"_s;
    int starts = 0;
    bool stepRan = false;
    const auto start = [&starts]() -> QCoro::Task<Ref<FeedItem>> {
        // Counts as soon as start is called, since the task runs at once, so 0 starts means that
        // the request was not even made.
        ++starts;
        co_return FeedItem{};
    };
    const auto step = [&stepRan](const FeedItem&) { stepRan = true; };
    QCoro::Task<> operation = flag ? RunOperation(&page, &TestPage::loading, start, step)
                                   : RunOperation(&page, &TestPage::setIsBusy, start, step);
    QVERIFY(operation.isReady());
    QCOMPARE(starts, 0);
    QVERIFY(!stepRan);
    // A refused operation must not touch the setter at all, because lowering the mark would make
    // the page look idle while the other operation still runs.
    QVERIFY(page.busyChanges.isEmpty());
    QCOMPARE(page.busy || page.loading, true); // the running operation's mark stays up
    QCOMPARE(page.status, u"그대로"_s);
}

QTEST_GUILESS_MAIN(PageOperationTest)
#include "PageOperationTest.moc"
