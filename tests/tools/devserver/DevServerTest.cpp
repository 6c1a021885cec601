/*
 * Starts the development server as a separate process and checks it from the client side. The main
 * test runs once sealed and once plain: it reads the printed address, link and code, connects with
 * the link's profile, loads a first page, then redeems the code and connects again. The coroutines
 * above the test class report failures as values, so the test can wait on them and show the
 * message. The last test checks that two servers cannot share a port.
 */
#include "records/FeedItemPage.h"
#include "records/ServerStatus.h"
#include "security/EnvelopeCrypto.h"
#include "security/PairingLink.h"
#include "services/ApiClient.h"
#include "services/PairingClient.h"
#include "services/ServiceException.h"
#include "support/DevServerProcess.h"
#include "wire/ApiProtocol.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// Redeems the code and asks the redeemed server for its status; a failure as its message.
QCoro::Task<QString> RedeemAndConnect(QString code, Ref<ConnectionProfile>* redeemed) {
    try {
        // The profile is handed out before it is moved into the client, so the caller has it even
        // if the status request then fails.
        ConnectionProfile profile = co_await PairingClient::RedeemAsync(code);
        *redeemed = profile;
        const std::shared_ptr<ApiClient> client = ApiClient::Create(std::move(profile));
        const Ref<ServerStatus> status = co_await client->GetStatusAsync();
        // A null string means success, which is why the caller checks isNull().
        co_return status ? QString() : u"no status"_s;
    } catch (const ServiceException& e) {
        co_return e.Message();
    }
}

struct FirstLoad {
    Ref<ServerStatus> Status;
    Ref<FeedItemPage> Page;
    QString Error;
};

// What a page's first refresh asks: the status, then the first feed page. Never throws, so the
// test can wait on it.
QCoro::Task<FirstLoad> LoadFirstPage(std::shared_ptr<ApiClient> client) {
    FirstLoad load;
    try {
        load.Status = co_await client->GetStatusAsync();
        const QueryPairs firstPage{{QString(ApiProtocol::PageOffsetKey), u"0"_s},
                                   {QString(ApiProtocol::PageSizeKey), u"50"_s}};
        load.Page = co_await client->GetFeedItemsAsync(firstPage);
    } catch (const std::exception& error) {
        load.Error = QString::fromUtf8(error.what());
    }
    co_return load;
}

} // namespace

class DevServerTest : public QObject {
    Q_OBJECT

private slots:
    void startsPairsAndStops_data();
    void startsPairsAndStops();
    void takenPortIsRefused();
};

void DevServerTest::startsPairsAndStops_data() {
    QTest::addColumn<bool>("plain");
    QTest::newRow("sealed") << false;
    QTest::newRow("plain") << true;
}

void DevServerTest::startsPairsAndStops() {
    QFETCH(bool, plain);
    DevServerProcess server;
    // Port 0 lets the system pick a free port, so runs do not collide; the real one is read from
    // the address below.
    QStringList arguments{u"--port"_s, u"0"_s};
    if (plain)
        arguments.append(u"--plain"_s);
    QString error;
    QVERIFY2(server.Start(QStringLiteral(BRENVIK_DEVSERVER), arguments, error), qPrintable(error));
    QCOMPARE(server.Address().host(), u"127.0.0.1"_s);
    QVERIFY(server.Address().port() > 0);
    QCOMPARE(server.Code().size(), 8);

    const Ref<ConnectionProfile> profile = PairingLink::TryParsePairingLink(server.Link(), error);
    QVERIFY2(profile, qPrintable(error));
    QCOMPARE(profile->BaseUrl, server.Address().toString());
    // The link carries a key exactly when the server is sealed, so in the plain row the key has to
    // be null.
    QCOMPARE(profile->Key.isNull(), plain);
    if (!plain)
        QVERIFY(EnvelopeCrypto::ParseChannelKey(profile->Key));

    const std::shared_ptr<ApiClient> client = ApiClient::Create(*profile);
    QCOMPARE(client->IsSealed(), !plain);
    const FirstLoad load = QCoro::waitFor(LoadFirstPage(client));
    // The error is checked first, as a failed load leaves Status or Page null and the lines below
    // dereference both.
    QVERIFY2(load.Error.isNull(), qPrintable(load.Error));
    QCOMPARE(load.Status->DisplayName, profile->DisplayName);
    // The page size of 50 caps the items, while Total counts the whole feed, at least 120.
    QCOMPARE(load.Page->Items->size(), 50);
    QVERIFY(load.Page->Total >= 120);

    // The printed code redeems for the printed link's profile, which connects.
    PairingClient::SetBaseUrl(server.Address().toString());
    Ref<ConnectionProfile> redeemed;
    const QString failure =
        QCoro::waitFor(RedeemAndConnect(PairingClient::NormalizeCode(server.Code()), &redeemed));
    QVERIFY2(failure.isNull(), qPrintable(failure));
    QCOMPARE(redeemed, profile);

    // Stopping is part of the test, and what the server printed explains a failure.
    QVERIFY2(server.Stop(), qPrintable(server.Printed()));
}

void DevServerTest::takenPortIsRefused() {
    DevServerProcess first;
    QString error;
    QVERIFY2(first.Start(QStringLiteral(BRENVIK_DEVSERVER), {u"--port"_s, u"0"_s}, error),
             qPrintable(error));
    DevServerProcess second;
    // The first server still runs and holds its port, so this start has to fail.
    QVERIFY(!second.Start(QStringLiteral(BRENVIK_DEVSERVER),
                          {u"--port"_s, QString::number(first.Address().port())}, error));
    QVERIFY(first.Stop());
}

QTEST_GUILESS_MAIN(DevServerTest)
#include "DevServerTest.moc"
