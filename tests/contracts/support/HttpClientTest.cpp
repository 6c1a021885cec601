/*
 * Drives HttpClient against servers the tests start themselves, to pin how an exchange ends:
 * received, refused as oversized, timed out or cancelled. Ordinary replies come from
 * TestHttpServer, while RawFaultServer sends bodies and headers that a well-behaved server would
 * not. The tests also watch the memory of the whole process, and that the same client can send
 * another request after a broken one.
 */
#include "support/HttpClient.h"

#include "peer/RawFaultServer.h"
#include "peer/TestHttpServer.h"
#include "support/PeakResidentGrowth.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace std::chrono_literals;

// Lets the nested enum travel through the QTest data table as a column type.
Q_DECLARE_METATYPE(RawFaultServer::Fault)

namespace {

QUrl At(const QUrl& base, const char* path) {
    QUrl url = base;
    url.setPath(QString::fromLatin1(path));
    return url;
}

} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void bodySizeIsCapped_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("received");
        // The cap is inclusive: a body of exactly MaxBodySize bytes is received, and one more byte
        // turns the result into the oversized error.
        QTest::newRow("at the cap") << HttpClient::MaxBodySize << true;
        QTest::newRow("one byte beyond") << HttpClient::MaxBodySize + 1 << false;
    }
    void bodySizeIsCapped() {
        QFETCH(qsizetype, size);
        QFETCH(bool, received);
        TestHttpServer server;
        TestReply reply{.Body = QByteArray(size, 'x'), .ContentType = "application/octet-stream"};
        server.Route("GET", "/big", reply);
        HttpClient client(30s);
        const HttpResponse response = QCoro::waitFor(client.GetAsync(At(server.BaseUrl(), "/big")));
        QCOMPARE(response.Result == HttpResponse::Outcome::Received, received);
        if (received)
            QCOMPARE(response.Body.size(), size);
        else
            QCOMPARE(response.Error, HttpClient::OversizedMessage);
    }

    // The cap bounds what the whole process holds, not only what the client keeps: the socket
    // is read no faster than the client drains it, and reading stops at the cap.
    void oversizedRepliesStayWithinThreeTimesTheCap_data() {
        QTest::addColumn<RawFaultServer::Fault>("fault");
        QTest::addColumn<qint64>("size");
        constexpr qint64 GiB = qint64(1) << 30;
        QTest::newRow("1 GiB chunked") << RawFaultServer::Fault::ChunkedBody << GiB;
        QTest::newRow("1 GiB until close") << RawFaultServer::Fault::BodyUntilClose << GiB;
        QTest::newRow("80 MiB with its length")
            << RawFaultServer::Fault::DeclaredLength << (qint64(80) << 20);
    }
    void oversizedRepliesStayWithinThreeTimesTheCap() {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator holds freed memory back: resident sizes say nothing");
#endif
        QFETCH(RawFaultServer::Fault, fault);
        QFETCH(qint64, size);
        RawFaultServer server(fault, size);
        HttpClient client(60s * BRENVIK_TIMING_FACTOR);
        // Created after the server and the client but before the request, so the growth covers the
        // exchange and not their set-up.
        const PeakResidentGrowth growth;
        QVERIFY(growth.IsMeasuring());
        const HttpResponse response = QCoro::waitFor(client.GetAsync(At(server.BaseUrl(), "/big")));
        const qint64 peak = growth.PeakBytes();
        qInfo("peak resident growth %lld MiB, %lld MiB sent", peak >> 20,
              server.StreamedBytes() >> 20);
        // An oversized reply counts as a transport failure; the message is what tells it from
        // other failures.
        QCOMPARE(response.Result, HttpResponse::Outcome::TransportFailed);
        QCOMPARE(response.Error, HttpClient::OversizedMessage);
        QVERIFY2(peak <= 3 * HttpClient::MaxBodySize, qPrintable(QString::number(peak)));
        QVERIFY(server.StreamedBytes() < size); // the client hung up long before the end
    }

    // A header without end keeps the network layer reading it; a deadline or a cancellation
    // must still leave the client able to send the next request.
    void endedExchangeLeavesTheClientUsable_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("deadline") << false;
        QTest::newRow("cancellation") << true;
    }
    void endedExchangeLeavesTheClientUsable() {
        QFETCH(bool, cancel);
        RawFaultServer server(RawFaultServer::Fault::EndlessHeader);
        // The header never ends, so the deadline row needs a short limit to finish at all. The
        // cancellation row gets 60 s times the factor, so that the deadline cannot fire before the
        // stop request.
        HttpClient client(cancel ? 60s * BRENVIK_TIMING_FACTOR : 1s * BRENVIK_TIMING_FACTOR);
        std::stop_source stop;
        QCoro::Task<HttpResponse> endless = client.SendAsync(
            "GET", QNetworkRequest(At(server.BaseUrl(), "/endless")), {}, stop.get_token());
        if (cancel) {
            // Waits until the server has seen the request line, so the stop hits an exchange under
            // way and not one that has yet to start.
            QTRY_VERIFY(!server.RequestLines().isEmpty());
            stop.request_stop();
        }
        QCOMPARE(QCoro::waitFor(std::move(endless)).Result,
                 cancel ? HttpResponse::Outcome::Cancelled : HttpResponse::Outcome::TimedOut);
        const HttpResponse next =
            QCoro::waitFor(client.GetAsync(At(server.BaseUrl(), RawFaultServer::SoundPath)));
        QCOMPARE(next.Result, HttpResponse::Outcome::Received);
        QCOMPARE(next.Body, QByteArray(RawFaultServer::SoundBody));
        // Exactly two request lines in this order: the ended exchange was not sent again, and the
        // second request reached the same server.
        QCOMPARE(server.RequestLines(),
                 (QList<QByteArray>{"GET /endless HTTP/1.1", "GET /sound HTTP/1.1"}));
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "HttpClientTest.moc"
