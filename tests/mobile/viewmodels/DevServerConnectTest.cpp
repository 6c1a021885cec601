/*
 * Runs the built development server as a process and pairs a shell with it through the connect
 * page, once by the printed link and once by the printed code. Each run must end on the search
 * page with an empty back stack and the server's address in the stored profile.
 */
#include "mobile/viewmodels/ShellFixture.h"
#include "services/PairingClient.h"
#include "services/ProfileStore.h"
#include "support/DevServerProcess.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// The built development server, paired through the connect page the way a user does it.
class DevServerConnectTest : public QObject {
    Q_OBJECT
private slots:
    void connectsByPrintedLinkAndCode_data();
    void connectsByPrintedLinkAndCode();
};

void DevServerConnectTest::connectsByPrintedLinkAndCode_data() {
    QTest::addColumn<bool>("byCode");
    QTest::newRow("printed link") << false;
    QTest::newRow("printed code") << true;
}

void DevServerConnectTest::connectsByPrintedLinkAndCode() {
    QFETCH(bool, byCode);
    Testing::DevServerProcess server;
    // Port 0 lets the system pick a free port, so the real address is known only after the start.
    QString error;
    QVERIFY2(server.Start(QStringLiteral(BRENVIK_DEVSERVER), {u"--port"_s, u"0"_s}, error),
             qPrintable(error));
    const QString address = server.Address().toString();
    {
        // The inner scope ends the client side before the server is stopped.
        Testing::ShellFixture fixture;
        PairingClient::SetBaseUrl(address);
        auto shell = fixture.MakeShellWith(ShellViewModel::RealSectionPages(), address);
        shell->ShowSearch();
        auto* page = qobject_cast<ConnectPageViewModel*>(shell->CurrentPage());
        QVERIFY(page);
        // Lower-casing the code checks that pairing does not depend on typing it exactly as
        // printed.
        page->setInputText(byCode ? server.Code().toLower() : server.Link());

        QCoro::waitFor(page->SubmitAsync());

        QVERIFY2(shell->Connection(), qPrintable(page->StatusText()));
        QVERIFY(qobject_cast<SearchViewModel*>(shell->CurrentPage()));
        QVERIFY(shell->IsSearchPage());
        QVERIFY(shell->BackStack().isEmpty());
        const Ref<ConnectionProfile> saved = Testing::Await(ProfileStore::LoadAsync());
        QVERIFY(saved);
        QCOMPARE(saved->BaseUrl, address);
        shell.reset();
        // No event loop runs here, so deferred deletions must be flushed by hand while the fixture
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY2(server.Stop(), qPrintable(server.Printed()));
}

QTEST_GUILESS_MAIN(DevServerConnectTest)
#include "DevServerConnectTest.moc"
