/*
 * Checks how a feed row turns its record into the text, colours and flags a list shows. Most tests
 * are data driven: a _data method builds records and expected results, and its partner wraps each
 * record in a row and compares. Between them they fix the edge cases of the formatting, such as
 * absent numbers, blank parts, long notes and the various line endings. The last test covers votes
 * and row equality.
 */
#include "viewmodels/FeedItemRow.h"

#include "style/Palette.h"
#include "viewmodels/ScoreStyling.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Lets a record reference be a column type in the data tables, which pass their values through
// QVariant.
Q_DECLARE_METATYPE(Brenvik::Ref<Brenvik::FeedItem>)

namespace {

Ref<FeedItem> Item(FeedItem item) {
    return Ref<FeedItem>(std::move(item));
}

Ref<FeedItem> WithNote(QString note) {
    return Item({.Id = u"a"_s, .Note = std::move(note)});
}

} // namespace

class FeedItemRowTest : public QObject {
    Q_OBJECT
private slots:
    void score_data();
    void score();
    void preview_data();
    void preview();
    void stats_data();
    void stats();
    void metaAndTags_data();
    void metaAndTags();
    void votes();
};

void FeedItemRowTest::score_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    // Only scores above zero get the positive colour and a count; 0 and -1 share the other colour
    // and the fixed no-score text.
    const QColor positive = Palette::ColorOf(Palette::PositiveScoreColor);
    const QColor other = Palette::ColorOf(Palette::OtherScoreColor);
    QTest::newRow("0") << 0 << ScoreStyling::NoScoreText.toString() << other;
    QTest::newRow("-1") << -1 << ScoreStyling::NoScoreText.toString() << other;
    QTest::newRow("1") << 1 << u"추천 수 1개"_s << positive;
    QTest::newRow("1234") << 1234 << u"추천 수 1234개"_s << positive;
}

void FeedItemRowTest::score() {
    QFETCH(int, score);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const FeedItemRow row(Item({.Score = score}));
    QCOMPARE(row.ScoreText(), text);
    QCOMPARE(row.ScoreBrush(), color);
    // The row and the styling helper must agree on the colour for the same score.
    QCOMPARE(ScoreStyling::BrushForScore(score), color);
}

void FeedItemRowTest::preview_data() {
    QTest::addColumn<Ref<FeedItem>>("item");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<bool>("hasBody");

    // 59 Hangul syllables and one Latin letter make exactly 60 characters, the longest note shown
    // uncut.
    const QString sixty = QString(59, u'가') + u'x';
    QTest::newRow("no note") << WithNote(QString()) << u""_s << false;
    QTest::newRow("empty") << WithNote(u""_s) << u""_s << false;
    QTest::newRow("60 characters") << WithNote(sixty) << sixty << true;
    // One character over the limit: the first 60 stay and the ellipsis is added after them, so the
    // preview is 61 long.
    QTest::newRow("61 characters") << WithNote(sixty + u'y') << sixty + u"…"_s << true;
    QTest::newRow("a CR LF b") << WithNote(u"a\r\nb"_s) << u"a b"_s << true;
    // CR LF counts as one line ending and gives one space, while LF CR counts as two, hence the
    // double space before the 8.
    QTest::newRow("every line ending")
        << WithNote(u"1\r2\n3\f4\u00855\u20286\u20297\n\r8"_s) << u"1 2 3 4 5 6 7  8"_s << true;
    // The preview keeps its blanks, yet the row reports no body, so HasBody cannot be derived from
    // the preview being empty.
    QTest::newRow("white space only") << WithNote(u" \n\t "_s) << u"  \t "_s << false;
    // Line endings become spaces before the cut: 2 spaces, 30 converted endings and 28 of the 40
    // letters fill the 60 characters.
    QTest::newRow("not trimmed, cut after line endings")
        << WithNote(u"  "_s + QString(30, u'\n') + QString(40, u'z'))
        << u"  "_s + QString(30, u' ') + QString(28, u'z') + u"…"_s << true;
}

void FeedItemRowTest::preview() {
    QFETCH(Ref<FeedItem>, item);
    QFETCH(QString, preview);
    QFETCH(bool, hasBody);
    const FeedItemRow row(item);
    QCOMPARE(row.PreviewText(), preview);
    // Needs its own check because QCOMPARE treats a null and an empty QString as equal.
    QVERIFY(!row.PreviewText().isNull());
    QCOMPARE(row.HasBody(), hasBody);
}

void FeedItemRowTest::stats_data() {
    QTest::addColumn<Ref<FeedItem>>("item");
    QTest::addColumn<QString>("stats");

    QTest::newRow("nothing") << Item({}) << u""_s;
    // The amount appears only beside a count; alone it leaves the line empty.
    QTest::newRow("amount without count") << Item({.Amount = 152500000}) << u""_s;
    QTest::newRow("count without amount") << Item({.Count = 1234}) << u"총 수량 1,234건"_s;
    // A count of 0 is a value and is shown, unlike an absent one. The amount is given in units of
    // ten thousand: 152500000 / 10000 = 15250.
    QTest::newRow("count and amount")
        << Item({.Count = 0, .Amount = 152500000}) << u"총 수량 0건 · 예상 금액: 15,250만 원"_s;
}

void FeedItemRowTest::stats() {
    QFETCH(Ref<FeedItem>, item);
    QFETCH(QString, stats);
    const FeedItemRow row(item);
    QCOMPARE(row.StatsLine(), stats);
    QCOMPARE(row.HasStats(), !stats.isEmpty());
}

void FeedItemRowTest::metaAndTags_data() {
    QTest::addColumn<Ref<FeedItem>>("item");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("tags");

    // Blank parts are skipped together with their separators, whether they are empty, white space
    // or not set.
    QTest::newRow("all blank") << Item({.MetaText1 = u" "_s, .Type = u""_s, .MetaText4 = u"\t"_s})
                               << u""_s << u""_s;
    // The four parts follow a fixed order, and DetailText1 is set only to show that it stays out
    // of the line.
    QTest::newRow("all four") << Item({.MetaText1 = u"서울"_s,
                                       .Type = u"행사"_s,
                                       .MetaText3 = u"2026.03.01"_s,
                                       .DetailText1 = u"not meta"_s,
                                       .MetaText4 = u"문화"_s})
                              << u"서울 · 행사 · 2026.03.01 · 문화"_s << u""_s;
    // Unlike blank meta parts, an empty tag keeps its place, which leaves two commas in the joined
    // text.
    QTest::newRow("empty tag entries kept")
        << Item({.Type = u"행사"_s, .Tags = TextArray(QStringList{u"팝업"_s, u""_s, u"가족"_s})})
        << u"행사"_s << u"팝업, , 가족"_s;
    QTest::newRow("no tag array") << Item({.Tags = nullptr}) << u""_s << u""_s;
}

void FeedItemRowTest::metaAndTags() {
    QFETCH(Ref<FeedItem>, item);
    QFETCH(QString, meta);
    QFETCH(QString, tags);
    const FeedItemRow row(item);
    QCOMPARE(row.MetaLine(), meta);
    QCOMPARE(row.TagsText(), tags);
}

void FeedItemRowTest::votes() {
    for (const int vote : {-1, 0, 1}) {
        const FeedItemRow row(Item({.MyVote = vote}));
        QCOMPARE(row.IsUpvoted(), vote == 1);
        QCOMPARE(row.IsDownvoted(), vote == -1);
    }
    const Ref<FeedItem> item = Item({.Id = u"a"_s});
    // Rows are equal when they wrap the same record object; two separate records with the same Id
    // make unequal rows.
    QVERIFY(FeedItemRow(item) == FeedItemRow(item));
    QVERIFY(!(FeedItemRow(item) == FeedItemRow(Item({.Id = u"a"_s}))));
}

QTEST_GUILESS_MAIN(FeedItemRowTest)
#include "FeedItemRowTest.moc"
