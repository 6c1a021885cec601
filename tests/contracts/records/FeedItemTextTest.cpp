/*
 * Checks the texts built for a feed item: grouped numbers, amounts in units of 10,000, and the
 * ordered label and value pairs of the detail view. The data-driven tests run under a German
 * default locale set once at the start, so a formatter that followed the default locale would fail
 * on its separators. Pair lists are flattened to one string before comparison, which checks
 * labels, values, order and count together.
 */
#include "records/FeedItemText.h"

#include <QLocale>
#include <QTest>
#include <limits>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Writes pairs as label=value joined by a bar, so an empty list gives an empty string and a single
// pair has no bar.
QString Describe(const QList<FeedItemText::DetailPair>& pairs) {
    QStringList out;
    for (const auto& [label, value] : pairs)
        out.append(label + u'=' + value);
    return out.join(u'|');
}

} // namespace

class FeedItemTextTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the locale is in force for all the rows
    // below.
    void initTestCase() {
        // A locale with '.' grouping and ',' decimals: the texts must not follow it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void formatGroupedNumber_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << u"0"_s;
        QTest::newRow("three digits, no separator") << qint64(999) << u"999"_s;
        QTest::newRow("four digits") << qint64(1000) << u"1,000"_s;
        QTest::newRow("six digits") << qint64(100000) << u"100,000"_s;
        QTest::newRow("seven digits") << qint64(1234567) << u"1,234,567"_s;
        // The sign must not count as a digit: three digits after a minus still take no separator.
        QTest::newRow("negative, no separator") << qint64(-999) << u"-999"_s;
        QTest::newRow("negative") << qint64(-1000) << u"-1,000"_s;
        // The magnitude of this value does not fit in qint64, so an implementation that negates
        // first and then groups the digits would overflow.
        QTest::newRow("long min") << std::numeric_limits<qint64>::min()
                                  << u"-9,223,372,036,854,775,808"_s;
    }

    void formatGroupedNumber() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FeedItemText::FormatGroupedNumber(value), text);
    }

    void formatScaledAmount_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("zero") << qint64(0) << u"0만 원"_s;
        // 12345678 / 10000 is 1234.5678, which rounds to 1235 and is then grouped.
        QTest::newRow("rounds to whole units, grouped") << qint64(12345678) << u"1,235만 원"_s;
        QTest::newRow("negative") << qint64(-12345678) << u"-1,235만 원"_s;
        // -4000 / 10000 is -0.4, and rounding that as a floating-point number gives negative zero,
        // whose sign must not reach the text.
        QTest::newRow("small negative shows 0, not -0") << qint64(-4000) << u"0만 원"_s;
        // 25000 / 10000 is exactly 2.5. Rounding half to even would give 2, so this row and the
        // next pin the rounding mode.
        QTest::newRow("half rounds away from zero") << qint64(25000) << u"3만 원"_s;
        QTest::newRow("half below zero rounds away from zero") << qint64(-25000) << u"-3만 원"_s;
        // This is 2^53 + 1, which a double cannot hold; the nearest one is 2^53. Either way the
        // quotient is about 900719925474.099, so the text is the same.
        QTest::newRow("beyond 2^53 loses precision first")
            << qint64(9007199254740993) << u"900,719,925,474만 원"_s;
        QTest::newRow("long max") << std::numeric_limits<qint64>::max()
                                  << u"922,337,203,685,478만 원"_s;
    }

    void formatScaledAmount() {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FeedItemText::FormatScaledAmount(value), text);
    }

    void buildDetailPairs_data() {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<std::optional<qint64>>("amount");
        QTest::addColumn<std::optional<int>>("secondCount");
        QTest::addColumn<std::optional<int>>("thirdCount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("countText");
        QTest::addColumn<QString>("pairs");

        // Typed empty values are needed because a row's data must match the column type exactly,
        // which a bare std::nullopt would not.
        const std::optional<int> none;
        const std::optional<qint64> noAmount;
        QTest::newRow("nothing") << none << noAmount << none << none << QString() << QString()
                                 << u""_s;
        QTest::newRow("amount without count is not shown")
            << none << std::optional<qint64>(50000) << std::optional(1) << none << u"세대"_s
            << QString() << u""_s;
        QTest::newRow("count text alone takes the count label")
            << none << noAmount << none << none << QString() << u"메모"_s << u"전체수량=메모"_s;
        // Without an amount its pair is left out, absent second and third counts read as 0, and an
        // empty unit leaves its blank and its brackets in the text.
        QTest::newRow("count alone")
            << std::optional(1234) << noAmount << none << none << QString() << QString()
            << u"전체수량=합계: 1,234건 /  기준|세부수량 현황=0건 / 0건 ()"_s;
        QTest::newRow("count and amount")
            << std::optional(12) << std::optional<qint64>(12345678) << std::optional(3)
            << std::optional(5) << u"세대"_s << QString()
            << u"전체수량=합계: 12건 / 세대 기준|추정 금액=약 1,235만 원 (만 원 미만 반올림, 실제 "
               u"금액과 다를 수 있음)|세부수량 현황=3건 / 5건 (세대)"_s;
        // With a count present, the count text moves to a pair of its own at the end. An amount of
        // 0 is still shown, and the third count, 4000, is not grouped.
        QTest::newRow("count, amount and count text")
            << std::optional(-2) << std::optional<qint64>(0) << none << std::optional(4000)
            << u"개"_s << u"메모"_s
            << u"전체수량=합계: -2건 / 개 기준|추정 금액=약 0만 원 (만 원 미만 반올림, 실제 "
               u"금액과 다를 수 있음)|세부수량 현황=0건 / 4000건 (개)|비고=메모"_s;
        // Only a null text leaves the pair out; an empty, non-null one is kept with nothing after
        // the label.
        QTest::newRow("empty count text is still a pair")
            << none << noAmount << none << none << QString() << u""_s << u"전체수량="_s;
    }

    void buildDetailPairs() {
        QFETCH(std::optional<int>, count);
        QFETCH(std::optional<qint64>, amount);
        QFETCH(std::optional<int>, secondCount);
        QFETCH(std::optional<int>, thirdCount);
        QFETCH(QString, unit);
        QFETCH(QString, countText);
        QFETCH(QString, pairs);
        QCOMPARE(Describe(FeedItemText::BuildDetailPairs(count, amount, secondCount, thirdCount,
                                                         unit, countText)),
                 pairs);
    }
};

QTEST_GUILESS_MAIN(FeedItemTextTest)
#include "FeedItemTextTest.moc"
