#include "pattern/Pattern.h"
#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Runs with REGEX_DEFAULT_MATCH_TIMEOUT=0 in its environment: a time-out outside the accepted range
// makes every pattern unusable, and the error surfaces when a pattern is built.
class PatternTimeoutRangeTest : public QObject {
    Q_OBJECT

private slots:
    void outOfRangeSettingFailsAtFirstUse() {
        QVERIFY(!RegexUtilities::TimeoutSettingValid());
        QVERIFY(!RegexUtilities::HasTimeout());
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                Pattern pattern(u"a"_s);
                QFAIL("building a pattern must fail");
            } catch (const PatternError& error) {
                QCOMPARE(error.Why(), PatternError::Reason::InvalidTimeout);
            }
        }
    }
};

QTEST_GUILESS_MAIN(PatternTimeoutRangeTest)
#include "PatternTimeoutRangeTest.moc"
