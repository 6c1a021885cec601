#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"
#include "text/AddressLinkifier.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Runs with REGEX_DEFAULT_MATCH_TIMEOUT=1 (whole milliseconds) in its environment.
class AddressLinkifierTimeoutTest : public QObject {
    Q_OBJECT

private slots:
    void timeOutReachesTheCallerAsPatternError() {
        QVERIFY(RegexUtilities::HasTimeout());
        // One item of several megabytes: a single search over it takes far longer than 1 ms.
        const QString text = u"근무지: 판교" + QString(4'000'000, u'가');
        for (const auto find :
             {AddressLinkifier::FindAddressLinks, AddressLinkifier::FindLocationFieldLinks}) {
            try {
                find(text);
                QFAIL("the search must time out");
            } catch (const PatternError& error) {
                QCOMPARE(error.Why(), PatternError::Reason::TimedOut);
            }
        }
    }
};

QTEST_GUILESS_MAIN(AddressLinkifierTimeoutTest)
#include "AddressLinkifierTimeoutTest.moc"
