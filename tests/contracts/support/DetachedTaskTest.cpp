/*
 * Checks that an exception escaping a detached coroutine reaches the installed handler with the
 * task's label and the exception's text, and that a normal end reports nothing. Each row starts a
 * task that suspends first, sees the caller go on, then waits for the task to end.
 */
#include "support/DetachedTask.h"

#include <QCoroTimer>
#include <QTest>
#include <chrono>
#include <stdexcept>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

[[nodiscard]] QCoro::Task<int> FailLater(bool fail, bool& finished) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    // Set before the throw, so the wait in the test ends in both rows.
    finished = true;
    if (fail)
        throw std::runtime_error("lost reply");
    co_return 1;
}

} // namespace

class DetachedTaskTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetEscapedExceptionHandler({}); }

    void escapedException_isReported_data();
    void escapedException_isReported();
};

void DetachedTaskTest::escapedException_isReported_data() {
    QTest::addColumn<bool>("fail");
    QTest::addColumn<QStringList>("reports");
    QTest::newRow("throws after a suspension") << true << QStringList{u"refresh: lost reply"_s};
    QTest::newRow("completes") << false << QStringList{};
}

void DetachedTaskTest::escapedException_isReported() {
    QFETCH(bool, fail);
    QFETCH(QStringList, reports);
    QStringList seen;
    // The lambda holds a reference to a local list, so cleanup() must drop the handler before the
    // next row runs.
    SetEscapedExceptionHandler(
        [&seen](const QString& what, const QString& message) { seen << what + u": "_s + message; });

    bool finished = false;
    StartDetached(FailLater(fail, finished), u"refresh"_s);
    QVERIFY(!finished && seen.isEmpty()); // still suspended: the caller went on
    QTRY_VERIFY(finished);
    QCOMPARE(seen, reports);
}

QTEST_GUILESS_MAIN(DetachedTaskTest)
#include "DetachedTaskTest.moc"
