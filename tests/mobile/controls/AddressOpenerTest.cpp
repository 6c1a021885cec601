#include "controls/AddressOpener.h"

#include "viewmodels/ExternalAddress.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Brenvik;
using Kind = ExternalAddress::Kind;

class AddressOpenerTest : public QObject {
    Q_OBJECT

private:
    QList<QUrl> opened_;

private slots:
    void init() {
        opened_.clear();
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    }
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    void opensOnlyWhatItMay_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asContent");
        QTest::addColumn<bool>("asUpdate");
        QTest::newRow("https with a host") << "https://example.org/a?b=1" << true << true;
        QTest::newRow("https, upper-case scheme") << "HTTPS://example.org/" << true << true;
        QTest::newRow("http with a host") << "http://example.org/page" << true << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false << false;
        QTest::newRow("intent") << "intent://scan/#Intent;scheme=zxing;end" << false << false;
        QTest::newRow("other scheme") << "ftp://example.org/file" << false << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false << false;
        QTest::newRow("relative") << "/download/app.apk" << false << false;
        QTest::newRow("no host") << "https:///path" << false << false;
        QTest::newRow("user information") << "https://user:secret@example.org/" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void opensOnlyWhatItMay() {
        QFETCH(QString, address);
        QFETCH(bool, asContent);
        QFETCH(bool, asUpdate);
        QCOMPARE(ExternalAddress::Open(address, Kind::Content), asContent);
        QCOMPARE(opened_.size(), asContent ? 1 : 0);
        opened_.clear();
        QCOMPARE(ExternalAddress::Open(address, Kind::Update), asUpdate);
        QCOMPARE(opened_.size(), asUpdate ? 1 : 0);
        if (asUpdate)
            QCOMPARE(opened_.first().host(), QStringLiteral("example.org"));
    }

    void aScreenWithoutAWindowOpensNothing() {
        AddressOpener opener;
        QQuickItem loose;
        opener.openUpdate(&loose, QStringLiteral("https://example.org/app"));
        opener.openUpdate(nullptr, QStringLiteral("https://example.org/app"));
        QVERIFY(opened_.isEmpty());

        QQuickWindow window;
        QQuickItem shown(window.contentItem());
        opener.openUpdate(&shown, QStringLiteral("http://example.org/app"));
        QVERIFY(opened_.isEmpty());
        opener.openUpdate(&shown, QStringLiteral("https://example.org/app"));
        QCOMPARE(opened_, QList<QUrl>{QUrl(QStringLiteral("https://example.org/app"))});
    }
};

QTEST_MAIN(AddressOpenerTest)
#include "AddressOpenerTest.moc"
