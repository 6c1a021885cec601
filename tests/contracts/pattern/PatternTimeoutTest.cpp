#include "pattern/Pattern.h"
#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"
#include "text/RoadAddressPattern.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Runs with REGEX_DEFAULT_MATCH_TIMEOUT=00:00:00.001 in its environment.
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
        QElapsedTimer timer;
        timer.start();
        try {
            pattern.IsMatch(QString(20'000, u'a'));
            QFAIL("the search must time out");
        } catch (const PatternError& error) {
            QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
        }
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    // The road address pattern keeps its own check point under the automatic ones.
    void roadAddressPatternHonoursTheTimeout() {
        const Pattern& pattern = RoadAddressPattern::Instance();
        QCOMPARE(pattern.MatchAll(u"서울 세종대로 110과 테헤란로 152"_s).size(), 1);
        try {
            pattern.IsMatch(QString(4'000'000, QChar(u'가')));
            QFAIL("a scan far longer than 1 ms must time out");
        } catch (const PatternError& error) {
            QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
        }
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
