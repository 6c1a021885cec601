/*
 * Pins how labelled location lines are found: the extent of the line, the kind of its label and
 * the extent of its value. Table rows compare a compact form of what FindAll returns. A second set
 * of lines checks the value against a plain lazy expression, which serves as the reference, and a
 * last test runs a very long value against a time limit.
 */
#include "text/LabeledLocationLinePattern.h"

#include "pattern/RegexUtilities.h"
#include "support/ThreadCpuTime.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// One found line as "start+length label value": label L (label list) or G (generic word), value
// "start+length" or "-" when it took no part.
QString Shown(const LabeledLine& line) {
    // A value that took part but is empty differs from one that took no part: "장소:  \t" gives 6+0,
    // a label alone gives "-".
    const QString value =
        line.Value.Matched() ? u"%1+%2"_s.arg(line.Value.Start).arg(line.Value.Length) : u"-"_s;
    return u"%1+%2 %3 %4"_s.arg(line.Whole.Start)
        .arg(line.Whole.Length)
        .arg(line.Listed ? u"L"_s : u"G"_s)
        .arg(value);
}

QString Found(const QString& text) {
    QStringList lines;
    for (const LabeledLine& line : LabeledLocationLinePattern::FindAll(text))
        lines.append(Shown(line));
    return lines.join(u", ");
}

// The value as a lazy repetition followed by trailing blanks, searched by the engine itself.
CaptureSpan LazyValue(const QString& line) {
    // The lazy group grows one character at a time until blanks, an optional CR and the end of the
    // line follow. The possessive blanks after the colon are never handed back, so the value
    // cannot start with a space: a colon at 3 with four blanks behind it gives an empty value at
    // 8.
    static const Pattern lazy(u"\\A[^\\n]*?: *+(?<v>[^\\n]*?)[ \\t]*\\r?(?![^\\n])"_s);
    const auto match = lazy.Match(line);
    return match ? match->Group(u"v") : CaptureSpan{};
}

} // namespace

class LabeledLocationLinePatternTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data() {
        // The whole line takes in trailing blanks and the CR but not the LF. "근무지:  판교 \t\r\nx"
        // therefore gives 0+11 with the value at 6+2. In the row with two lines the LF at 7
        // belongs to neither, and the second line starts at 8.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("listed label and value") << u"근무지: 판교"_s << u"0+7 L 5+2"_s;
        QTest::newRow("generic word and value") << u"주소: 서울 강남구"_s << u"0+10 G 4+6"_s;
        QTest::newRow("label alone") << u"근무지\n판교"_s << u"0+3 L -"_s;
        QTest::newRow("label alone before CR LF") << u"오시는길\r\n판교"_s << u"0+5 L -"_s;
        QTest::newRow("nothing after the separator") << u"장소:  \t"_s << u"0+6 G 6+0"_s;
        QTest::newRow("blanks and CR around the value")
            << u"근무지:  판교 \t\r\nx"_s << u"0+11 L 6+2"_s;
        QTest::newRow("CR inside the value stays") << u"근무지: 판\r교"_s << u"0+8 L 5+3"_s;
        QTest::newRow("full-width colon") << u"면접 장소：판교"_s << u"0+8 L 6+2"_s;
        QTest::newRow("hyphen with a space") << u"근무지 - 판교"_s << u"0+8 L 6+2"_s;
        QTest::newRow("hyphen glued") << u"근무지-판교"_s << u""_s;
        QTest::newRow("no separator") << u"근무지 판교"_s << u""_s;
        QTest::newRow("bullet run") << u" •• 근무지: 판교"_s << u"0+11 L 9+2"_s;
        QTest::newRow("list number") << u"12) 근무 장소: 판교"_s << u"0+13 L 11+2"_s;
        QTest::newRow("syllable number") << u"나. 위치: 판교"_s << u"0+9 G 7+2"_s;
        QTest::newRow("label in brackets alone") << u"[근무지]"_s << u"0+5 L -"_s;
        QTest::newRow("label in brackets and a place") << u"[근무지] 판교"_s << u""_s;
        QTest::newRow("label in brackets and a colon") << u"[근무지]: 판교"_s << u"0+9 L 7+2"_s;
        QTest::newRow("label after other text") << u"안내 근무지: 판교"_s << u""_s;
        QTest::newRow("ideographic space is no blank") << u"근무지\u3000: 판교"_s << u""_s;
        QTest::newRow("company label") << u"본사 소재지: 판교"_s << u"0+10 L 8+2"_s;
        // The expected offsets hold for a label word of two characters: 2, plus 6 for " 근무지: ",
        // puts the value at 8.
        QTest::newRow("city label word")
            << LabeledLocationLinePattern::CityLabelWord() + u" 근무지: 판교"_s << u"0+10 L 8+2"_s;
        QTest::newRow("one character") << u"근"_s << u""_s;
        QTest::newRow("two lines") << u"근무지: 판교\n주소: 잠실\n"_s << u"0+7 L 5+2, 8+6 G 12+2"_s;
        QTest::newRow("label not at a line start") << u"x근무지: 판교"_s << u""_s;
    }
    void lines() {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QCOMPARE(Found(text), found);
    }

    void valueAsTheLazyForm_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << u"근무지: 판교 역"_s;
        QTest::newRow("trailing blanks") << u"근무지: 판교 \t "_s;
        // The 2,000 blanks look like trailing ones until 역 follows, so they must end up inside the
        // value; the single blank after 역 must not.
        QTest::newRow("blank run inside") << u"근무지: 판교" + QString(2000, u' ') + u"역 ";
        QTest::newRow("CR at the end") << u"근무지: 판교 \r"_s;
        // Just one CR belongs to the line end. The first CR is followed by a blank and another CR,
        // so it stays in the value, which is 3 long.
        QTest::newRow("CRs") << u"근무지: 판교\r \r"_s;
        QTest::newRow("only blanks") << u"근무지:    "_s;
        QTest::newRow("only CR") << u"근무지: \r"_s;
    }
    void valueAsTheLazyForm() {
        QFETCH(QString, line);
        const QList<LabeledLine> found = LabeledLocationLinePattern::FindAll(line);
        QCOMPARE(found.size(), 1);
        const CaptureSpan expected = LazyValue(line);
        QCOMPARE(found[0].Value.Start, expected.Start);
        QCOMPARE(found[0].Value.Length, expected.Length);
    }

    void longValueIsLinear() {
        // The value has 2 + 100,000 + 100,000 + 1 = 200,003 characters. The lazy form would scan
        // the rest of the blank run again from each of its positions, about 5,000,000,000 steps,
        // before reaching the x.
        const QString value = u"판교" + QString(100'000, u'가') + QString(100'000, u' ') + u'x';
        const QString text = u"근무지: " + value + u"  \r\n";
        QList<LabeledLine> found;
        const qint64 elapsed = Testing::ThreadCpuMilliseconds(
            [&] { found = LabeledLocationLinePattern::FindAll(text); });
        qInfo("100,000-character value: %lld ms of CPU time", elapsed);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].Value.Start, 5);
        QCOMPARE(found[0].Value.Length, value.size());
        // The match ends after the two blanks and the CR, one short of the text's size because the
        // LF stays outside.
        QCOMPARE(found[0].Whole.End(), text.size() - 1);
        QVERIFY2(elapsed < 100 * BRENVIK_TIMING_FACTOR, qPrintable(QString::number(elapsed)));
    }
};

QTEST_GUILESS_MAIN(LabeledLocationLinePatternTest)
#include "LabeledLocationLinePatternTest.moc"
