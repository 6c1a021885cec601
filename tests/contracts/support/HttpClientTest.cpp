#include "support/HttpClient.h"

#include "TestHttpServer.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace std::chrono_literals;

class HttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void bodySizeIsCapped_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("received");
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
        QUrl url = server.BaseUrl();
        url.setPath(QStringLiteral("/big"));
        const HttpResponse response = QCoro::waitFor(client.GetAsync(url));
        QCOMPARE(response.Result == HttpResponse::Outcome::Received, received);
        if (received)
            QCOMPARE(response.Body.size(), size);
        else
            QCOMPARE(response.Result, HttpResponse::Outcome::TransportFailed);
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "HttpClientTest.moc"
