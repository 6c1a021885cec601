/*
 * Tests the road-address pattern in three ways: exact match positions for a table of texts,
 * agreement with the same pattern built without its run check, and scan time that grows linearly
 * on texts meant to provoke backtracking. Describe turns a match list into a short string, so that
 * the table and the random comparison can check positions and the road-name group in one step. The
 * table is ordered by what leads the address: a province, a district or the road itself. Positions
 * and lengths count UTF-16 code units, not visible characters.
 */
#include "text/RoadAddressPattern.h"

#include "pattern/PatternError.h"
#include "support/ThreadCpuTime.h"
#include "text/PlaceVocabulary.h"

#include <QTest>
#include <algorithm>
#include <limits>
#include <random>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using Brenvik::Testing::ThreadCpuNanoseconds;

namespace {

// Matches as "start:length", with "@start:length" of the road-name group when it took part,
// separated by "; ".
QString Describe(const QList<PatternMatch>& matches) {
    QStringList parts;
    for (const PatternMatch& match : matches) {
        QString part = u"%1:%2"_s.arg(match.Start()).arg(match.Length());
        const CaptureSpan road = match.Group(RoadAddressPattern::RoadNameGroup);
        if (road.Matched())
            part += u"@%1:%2"_s.arg(road.Start).arg(road.Length);
        parts.append(part);
    }
    // Without matches this gives an empty string, which is what the rows with an empty expectation
    // compare against.
    return parts.join(u"; ");
}

// Fills to at least the length and then cuts to exactly that length, so the last piece may be
// incomplete. The extra room reserved covers the overshoot, which is less than one piece. The
// piece must not be empty, or the loop would not end.
QString Repeat(QStringView piece, qsizetype length) {
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// The length counts the characters between the parentheses, so the result is two longer.
QString Note(qsizetype length) {
    return u'(' + QString(length, QChar(u'가')) + u')';
}

// The fastest of a few scans, in thread CPU time.
qint64 FastestScanNanoseconds(const QString& text) {
    // Interruptions and cold caches can only add time, so the smallest value is the steadiest
    // measure of the work itself.
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int i = 0; i < 5; ++i) {
        const qint64 start = ThreadCpuNanoseconds();
        const auto matches = RoadAddressPattern::Instance().MatchAll(text);
        fastest = std::min(fastest, ThreadCpuNanoseconds() - start);
        Q_UNUSED(matches);
    }
    return fastest;
}

} // namespace

class RoadAddressPatternTest : public QObject {
    Q_OBJECT

private slots:
    void shape() {
        const Pattern& pattern = RoadAddressPattern::Instance();
        QVERIFY(pattern.UsesJit());
        QCOMPARE(pattern.CaptureCount(), 2);
        QCOMPARE(pattern.GroupNumber(RoadAddressPattern::RoadNameGroup), 1);
        QCOMPARE(RoadAddressPattern::RoadNameGroup.size(), 4);
        QCOMPARE(&pattern, &RoadAddressPattern::Instance());
        // Classes are spelled out: no engine shorthands.
        QString text = pattern.Text();
        // The trailing class holds punctuation such as a literal full stop, which the search for
        // "." below would take for a shorthand.
        text.remove(PlaceVocabulary::TrailingMembers.toString());
        for (const QStringView shorthand : {u"\\s", u"\\d", u"\\w", u".", u"$"})
            QVERIFY2(!text.contains(shorthand), qPrintable(shorthand.toString()));
    }

    void matches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString lowSurrogate(QChar(0xDC00));
        const QString highSurrogate(QChar(0xD800));
        const QString emoji = u"\U0001F600"_s;

        // Province-led branch.
        QTest::newRow("full address with a unit and a road")
            << u"서울특별시 종로구 세종대로 175"_s << u"0:18"_s;
        // The road-name group is expected where the road directly follows the division or leads
        // the address. Behind a unit or a district it stays unset, as in the row above, where the
        // expectation has no "@" part.
        QTest::newRow("direct road captures the road name")
            << u"서울 세종대로 110"_s << u"0:11@3:4"_s;
        QTest::newRow("division and one unit is complete") << u"경기도 수원시"_s << u"0:7"_s;
        QTest::newRow("short division name") << u"충남 천안시"_s << u"0:6"_s;
        QTest::newRow("north and south short forms") << u"경북 포항시 남구"_s << u"0:9"_s;
        QTest::newRow("self-governing province, three units")
            << u"전북특별자치도 전주시 완산구 효자동"_s << u"0:19"_s;
        QTest::newRow("self-governing city, direct road")
            << u"세종특별자치시 한누리대로 2130"_s << u"0:18@8:5"_s;
        // The letter in front rules out 서울 as the start, so the match begins at the district
        // instead: K, 서울 and a space take positions 0 to 3, and 종로구 세종대로 175 is 3 + 1 + 4 + 1 + 3
        // = 12 long.
        QTest::newRow("division glued to a Latin letter")
            << u"K서울 종로구 세종대로 175"_s << u"4:12"_s;
        QTest::newRow("division glued to a fullwidth digit")
            << u"１서울 세종대로 110"_s << u"4:8@4:4"_s;
        QTest::newRow("other punctuation does not guard")
            << u"·서울 세종대로 110"_s << u"1:11@4:4"_s;
        QTest::newRow("division glued to a unit falls through to the district")
            << u"서울종로구 세종대로 175"_s << u"2:12"_s;
        QTest::newRow("'>' separators") << u"서울 > 종로구 > 세종대로 175"_s << u"0:19"_s;
        QTest::newRow("tab separator") << u"서울\t종로구"_s << u"0:6"_s;
        QTest::newRow("line break ends the address") << u"서울\n종로구 세종대로 175"_s << u"3:12"_s;
        // The fifth unit is left out: 서울 and four times a space with three syllables make 2 + 4 ×
        // 4 = 18.
        QTest::newRow("at most four units")
            << u"서울 종로구 청운동 효자동 궁정동 신교동"_s << u"0:18"_s;
        QTest::newRow("unit followed by a particle") << u"서울 종로구에서 만나요"_s << u"0:6"_s;
        QTest::newRow("particle glued to more Hangul is no boundary")
            << u"서울 종로구에서는"_s << QString();
        QTest::newRow("unit glued to more Hangul") << u"서울 종로구청 앞"_s << QString();
        QTest::newRow("unit of syllables, digit and 가") << u"서울 종로1가"_s << u"0:7"_s;
        QTest::newRow("unit with a non-ASCII decimal digit") << u"서울 을지로３가"_s << u"0:8"_s;
        QTest::newRow("seven syllables before the digit")
            << u"서울 가나다라마바사1가"_s << QString();
        // The unit 신촌동 ends the first match at 6, and the scan resumes there. What remains, 으로 5,
        // then reads as a road name with a number, which gives the second match.
        QTest::newRow("unit chain wins over the direct road")
            << u"서울 신촌동으로 5"_s << u"0:6; 6:4@6:2"_s;
        QTest::newRow("parcel number with 산 and suffix")
            << u"서울 종로구 청운동 산 12-3번지"_s << u"0:19"_s;
        QTest::newRow("parcel number") << u"서울 종로구 청운동 12"_s << u"0:13"_s;
        // The parcel number is optional, so the match falls back to the unit before it: 2 + 1 + 3
        // = 6.
        QTest::newRow("parcel number glued to Hangul is left out")
            << u"서울 청운동 12가"_s << u"0:6"_s;
        QTest::newRow("road name without a number") << u"서울 세종대로"_s << QString();
        QTest::newRow("building number with a dash") << u"서울 세종대로 110-1"_s << u"0:13@3:4"_s;
        // Shortening the number to 11 or 1 must not rescue the match either, as a digit would then
        // follow it.
        QTest::newRow("dangling dash") << u"서울 세종대로 110-"_s << QString();
        QTest::newRow("note after a province-led address")
            << u"서울 세종대로 110 (세종로)"_s << u"0:17@3:4"_s;
        QTest::newRow("particle after the number, then the next address")
            << u"서울 세종대로 110의 테헤란로 152"_s << u"0:11@3:4; 13:8@13:4"_s;
        // Unlike 의 in the row above, 과 does not end the first address, so the whole province-led
        // match is lost and just the second road is found.
        QTest::newRow("unlisted particle after the number")
            << u"서울 세종대로 110과 테헤란로 152"_s << u"13:8@13:4"_s;

        // District-led branch.
        QTest::newRow("district and road") << u"강남구 테헤란로 152"_s << u"0:12"_s;
        QTest::newRow("district and units") << u"수원시 팔달구 인계동"_s << u"0:11"_s;
        QTest::newRow("three units and a road")
            << u"용인시 수지구 풍덕천동 신봉동 수지로 123"_s << u"0:24"_s;
        // The district takes no part in the count of three units: 3 + 1 + 3 + 1 + 4 + 1 + 3 = 16.
        QTest::newRow("at most three units")
            << u"용인시 수지구 풍덕천동 신봉동 죽전동"_s << u"0:16"_s;
        QTest::newRow("digit road name") << u"강남구 3길 15"_s << u"0:9"_s;
        QTest::newRow("unit chain wins over the road address")
            << u"강남구 역삼동으로 5"_s << u"0:7; 7:4@7:2"_s;
        QTest::newRow("particle after the district needs a separator")
            << u"강남구와 서초구"_s << QString();
        QTest::newRow("district glued to Hangul becomes a road name")
            << u"중구로 10"_s << u"0:6@0:3"_s;
        QTest::newRow("one-syllable district") << u"중구 명동"_s << u"0:5"_s;
        QTest::newRow("entry with two names, first") << u"영주시 휴천동"_s << u"0:7"_s;
        QTest::newRow("entry with two names, second") << u"영천시 금호읍"_s << u"0:7"_s;
        QTest::newRow("county entry with two names") << u"울릉군 울릉읍"_s << u"0:7"_s;
        QTest::newRow("particle after the number ends the match")
            << u"강남구 테헤란로 152에서"_s << u"0:12"_s;
        // A note may hold 1 to 40 characters. The address takes 12 and the note 40 + 2, so the
        // match is 54 long. A note that does not fit, here and in the next rows, is left out
        // without costing the address its match, which stays at 12.
        QTest::newRow("note of 40 characters") << u"종로구 세종대로 175"_s + Note(40) << u"0:54"_s;
        QTest::newRow("note of 41 characters") << u"종로구 세종대로 175"_s + Note(41) << u"0:12"_s;
        QTest::newRow("empty note") << u"종로구 세종대로 175()"_s << u"0:12"_s;
        QTest::newRow("nested note") << u"종로구 세종대로 175(a(b))"_s << u"0:12"_s;
        QTest::newRow("line feed in the note") << u"종로구 세종대로 175(a\nb)"_s << u"0:12"_s;

        // Road-led branch.
        QTest::newRow("road and number") << u"테헤란로 152"_s << u"0:8@0:4"_s;
        QTest::newRow("digits inside the road name") << u"테헤란로7길 22"_s << u"0:9@0:6"_s;
        QTest::newRow("side road") << u"테헤란로 7길 22"_s << u"0:10@0:4"_s;
        QTest::newRow("side road with 번") << u"중앙로 1번길 10"_s << u"0:10@0:3"_s;
        QTest::newRow("number prefix") << u"세종대로 지하 188"_s << u"0:11@0:4"_s;
        QTest::newRow("digit road name needs a district") << u"3길 15"_s << QString();
        QTest::newRow("road name alone") << u"테헤란로"_s << QString();
        QTest::newRow("shortest match") << u"가로1"_s << u"0:3@0:2"_s;
        QTest::newRow("two characters never match") << u"가로"_s << QString();
        QTest::newRow("final line feed is the end of text") << u"테헤란로 152\n"_s << u"0:8@0:4"_s;
        // A line feed counts as the end when it is the last character, as in the row above; with
        // text behind it the road-led address is dropped.
        QTest::newRow("line feed with text behind") << u"테헤란로 152\n다음 줄"_s << QString();
        QTest::newRow("trailing punctuation after spaces") << u"테헤란로 152   ."_s << u"0:8@0:4"_s;
        QTest::newRow("trailing comma") << u"테헤란로 152, 강남"_s << u"0:8@0:4"_s;
        QTest::newRow("text after the number") << u"테헤란로 152 입니다"_s << QString();
        // A road-led address has a stricter end than a district-led one: the same 에서 closes the
        // match of 강남구 테헤란로 152에서 above.
        QTest::newRow("particle is not trailing") << u"테헤란로 152에서"_s << QString();
        // The opening parenthesis belongs to the trailing class, so the check after the number
        // passes and the note is then added: 8 + 1 + 5 = 14.
        QTest::newRow("note after the trailing check")
            << u"테헤란로 152 (역삼동)"_s << u"0:14@0:4"_s;

        // Code units.
        QTest::newRow("surrogate pair before") << emoji + u"테헤란로 152"_s << u"2:8@2:4"_s;
        QTest::newRow("surrogate pair in the note")
            << u"종로구 세종대로 1("_s + emoji + u')' << u"0:14"_s;
        // The limit of 40 counts code units: 20 pairs fill it exactly, 10 + 1 + 40 + 1 = 52, while
        // 21 pairs need 42 and the match stays at 10.
        QTest::newRow("note of 20 surrogate pairs")
            << u"종로구 세종대로 1("_s + emoji.repeated(20) + u')' << u"0:52"_s;
        QTest::newRow("note of 21 surrogate pairs")
            << u"종로구 세종대로 1("_s + emoji.repeated(21) + u')' << u"0:10"_s;
        QTest::newRow("lone high surrogate after the number")
            << u"종로구 세종대로 1"_s + highSurrogate << u"0:10"_s;
        QTest::newRow("lone low surrogate before the address")
            << lowSurrogate + u"테헤란로 152"_s << u"1:8@1:4"_s;
        QTest::newRow("lone surrogate in the note")
            << u"종로구 세종대로 1("_s + lowSurrogate + u')' << u"0:13"_s;
        QTest::newRow("empty text") << QString() << QString();
    }

    void matches() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Describe(RoadAddressPattern::Instance().MatchAll(text)), expected);
    }

    // The run check only skips starts that cannot match: the pattern without it finds the same
    // matches and groups on texts built from address fragments.
    void runCheckKeepsMatches() {
        // BuildText without arguments gives the pattern text without the run check.
        const Pattern unchecked(RoadAddressPattern::BuildText());
        static const QStringList pieces = {
            u"서울"_s, u"종로구"_s, u"세종대로"_s, u"테헤란로"_s, u"7길"_s,  u"가"_s, u"로"_s,
            u"1"_s,    u"152"_s,    u" "_s,        u" "_s,        u"에서"_s, u"("_s,  u")"_s,
            u","_s,    u"\n"_s,     u"A"_s,        u"중구"_s,     u"동"_s,   u"-"_s,  u"지하"_s};
        // The fixed seed makes the sequence the same on each run, so a failing text can be
        // reproduced. Each round joins 1 to 12 pieces, with fragments that often break an address
        // off halfway.
        std::mt19937 random(11);
        for (int round = 0; round < 3000; ++round) {
            QString text;
            const int count = 1 + int(random() % 12);
            for (int i = 0; i < count; ++i)
                text += pieces[qsizetype(random() % pieces.size())];
            QCOMPARE(Describe(RoadAddressPattern::Instance().MatchAll(text)),
                     Describe(unchecked.MatchAll(text)));
        }
    }

    // Each text is `head`, then `piece` repeated to the length, then `tail`.
    void linearOnAdversarialInput_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("tail");
        QTest::newRow("Hangul run") << QString() << u"가"_s << QString();
        QTest::newRow("Hangul and digits") << QString() << u"가가1"_s << QString();
        QTest::newRow("road names without numbers") << QString() << u"가나다로"_s << QString();
        QTest::newRow("digits") << QString() << u"1"_s << QString();
        QTest::newRow("spaces after a division") << u"서울"_s << u" "_s << QString();
        // The tail 가 spoils the ending that a match would need after the long run of digits, and
        // likewise after the spaces in the next row.
        QTest::newRow("digits after a road") << u"중앙로 "_s << u"1"_s << u"가"_s;
        QTest::newRow("spaces after a number") << u"중앙로 1"_s << u" "_s << u"가"_s;
        QTest::newRow("repeated partial addresses")
            << QString() << u"서울 종로구 세종대로 "_s << QString();
        QTest::newRow("repeated districts") << QString() << u"종로구 "_s << QString();
        QTest::newRow("repeated side roads") << QString() << u"로1"_s << QString();
    }

    // Four times the text takes about four times as long to scan when the scan is linear, sixteen
    // times when it is quadratic. Both lengths are timed in the same round and in CPU time; a
    // round over the bound is timed again before the test fails.
    void linearOnAdversarialInput() {
        QFETCH(QString, head);
        QFETCH(QString, piece);
        QFETCH(QString, tail);
        constexpr qsizetype length = 100'000;
        const QString full = head + Repeat(piece, length) + tail;
        const QString quarter = head + Repeat(piece, length / 4) + tail;
        FastestScanNanoseconds(quarter); // warms the JIT code and the caches
        double ratio = 0;
        for (int round = 0; round < 3; ++round) {
            const qint64 quarterTime = FastestScanNanoseconds(quarter);
            const qint64 fullTime = FastestScanNanoseconds(full);
            // The lower bound of 1 avoids a division by zero if the clock is too coarse to see the
            // shorter scan.
            ratio = double(fullTime) / double(std::max<qint64>(quarterTime, 1));
            // The limit of 8 lies a factor of two from either side, 4 for linear and 16 for
            // quadratic growth, which leaves equal room for noise. One round below it is enough to
            // pass.
            if (ratio < 8)
                return;
        }
        QFAIL(qPrintable(u"four times the text took %1 times as long"_s.arg(ratio, 0, 'f', 1)));
    }
};

QTEST_GUILESS_MAIN(RoadAddressPatternTest)
#include "RoadAddressPatternTest.moc"
