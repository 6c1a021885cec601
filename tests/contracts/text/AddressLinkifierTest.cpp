/*
 * Pins which parts of a text become address links, where they lie and which query each one
 * carries. Most tests are tables: a row holds a text and the expected links in the compact form of
 * Shown(), and CompareRow() runs the finder, compares that form and then checks positions and
 * order. FindAddressLinks is fed whole texts with road addresses and labelled lines,
 * FindLocationFieldLinks a text that is one location value. The remaining tests cover blank input,
 * the escaping of the map search address and the running time on a very long line.
 */
#include "text/AddressLinkifier.h"

#include "support/ThreadCpuTime.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Links as "start+length text=>query", in result order.
QString Shown(const List<DetectedLink>& links) {
    // Positions count UTF-16 units from the start of the text. "5+2 판교=>판교" is a link that starts
    // at 5, is 2 long, shows 판교 and searches for 판교; no links give an empty string.
    QStringList shown;
    for (const Ref<DetectedLink>& link : *links)
        shown.append(
            u"%1+%2 %3=>%4"_s.arg(link->Start).arg(link->Length).arg(link->Text, link->Query));
    return shown.join(u", ");
}

// Every link's text is the text at its position, and the links are ordered and disjoint.
void VerifyWellFormed(const QString& text, const List<DetectedLink>& links) {
    // The end of the link before, exclusive. A link may start right there but not earlier, which
    // checks both order and overlap in one pass.
    int previousEnd = 0;
    for (const Ref<DetectedLink>& link : *links) {
        QVERIFY(link->Length >= 1);
        QVERIFY(link->Start >= previousEnd);
        QCOMPARE(text.sliced(link->Start, link->Length), link->Text);
        // A query of a single character is never linked; the "query too short" row shows such an
        // item being dropped.
        QVERIFY(link->Query.size() >= 2);
        previousEnd = link->End();
    }
}

void AddColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("links");
}

// Compares the links found in the row's text with the row's links.
template <class Find> void CompareRow(Find find) {
    // QFETCH looks the columns up by name in the current row, so it works from this helper as long
    // as the columns keep the names that AddColumns() gives them.
    QFETCH(QString, text);
    QFETCH(QString, links);
    const List<DetectedLink> found = find(text);
    QCOMPARE(Shown(found), links);
    VerifyWellFormed(text, found);
}

void AddRows(std::initializer_list<std::pair<const char*, std::pair<QString, QString>>> rows) {
    for (const auto& [name, row] : rows)
        QTest::newRow(name) << row.first << row.second;
}

} // namespace

class AddressLinkifierTest : public QObject {
    Q_OBJECT

private slots:
    void blankTextGivesTheSharedEmptyResult() {
        // A null string, an empty one, ASCII white space and the ideographic space all count as
        // blank, for both finders.
        for (const QString& text : {QString(), u""_s, u"  \n \t\n"_s, u"\u3000"_s}) {
            QVERIFY(AddressLinkifier::FindAddressLinks(text) == EmptyDetectedLinks());
            QVERIFY(AddressLinkifier::FindLocationFieldLinks(text) == EmptyDetectedLinks());
        }
        QVERIFY(EmptyDetectedLinks()->isEmpty());
    }

    // Road addresses anywhere in the text, and how the second pass treats them.
    void roadAddresses_data() {
        AddColumns();
        // In "address in prose" the four characters "본사는 " come first, and the address has
        // 5+1+3+1+4+1+3 = 18, so the link is 4+18 and the particle after the number stays outside.
        // A generic or two-syllable road name needs a district before it. Where a query is
        // cleaned, the link still covers the text as written: the repeated 강남구 counts in 0+16 but
        // appears once in the query.
        AddRows({
            {"address in prose",
             {u"본사는 서울특별시 강남구 테헤란로 152에 있습니다."_s,
              u"4+18 서울특별시 강남구 테헤란로 152=>서울특별시 강남구 테헤란로 152"_s}},
            {"road name alone", {u"위치는 세종로 12, 정문"_s, u"4+6 세종로 12=>세종로 12"_s}},
            {"bare generic road name", {u"위치는 중앙로 12, 정문"_s, u""_s}},
            {"generic road name after a district",
             {u"수원시 팔달구 중앙로 12 앞에서"_s,
              u"0+14 수원시 팔달구 중앙로 12=>수원시 팔달구 중앙로 12"_s}},
            {"two-syllable road name alone", {u"새로 12."_s, u""_s}},
            {"road name ending with the particle", {u"서울역으로 3, 출구"_s, u""_s}},
            {"both passes, linked once",
             {u"주소: 서울특별시 중구 세종대로 110"_s,
              u"4+17 서울특별시 중구 세종대로 110=>서울특별시 중구 세종대로 110"_s}},
            {"items after a road address are not linked again",
             {u"주소: 서울 강남구 테헤란로 152, 판교"_s,
              u"4+15 서울 강남구 테헤란로 152=>서울 강남구 테헤란로 152"_s}},
            {"note in parentheses",
             {u"경기도 성남시 분당구 판교역로 235 (삼평동) 방문"_s,
              u"0+26 경기도 성남시 분당구 판교역로 235 (삼평동)=>경기도 성남시 분당구 판교역로 235"_s}},
            {"repeated leading word",
             {u"강남구 강남구 테헤란로 152"_s,
              u"0+16 강남구 강남구 테헤란로 152=>강남구 테헤란로 152"_s}},
            {"repeated leading word pair",
             {u"강남구 역삼동 강남구 역삼동 테헤란로 152"_s,
              u"0+24 강남구 역삼동 강남구 역삼동 테헤란로 152=>강남구 역삼동 테헤란로 152"_s}},
            {"arrows in the query",
             {u"서울 > 강남구 > 테헤란로 152"_s,
              u"0+19 서울 > 강남구 > 테헤란로 152=>서울 강남구 테헤란로 152"_s}},
            {"sorted by start",
             {u"근무지: 판교\n본사: 서울 중구 세종대로 110"_s,
              u"5+2 판교=>판교, 12+14 서울 중구 세종대로 110=>서울 중구 세종대로 110"_s}},
        });
    }
    void roadAddresses() { CompareRow(AddressLinkifier::FindAddressLinks); }

    // Labelled lines with a value on the same line.
    void labelledValues_data() {
        AddColumns();
        // Offsets include the label: "근무지: " takes 5 characters, so the first item starts at 5. In
        // the row with parentheses the comma at 15 lies inside them and does not split, while the
        // one at 20 does, which puts 잠실 at 22. A closing parenthesis without an opening one stays
        // part of its item, hence 5+3. In "label prefix of the value" the 14 characters from 5 to
        // 18 are skipped: bullet, inner label, postcode and blanks.
        AddRows({
            {"one item", {u"근무지: 판교"_s, u"5+2 판교=>판교"_s}},
            {"separators and a conjunction",
             {u"근무지: 판교, 여의도 및 강남역"_s,
              u"5+2 판교=>판교, 9+3 여의도=>여의도, 15+3 강남역=>강남역"_s}},
            {"separators inside parentheses do not split",
             {u"근무지: 판교, 강남 (역삼, 선릉), 잠실"_s,
              u"5+2 판교=>판교, 9+2 강남=>강남, 22+2 잠실=>잠실"_s}},
            {"an unbalanced closing parenthesis",
             {u"근무지: 판교), 잠실 (역, 앞), 선릉"_s,
              u"5+3 판교)=>판교), 10+2 잠실=>잠실, 21+2 선릉=>선릉"_s}},
            {"label prefix of the value",
             {u"근무지: - 본사: (13487) 판교역"_s, u"19+3 판교역=>판교역"_s}},
            {"CR LF line ends",
             {u"근무지: 판교\r\n주소: 잠실\r\n"_s, u"5+2 판교=>판교, 13+2 잠실=>잠실"_s}},
            {"tail of remarks is cut",
             {u"면접 장소: 강남역 (추후 변경 가능)"_s, u"7+3 강남역=>강남역"_s}},
            {"vicinity word is left out", {u"근무지: 강남역 근처"_s, u"5+3 강남역=>강남역"_s}},
        });
    }
    void labelledValues() { CompareRow(AddressLinkifier::FindAddressLinks); }

    // A label alone on its line takes its items from the lines below.
    void followingLines_data() {
        AddColumns();
        // The first item sets the bullet that later lines must repeat; a line without a bullet
        // ends the list after itself. One blank line may stand between label and list, but a
        // second one, or a blank line between items, stops the reading. With five bulleted lines
        // the fifth, 신촌, is not linked. 우리 회사 is refused here although the same words pass on the
        // label's own line, so moving items between the two paths changes the result.
        AddRows({
            {"same bullet continues, another ends",
             {u"근무지\n- 판교\n- 잠실\n* 강남역"_s, u"6+2 판교=>판교, 11+2 잠실=>잠실"_s}},
            {"line without bullet is taken alone", {u"근무지\n판교\n잠실"_s, u"4+2 판교=>판교"_s}},
            {"one blank line first", {u"근무지\n\n판교"_s, u"5+2 판교=>판교"_s}},
            {"two blank lines first", {u"근무지\n\n \n판교"_s, u""_s}},
            {"blank line between items", {u"근무지\n- 판교\n\n- 잠실"_s, u"6+2 판교=>판교"_s}},
            {"at most four lines",
             {u"근무지\n- 판교\n- 잠실\n- 선릉\n- 역삼\n- 신촌"_s,
              u"6+2 판교=>판교, 11+2 잠실=>잠실, 16+2 선릉=>선릉, 21+2 역삼=>역삼"_s}},
            {"CR LF line ends",
             {u"근무지\r\n- 판교\r\n- 잠실\r\n"_s, u"7+2 판교=>판교, 13+2 잠실=>잠실"_s}},
            {"empty value reads the next line", {u"근무지:\n판교"_s, u"5+2 판교=>판교"_s}},
            {"label at the end of the text", {u"안내\n근무지"_s, u""_s}},
            {"following lines use the strict rule", {u"근무지\n우리 회사"_s, u""_s}},
        });
    }
    void followingLines() { CompareRow(AddressLinkifier::FindAddressLinks); }

    // The tests one item must pass.
    void itemFilters_data() {
        AddColumns();
        const QString word12(12, u'가');
        // Sits on both limits at once: 3+12+1+12+1+11 = 40 characters in 4 words. One more
        // character at the end gives the 41 that must be refused.
        const QString forty = u"판교 " + word12 + u' ' + word12 + u' ' + QString(11, u'나');
        // 근무지 is a listed label and gets the relaxed rule: up to two words pass without a place
        // name if they hold no digit, and a third word needs one. 주소 is generic and needs a place
        // name in any case. A refused item does not end the list: 판교 301호 is dropped and 잠실 after
        // the comma is still linked. The cut tail counts too, since 판교 alone would be linked but
        // "판교 (재택 가능)" is not. In "> 가" the arrow goes and one character is left, too short for a
        // query.
        AddRows({
            {"40 characters, 4 words", {u"근무지: " + forty, u"5+40 " + forty + u"=>" + forty}},
            {"41 characters", {u"근무지: " + forty + u'나', u""_s}},
            {"5 words", {u"근무지: 판교 가 나 다 라"_s, u""_s}},
            {"no Hangul syllable", {u"근무지: Pangyo"_s, u""_s}},
            {"square bracket", {u"근무지: 판교 [본사]"_s, u""_s}},
            {"floor number", {u"근무지: 판교 3층"_s, u""_s}},
            {"room number before a comma", {u"근무지: 판교 301호, 잠실"_s, u"14+2 잠실=>잠실"_s}},
            {"non-place word", {u"근무지: 재택"_s, u""_s}},
            {"non-place word after the tail cut", {u"근무지: 판교 (재택 가능)"_s, u""_s}},
            {"relaxed: two words, no place name",
             {u"근무지: 우리 회사"_s, u"5+5 우리 회사=>우리 회사"_s}},
            {"relaxed: three words", {u"근무지: 우리 회사 건물"_s, u""_s}},
            {"relaxed: a digit", {u"근무지: 회사2"_s, u""_s}},
            {"relaxed: three words with a place name",
             {u"근무지: 판교 우리 회사"_s, u"5+8 판교 우리 회사=>판교 우리 회사"_s}},
            {"generic label is strict", {u"주소: 우리 회사"_s, u""_s}},
            {"generic label with a place name", {u"주소: 판교"_s, u"4+2 판교=>판교"_s}},
            {"query too short", {u"근무지: > 가"_s, u""_s}},
        });
    }
    void itemFilters() { CompareRow(AddressLinkifier::FindAddressLinks); }

    // Which lines count as labelled lines.
    void labelForms_data() {
        AddColumns();
        // A colon may follow the label directly, but a hyphen needs a space, or a hyphenated word
        // would read as label and value. A label in brackets works when alone on its line, and not
        // with a place behind it. The ideographic space is white space for the blank-text test but
        // not a blank between label and colon.
        AddRows({
            {"full-width colon", {u"면접 장소：강남역"_s, u"6+3 강남역=>강남역"_s}},
            {"hyphen with a space", {u"근무지 - 판교"_s, u"6+2 판교=>판교"_s}},
            {"hyphen glued", {u"근무지-판교"_s, u""_s}},
            {"no separator", {u"근무지 판교"_s, u""_s}},
            {"label in brackets alone", {u"[근무지]\n판교"_s, u"6+2 판교=>판교"_s}},
            {"label in brackets and a place", {u"[근무지] 판교"_s, u""_s}},
            {"list number and bullet",
             {u"3. 근무지: 판교\n• 주소: 잠실"_s, u"8+2 판교=>판교, 17+2 잠실=>잠실"_s}},
            {"label after other text", {u"안내 근무지: 판교"_s, u""_s}},
            {"ideographic space before the colon", {u"근무지\u3000: 판교"_s, u""_s}},
        });
    }
    void labelForms() { CompareRow(AddressLinkifier::FindAddressLinks); }

    // Under a generic label an item needs a place name.
    void placeNames_data() {
        AddColumns();
        // What matters is where the name ends within its run of Hangul. 역삼강남 passes because the
        // district closes the run, while 서울대학교 and 강남구청 go on after the name and fail. The rule
        // looks at characters and not at meaning, so 집중 is linked for its last syllable. A
        // facility word needs a character before it: A타워 passes, 타워 alone does not.
        AddRows({
            {"province, full form", {u"주소: 충청남도"_s, u"4+4 충청남도=>충청남도"_s}},
            {"province glued to more Hangul", {u"주소: 서울대학교"_s, u""_s}},
            {"district at the end of a run", {u"주소: 역삼강남"_s, u"4+4 역삼강남=>역삼강남"_s}},
            {"district, suffix and more Hangul", {u"주소: 강남구청"_s, u""_s}},
            {"three-character name", {u"주소: 논현역"_s, u"4+3 논현역=>논현역"_s}},
            {"three-character name and more Hangul", {u"주소: 강남역앞"_s, u""_s}},
            {"facility after a letter", {u"주소: A타워"_s, u"4+3 A타워=>A타워"_s}},
            {"facility alone", {u"주소: 타워"_s, u""_s}},
            {"single-syllable district at the end", {u"주소: 집중"_s, u"4+2 집중=>집중"_s}},
        });
    }
    void placeNames() { CompareRow(AddressLinkifier::FindAddressLinks); }

    void queryCleanup_data() {
        AddColumns();
        // Cleaning touches the query and leaves position and text as written. Four times 판교 is
        // first seen as a group of two words standing twice; one copy is dropped, and the
        // remaining 판교 판교 is not reduced again. A vicinity word goes even in the middle, when it
        // has spaces on both sides.
        AddRows({
            {"word written twice", {u"근무지: 판교 판교"_s, u"5+5 판교 판교=>판교"_s}},
            {"largest repeated group wins",
             {u"근무지: 판교 판교 판교 판교"_s, u"5+11 판교 판교 판교 판교=>판교 판교"_s}},
            {"arrow becomes a space",
             {u"근무지: 판교>강남역"_s, u"5+6 판교>강남역=>판교 강남역"_s}},
            {"vicinity between spaces",
             {u"근무지: 판교 인근 A타워"_s, u"5+9 판교 인근 A타워=>판교 A타워"_s}},
            {"trim characters", {u"근무지: 판교.-"_s, u"5+4 판교.-=>판교"_s}},
        });
    }
    void queryCleanup() { CompareRow(AddressLinkifier::FindAddressLinks); }

    void locationField_data() {
        AddColumns();
        // There is no label to skip first, so offsets start at 0. The relaxed rule holds for the
        // whole text: 우리 회사 is linked without a place name, and a third word makes one necessary.
        // A label and postcode inside the value are still passed over, 12 characters in the second
        // row.
        AddRows({
            {"whole text is one relaxed value",
             {u"판교, 우리 회사"_s, u"0+2 판교=>판교, 4+5 우리 회사=>우리 회사"_s}},
            {"label and postcode are skipped",
             {u"위치: (13487) 판교역"_s, u"12+3 판교역=>판교역"_s}},
            {"three words need a place name", {u"우리 회사 건물"_s, u""_s}},
        });
    }
    void locationField() { CompareRow(AddressLinkifier::FindLocationFieldLinks); }

    void mapSearchUrl_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("escaped");
        // Escaping works on UTF-8 bytes: 판 is U+D310, which is ED 8C 90, so one syllable becomes
        // nine characters.
        QTest::newRow("Hangul, three bytes a syllable") << u"판교"_s << u"%ED%8C%90%EA%B5%90"_s;
        QTest::newRow("space") << u"a b"_s << u"a%20b"_s;
        QTest::newRow("unreserved stay") << u"AZaz09-_.~"_s << u"AZaz09-_.~"_s;
        QTest::newRow("reserved are escaped") << u"/?#&=+%"_s << u"%2F%3F%23%26%3D%2B%25"_s;
        QTest::newRow("surrogate pair") << u"\U0001F600"_s << u"%F0%9F%98%80"_s;
        // A surrogate without its partner is written as U+FFFD, the bytes EF BF BD. The x after it
        // must survive, and not be swallowed as the second half of a pair.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800)) + u'x' << u"%EF%BF%BDx"_s;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDC00)) << u"%EF%BF%BD"_s;
        // Low before high is no pair, so two replacement characters come out.
        QTest::newRow("reversed pair")
            << QString(QChar(0xDC00)) + QChar(0xD800) << u"%EF%BF%BD%EF%BF%BD"_s;
        QTest::newRow("two-byte character") << u"é"_s << u"%C3%A9"_s;
    }
    void mapSearchUrl() {
        QFETCH(QString, query);
        QFETCH(QString, escaped);
        QCOMPARE(AddressLinkifier::BuildMapSearchUrl(query),
                 AddressLinkifier::MapSearchPrefix.toString() + escaped);
    }

    void nullQueryGivesNoAddress() {
        // Null and empty are told apart: null gives a null address, while empty text gives the
        // bare prefix.
        QVERIFY(AddressLinkifier::BuildMapSearchUrl(QStringView()).isNull());
        QCOMPARE(AddressLinkifier::BuildMapSearchUrl(u""_s),
                 AddressLinkifier::MapSearchPrefix.toString());
    }

    // A label line with a 100,000-character value, a long run of blanks and one more character:
    // its items are linked in linear time.
    void longLabelledLineIsLinear() {
        QString value;
        // Each round adds 4 characters, so the loop stops at exactly 100,000 after 25,000 rounds,
        // and the division below gives the number of items.
        while (value.size() < 100'000)
            value += u"판교, "_s;
        const qsizetype items = value.size() / 4;
        // The blanks and the x form one last item that yields no link, because x is no Hangul
        // syllable. A search that retried from each of the 50,000 blanks would show up in the
        // time.
        const QString text = u"근무지: " + value + QString(50'000, u' ') + u'x';
        List<DetectedLink> found;
        const qint64 elapsed = Testing::ThreadCpuMilliseconds(
            [&] { found = AddressLinkifier::FindAddressLinks(text); });
        qInfo("%lld links in %lld ms of CPU time", qlonglong(found->size()), elapsed);
        QCOMPARE(found->size(), items);
        QCOMPARE(found->first()->Start, 5);
        // With 25,000 items the last one starts at 5 + 24,999 * 4 = 100,001.
        QCOMPARE(found->last()->Start, 5 + (items - 1) * 4);
        VerifyWellFormed(text, found);
        // The limit applies to the thread's CPU time, so waiting for other processes does not
        // count against it.
        QVERIFY2(elapsed < 1000 * BRENVIK_TIMING_FACTOR, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(AddressLinkifierTest)
#include "AddressLinkifierTest.moc"
