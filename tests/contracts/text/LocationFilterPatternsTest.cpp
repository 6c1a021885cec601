/*
 * Pins the small patterns that judge and clean a location item: bullets, label prefixes,
 * separators, tails, vicinity words, floors and units, non-places, generic road names and query
 * noise. Tables fix the exact span or verdict for chosen texts. Since several patterns are guarded
 * against repeated scanning, random texts then check them against the plain forms in
 * PlainPatternForms, and a last test holds them to a time limit on very long runs. A change to a
 * guarded pattern has to keep both: same results, linear time.
 */
#include "text/LocationFilterPatterns.h"

#include "contracts/text/PlainPatternForms.h"
#include "support/ThreadCpuTime.h"
#include "text/LabeledLocationLinePattern.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Joins the matches as "start+length" in text order, such as "2+1,5+1"; no match gives an empty
// string.
QString Spans(const Pattern& pattern, const QString& text) {
    QStringList spans;
    for (const PatternMatch& match : pattern.MatchAll(text))
        spans.append(u"%1+%2"_s.arg(match.Start()).arg(match.Length()));
    return spans.join(u',');
}

QString RandomText(QRandomGenerator& random) {
    // Built from syllables of the words the patterns look for, plus digits, brackets and several
    // kinds of white space, so that short random strings often come close to a match or reach one.
    static const QString alphabet =
        u" \t\n\u3000()변경가능상세주소근처외등지역상무1２2층호-서울동A>,"_s;
    QString text;
    // The bound is exclusive: lengths run from 0 to 13, so the empty text is tried too.
    const int length = int(random.bounded(14));
    for (int i = 0; i < length; ++i)
        text += alphabet[qsizetype(random.bounded(int(alphabet.size())))];
    return text;
}

qsizetype FirstStart(const Pattern& pattern, const QString& text) {
    const auto match = pattern.Match(text);
    // A match at the very start is 0, so "none" has to be -1.
    return match ? match->Start() : -1;
}

} // namespace

class LocationFilterPatternsTest : public QObject {
    Q_OBJECT

private slots:
    void leadingBullet_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("bullet");
        QTest::newRow("dash and blank") << u"- 판교"_s << u"- "_s;
        QTest::newRow("blanks around") << u" \t• 판교"_s << u" \t• "_s;
        QTest::newRow("run of bullets") << u"--판교"_s << u"--"_s;
        QTest::newRow("middle dot") << u"·판교"_s << u"·"_s;
        QTest::newRow("no bullet") << u"판교"_s << QString();
        QTest::newRow("bullet after text") << u"판교 - 잠실"_s << QString();
        QTest::newRow("empty") << u""_s << QString();
    }
    void leadingBullet() {
        QFETCH(QString, line);
        QFETCH(QString, bullet);
        const auto match = LeadingBulletPattern::Instance().Match(line);
        // No match is shown as an empty string, to fit the rows without a bullet.
        QCOMPARE(match ? match->Captured().toString() : QString(), bullet);
    }

    void labelPrefix_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("length");
        // Lengths count everything skipped before the place. "- 주소: (06234) 서울" is 2 for the
        // bullet, 4 for label, colon and blank, 7 for the postcode and 1 blank, 14 in all. A label
        // may have 12 characters; with 13 the label is not recognised and just the 2 of the bullet
        // remain. A postcode needs five digits.
        QTest::newRow("leading blanks only") << u"  판교"_s << 2;
        QTest::newRow("empty value") << u""_s << 0;
        QTest::newRow("bullet, label, postcode") << u"- 주소: (06234) 서울"_s << 14;
        QTest::newRow("full-width colon") << u"근무지：판교"_s << 4;
        QTest::newRow("label with a space") << u"본사 위치 : 판교"_s << 8;
        QTest::newRow("label of 12") << u"가나다라마바사아자차카타: 판교"_s << 14;
        QTest::newRow("label of 13 keeps bullets only")
            << u"- 가나다라마바사아자차카타파: 판교"_s << 2;
        QTest::newRow("four-digit postcode stays") << u"(1234) 판교"_s << 0;
        QTest::newRow("postcode alone") << u"(12345)판교"_s << 7;
    }
    void labelPrefix() {
        QFETCH(QString, value);
        QFETCH(int, length);
        const auto match = LocationLabelPrefixPattern::Instance().Match(value);
        // The pattern has to match at 0 for every row, if need be with length 0, as for the empty
        // value and for "(1234) 판교".
        QVERIFY(match);
        QCOMPARE(match->Start(), 0);
        QCOMPARE(match->Length(), length);
    }

    void separator_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        // A length of -1 stands for no match. A conjunction counts with the spaces on both sides,
        // so " 및 " is 3 long; without one of them it may be part of a word and does not separate.
        QTest::newRow("comma") << u"판교,잠실"_s << 2 << 1;
        QTest::newRow("ideographic comma") << u"판교、잠실"_s << 2 << 1;
        QTest::newRow("conjunction between spaces") << u"판교 및 잠실"_s << 2 << 3;
        QTest::newRow("two-syllable conjunction") << u"판교 또는 잠실"_s << 2 << 4;
        QTest::newRow("other conjunction") << u"판교 혹은 잠실"_s << 2 << 4;
        QTest::newRow("conjunction glued before") << u"판교및 잠실"_s << 2 << -1;
        QTest::newRow("conjunction glued after") << u"판교 및잠실"_s << 2 << -1;
        QTest::newRow("only where the search starts") << u"판교,잠실"_s << 1 << -1;
        QTest::newRow("plain space") << u"판교 잠실"_s << 2 << -1;
    }
    void separator() {
        QFETCH(QString, value);
        QFETCH(int, at);
        QFETCH(int, length);
        // The pattern matches at the given offset or not at all: from 1 in "판교,잠실" it must not run
        // ahead to the comma at 2.
        const auto match = LocationListSeparatorPattern::Instance().Match(value, at);
        QCOMPARE(match ? int(match->Start()) : -1, length < 0 ? -1 : at);
        if (match)
            QCOMPARE(match->Length(), length);
    }

    void tailCut_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("cut");
        // The cut falls at the earliest remark and takes the white space before it along: in "강남역
        // 미팅 후 (협의)" that is 3, ahead of the parenthesis. Words cut even inside a longer word, as
        // in 판교변경. The two parts of 상세 주소 may be glued or one space apart, but not two. A cut at 0
        // leaves nothing of the item.
        QTest::newRow("parenthesis first") << u"강남역(변경 가능)"_s << 3;
        QTest::newRow("word first, with its white space") << u"강남역  미팅 후 (협의)"_s << 3;
        QTest::newRow("word inside a longer word") << u"판교변경"_s << 2;
        QTest::newRow("detail with one space") << u"판교 상세 주소"_s << 2;
        QTest::newRow("detail glued") << u"판교 상세주소"_s << 2;
        QTest::newRow("detail with two spaces") << u"판교 상세  주소"_s << -1;
        QTest::newRow("nothing to cut") << u"판교역"_s << -1;
        QTest::newRow("word at the start") << u"추후 안내"_s << 0;
    }
    void tailCut() {
        QFETCH(QString, item);
        QFETCH(int, cut);
        QCOMPARE(FirstStart(AddressTailCutPattern::Instance(), item), cut);
    }

    void vicinity_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        // Short words such as 등 need a space before them, because glued they may be the end of a
        // name, while 근처 goes either way. Stripping repeats until nothing changes: "판교 외 지역" loses
        // 지역, then 외. White space at both ends goes as well.
        QTest::newRow("word after a space") << u"강남역 근처"_s << u"강남역"_s;
        QTest::newRow("vicinity word glued") << u"강남역근처"_s << u"강남역"_s;
        QTest::newRow("short word glued stays") << u"강남역등"_s << u"강남역등"_s;
        QTest::newRow("short word after a space") << u"강남역 등"_s << u"강남역"_s;
        QTest::newRow("two rounds") << u"판교 외 지역"_s << u"판교"_s;
        QTest::newRow("the word alone") << u"외"_s << u""_s;
        QTest::newRow("white space and final line feed") << u"  서울 부근 \n"_s << u"서울"_s;
        QTest::newRow("work label word") << u"판교 근무"_s << u"판교"_s;
        QTest::newRow("city label word")
            << u"판교 " + LabeledLocationLinePattern::CityLabelWord() << u"판교"_s;
        QTest::newRow("not at the end") << u"근처 판교"_s << u"근처 판교"_s;
    }
    void vicinity() {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(TrailingVicinityPattern::StripAll(text), stripped);
        // The same rows also hold the plain form to the expected result, so the random comparison
        // further down rests on a checked reference.
        QCOMPARE(PlainPatternForms::StripVicinity(text), stripped);
    }

    void floorUnit_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("matches");
        // A floor or room number must end its word: 3층 before a comma matches, 3층에 does not. A
        // building such as A동 counts just at the start of the item, after blanks at most, so 판교 A동
        // passes as a place. 하동군 must not be read as a building, since more Hangul follows 동.
        QTest::newRow("floor at the end") << u"판교 12층"_s << true;
        QTest::newRow("floor before a comma") << u"판교 3층, 회의실"_s << true;
        QTest::newRow("room with a space") << u"판교 301 호"_s << true;
        QTest::newRow("full-width digit") << u"판교 ３층"_s << true;
        QTest::newRow("floor before a particle") << u"판교 3층에"_s << false;
        QTest::newRow("building letter") << u"A동 301호"_s << true;
        QTest::newRow("building syllable") << u"가동 입구"_s << true;
        QTest::newRow("building at the end") << u" B12동"_s << true;
        QTest::newRow("building not opening the item") << u"판교 A동"_s << false;
        QTest::newRow("syllable and dong in a name") << u"하동군"_s << false;
        QTest::newRow("plain place") << u"판교역"_s << false;
    }
    void floorUnit() {
        QFETCH(QString, item);
        QFETCH(bool, matches);
        QCOMPARE(FloorUnitPattern::Instance().IsMatch(item), matches);
    }

    void nonPlace_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("matches");
        // The words are found anywhere in the item, also inside a longer word, and Latin ones in
        // any mix of cases.
        QTest::newRow("remote work") << u"재택 근무"_s << true;
        QTest::newRow("inside a word") << u"해외지사"_s << true;
        QTest::newRow("three syllables") << u"비대면 면접"_s << true;
        QTest::newRow("latin upper") << u"REMOTE"_s << true;
        QTest::newRow("latin mixed") << u"Full rEmOtE"_s << true;
        QTest::newRow("similar prefix") << u"리모델링 현장"_s << false;
        QTest::newRow("place") << u"판교"_s << false;
    }
    void nonPlace() {
        QFETCH(QString, item);
        QFETCH(bool, matches);
        QCOMPARE(NonPlaceLocationPattern::Instance().IsMatch(item), matches);
    }

    void genericRoadName_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("matches");
        // Names of one or two syllables are generic whatever they say; longer ones must be a
        // generic word as a whole or end with the particle 으로. 신중앙로 merely contains such a word
        // and remains a usable name.
        QTest::newRow("one syllable") << u"가"_s << true;
        QTest::newRow("two syllables") << u"새로"_s << true;
        QTest::newRow("generic word") << u"중앙로"_s << true;
        QTest::newRow("four-character generic word") << u"해안대로"_s << true;
        QTest::newRow("ends with the particle") << u"서울역으로"_s << true;
        QTest::newRow("three syllables, no generic word") << u"세종로"_s << false;
        QTest::newRow("real road name") << u"테헤란로"_s << false;
        QTest::newRow("generic word inside") << u"신중앙로"_s << false;
    }
    void genericRoadName() {
        QFETCH(QString, road);
        QFETCH(bool, matches);
        QCOMPARE(GenericRoadNamePattern::Instance().IsMatch(road), matches);
    }

    void queryNoise_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bracketNoise");
        QTest::addColumn<QString>("unitNumbers");
        // The two columns belong to two patterns run over the same text. A parenthesis that holds
        // another opening one is passed over: in "판교 (본사 (신관)" the match is the inner part, 7+4. A
        // vicinity word needs spaces on both sides, yet they are not part of the match. An arrow
        // is matched alone as well, so the blanks around it in "A > B>C" stay.
        QTest::newRow("postcode") << u"서울 (06234) 강남"_s << u"3+7"_s << u""_s;
        QTest::newRow("remark") << u"판교(본사 건물)"_s << u"2+7"_s << u""_s;
        QTest::newRow("nested opening") << u"판교 (본사 (신관)"_s << u"7+4"_s << u""_s;
        QTest::newRow("unclosed") << u"판교 (본사"_s << u""_s << u""_s;
        QTest::newRow("vicinity between spaces") << u"서울 근처 강남"_s << u"3+2"_s << u""_s;
        QTest::newRow("vicinity at the edges") << u"근처 강남 부근"_s << u""_s << u""_s;
        QTest::newRow("vicinity glued") << u"강남근처 역"_s << u""_s << u""_s;
        QTest::newRow("fixed noise word") << u"판교 지도보기"_s << u"3+4"_s << u""_s;
        QTest::newRow("unit number") << u"래미안 101-1203호"_s << u""_s << u"4+9"_s;
        QTest::newRow("floor before a particle") << u"3층에"_s << u""_s << u""_s;
        QTest::newRow("arrows") << u"A > B>C"_s << u""_s << u"2+1,5+1"_s;
        QTest::newRow("floor with a space") << u"12 층"_s << u""_s << u"0+4"_s;
    }
    void queryNoise() {
        QFETCH(QString, text);
        QFETCH(QString, bracketNoise);
        QFETCH(QString, unitNumbers);
        QCOMPARE(Spans(BracketNoisePattern::Instance(), text), bracketNoise);
        QCOMPARE(Spans(UnitNumberOrArrowPattern::Instance(), text), unitNumbers);
    }

    void whitespaceRuns() {
        // A run becomes one replacement whatever it mixes: blank, tab and blank give a single "_".
        // The ideographic and the no-break space count as white space.
        QCOMPARE(WhitespaceRunPattern::Instance().ReplaceAll(u" a \t b\u3000c\u00A0"_s, u"_"),
                 u"_a_b_c_"_s);
    }

    // The guarded texts find what the plain backtracking forms find.
    void sameResultsAsThePlainForms() {
        // A fixed seed gives the same 20,000 texts in every run, so a failure can be repeated.
        QRandomGenerator random(20260321);
        for (int i = 0; i < 20000; ++i) {
            const QString text = RandomText(random);
            // Holds the UTF-8 bytes for as long as the messages below point into them, and names
            // the text that made the two forms differ.
            const QByteArray shown = text.toUtf8();
            QVERIFY2(FirstStart(AddressTailCutPattern::Instance(), text) ==
                         FirstStart(PlainPatternForms::TailCut(), text),
                     shown.constData());
            // Compares the stripped texts and not mere positions, because stripping works in
            // rounds and a difference in a later round would otherwise go unseen.
            QVERIFY2(TrailingVicinityPattern::StripAll(text) ==
                         PlainPatternForms::StripVicinity(text),
                     shown.constData());
            QVERIFY2(FloorUnitPattern::Instance().IsMatch(text) ==
                         PlainPatternForms::FloorUnit().IsMatch(text),
                     shown.constData());
            QVERIFY2(UnitNumberOrArrowPattern::Instance().ReplaceAll(text, u"_") ==
                         PlainPatternForms::UnitNumber().ReplaceAll(text, u"_"),
                     shown.constData());
        }
    }

    void longRunsStayLinear() {
        // A white space run that leads to no word: a search that began anew at each blank would
        // take about 5,000,000,000 steps over 100,000 of them. The digits do the same for unit
        // numbers, as no unit follows them.
        const QString spaces = QString(100'000, u' ') + u'x';
        const QString digits = QString(100'000, u'7') + u'x';
        const QString remarks = u"판교" + QString(50'000, u' ') + u"외";
        QString rounds = u"판교"_s;
        // Makes 30,000 words that go one by one. Copying the remaining text in each round would
        // move some 900,000,000 characters, so the rounds have to work on positions or views.
        for (int i = 0; i < 30'000; ++i)
            rounds += u" 외"_s;
        const qint64 elapsed = Testing::ThreadCpuMilliseconds([&] {
            QCOMPARE(FirstStart(AddressTailCutPattern::Instance(), spaces), -1);
            // The leading blanks are trimmed although no vicinity word is there.
            QCOMPARE(TrailingVicinityPattern::StripAll(spaces), u"x"_s);
            QCOMPARE(TrailingVicinityPattern::StripAll(remarks), u"판교"_s);
            QCOMPARE(TrailingVicinityPattern::StripAll(rounds), u"판교"_s);
            QVERIFY(!FloorUnitPattern::Instance().IsMatch(digits));
            QCOMPARE(UnitNumberOrArrowPattern::Instance().ReplaceAll(digits, u"_"), digits);
        });
        qInfo("long runs: %lld ms of CPU time", elapsed);
        // One limit covers all six calls together, so a single one that turns quadratic is enough
        // to break it.
        QVERIFY2(elapsed < 500 * BRENVIK_TIMING_FACTOR, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(LocationFilterPatternsTest)
#include "LocationFilterPatternsTest.moc"
