/*
 * Checks that a match time limit taken from the environment stops a search that backtracks heavily
 * and leaves quick searches alone. The first test confirms that the limit was read as 1 ms; the
 * heavy search relies on it, since its PatternError is expected to carry TimedOut and no other
 * reason.
 */
#include "text/Pattern.h"
#include "text/PatternError.h"
#include "text/RegexUtilities.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Runs with BRENVIK_MATCH_TIMEOUT_MS=1 in its environment.
class PatternTimeoutTest : public QObject {
    Q_OBJECT

private slots:
    void settingIsReadAsMilliseconds() {
        QVERIFY(RegexUtilities::HasTimeout());
        QCOMPARE(*RegexUtilities::DefaultTimeout(), std::chrono::milliseconds(1));
    }

    void heavyBacktrackingTimesOut() {
        // Cubic in the input length and far beyond 1 ms, but below the engine's match limit.
        const Pattern pattern(u"[a]*[a]*[a]*(?=b)"_s);
        QVERIFY(pattern.UsesJit());
        QElapsedTimer timer;
        timer.start();
        try {
            // No b follows the run, so the lookahead fails for each way of sharing the letters
            // among the three loops.
            pattern.IsMatch(QString(20'000, u'a'));
            QFAIL("the search must time out");
        } catch (const PatternError& error) {
            QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
        }
        // The bound is far above 1 ms, so that a loaded machine does not fail the test.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    void quickSearchesStillMatch() {
        const Pattern pattern(u"(?<word>[a-z]+)"_s);
        const auto match = pattern.Match(u"12 abc");
        QVERIFY(match);
        QCOMPARE(match->Captured(u"word"), u"abc");
        QCOMPARE(pattern.MatchAll(u"a b c").size(), 3);
    }
};

QTEST_GUILESS_MAIN(PatternTimeoutTest)
#include "PatternTimeoutTest.moc"
