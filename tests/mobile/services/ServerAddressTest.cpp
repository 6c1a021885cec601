/*
 * Runs ServerAddress::Resolve over a table of typed addresses and compares each answer with the
 * expected one. An accepted address comes back trimmed, and a refused one becomes
 * ServerAddress::DefaultAddress.
 */
#include "services/ServerAddress.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Brenvik;

class ServerAddressTest : public QObject {
    Q_OBJECT
private slots:
    void resolve_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        const QString fallback = ServerAddress::DefaultAddress;
        // A null string and an empty one are separate rows, because QString tells them apart and
        // both must end at the default.
        QTest::newRow("not set") << QString() << fallback;
        QTest::newRow("empty") << u""_s << fallback;
        QTest::newRow("loopback http") << u"http://127.0.0.1:8080"_s << u"http://127.0.0.1:8080"_s;
        QTest::newRow("trimmed") << u" http://127.0.0.1:8080 "_s << u"http://127.0.0.1:8080"_s;
        QTest::newRow("https") << u"https://dev.example.test"_s << u"https://dev.example.test"_s;
        QTest::newRow("http to a name") << u"http://localhost:8080"_s << fallback;
        QTest::newRow("user information") << u"https://u:p@dev.example.test"_s << fallback;
        QTest::newRow("other scheme") << u"ftp://127.0.0.1"_s << fallback;
        QTest::newRow("relative") << u"/api"_s << fallback;
    }
    void resolve() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(ServerAddress::Resolve(value), expected);
    }
};

QTEST_GUILESS_MAIN(ServerAddressTest)
#include "ServerAddressTest.moc"
