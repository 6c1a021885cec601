/*
 * Sets a negative regex time-out for its own process, then shows an address as free text and as a
 * location field and expects plain text without links.
 */
#include "mobile/controls/LinkTextTestSupport.h"
#include "pattern/RegexUtilities.h"

using namespace Qt::StringLiterals;

// With an unusable match time-out setting every scan fails; the text still shows, without links.
class LinkTextPlainFallbackTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Has to be in the environment before a host scans its first text.
        qputenv("REGEX_DEFAULT_MATCH_TIMEOUT", "-00:00:05");
        QVERIFY(!Brenvik::RegexUtilities::TimeoutSettingValid());
    }

    void showsWholeTextWithoutLinks_data() {
        QTest::addColumn<bool>("isLocationField");
        QTest::newRow("free text") << false;
        QTest::newRow("location field") << true;
    }
    void showsWholeTextWithoutLinks() {
        QFETCH(bool, isLocationField);
        LinkTextHost host;
        const QString text = u"본사는 서울특별시 강남구 테헤란로 152에 있습니다."_s;
        host.Show(text, isLocationField);
        QCOMPARE(host.Runs(), text);
        QVERIFY(host.Controller()->Links()->isEmpty());
        // Position 6 lies inside the address, which would be a link if the scan worked.
        QVERIFY(!host.Controller()->LinkAt(host.CentreOf(6)).has_value());
    }
};

QTEST_MAIN(LinkTextPlainFallbackTest)
#include "LinkTextPlainFallbackTest.moc"
