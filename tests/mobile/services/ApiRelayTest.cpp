/*
 * Runs an ApiClient against local servers that play origin and relay, and checks who receives
 * which request, in what order, and which error the caller sees. With a relay set, the client
 * first asks it for the origin's address and sends its request there. If that fails it asks again,
 * tries a changed address, and then goes through the relay, which it keeps for later requests.
 * Most tests script the servers, make calls and compare the request logs. Log messages written
 * during the tests are collected and searched for secrets at the end.
 */
#include "mobile/services/ApiTestSupport.h"
#include "peer/RawFaultServer.h"
#include "services/ApiMessages.h"

#include <atomic>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::ApiTesting;
using namespace std::chrono_literals;
using Brenvik::Testing::RawFaultServer;
using Brenvik::Testing::RecordedRequest;
using Brenvik::Testing::TestHttpServer;
using Brenvik::Testing::TestReply;
namespace M = Brenvik::ApiMessages;

namespace {

constexpr auto RouteId = "route 7"; // escaped as one segment: route%207
// Routes are registered with the decoded path, while the log holds the target as sent. That is why
// this has a space and the expected log lines have %20.
constexpr auto DiscoveryPath = "/api/routes/route 7";
constexpr auto RelayedStatusPath = "/api/routes/route 7/api/status";
constexpr auto RelayedSealedPath = "/api/routes/route 7/api/env";
constexpr auto StatusBody = "{\"displayName\":\"서버\"}";

// The address is pasted into the JSON unescaped, so it must contain no quote or backslash.
QByteArray Endpoint(const QUrl& base) {
    return "{\"baseAddress\":\"" + base.toString().toUtf8() +
           "\",\"timestamp\":\"2026-01-01T00:00:00+09:00\"}";
}

// "GET /api/status" for each request a server received, in order.
QStringList Log(const TestHttpServer& server) {
    QStringList lines;
    for (const RecordedRequest& request : server.Requests())
        lines.append(QString::fromUtf8(request.Method + ' ' + request.Target));
    return lines;
}

// Read the escape as %20 followed by the 7 of the route id.
const QString Discovery = u"GET /api/routes/route%207"_s;
const QString Relayed = u"GET /api/routes/route%207/api/status"_s;
const QString Direct = u"GET /api/status"_s;

// The relay token differs from the access token on purpose, so a test can tell which of the two a
// header carries. Callers that want no direct address pass an empty URL and then clear BaseUrl
// themselves.
ConnectionProfile RelayProfile(const QUrl& base, const QUrl& relay) {
    ConnectionProfile profile = PlainProfile(base);
    profile.RelayUrl = Text(relay);
    profile.RouteId = QString::fromLatin1(RouteId);
    profile.RelayToken = u"relay-secret"_s;
    return profile;
}

// Answers discovery with each reply in turn, the last one from then on.
void ScriptDiscovery(TestHttpServer& relay, QList<TestReply> replies) {
    // The handler outlives this function and may be copied, so the counter is shared and not
    // captured by value. It is atomic in case requests are handled on other threads.
    auto next = std::make_shared<std::atomic<int>>(0);
    relay.Route("GET", DiscoveryPath, [replies, next](const RecordedRequest& request) {
        // Discovery must present the relay token as its bearer token. A request without it gets
        // 401 and does not use up a scripted reply.
        if (request.Header("Authorization") != "Bearer relay-secret")
            return TestReply::Json({}, 401);
        // Stops at the last reply: with two replies, requests 1, 2 and 3 get index 0, 1 and 1. The
        // list must not be empty, or the index would be -1.
        const int index = std::min<int>(next->fetch_add(1), int(replies.size()) - 1);
        return replies[index];
    });
}

// The default body is a valid status record even for error codes. A test that expects an error
// from Status(502) therefore also shows that the code decides, not the body.
TestReply Status(int status, QByteArray body = StatusBody) {
    return TestReply::Json(std::move(body), status);
}

// Every text a test saw must be free of the profile's secrets.
void VerifyNoSecret(const QString& text) {
    for (const QString& secret : {u"access-secret"_s, u"relay-secret"_s, KeyText()})
        QVERIFY2(!text.contains(secret), qPrintable(text));
}

// Shared by the message handler, which is a plain function without access to the test object, and
// by the final check in cleanupTestCase.
QStringList& LoggedLines() {
    static QStringList lines;
    return lines;
}

// Takes the place of the normal output, so messages logged while it is installed are collected and
// not printed.
void RecordLogLine(QtMsgType, const QMessageLogContext&, const QString& message) {
    LoggedLines().append(message);
}

} // namespace

class ApiRelayTest : public QObject {
    Q_OBJECT
    IdentitySandbox identity_;

private slots:
    // Installed before the first test, so that messages logged by the tests that follow are
    // covered by the check at the end.
    void initTestCase() { qInstallMessageHandler(RecordLogLine); }

    void cleanupTestCase() {
        // The default handler comes back first. Otherwise a message logged during the loop would
        // be appended to the list being walked.
        qInstallMessageHandler(nullptr);
        for (const QString& line : LoggedLines())
            VerifyNoSecret(line);
    }

    // Without a relay there is no second route: the 502 is final after one request, and the
    // message comes from the status code although the body would parse.
    void withoutRelay502IsReportedAfterOneRequest() {
        TestHttpServer origin;
        origin.Route("GET", "/api/status", Status(502));
        const ScopedClient client(PlainProfile(origin.BaseUrl()));
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Message, ApiClient::DefaultMessage(502));
        QCOMPARE(Log(origin), QStringList{Direct});
    }

    // A lost connection must be reported in the client's own words. The text may contain neither
    // the group id nor any part of the API path, which a raw network error could include.
    void withoutRelayHangUpIsATransportFailure() {
        RawFaultServer origin(RawFaultServer::Fault::HangUpAfterRequest);
        const ScopedClient client(PlainProfile(origin.BaseUrl()));
        const Outcome<GroupDetail> outcome =
            Await(client->GetGroupAsync(u"secret-group"_s, u"37.1,127.2"_s));
        QCOMPARE(outcome.Kind, u"api"_s);
        QVERIFY(outcome.Message.startsWith(M::TransportFailurePrefix));
        QVERIFY(outcome.Message.endsWith(M::TransportFailureSuffix));
        QVERIFY(!outcome.Message.contains(u"secret-group"_s));
        QVERIFY(!outcome.Message.contains(u"/api/"_s));
        // The access manager itself sends a request once more when the first connection is
        // closed without a reply.
        QVERIFY(!origin.RequestLines().isEmpty());
    }

    void baseWithTrailingSlashes() {
        TestHttpServer origin;
        origin.Route("GET", "/api/status", Status(200));
        ConnectionProfile profile = PlainProfile(origin.BaseUrl());
        // The extra slashes must go before the path is appended, or the target would not be
        // /api/status. BaseUrl() reports the shortened form too.
        profile.BaseUrl += u"///"_s;
        const ScopedClient client(profile);
        QVERIFY(Await(client->GetStatusAsync()).Value);
        QCOMPARE(Log(origin), QStringList{Direct});
        QCOMPARE(client->BaseUrl(), Text(origin.BaseUrl()));
    }

    void directFailureGoesToRediscoveredAddressThenRelay_data() {
        QTest::addColumn<bool>("rediscoverB");
        QTest::addColumn<int>("failure"); // the status of the direct replies; 0: A hangs up
        QTest::newRow("same address, 502") << false << 502;
        QTest::newRow("same address, 530") << false << 530;
        QTest::newRow("same address, hang-up") << false << 0;
        QTest::newRow("address B, 502") << true << 502;
        QTest::newRow("address B, 530") << true << 530;
    }

    // Follows the whole chain after a failed direct request. Discovery first names A, A fails, and
    // a second discovery names A again or B. A new address gets one try, a known one is not tried
    // again, and then the relay delivers the reply. The relay's own log is the same in all rows:
    // discovery, discovery, relayed request.
    void directFailureGoesToRediscoveredAddressThenRelay() {
        QFETCH(bool, rediscoverB);
        QFETCH(int, failure);
        const bool hangUp = failure == 0;
        TestHttpServer a;
        RawFaultServer hangingA(RawFaultServer::Fault::HangUpAfterRequest);
        TestHttpServer b;
        TestHttpServer relay;
        a.Route("GET", "/api/status", Status(failure));
        b.Route("GET", "/api/status", Status(failure));
        // In the hang-up row discovery names the hanging server while the profile still names the
        // normal one, so the request reaches it only if the discovered address wins over the
        // profile's.
        const QUrl aUrl = hangUp ? hangingA.BaseUrl() : a.BaseUrl();
        ScriptDiscovery(relay, {Status(200, Endpoint(aUrl)),
                                Status(200, Endpoint(rediscoverB ? b.BaseUrl() : aUrl))});
        relay.Route("GET", RelayedStatusPath, [](const RecordedRequest& request) {
            // A relayed request carries both secrets: the relay token in its own header and the
            // access token in Authorization, for the origin behind it. Discovery, in contrast,
            // puts the relay token in Authorization.
            const bool authorised = request.Header("X-Relay-Route-Key") == "relay-secret" &&
                                    request.Header("Authorization") == "Bearer access-secret";
            return authorised ? Status(200) : Status(401);
        });
        const ScopedClient client(RelayProfile(a.BaseUrl(), relay.BaseUrl()));

        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QVERIFY2(outcome.Value, qPrintable(outcome.Message));
        QCOMPARE(Log(relay), (QStringList{Discovery, Discovery, Relayed}));
        // The exact count is checked only for normal replies, because the access manager may
        // repeat a request after a hang-up.
        if (hangUp)
            QVERIFY(!hangingA.RequestLines().isEmpty());
        else
            QCOMPARE(Log(a).size(), 1);
        // B fails as well in these rows, so even a new address leads on to the relay, after
        // exactly one try.
        QCOMPARE(Log(b).size(), rediscoverB ? 1 : 0);
        QVERIFY(client->RelayIsSticky());
    }

    void stickyRelayIsTheOnlyRoute() {
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("GET", "/api/status", Status(502));
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        // The relay's outer 200 makes it sticky whatever the reply holds.
        relay.Route("GET", RelayedStatusPath, Status(200, "not a status"));
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()));
        // The unreadable body is reported as an error, but the relay still counts as reached.
        QCOMPARE(Await(client->GetStatusAsync()).Message, M::UnreadableReplyMessage.toString());
        QVERIFY(client->RelayIsSticky());
        // Replaces the earlier reply for this path, so the relay itself now fails.
        relay.Route("GET", RelayedStatusPath, Status(502));
        const qsizetype originRequests = Log(origin).size();
        const qsizetype relayRequests = Log(relay).size();

        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Message, ApiClient::DefaultMessage(502));
        QCOMPARE(Log(origin).size(), originRequests);
        // Once the relay is sticky, its failure is final. The second call adds one relayed
        // request, with no new discovery and no attempt at the origin.
        QCOMPARE(Log(relay).mid(relayRequests), QStringList{Relayed});
    }

    void discoveryFailureFallsBackToProfileBase_data() {
        QTest::addColumn<int>("failure"); // 0 refused, 1 404, 2 hang-up, 3 refused address
        QTest::newRow("refused") << 0;
        QTest::newRow("404") << 1;
        QTest::newRow("hang-up") << 2;
        QTest::newRow("non-service https host") << 3;
        QTest::newRow("http to a DNS name") << 4;
    }

    // When discovery yields no usable address, the client goes on with the base from the profile.
    // Relay refused, 404 and hang-up give no address at all; in the last two rows the relay
    // replies with 200 but names an address the client does not accept.
    void discoveryFailureFallsBackToProfileBase() {
        QFETCH(int, failure);
        TestHttpServer origin;
        TestHttpServer relay;
        RawFaultServer hangingRelay(RawFaultServer::Fault::HangUpAfterRequest);
        origin.Route("GET", "/api/status", Status(200));
        QUrl relayUrl = relay.BaseUrl();
        // Nothing listens on this port, so the connection is refused at once. The local relay
        // stays idle in this row.
        if (failure == 0)
            relayUrl = Testing::ClosedPortUrl();
        if (failure == 1)
            ScriptDiscovery(relay, {Status(404, {})});
        if (failure == 2)
            relayUrl = hangingRelay.BaseUrl();
        if (failure == 3)
            ScriptDiscovery(relay, {Status(200, "{\"baseAddress\":\"https://example.com\"}")});
        if (failure == 4) {
            // Keeps the origin's port and scheme and changes only the host from an address to a
            // name, so the name alone is the reason for the refusal.
            QUrl byName = origin.BaseUrl();
            byName.setHost(u"localhost"_s);
            ScriptDiscovery(relay, {Status(200, Endpoint(byName))});
        }
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relayUrl));
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QVERIFY2(outcome.Value, qPrintable(outcome.Message));
        QCOMPARE(Log(origin), QStringList{Direct});
        // In the localhost row the name means this same machine, so the log alone could look right
        // even if the client had taken the discovered address. The reported base settles it.
        QCOMPARE(client->BaseUrl(), Text(origin.BaseUrl()));
    }

    // A discovery reply that arrives with 200 but cannot be parsed is an error in its own right.
    // Unlike the 404 case there is no fallback to the profile's base, so the origin sees nothing.
    void brokenDiscoveryJsonFailsWithoutContactingAnOrigin() {
        TestHttpServer origin;
        TestHttpServer relay;
        ScriptDiscovery(relay, {Status(200, "{\"baseAddress\":")});
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()));
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Kind, u"discovery"_s);
        QCOMPARE(outcome.Message, M::UnreadableReplyMessage.toString());
        QCOMPARE(Log(origin).size(), 0);
        QCOMPARE(Log(relay), QStringList{Discovery});
    }

    // With no base and no discovered address there is nothing to try directly. The client asks
    // discovery a second time and then uses the relay, so two 404 replies do not stop the request.
    void relayOnlyProfileSurvivesFailedDiscovery() {
        TestHttpServer relay;
        ScriptDiscovery(relay, {Status(404, {})});
        relay.Route("GET", RelayedStatusPath, Status(200));
        ConnectionProfile profile = RelayProfile(QUrl(), relay.BaseUrl());
        profile.BaseUrl = QString();
        const ScopedClient client(profile);
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QVERIFY2(outcome.Value, qPrintable(outcome.Message));
        QCOMPARE(Log(relay), (QStringList{Discovery, Discovery, Relayed}));
    }

    void withoutBaseOrRelayTheRequestFails() {
        ConnectionProfile profile = PlainProfile(QUrl());
        // A base of spaces counts as no base at all and gives the message for a missing address.
        profile.BaseUrl = u"  "_s;
        const ScopedClient client(profile);
        QCOMPARE(Await(client->GetStatusAsync()).Message, M::NoBaseUrlMessage.toString());
    }

    void sealedViaRelayFailureIsNotOpened_data() {
        QTest::addColumn<int>("failure");
        QTest::newRow("502") << 502;
        QTest::newRow("530") << 530;
    }

    // The outer status is looked at before the envelope. The bodies here are not sealed, so an
    // attempt to open them would give a different error from the status message expected below.
    void sealedViaRelayFailureIsNotOpened() {
        QFETCH(int, failure);
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("POST", "/api/env", Status(failure, "not sealed"));
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        relay.Route("POST", RelayedSealedPath, Status(failure, "not sealed either"));
        ConnectionProfile profile = RelayProfile(origin.BaseUrl(), relay.BaseUrl());
        profile.Key = KeyText();
        const ScopedClient client(profile);

        const Outcome<OperationResult> outcome = Await(client->RunSearchActionAsync());
        QCOMPARE(outcome.Message, ApiClient::DefaultMessage(failure));
        const QList<RecordedRequest> direct = origin.Requests();
        const QList<RecordedRequest> relayed = relay.Requests();
        QCOMPARE(direct.size(), 1);
        // Two discoveries and one relayed request, the relayed one last.
        QCOMPARE(relayed.size(), 3);
        const RecordedRequest& last = relayed.back();
        // The relay sees only its own token. The access token must not appear in the outer
        // headers, since the relay can read those.
        QCOMPARE(last.Header("X-Relay-Route-Key"), QByteArray("relay-secret"));
        QCOMPARE(last.Header("Authorization"), QByteArray());
        const Ref<EnvelopeRequest> first = OpenRequest(direct.front().Body);
        const Ref<EnvelopeRequest> second = OpenRequest(last.Body);
        QVERIFY(first && second);
        // The sealed path is the operation's own, without the relay prefix that the outer request
        // uses.
        QCOMPARE(second->Path, u"/api/task"_s);
        QVERIFY(first->RequestId != second->RequestId); // a new id for every attempt
    }

    // The relay can set any outer status but cannot seal: a plain record under a 2xx is refused.
    void sealedViaRelayOnlyAnOpenedReplyIsData_data() {
        QTest::addColumn<int>("outerStatus");
        for (const int status : {201, 203, 204, 206})
            QTest::newRow(qPrintable(QString::number(status))) << status;
    }

    // The body is a valid status record sent in the clear under a success code. Without the
    // sealing check the client would accept it as data; it must report an unopenable reply
    // instead.
    void sealedViaRelayOnlyAnOpenedReplyIsData() {
        QFETCH(int, outerStatus);
        TestHttpServer origin;
        TestHttpServer relay;
        // The direct attempt has to fail first, or the request would not reach the relay.
        origin.Route("POST", "/api/env", Status(502, "not sealed"));
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        relay.Route("POST", RelayedSealedPath, Status(outerStatus, "{\"displayName\":\"위조\"}"));
        ConnectionProfile profile = RelayProfile(origin.BaseUrl(), relay.BaseUrl());
        profile.Key = KeyText();
        const ScopedClient client(profile);

        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Kind, u"api"_s);
        QCOMPARE(outcome.Message, M::UnopenableReplyMessage.toString());
        QCOMPARE(relay.Requests().size(), 3); // discovery twice, then the relayed request
    }

    void directStallEndsAtTheDeadlineWithoutRelay() {
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("GET", "/api/status", TestReply::Stall());
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        relay.Route("GET", RelayedStatusPath, Status(200));
        // The short limit of 300 ms keeps the test quick, as the origin does not answer.
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()),
                                  std::make_unique<HttpClient>(300ms));
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Kind, u"cancelled"_s);
        // The 300 ms limit appears as 1 in the text, not as 0.
        QCOMPARE(outcome.Message, M::TimedOutMessage.toString().arg(1));
        // A timeout ends the request. Unlike a 502 or a hang-up it triggers neither a second
        // discovery nor the relay, although the relay would have replied with 200.
        QCOMPARE(Log(relay), QStringList{Discovery});
    }

    void cancellationIsNotRetried() {
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("GET", "/api/status", TestReply::Stall());
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()));
        std::stop_source stop;
        // QCoro tasks start running when they are created, so the request is already under way
        // while QTRY_COMPARE turns the event loop. Waiting on the task right here would block
        // until the stalled request ended.
        QCoro::Task<Outcome<ServerStatus>> status =
            Capture(client->GetStatusAsync(stop.get_token()));
        // Cancelled once the direct request is out, where a failure would go on to the relay.
        QTRY_COMPARE(origin.RequestCount(), 1);
        stop.request_stop();
        const Outcome<ServerStatus> outcome = QCoro::waitFor(std::move(status));
        QCOMPARE(outcome.Kind, u"cancelled"_s);
        QCOMPARE(outcome.Message, M::CancelledMessage.toString());
        // One discovery and nothing after it: cancelling stops the chain, where a failed request
        // would have gone on.
        QCOMPARE(Log(relay), QStringList{Discovery});
    }

    // The discovered address is kept by the client, so three successive calls cost one discovery
    // and three direct requests.
    void discoveryRunsOncePerClient() {
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("GET", "/api/status", Status(200));
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()));
        for (int i = 0; i < 3; ++i)
            QVERIFY(Await(client->GetStatusAsync()).Value);
        QCOMPARE(Log(relay), QStringList{Discovery});
        QCOMPARE(Log(origin).size(), 3);
    }

    void requestsInFlightKeepTheirPlanWhenTheRelayTurnsSticky() {
        TestHttpServer origin;
        TestHttpServer relay;
        origin.Route("GET", "/api/status", Status(502));
        ScriptDiscovery(relay, {Status(200, Endpoint(origin.BaseUrl()))});
        relay.Route("GET", RelayedStatusPath, Status(200));
        // Both direct replies wait, so the second fails only after the first made the relay
        // sticky; it still re-discovers before it goes to the relay.
        origin.Hold("GET", "/api/status");
        const ScopedClient client(RelayProfile(origin.BaseUrl(), relay.BaseUrl()));

        QCoro::Task<Outcome<ServerStatus>> first = Capture(client->GetStatusAsync());
        QCoro::Task<Outcome<ServerStatus>> second = Capture(client->GetStatusAsync());
        // Both requests must have passed discovery and reached the origin before either reply is
        // released. Only then were both planned while the relay was not yet sticky.
        QTRY_COMPARE(origin.HeldCount("GET", "/api/status"), 2);
        // Whichever request is released first makes the relay sticky; then the other fails.
        origin.ReleaseOne("GET", "/api/status");
        QTRY_VERIFY(client->RelayIsSticky());
        // Releases the reply still held, so the other request fails now, with the relay already
        // sticky.
        origin.Release("GET", "/api/status");
        QVERIFY(QCoro::waitFor(std::move(first)).Value);
        QVERIFY(QCoro::waitFor(std::move(second)).Value);
        QCOMPARE(Log(origin).size(), 2);
        // Two for each request: one before the direct attempt and one after its failure. Requests
        // that start together therefore do not share the first discovery.
        QCOMPARE(Log(relay).count(Discovery), 4);
        QCOMPARE(Log(relay).count(Relayed), 2);

        // A request started after the change goes straight to the relay. Only the relayed count
        // rises, from 2 to 3.
        QVERIFY(Await(client->GetStatusAsync()).Value);
        QCOMPARE(Log(origin).size(), 2);
        QCOMPARE(Log(relay).count(Discovery), 4);
        QCOMPARE(Log(relay).count(Relayed), 3);
    }

    void refusedAddressesAreNeverContacted_data() {
        QTest::addColumn<bool>("asRelay");
        QTest::newRow("base over http to a DNS name") << false;
        QTest::newRow("relay over http to a DNS name") << true;
    }

    // Uses a server that is really listening, so a count of zero shows that the client refused the
    // address and not that the connection failed. The rule holds for the base and for the relay,
    // each with its own message.
    void refusedAddressesAreNeverContacted() {
        QFETCH(bool, asRelay);
        TestHttpServer server;
        QUrl byName = server.BaseUrl();
        byName.setHost(u"localhost"_s);
        ConnectionProfile profile = asRelay ? RelayProfile(QUrl(), byName) : PlainProfile(byName);
        // Without a base there is no fallback, so the refusal of the relay becomes the result of
        // the call.
        if (asRelay)
            profile.BaseUrl = QString();
        const ScopedClient client(profile);
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Kind, u"api"_s);
        // The message names the host and port but no scheme, path or token.
        const QString host = u"localhost:"_s + QString::number(server.Port());
        QCOMPARE(outcome.Message, asRelay
                                      ? M::RefusedAddressPrefix + host + M::RefusedAddressSuffix
                                      : M::RefusedBaseUrlPrefix + host + M::RefusedBaseUrlSuffix);
        VerifyNoSecret(outcome.Message);
        QCOMPARE(server.RequestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(ApiRelayTest)
#include "ApiRelayTest.moc"
