/*
 * Checks what BRENVIK_RECORD gives a type: member-wise equality, a matching hash and a text form.
 * Two small records declared here serve as samples, one mixing text, optional values and shared
 * containers, the other holding a single int so that its hash can be computed by hand. Further
 * tests cover comparison through Ref handles, including absent ones, and the shared empty array.
 * Equal records have to hash alike, so the equality test checks both together.
 */
#include "records/Record.h"

#include <QTest>
#include <limits>

using namespace Brenvik;

namespace {

// The two container defaults differ on purpose for the tests: Tags starts as the one shared empty
// array, while Notes gets a new list per record, so two default-made probes are not equal.
struct Probe final {
    QString Name{};
    std::optional<double> Ratio{};
    std::optional<QDateTime> At{};
    TextArray Tags = EmptyTextArray();
    TextList Notes = TextList::New();

    BRENVIK_RECORD(Probe, Name, Ratio, At, Tags, Notes)
};

struct Single final {
    int Value = 0;

    BRENVIK_RECORD(Single, Value)
};

// Builds a full hour on a fixed day with a fixed UTC offset. At(12, 0) and At(21, 9) are both
// 12:00 UTC, while At(12, 9) is 03:00 UTC.
QDateTime At(int hour, int offsetHours) {
    return QDateTime(QDate(2026, 3, 1), QTime(hour, 0), Qt::OffsetFromUTC, offsetHours * 3600);
}

} // namespace

class RecordConventionsTest : public QObject {
    Q_OBJECT

private slots:
    void equality_data() {
        QTest::addColumn<bool>("sameTags");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<std::optional<double>>("leftRatio");
        QTest::addColumn<std::optional<double>>("rightRatio");
        QTest::addColumn<std::optional<QDateTime>>("leftAt");
        QTest::addColumn<std::optional<QDateTime>>("rightAt");
        QTest::addColumn<bool>("equal");

        const auto nan = std::numeric_limits<double>::quiet_NaN();
        const std::optional<QDateTime> none;
        QTest::newRow("same values, shared lists")
            << true << u"a"_qs << u"a"_qs << std::optional(1.5) << std::optional(1.5) << none
            << none << true;
        QTest::newRow("letter case differs") << true << u"a"_qs << u"A"_qs << std::optional(1.0)
                                             << std::optional(1.0) << none << none << false;
        // QString's own == treats null and empty as equal, so record equality must tell them apart
        // itself.
        QTest::newRow("absent vs empty text") << true << QString() << u""_qs << std::optional(1.0)
                                              << std::optional(1.0) << none << none << false;
        QTest::newRow("both absent text") << true << QString() << QString() << std::optional(1.0)
                                          << std::optional(1.0) << none << none << true;
        // Under plain double comparison NaN differs from itself, and a record holding one would
        // not equal its own copy.
        QTest::newRow("NaN equals NaN") << true << u"a"_qs << u"a"_qs << std::optional(nan)
                                        << std::optional(nan) << none << none << true;
        // The two zeros differ in their sign bit, so a hash taken from the raw bits would break
        // the hash check for this row.
        QTest::newRow("+0 equals -0") << true << u"a"_qs << u"a"_qs << std::optional(0.0)
                                      << std::optional(-0.0) << none << none << true;
        QTest::newRow("absent vs zero") << true << u"a"_qs << u"a"_qs << std::optional<double>()
                                        << std::optional(0.0) << none << none << false;
        QTest::newRow("same instant, other offset")
            << true << u"a"_qs << u"a"_qs << std::optional(1.0) << std::optional(1.0)
            << std::optional(At(12, 0)) << std::optional(At(21, 9)) << true;
        QTest::newRow("other instant")
            << true << u"a"_qs << u"a"_qs << std::optional(1.0) << std::optional(1.0)
            << std::optional(At(12, 0)) << std::optional(At(12, 9)) << false;
        // The lists are both empty, but they are separate objects, and lists compare by identity.
        QTest::newRow("equal contents, distinct lists")
            << false << u"a"_qs << u"a"_qs << std::optional(1.0) << std::optional(1.0) << none
            << none << false;
    }

    void equality() {
        QFETCH(bool, sameTags);
        QFETCH(QString, leftName);
        QFETCH(QString, rightName);
        QFETCH(std::optional<double>, leftRatio);
        QFETCH(std::optional<double>, rightRatio);
        QFETCH(std::optional<QDateTime>, leftAt);
        QFETCH(std::optional<QDateTime>, rightAt);
        QFETCH(bool, equal);

        const Probe left{.Name = leftName, .Ratio = leftRatio, .At = leftAt};
        // Tags is left at its default on both sides, so sameTags really decides whether Notes is
        // shared with the left record.
        const Probe right{.Name = rightName,
                          .Ratio = rightRatio,
                          .At = rightAt,
                          .Notes = sameTags ? left.Notes : TextList::New()};
        QCOMPARE(left == right, equal);
        QCOMPARE(right == left, equal);
        // Hashes are checked only for equal records, since unequal ones may collide.
        if (equal)
            QCOMPARE(RecordHash(left), RecordHash(right));
    }

    void sharedEmptyArrayIsOneObject() {
        const Probe a{.Name = u"x"_qs};
        const Probe b{.Name = u"x"_qs};
        QVERIFY(a.Tags == b.Tags);
        QVERIFY(a.Tags.get() == EmptyTextArray().get());
        QVERIFY(!(a.Notes == b.Notes)); // each record made in code gets a list of its own
    }

    void absentRecordsUnderOperators() {
        const Ref<Single> none;
        const Ref<Single> one = Single{1};
        QVERIFY(none == Ref<Single>());
        QVERIFY(one != none);
        QVERIFY(none != one);
        // The two handles come from separately made records, so this passes only if Ref compares
        // the records' values and not their addresses.
        QVERIFY(one == Ref<Single>(Single{1}));
        QVERIFY(one != Ref<Single>(Single{2}));
    }

    // The hash starts from the type's hash, multiplies by a constant and adds the member. Unsigned
    // arithmetic makes the wrap at 32 bits well defined; the cast to signed comes last. For value
    // 0 the result is just the product.
    void oneMemberHashWrapsIn32Bits() {
        constexpr std::uint32_t typeHash = 0xf1776509u; // FNV-1a of "Single"
        for (int value :
             {0, 1, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            const auto expected = static_cast<std::int32_t>(typeHash * 0xA5555529u +
                                                            static_cast<std::uint32_t>(value));
            QCOMPARE(RecordHash(Single{value}), expected);
        }
    }

    void textForm() {
        const Probe probe{.Name = u"n"_qs, .Ratio = 0.5};
        // An absent date prints as nothing between the equals sign and the comma, and the
        // containers print their type and not their contents.
        QCOMPARE(ToString(probe), u"Probe { Name = n, Ratio = 0.5, At = , Tags = Text[], "
                                  u"Notes = List<Text> }"_qs);
    }
};

QTEST_GUILESS_MAIN(RecordConventionsTest)
#include "RecordConventionsTest.moc"
