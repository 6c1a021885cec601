/*
 * Checks the key and value pairs that a feed query yields for a given offset. Each data row sets
 * one or two fields of an otherwise default query and gives the expected pairs as joined text, so
 * a missing, extra or misplaced pair fails the comparison. The rows cover index bounds, trimming
 * of the search text and pairs that are left out when empty.
 */
#include "viewmodels/FeedQuery.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Lets a whole query be a column in the data table.
Q_DECLARE_METATYPE(Brenvik::FeedQuery)

namespace {

// The query text a server sees, pairs in order.
QString Text(const QueryPairs& pairs) {
    QStringList parts;
    for (const auto& [key, value] : pairs)
        parts.append(key + u'=' + value);
    return parts.join(u'&');
}

} // namespace

class FeedQueryTest : public QObject {
    Q_OBJECT
private slots:
    void pairs_data();
    void pairs();
};

void FeedQueryTest::pairs_data() {
    QTest::addColumn<FeedQuery>("query");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");

    const QString base = u"offset=0&limit=50"_s;
    QTest::newRow("defaults") << FeedQuery{} << 0 << base + u"&vote=all&sort=open&open=True"_s;
    QTest::newRow("offset") << FeedQuery{} << 150
                            << u"offset=150&limit=50&vote=all&sort=open&open=True"_s;

    // Both tables start at index -1, so index i is found at i + 1: vote index 2 reads votes[3],
    // "none". Indexes outside the known choices fall back to the default, "all" or "open".
    const QString votes[] = {u"all"_s,      u"all"_s, u"positive"_s, u"none"_s,
                             u"negative"_s, u"all"_s, u"all"_s};
    const QString sorts[] = {u"open"_s,      u"open"_s, u"recent"_s, u"name"_s,
                             u"mostvoted"_s, u"old"_s,  u"open"_s};
    for (int index = -1; index <= 5; ++index) {
        QTest::addRow("vote index %d", index)
            << FeedQuery{.VoteFilterIndex = index} << 0
            << base + u"&vote="_s + votes[index + 1] + u"&sort=open&open=True"_s;
        QTest::addRow("sort index %d", index)
            << FeedQuery{.SortIndex = index} << 0
            << base + u"&vote=all&sort="_s + sorts[index + 1] + u"&open=True"_s;
    }
    QTest::newRow("switch off") << FeedQuery{.IncludeFlag = false} << 0
                                << base + u"&vote=all&sort=open&open=False"_s;
    // Nothing is left after trimming, so the q pair is omitted rather than sent empty.
    QTest::newRow("spaces-only search")
        << FeedQuery{.SearchText = u"  \t "_s} << 0 << base + u"&vote=all&sort=open&open=True"_s;
    // Only the ends are trimmed; the space between the two words stays.
    QTest::newRow("padded search") << FeedQuery{.SearchText = u"  성수 팝업 \n"_s} << 0
                                   << base + u"&vote=all&sort=open&open=True&q=성수 팝업"_s;
    QTest::newRow("all entry") << FeedQuery{.CategoryKey = u""_s} << 0
                               << base + u"&vote=all&sort=open&open=True"_s;
    // The category key is passed on exactly as given, leading space included, because it has to
    // match the server's own text. The pairs hold raw values, so the & is not escaped here.
    QTest::newRow("server category unchanged")
        << FeedQuery{.SearchText = u"x"_s, .CategoryKey = u" 행사 & 축제"_s} << 0
        << base + u"&vote=all&sort=open&open=True&q=x&type= 행사 & 축제"_s;
}

void FeedQueryTest::pairs() {
    QFETCH(FeedQuery, query);
    QFETCH(int, offset);
    QFETCH(QString, text);
    QCOMPARE(Text(query.Pairs(offset)), text);
}

QTEST_GUILESS_MAIN(FeedQueryTest)
#include "FeedQueryTest.moc"
