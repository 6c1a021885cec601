/*
 * Checks how typed text is cut into tokens, and how those are added to a list or joined into one
 * string. Splitting trims each piece and drops empty ones, and the rows for adding and joining
 * build on the same rules. The two differ on duplicates: adding ignores case, while joining drops
 * exact repeats only.
 */
#include "security/TokenList.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace Brenvik {

class TokenListTest : public QObject {
    Q_OBJECT

private slots:
    void split_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("null") << QString() << QStringList();
        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("white space only") << u" \t  "_s << QStringList();
        // The space between the last two separators is a piece of its own, which trimming makes
        // empty and so drops.
        QTest::newRow("separators only") << u",;\r\n\uFF0C, ;"_s << QStringList();
        QTest::newRow("one token trimmed") << u"  강남역  "_s << QStringList{u"강남역"_s};
        QTest::newRow("inner white space kept")
            << u" 서울 강남구 , 카페"_s << QStringList{u"서울 강남구"_s, u"카페"_s};
        // U+FF0C is the full-width comma, common with East Asian input methods. Spaces and tabs
        // don't separate, so a name of several words stays one token.
        QTest::newRow("every separator")
            << u"a,b\uFF0Cc;d\re\nf"_s
            << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
        QTest::newRow("empty pieces dropped, order kept")
            << u",,b,,a,\r\n"_s << QStringList{u"b"_s, u"a"_s};
        QTest::newRow("duplicates kept") << u"a,a"_s << QStringList{u"a"_s, u"a"_s};
    }
    void split() {
        QFETCH(QString, text);
        QFETCH(QStringList, tokens);
        QCOMPARE(TokenList::SplitTokens(text), tokens);
    }

    void add_data() {
        QTest::addColumn<QStringList>("collection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("appends in order")
            << QStringList{u"x"_s} << u"b, a"_s << true << QStringList{u"x"_s, u"b"_s, u"a"_s};
        QTest::newRow("all present in another case")
            << QStringList{u"Cafe"_s, u"seoul"_s} << u"CAFE; Seoul"_s << false
            << QStringList{u"Cafe"_s, u"seoul"_s};
        // Tokens are compared with those just added as well as with the original list, and the
        // first spelling is the one kept.
        QTest::newRow("repeated token added once")
            << QStringList() << u"Park,park,PARK"_s << true << QStringList{u"Park"_s};
        QTest::newRow("some new") << QStringList{u"a"_s} << u"A,b"_s << true
                                  << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("nothing to add")
            << QStringList{u"a"_s} << QString() << false << QStringList{u"a"_s};
    }
    void add() {
        QFETCH(QStringList, collection);
        QFETCH(QString, text);
        QFETCH(bool, added);
        QFETCH(QStringList, after);
        // AddTokens changes the list in place, so this call must come before the comparison of the
        // contents. The result tells whether anything was added.
        QCOMPARE(TokenList::AddTokens(collection, text), added);
        QCOMPARE(collection, after);
    }

    void join_data() {
        QTest::addColumn<QStringList>("sequence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::newRow("empty and blank") << QStringList() << u"  ,"_s << QString();
        QTest::newRow("empty and null") << QStringList() << QString() << QString();
        QTest::newRow("one token") << QStringList() << u" 카페 "_s << u"카페"_s;
        // Items of the sequence are taken whole, so "a b" stays as it is. Only the text is split,
        // and a single space joins everything.
        QTest::newRow("sequence then tokens")
            << QStringList{u"a b"_s, u"c"_s} << u"d;e"_s << u"a b c d e"_s;
        QTest::newRow("exact duplicates once")
            << QStringList{u"a"_s, u"b"_s} << u"b,a,c,c"_s << u"a b c"_s;
        QTest::newRow("other case kept") << QStringList{u"a"_s} << u"A"_s << u"a A"_s;
    }
    void join() {
        QFETCH(QStringList, sequence);
        QFETCH(QString, text);
        QFETCH(QString, joined);
        const QString result = TokenList::JoinTokens(sequence, text);
        QCOMPARE(result, joined);
        // Nothing to join must give null rather than empty text, a difference that comparing the
        // strings doesn't show.
        QCOMPARE(result.isNull(), joined.isNull());
    }
};

} // namespace Brenvik

QTEST_GUILESS_MAIN(Brenvik::TokenListTest)
#include "TokenListTest.moc"
