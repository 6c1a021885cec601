/*
 * Runs EscapeUriData over a table of texts and compares each result exactly with its
 * percent-escaped form. Rows from escape_data feed escape one at a time, so a new case needs only
 * a new row.
 */
#include "text/UriDataEscape.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Brenvik;

class UriDataEscapeTest : public QObject {
    Q_OBJECT
private slots:
    void escape_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("unreserved kept") << u"AZaz09-._~"_s << u"AZaz09-._~"_s;
        QTest::newRow("reserved and space")
            << u"a/b?c#d e&f=g+h%i"_s << u"a%2Fb%3Fc%23d%20e%26f%3Dg%2Bh%25i"_s;
        QTest::newRow("two-byte") << u"é"_s << u"%C3%A9"_s;
        QTest::newRow("hangul") << u"한글"_s << u"%ED%95%9C%EA%B8%80"_s;
        // Both UTF-16 units must join into one code point first, giving four bytes rather than two
        // separate three-byte sequences.
        QTest::newRow("surrogate pair") << u"\U0001F600"_s << u"%F0%9F%98%80"_s;
        // A surrogate without its partner has no UTF-8 form, so U+FFFD (EF BF BD) stands in for it
        // and the x after it survives.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) + u"x"_s << u"%EF%BF%BDx"_s;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << u"%EF%BF%BD"_s;
        QTest::newRow("control and NUL") << QString(QChar(0)) + u"\n"_s << u"%00%0A"_s;
    }
    void escape() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(EscapeUriData(text), expected);
    }
};

QTEST_GUILESS_MAIN(UriDataEscapeTest)
#include "UriDataEscapeTest.moc"
