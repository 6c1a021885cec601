#include "pattern/Pattern.h"
#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"
#include "support/ThreadCpuTime.h"
#include "text/RoadAddressPattern.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Runs twice (see CMakeLists.txt). PatternTimeoutTest runs the searches that must time out, with
// REGEX_DEFAULT_MATCH_TIMEOUT=00:00:00.001; PatternTimeoutQuickTest runs the searches that must
// finish, under a time-out of a minute: the clock is read as often, but a search preempted on a
// busy machine cannot reach the limit.
class PatternTimeoutTest : public QObject {
    Q_OBJECT

private slots:
    void settingIsReadAsATimeSpan() {
        QVERIFY(RegexUtilities::HasTimeout());
        QCOMPARE(*RegexUtilities::DefaultTimeout(), std::chrono::milliseconds(1));
    }

    void heavyBacktrackingTimesOut() {
        // Cubic in the input length and far beyond 1 ms, but below the engine's match limit.
        const Pattern pattern(u"[a]*[a]*[a]*(?=b)"_s);
        QVERIFY(pattern.UsesJit());
        const QString text(20'000, u'a');
        // The search stops at the first clock reading past the deadline: the processor time it
        // takes stays near 1 ms however long the thread waits for a processor.
        const qint64 cpu = Testing::ThreadCpuMilliseconds([&] {
            try {
                pattern.IsMatch(text);
                QFAIL("the search must time out");
            } catch (const PatternError& error) {
                QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
            }
        });
        QVERIFY2(cpu < 200 * BRENVIK_TIMING_FACTOR, qPrintable(QString::number(cpu)));
    }

    // The road address pattern keeps its own check point under the automatic ones.
    void roadAddressPatternHonoursTheTimeout() {
        const Pattern& pattern = RoadAddressPattern::Instance();
        try {
            pattern.IsMatch(QString(4'000'000, QChar(u'가')));
            QFAIL("a scan far longer than 1 ms must time out");
        } catch (const PatternError& error) {
            QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
        }
    }

    // With a time-out, the road address pattern's own check still runs at each of its check points.
    void roadAddressPatternMatchesUnderATimeout() {
        QVERIFY(RegexUtilities::HasTimeout());
        const Pattern& pattern = RoadAddressPattern::Instance();
        QCOMPARE(pattern.MatchAll(u"서울 세종대로 110과 테헤란로 152"_s).size(), 1);
    }

    void quickSearchesStillMatch() {
        QVERIFY(RegexUtilities::HasTimeout());
        const Pattern pattern(u"(?<word>[a-z]+)"_s);
        const auto match = pattern.Match(u"12 abc");
        QVERIFY(match);
        QCOMPARE(match->Captured(u"word"), u"abc");
        QCOMPARE(pattern.MatchAll(u"a b c").size(), 3);
    }
};

QTEST_GUILESS_MAIN(PatternTimeoutTest)
#include "PatternTimeoutTest.moc"
