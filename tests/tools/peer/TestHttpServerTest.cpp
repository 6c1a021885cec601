/*
 * Runs the test peers over loopback connections: TestHttpServer's routes, held replies and fixed
 * port, and RawFaultServer's faults as HttpClient reports them. Each test builds its own server
 * and client, so nothing carries over from one to the next. Requests start as QCoro tasks; the
 * QTRY_ macros run the event loop until the server has seen them, and waitFor then takes the
 * response.
 */
#include "peer/TestHttpServer.h"

#include "peer/RawFaultServer.h"
#include "support/HttpClient.h"

#include <QCoroTask>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace Brenvik;
using namespace Brenvik::Testing;

namespace {

constexpr std::chrono::seconds Deadline{20};

QUrl At(const QUrl& base, const QString& path) {
    QUrl url = base;
    url.setPath(path);
    return url;
}

} // namespace

class TestHttpServerTest : public QObject {
    Q_OBJECT

private slots:
    void heldRepliesGoInArrivalOrder();
    void stoppingReleasesHeldReplies();
    void fixedPort();
    void rawFaults_data();
    void rawFaults();
    void closedPortRefuses();
};

void TestHttpServerTest::heldRepliesGoInArrivalOrder() {
    TestHttpServer server;
    server.Route("GET", "/first", TestReply::Json("1"));
    server.Route("GET", "/held", TestReply::Json("2"));
    server.Hold("GET", "/held");
    HttpClient http(Deadline);

    // The first request must be counted as held before the second is sent; otherwise the two could
    // reach the server in either order and `early` would not surely be the older one.
    auto early = http.GetAsync(At(server.BaseUrl(), QStringLiteral("/held")));
    QTRY_COMPARE(server.HeldCount("GET", "/held"), 1);
    auto late = http.GetAsync(At(server.BaseUrl(), QStringLiteral("/held")));
    QTRY_COMPARE(server.HeldCount("GET", "/held"), 2);

    // Other routes are not held.
    QCOMPARE(QCoro::waitFor(http.GetAsync(At(server.BaseUrl(), QStringLiteral("/first")))).Body,
             QByteArray("1"));

    // One release answers the oldest held request alone: the count falls from 2 to 1, `early`
    // completes and `late` stays pending.
    server.ReleaseOne("GET", "/held");
    QTRY_VERIFY(early.isReady());
    QCOMPARE(server.HeldCount("GET", "/held"), 1);
    QVERIFY(!late.isReady());
    QCOMPARE(QCoro::waitFor(std::move(early)).Status, 200);

    server.Release("GET", "/held");
    const HttpResponse second = QCoro::waitFor(std::move(late));
    QCOMPARE(second.Body, QByteArray("2"));
    QCOMPARE(server.HeldCount("GET", "/held"), 0);

    // Released for good: the next reply is not held.
    QCOMPARE(QCoro::waitFor(http.GetAsync(At(server.BaseUrl(), QStringLiteral("/held")))).Status,
             200);
}

void TestHttpServerTest::stoppingReleasesHeldReplies() {
    auto server = std::make_unique<TestHttpServer>();
    server->Route("GET", "/held", TestReply::Json("{}"));
    server->Hold("GET", "/held");
    HttpClient http(Deadline);
    auto pending = http.GetAsync(At(server->BaseUrl(), QStringLiteral("/held")));
    QTRY_COMPARE(server->HeldCount("GET", "/held"), 1);
    server.reset(); // must not wait for a release that never comes
    // A reply and a broken connection both pass; a time-out fails, since the held request would
    // then have been left without an end.
    const HttpResponse response = QCoro::waitFor(std::move(pending));
    QVERIFY(response.Result != HttpResponse::Outcome::TimedOut);
}

void TestHttpServerTest::fixedPort() {
    const int port = ClosedPortUrl().port();
    TestHttpServer server(port);
    QCOMPARE(server.Port(), port);
    server.Route("GET", "/ping", TestReply::Json("true"));
    HttpClient http(Deadline);
    QCOMPARE(QCoro::waitFor(http.GetAsync(At(server.BaseUrl(), QStringLiteral("/ping")))).Body,
             QByteArray("true"));
    // `server` still holds the port here, so a second server on it must throw from its
    // constructor.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, TestHttpServer{port});
}

void TestHttpServerTest::rawFaults_data() {
    QTest::addColumn<RawFaultServer::Fault>("fault");
    QTest::newRow("hang-up after the request") << RawFaultServer::Fault::HangUpAfterRequest;
    QTest::newRow("garbage status line") << RawFaultServer::Fault::GarbageStatusLine;
}

void TestHttpServerTest::rawFaults() {
    QFETCH(RawFaultServer::Fault, fault);
    RawFaultServer server(fault);
    HttpClient http(Deadline);
    QNetworkRequest request(At(server.BaseUrl(), QStringLiteral("/api/items")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // The 5000-byte body is larger than RawFaultServer's 4096-byte buffer, so the peer has to read
    // more than once before it commits the fault.
    const HttpResponse response =
        QCoro::waitFor(http.SendAsync("POST", request, QByteArray(5000, 'x')));
    QCOMPARE(response.Result, HttpResponse::Outcome::TransportFailed);
    const QList<QByteArray> lines = server.RequestLines();
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first(), QByteArray("POST /api/items HTTP/1.1"));
}

void TestHttpServerTest::closedPortRefuses() {
    HttpClient http(Deadline);
    const HttpResponse response = QCoro::waitFor(http.GetAsync(ClosedPortUrl()));
    QCOMPARE(response.Result, HttpResponse::Outcome::TransportFailed);
}

// The QCoreApplication made here supplies the event loop that network replies need. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHttpServerTest)
#include "TestHttpServerTest.moc"
