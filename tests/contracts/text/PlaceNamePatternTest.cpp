/*
 * Pins down which short Korean texts the place-name pattern accepts. Each row pairs a text with a
 * yes or no, and one test function asks the shared pattern instance whether it finds a match
 * anywhere in the text, so a row does not say where the match lies. Neighbouring rows often differ
 * by a single character next to the name, which shows what may stand beside it.
 */
#include "text/PlaceNamePattern.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

class PlaceNamePatternTest : public QObject {
    Q_OBJECT

private slots:
    void places_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        // Region names standing alone.
        QTest::newRow("province, full form") << u"서울특별시"_s << true;
        QTest::newRow("province, bare") << u"부산"_s << true;
        QTest::newRow("province with city suffix") << u"인천시"_s << true;
        QTest::newRow("province between spaces") << u"경기도 "_s << true;
        QTest::newRow("north-south form") << u"충청남도"_s << true;
        QTest::newRow("short north-south form") << u"(경북)"_s << true;
        QTest::newRow("after a digit") << u"1서울"_s << true;
        QTest::newRow("after a latin letter") << u"A부산"_s << true;
        QTest::newRow("further Hangul behind") << u"서울대학교"_s << false;
        QTest::newRow("Hangul before") << u"한서울한"_s << false;
        QTest::newRow("neighbourhood name") << u"판교"_s << true;
        QTest::newRow("four-character name") << u"가로수길"_s << true;
        QTest::newRow("neighbourhood followed by Hangul") << u"판교앞"_s << false;
        QTest::newRow("two names of one head") << u"대구 대전"_s << true;
        // Needed beside the row above: there 대구 alone is enough for a match, while this text
        // depends on the second name.
        QTest::newRow("second name of the head") << u"대전"_s << true;
        // City, district and county names.
        QTest::newRow("district with suffix") << u"강남구"_s << true;
        // Hangul in front does not stop a district name when the run ends right after it; in the
        // next row the run goes on behind 강남구 and nothing matches.
        QTest::newRow("district at the end of a Hangul run") << u"역삼강남"_s << true;
        QTest::newRow("district, suffix and more Hangul") << u"강남구청"_s << false;
        QTest::newRow("single-syllable district") << u"집중"_s << true;
        QTest::newRow("one-character text, district") << u"중"_s << true;
        QTest::newRow("one-character text, class district") << u"북"_s << true;
        // A lone syllable counts when it is itself a listed name, as 중 and 북 are; 가 is not.
        QTest::newRow("one-character text, other") << u"가"_s << false;
        // Three-character names.
        QTest::newRow("station") << u"논현역"_s << true;
        QTest::newRow("digits and station") << u"12역"_s << true;
        QTest::newRow("name followed by Hangul") << u"강남역앞"_s << false;
        // Facilities.
        QTest::newRow("facility after a letter") << u"A타워"_s << true;
        QTest::newRow("facility after a digit") << u"1센터"_s << true;
        QTest::newRow("three-syllable facility") << u"N캠퍼스"_s << true;
        // A facility word needs a letter or digit directly in front of it: A타워 and 1센터 match, but
        // the start of the text or a space does not do.
        QTest::newRow("facility at the start") << u"타워"_s << false;
        QTest::newRow("facility after a space") << u"높은 타워"_s << false;
        QTest::newRow("facility followed by Hangul") << u"A타워빌"_s << false;
        // Nothing.
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("ASCII only") << u"Seoul 123"_s << false;
    }
    void places() {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QCOMPARE(PlaceNamePattern::Instance().IsMatch(text), matches);
    }
};

QTEST_GUILESS_MAIN(PlaceNamePatternTest)
#include "PlaceNamePatternTest.moc"
