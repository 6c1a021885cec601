/*
 * Checks how a group's kind and countdown become colours and a short progress text. Tables of
 * inputs go straight to the static functions, with no page or peer involved, and expected colours
 * are read from the palette so that changing a shade does not break the tests. The last test goes
 * through a list row instead, because there the mark on a group overrides the colour of its
 * countdown.
 */
#include "viewmodels/GroupStyling.h"

#include "records/GroupInfo.h"
#include "style/Palette.h"
#include "viewmodels/BrowseItemRow.h"

#include <QTest>
#include <optional>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Lets a test data column hold a countdown that may be absent.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The palette keeps its colours as text, so they are parsed here to be compared with the QColor
// values that the styling returns.
QColor Color(QStringView text) {
    return QColor::fromString(text);
}

} // namespace

class GroupStylingTest : public QObject {
    Q_OBJECT
private slots:
    void brushForKind_data();
    void brushForKind();
    void brushForLevel_data();
    void brushForLevel();
    void progressText_data();
    void progressText();
    void levelBrush_flagOverLevel();
};

void GroupStylingTest::brushForKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("color");
    const auto& kinds = Palette::KindColors;
    // One colour per entry of KindCodes, in the same order. Thirteen codes share ten colours: the
    // sixth reuses the first's, the eleventh the third's and the twelfth the eighth's. A code
    // added to KindCodes needs its colour at the same position here, or the loop reads past the
    // end.
    const QList<QColor> expected{Color(kinds[0]), Color(kinds[1]), Color(kinds[2]), Color(kinds[3]),
                                 Color(kinds[4]), Color(kinds[0]), Color(kinds[5]), Color(kinds[6]),
                                 Color(kinds[7]), Color(kinds[8]), Color(kinds[2]), Color(kinds[6]),
                                 Color(kinds[9])};
    for (std::size_t i = 0; i < GroupStyling::KindCodes.size(); ++i) {
        const QString code = GroupStyling::KindCodes[i].toString();
        QTest::addRow("code %zu %s", i + 1, qPrintable(code)) << code << expected[qsizetype(i)];
    }
    const QColor fallback = Color(Palette::DefaultKindColor);
    // Codes are matched exactly, so a missing, unknown, differently cased or padded kind falls
    // back to the default colour.
    QTest::newRow("none") << QString() << fallback;
    QTest::newRow("empty") << u""_s << fallback;
    QTest::newRow("9 characters") << u"Festivals"_s << fallback;
    QTest::newRow("upper case") << u"SHOP"_s << fallback;
    QTest::newRow("lower case") << u"art"_s << fallback;
    QTest::newRow("trailing space") << u"Market "_s << fallback;
}

void GroupStylingTest::brushForKind() {
    QFETCH(QString, kind);
    QFETCH(QColor, color);
    QCOMPARE(GroupStyling::BrushForKind(kind), color);
}

// Tests both sides of each limit: 0 to 3 is near, 4 to 7 is later, and a negative, larger or
// absent level gets the default colour.
void GroupStylingTest::brushForLevel_data() {
    QTest::addColumn<std::optional<int>>("level");
    QTest::addColumn<QColor>("color");
    const QColor fallback = Color(Palette::DefaultKindColor);
    const QColor near = Color(Palette::NearLevelColor);
    const QColor later = Color(Palette::LaterLevelColor);
    QTest::newRow("-1") << std::optional<int>(-1) << fallback;
    QTest::newRow("0") << std::optional<int>(0) << near;
    QTest::newRow("3") << std::optional<int>(3) << near;
    QTest::newRow("4") << std::optional<int>(4) << later;
    QTest::newRow("7") << std::optional<int>(7) << later;
    QTest::newRow("8") << std::optional<int>(8) << fallback;
    QTest::newRow("none") << std::optional<int>() << fallback;
}

void GroupStylingTest::brushForLevel() {
    QFETCH(std::optional<int>, level);
    QFETCH(QColor, color);
    QCOMPARE(GroupStyling::BrushForLevel(level), color);
}

void GroupStylingTest::progressText_data() {
    QTest::addColumn<bool>("flag");
    QTest::addColumn<std::optional<int>>("level");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    const QString closed = GroupStyling::ClosedText.toString();
    // The mark is looked at first, so a group with 12 days left still reads as closed.
    QTest::newRow("flag over a level") << true << std::optional<int>(12) << u"Art"_s << closed;
    QTest::newRow("flag, no level") << true << std::optional<int>() << u"Exhibition"_s << closed;
    QTest::newRow("last day") << false << std::optional<int>(0) << u"Art"_s
                              << GroupStyling::LastDayText.toString();
    QTest::newRow("12 days") << false << std::optional<int>(12) << u"Art"_s << u"D-12"_s;
    // A countdown below zero gives no text, rather than a negative number of days.
    QTest::newRow("past") << false << std::optional<int>(-3) << u"Art"_s << u""_s;
    // Without a countdown the kind decides: this one gives an empty text, while another kind or
    // none gives the no-deadline text.
    QTest::newRow("open-ended kind") << false << std::optional<int>() << u"Exhibition"_s << u""_s;
    QTest::newRow("no level, other kind")
        << false << std::optional<int>() << u"Shop"_s << GroupStyling::NoDeadlineText.toString();
    QTest::newRow("no level, no kind")
        << false << std::optional<int>() << QString() << GroupStyling::NoDeadlineText.toString();
}

void GroupStylingTest::progressText() {
    QFETCH(bool, flag);
    QFETCH(std::optional<int>, level);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    const GroupInfo group{.Kind = kind, .Countdown = level, .IsMarked = flag};
    const QString progress = GroupStyling::ProgressText(group);
    QCOMPARE(progress, text);
    // QCOMPARE treats null and empty strings as equal, so the rule that the text is never null
    // needs a check of its own.
    QVERIFY(!progress.isNull());
}

// Both rows have a countdown of 2, which is in the near range, so the mark alone accounts for the
// different colours. BrushForLevel receives just the level and cannot see the mark.
void GroupStylingTest::levelBrush_flagOverLevel() {
    const BrowseItemRow flagged(GroupInfo{.Countdown = 2, .IsMarked = true});
    QCOMPARE(flagged.LevelBrush(), Color(Palette::DefaultKindColor));
    const BrowseItemRow open(GroupInfo{.Countdown = 2});
    QCOMPARE(open.LevelBrush(), Color(Palette::NearLevelColor));
}

// No windows are involved, so a core application is enough.
QTEST_GUILESS_MAIN(GroupStylingTest)
#include "GroupStylingTest.moc"
