/*
 * Fixes the version rules of UpdateChecker through its static functions ParseVersion and
 * CompareVersions. Text is split at dots, hyphens and pluses, and each part is trimmed and read as
 * a 32-bit number, or as zero if it is not one. Comparison then goes part by part, with the
 * shorter list padded by zeros.
 */
#include "updates/UpdateChecker.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

class VersionComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void compareVersions_data();
    void compareVersions();
    void parseVersion_data();
    void parseVersion();
};

void VersionComparisonTest::compareVersions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << u"1.2.3"_s << u"1.2.3"_s << 0;
    QTest::newRow("missing parts pad with zero") << u"1.2"_s << u"1.2.0"_s << 0;
    // The shorter side is padded to 1.2.0.0.0, so the final 1 decides.
    QTest::newRow("padding beyond the shorter") << u"1.2.0.0.1"_s << u"1.2"_s << 1;
    QTest::newRow("numeric, not textual") << u"1.10"_s << u"1.9"_s << 1;
    QTest::newRow("shorter is older") << u"1.2"_s << u"1.2.1"_s << -1;
    QTest::newRow("single parts") << u"2"_s << u"10"_s << -1;
    QTest::newRow("leading zeros") << u"1.02"_s << u"1.2"_s << 0;
    QTest::newRow("hyphen separates") << u"1.2-3"_s << u"1.2.3"_s << 0;
    QTest::newRow("plus separates") << u"1.2+3"_s << u"1.2.3"_s << 0;
    // "2_3" stays one part and is not a number, so 1.0 is compared with 1.2.3.
    QTest::newRow("underscore does not separate") << u"1.2_3"_s << u"1.2.3"_s << -1;
    QTest::newRow("non-numeric part is zero") << u"1.x"_s << u"1.0"_s << 0;
    // "2a" counts as zero rather than 2, which makes the text older than 1.2.
    QTest::newRow("digits then letters is zero") << u"1.2a"_s << u"1.2"_s << -1;
    QTest::newRow("non-ASCII digits are not numbers") << u"1.\u0663"_s << u"1.0"_s << 0;
    QTest::newRow("empty part is zero") << u"1..2"_s << u"1.0.2"_s << 0;
    QTest::newRow("trailing separator") << u"1.2."_s << u"1.2"_s << 0;
    QTest::newRow("empty text") << QString() << u"0.0"_s << 0;
    QTest::newRow("empty text is oldest") << u""_s << u"0.0.1"_s << -1;
    QTest::newRow("white space around parts") << u" 1 .\t2 "_s << u"1.2"_s << 0;
    QTest::newRow("white space inside a part") << u"1.2 3"_s << u"1.0"_s << 0;
    QTest::newRow("largest 32-bit part") << u"1.2147483647"_s << u"1.2147483646"_s << 1;
    // One more than the largest 32-bit value, so the part becomes zero instead of wrapping to a
    // negative number.
    QTest::newRow("beyond 32 bits is zero") << u"1.2147483648"_s << u"1.0"_s << 0;
}

void VersionComparisonTest::compareVersions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(UpdateChecker::CompareVersions(a, b), expected);
    // Swapping the arguments must flip the sign, so each row covers both orders.
    QCOMPARE(UpdateChecker::CompareVersions(b, a), -expected);
}

void VersionComparisonTest::parseVersion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("parts");

    QTest::newRow("plain") << u"1.22.333"_s << QList<qint32>{1, 22, 333};
    // Splits into "1", "", "2", "x" and " 3"; the empty part and the x become 0, and the space is
    // trimmed.
    QTest::newRow("every separator, empty parts kept")
        << u"1..2-x+ 3"_s << QList<qint32>{1, 0, 2, 0, 3};
    QTest::newRow("empty text is one part") << u""_s << QList<qint32>{0};
    // Three separators enclose four empty parts.
    QTest::newRow("separators only") << u".-+"_s << QList<qint32>{0, 0, 0, 0};
}

void VersionComparisonTest::parseVersion() {
    QFETCH(QString, text);
    QFETCH(QList<qint32>, parts);
    QCOMPARE(UpdateChecker::ParseVersion(text), parts);
}

QTEST_GUILESS_MAIN(VersionComparisonTest)
#include "VersionComparisonTest.moc"
