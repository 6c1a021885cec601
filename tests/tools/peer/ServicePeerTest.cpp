/*
 * Tests the service peer over real HTTP requests, in its plain and its sealed form, and the relay
 * peer in front of it. The helpers build a correct request or envelope, and the tests spoil one
 * part of it and compare the status. A sealed exchange has two statuses: the outer one tells
 * whether the envelope was accepted, the inner one, readable after opening the reply with the key
 * and the request id, tells how the operation went. Peers are created inside the test functions,
 * so scripted faults, held replies and written content do not leak from one data row to the next.
 */
#include "peer/ServicePeer.h"

#include "peer/RelayPeer.h"
#include "records/FeedItemPage.h"
#include "records/OperationResult.h"
#include "records/ResolvedEndpoint.h"
#include "records/ServerStatus.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "support/HttpClient.h"
#include "support/PeerSetUp.h"
#include "viewmodels/GroupStyling.h"
#include "wire/ApiProtocol.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace AP = ApiProtocol;

// Lets QTest carry the enum in a data column. The macro has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(Brenvik::Testing::SealedFault)

namespace {

constexpr std::chrono::seconds Deadline{20};
// Test and peer share this key. The refusal test uses another of the same length, so the value
// alone makes it wrong.
const QByteArray Key(32, '\x42');
const QString InstallationId = u"0123456789abcdef0123456789abcdef"_s;
const QString Platform = u"QtDesktop"_s;

QByteArray Bytes(QLatin1StringView text) {
    return QByteArray(text.data(), text.size());
}

// The same installation id and platform go into PlainRequest() and Envelope(), so an unchanged
// request matches what the peer expects. Without a channel key the peer is plain.
ServicePeer::Options PeerOptions(bool sealed) {
    ServicePeer::Options options;
    options.InstallationId = InstallationId;
    options.PlatformName = Platform;
    if (sealed)
        options.ChannelKey = Key;
    return options;
}

// The target is joined as text, so it has to bring its own leading slash. Strict parsing does not
// repair the text, which matters to the rows about escaping.
QNetworkRequest At(const QUrl& base, const QByteArray& target) {
    return QNetworkRequest(QUrl(base.toString() + QString::fromLatin1(target), QUrl::StrictMode));
}

// Builds a request that passes all the peer's checks. A test then breaks one part by setting a
// header again, which replaces the value set here.
QNetworkRequest PlainRequest(const ServicePeer& peer, const QByteArray& target) {
    QNetworkRequest request = At(peer.BaseUrl(), target);
    request.setRawHeader("Authorization", Bytes(AP::AuthorizationScheme) + ' ' +
                                              peer.PeerOptions().AccessToken.toUtf8());
    request.setRawHeader(Bytes(AP::InstallationIdHeader), InstallationId.toUtf8());
    request.setRawHeader(Bytes(AP::PlatformHeader), Platform.toUtf8());
    return request;
}

// The identity that a plain request carries in HTTP headers travels inside the envelope here. The
// result is a GET without a body; tests that need something else change the fields before sealing.
EnvelopeRequest Envelope(QString path, QString requestId, qint64 sentAt) {
    OrderedEntries<QString> headers{{AP::SealedInstallationIdKey, InstallationId},
                                    {AP::SealedPlatformKey, Platform}};
    return EnvelopeRequest{.Method = u"GET"_s,
                           .Path = std::move(path),
                           .Headers = TextTextMap(std::move(headers)),
                           .Body = {},
                           .SentAt = sentAt,
                           .RequestId = std::move(requestId)};
}

// Callers keep the id, as OpenResponse() needs it again to open the reply.
QString NewId() {
    return *EnvelopeCrypto::NewRequestId();
}

qint64 Now() {
    return QDateTime::currentSecsSinceEpoch();
}

// Takes bytes that are already sealed, so a test can send the very same envelope twice.
HttpResponse PostSealed(HttpClient& http, const ServicePeer& peer, const QByteArray& sealed) {
    QNetworkRequest request = At(peer.BaseUrl(), Bytes(AP::SealedPath));
    request.setRawHeader("Content-Type", Bytes(AP::SealedMediaType));
    return QCoro::waitFor(http.SendAsync("POST", request, sealed));
}

// The key parameter lets a test seal with a key the peer does not have.
HttpResponse SendEnvelope(HttpClient& http, const ServicePeer& peer,
                          const EnvelopeRequest& envelope, const QByteArray& key = Key) {
    return PostSealed(http, peer, *EnvelopeCrypto::SealRequest(key, envelope));
}

} // namespace

class ServicePeerTest : public QObject {
    Q_OBJECT

private slots:
    void plainChecks_data();
    void plainChecks();
    void plainRequestToSealedOrigin();
    void sealedExchange();
    void sealedRefusals_data();
    void sealedRefusals();
    void sealedFaults_data();
    void sealedFaults();
    void heldReplyWaitsForRelease();
    void writesChangeContent();
    void sampleContentLoads();
    void relayDiscoversAndForwards();
};

// An empty header name leaves the request as PlainRequest() built it; otherwise the row replaces
// or adds that one header.
void ServicePeerTest::plainChecks_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    const QByteArray status = Bytes(AP::StatusPath);
    const QByteArray tags = Bytes(AP::SaveTagsPath);
    const QByteArray json = Bytes(AP::JsonMediaType);
    QTest::newRow("all present") << QByteArray("GET") << status << QByteArray() << QByteArray()
                                 << QByteArray() << 200;
    // The null value takes away the token that PlainRequest() set.
    QTest::newRow("no token") << QByteArray("GET") << status << QByteArray("Authorization")
                              << QByteArray() << QByteArray() << 401;
    QTest::newRow("another token") << QByteArray("GET") << status << QByteArray("Authorization")
                                   << QByteArray("Bearer nope") << QByteArray() << 401;
    QTest::newRow("another installation")
        << QByteArray("GET") << status << Bytes(AP::InstallationIdHeader)
        << QByteArray("ffffffffffffffff") << QByteArray() << 400;
    QTest::newRow("platform not escaped")
        << QByteArray("GET") << status << Bytes(AP::PlatformHeader) << QByteArray("Qt Desktop")
        << QByteArray() << 400;
    QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/api/nothing") << QByteArray()
                                  << QByteArray() << QByteArray() << 404;
    QTest::newRow("wrong method") << QByteArray("POST") << status << QByteArray() << QByteArray()
                                  << QByteArray() << 405;
    QTest::newRow("id not escaped") << QByteArray("GET") << QByteArray("/api/feed/item/a!b")
                                    << QByteArray() << QByteArray() << QByteArray() << 400;
    // The body is valid for this path, so the media type alone causes the 415.
    QTest::newRow("write without JSON type")
        << QByteArray("PUT") << tags << QByteArray("Content-Type") << QByteArray("text/plain")
        << QByteArray(R"({"topics":[]})") << 415;
    // This is well-formed JSON, but "topics" is a number where a list belongs, so it gives 400 and
    // not 415.
    QTest::newRow("write of another record")
        << QByteArray("PUT") << tags << QByteArray("Content-Type") << json
        << QByteArray(R"({"topics":7})") << 400;
    QTest::newRow("write") << QByteArray("PUT") << tags << QByteArray("Content-Type") << json
                           << QByteArray(R"({"topics":["walk"]})") << 200;
}

void ServicePeerTest::plainChecks() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    ServicePeer peer(PeerOptions(false));
    QNetworkRequest request = PlainRequest(peer, target);
    if (!header.isEmpty())
        request.setRawHeader(header, value);
    HttpClient http(Deadline);
    const HttpResponse response = QCoro::waitFor(http.SendAsync(method, request, body));
    QVERIFY2(response.Status == status,
             qPrintable(response.Error + QString::number(response.Status)));
    // A refusal must carry a readable OperationResult, not just a status. Successful replies hold
    // other records, so they are left out.
    if (status != 200)
        QVERIFY(ContractsJsonContext::Default().Read<OperationResult>(response.Body).Ok());
}

// The request would pass on a plain peer, so the 426 comes from the missing envelope.
void ServicePeerTest::plainRequestToSealedOrigin() {
    ServicePeer peer(PeerOptions(true));
    HttpClient http(Deadline);
    const HttpResponse response =
        QCoro::waitFor(http.SendAsync("GET", PlainRequest(peer, Bytes(AP::StatusPath))));
    QCOMPARE(response.Status, 426);
}

void ServicePeerTest::sealedExchange() {
    ServicePeer peer(PeerOptions(true));
    HttpClient http(Deadline);
    const QString id = NewId();
    // The sealed bytes are kept, since the replay check below has to post them unchanged.
    const QByteArray sealed =
        *EnvelopeCrypto::SealRequest(Key, Envelope(AP::StatusPath, id, Now()));
    const HttpResponse response = PostSealed(http, peer, sealed);
    QVERIFY2(response.Status == 200, response.Body.constData());
    QCOMPARE(response.ContentType, Bytes(AP::SealedMediaType));
    // Opening with this request's id also shows that the reply belongs to this request.
    const Ref<EnvelopeResponse> inner = EnvelopeCrypto::OpenResponse(Key, id, response.Body);
    QVERIFY(inner);
    QCOMPARE(inner->Status, 200);
    const auto status = ContractsJsonContext::Default().Read<ServerStatus>(*inner->Body);
    QVERIFY(status.Ok());
    QCOMPARE(peer.OpenedEnvelopes().size(), 1);

    // The same bytes again are a replay.
    QCOMPARE(PostSealed(http, peer, sealed).Status, 409);
    // The count stays at 1: the replay was refused without being listed as opened.
    QCOMPARE(peer.OpenedEnvelopes().size(), 1);
}

// "row" selects the change made in the test's switch, so the two lists have to stay in step. An
// inner status of 0 is a filler for rows whose outer status is not 200, where it is not compared.
void ServicePeerTest::sealedRefusals_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("outerStatus");
    QTest::addColumn<int>("innerStatus");
    QTest::newRow("another key") << 0 << 401 << 0;
    // Together the time rows fix the window: 360 seconds off is refused in either direction and
    // 240 seconds of age is accepted, so the limit for old envelopes lies between four and six
    // minutes.
    QTest::newRow("sent six minutes ago") << 1 << 409 << 0;
    QTest::newRow("sent six minutes ahead") << 2 << 409 << 0;
    QTest::newRow("sent four minutes ago") << 3 << 200 << 200;
    QTest::newRow("request id of 21 characters") << 4 << 400 << 0;
    QTest::newRow("extra header key") << 5 << 400 << 0;
    QTest::newRow("body without content type key") << 6 << 400 << 0;
    // The envelope itself is valid in this row and the next, so it is accepted with 200 and the
    // refusal appears inside.
    QTest::newRow("path that is no API path") << 7 << 200 << 404;
    QTest::newRow("wrong method for the path") << 8 << 200 << 405;
    QTest::newRow("unknown method") << 9 << 400 << 0;
}

void ServicePeerTest::sealedRefusals() {
    QFETCH(int, row);
    QFETCH(int, outerStatus);
    QFETCH(int, innerStatus);
    ServicePeer peer(PeerOptions(true));
    HttpClient http(Deadline);
    const QString id = NewId();
    EnvelopeRequest envelope = Envelope(AP::StatusPath, id, Now());
    QByteArray key = Key;
    switch (row) {
    case 0:
        key = QByteArray(32, '\x43');
        break;
    case 1:
        envelope.SentAt -= 360;
        break;
    case 2:
        envelope.SentAt += 360;
        break;
    case 3:
        envelope.SentAt -= 240;
        break;
    case 4:
        // This shortens the envelope's copy. The local id keeps its full length, but the row
        // expects 400 and so does not reach the opening below.
        envelope.RequestId.chop(1);
        break;
    case 5: {
        // The list is copied out, extended and wrapped again, so the two expected headers stay and
        // the new one is surplus.
        OrderedEntries<QString> headers = *envelope.Headers;
        headers.append({u"authorization"_s, u"Bearer x"_s});
        envelope.Headers = TextTextMap(headers);
        break;
    }
    case 6:
        // The method, path and body would suit a write, but Envelope() sets just the installation
        // id and platform, so the content type key is missing.
        envelope.Method = u"PUT"_s;
        envelope.Path = AP::SaveTagsPath;
        envelope.Body = ByteArray(QByteArray(R"({"topics":[]})"));
        break;
    case 7:
        envelope.Path = u"/api/nothing"_s;
        break;
    case 8:
        // POST is a known method that the status path does not take, hence an inner 405. DELETE in
        // the next case is refused with the envelope, as an outer 400.
        envelope.Method = u"POST"_s;
        break;
    case 9:
        envelope.Method = u"DELETE"_s;
        break;
    }
    const HttpResponse response = SendEnvelope(http, peer, envelope, key);
    QCOMPARE(response.Status, outerStatus);
    if (outerStatus == 200) {
        const Ref<EnvelopeResponse> inner = EnvelopeCrypto::OpenResponse(Key, id, response.Body);
        QVERIFY(inner);
        QCOMPARE(inner->Status, innerStatus);
    }
}

// "opens" tells whether the client can open the reply, and a size of -1 leaves the length
// unchecked. The first rows answer 200 outside and still must not open, so a client cannot rely on
// the outer status.
void ServicePeerTest::sealedFaults_data() {
    QTest::addColumn<SealedFault>("fault");
    QTest::addColumn<int>("outerStatus");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("another id") << SealedFault::OtherRequestId << 200 << false << qsizetype(-1);
    QTest::newRow("another key") << SealedFault::OtherKey << 200 << false << qsizetype(-1);
    QTest::newRow("flipped tag") << SealedFault::FlippedTag << 200 << false << qsizetype(-1);
    QTest::newRow("empty body") << SealedFault::EmptyBody << 200 << false << qsizetype(0);
    QTest::newRow("27 bytes") << SealedFault::ShortBody << 200 << false << qsizetype(27);
    QTest::newRow("inner 409") << SealedFault::Inner409 << 200 << true << qsizetype(-1);
    QTest::newRow("outer 502") << SealedFault::Outer502 << 502 << false << qsizetype(-1);
    QTest::newRow("outer 426") << SealedFault::Outer426 << 426 << false << qsizetype(-1);
    QTest::newRow("outer 204") << SealedFault::Outer204 << 204 << false << qsizetype(0);
}

void ServicePeerTest::sealedFaults() {
    QFETCH(SealedFault, fault);
    QFETCH(int, outerStatus);
    QFETCH(bool, opens);
    QFETCH(qsizetype, size);
    ServicePeer peer(PeerOptions(true));
    // The fault is tied to the operation, so the request sent below has to ask for the status to
    // meet it.
    peer.ScriptSealedFault(ServiceOperation::GetStatus, fault);
    HttpClient http(Deadline);
    const QString id = NewId();
    const HttpResponse response = SendEnvelope(http, peer, Envelope(AP::StatusPath, id, Now()));
    QCOMPARE(response.Status, outerStatus);
    if (size >= 0)
        QCOMPARE(response.Body.size(), size);
    const Ref<EnvelopeResponse> inner = EnvelopeCrypto::OpenResponse(Key, id, response.Body);
    // OpenResponse() reports failure as a null reference, which has to agree with the row.
    QCOMPARE(bool(inner), opens);
    if (inner) {
        // The status is fixed because "inner 409" is the one row that opens. Its reply must also
        // carry a message.
        QCOMPARE(inner->Status, 409);
        const auto result = ContractsJsonContext::Default().Read<OperationResult>(*inner->Body);
        QVERIFY(result.Ok() && !result.Value().Message.isEmpty());
    }
}

void ServicePeerTest::heldReplyWaitsForRelease() {
    ServicePeer peer(PeerOptions(true));
    RelayPeer relay;
    // The relay hands requests to the same peer, so direct and relayed requests count towards the
    // same held operation.
    relay.ForwardTo(&peer);
    peer.Hold(ServiceOperation::GetStatus);
    HttpClient http(Deadline);

    // Held sealed at the origin, and held when a relay forwards it.
    QNetworkRequest direct = At(peer.BaseUrl(), Bytes(AP::SealedPath));
    direct.setRawHeader("Content-Type", Bytes(AP::SealedMediaType));
    // The relayed address puts the route id before the sealed path, and the relay asks for its own
    // token in a separate header.
    QNetworkRequest relayed =
        At(relay.BaseUrl(), Bytes(AP::RelayRouteInfix) + relay.PeerOptions().RouteId.toUtf8() +
                                Bytes(AP::SealedPath));
    relayed.setRawHeader("Content-Type", Bytes(AP::SealedMediaType));
    relayed.setRawHeader(Bytes(AP::RelayTokenHeader), relay.PeerOptions().RelayToken.toUtf8());
    const QString firstId = NewId();
    const QString secondId = NewId();
    // The task is started but not awaited, as its reply cannot come yet. The QTRY checks keep the
    // event loop running, which lets the request go out.
    auto first =
        http.SendAsync("POST", direct,
                       *EnvelopeCrypto::SealRequest(Key, Envelope(AP::StatusPath, firstId, Now())));
    // Waiting until the first request is held fixes the order; otherwise the second could arrive
    // before it and be released in its place.
    QTRY_COMPARE(peer.HeldCount(ServiceOperation::GetStatus), 1);
    auto second = http.SendAsync(
        "POST", relayed,
        *EnvelopeCrypto::SealRequest(Key, Envelope(AP::StatusPath, secondId, Now())));
    QTRY_COMPARE(peer.HeldCount(ServiceOperation::GetStatus), 2);

    peer.ReleaseOne(ServiceOperation::GetStatus);
    QTRY_VERIFY(first.isReady());
    // Releasing one reply must leave the other held, so a finished second request here would mean
    // that both were let go.
    QVERIFY(!second.isReady());
    QVERIFY(EnvelopeCrypto::OpenResponse(Key, firstId, QCoro::waitFor(std::move(first)).Body));
    // This frees what is still held, so waiting for the second reply can end.
    peer.Release(ServiceOperation::GetStatus);
    QVERIFY(EnvelopeCrypto::OpenResponse(Key, secondId, QCoro::waitFor(std::move(second)).Body));
}

void ServicePeerTest::writesChangeContent() {
    ServicePeer peer(PeerOptions(false));
    ServiceContent content;
    // The ids run from f0 to f6, so an item's number equals its index and its offset in the
    // unfiltered feed.
    for (int n = 0; n < 7; ++n)
        content.FeedItems.append(FeedItem{.Id = u"f%1"_s.arg(n), .Name = u"항목 %1"_s.arg(n)});
    content.VoteValues = {{u"up"_s, 1}, {u"down"_s, -1}};
    peer.SetContent(content);
    HttpClient http(Deadline);
    const auto page = [&](const QByteArray& query) {
        const HttpResponse response = QCoro::waitFor(
            http.SendAsync("GET", PlainRequest(peer, Bytes(AP::FeedItemsPath) + query)));
        return ContractsJsonContext::Default().Read<FeedItemPage>(response.Body).Value();
    };

    // From offset 5, two of the seven items are left, f5 and f6, though five are asked for. Total
    // still counts all seven.
    const FeedItemPage tail = page("offset=5&limit=5");
    QCOMPARE(tail.Total, 7);
    QCOMPARE(tail.Items->size(), 2);
    QCOMPARE(tail.Items->first()->Id, u"f5"_s);
    QCOMPARE(page("offset=2&limit=1").Items->first()->Id, u"f2"_s);
    // The query is percent-encoded UTF-8 with %20 for the space, so it also tests decoding. One of
    // the seven names contains the text.
    QCOMPARE(page("q=%ED%95%AD%EB%AA%A9%206").Items->size(), 1); // "항목 6"

    const auto vote = [&](const QByteArray& value) {
        return QCoro::waitFor(
                   http.SendAsync("POST", PlainRequest(peer, Bytes(AP::ItemPrefix) + "f1" +
                                                                 Bytes(AP::ItemVoteInfix) + value)))
            .Status;
    };
    QCOMPARE(vote("up"), 200);
    // A vote name missing from VoteValues is refused, and the checks below show that the earlier
    // vote still stands.
    QCOMPARE(vote("sideways"), 400);
    const Ref<FeedItem> voted = peer.Content().FeedItems[1];
    QCOMPARE(voted->MyVote, 1);
    QCOMPARE(voted->Score, 1);
    QCOMPARE(vote("down"), 200);
    // The new vote replaces the old one: the score goes from 1 to -1, where adding the two votes
    // would give 0.
    QCOMPARE(peer.Content().FeedItems[1]->Score, -1);
}

void ServicePeerTest::sampleContentLoads() {
    QString error;
    const std::optional<ServiceContent> content =
        ServiceContent::Load(SampleContentFolder(), error);
    QVERIFY2(content, qPrintable(error));
    QVERIFY(content->FeedItems.size() >= 120);
    QVERIFY(!content->Entities.isEmpty() && !content->Groups.isEmpty());
    QVERIFY(!content->Documents.isEmpty());
    for (const Ref<GroupDetail>& group : content->Groups) {
        // A group kind without an entry in the styling table fails here with the kind as the
        // message.
        QVERIFY2(std::find(GroupStyling::KindCodes.begin(), GroupStyling::KindCodes.end(),
                           group->Group->Kind) != GroupStyling::KindCodes.end(),
                 qPrintable(group->Group->Kind));
        // The flag and the stored documents must agree both ways: a promised document has to
        // exist, and an entry without the flag must have none.
        for (const Ref<GroupEntry>& entry : *group->Entries)
            QCOMPARE(content->Documents.contains(
                         ServiceContent::DocumentKey(group->Group->Id, entry->Number)),
                     entry->HasDocument);
    }

    QVERIFY(!ServiceContent::Load(QDir::tempPath() + u"/no-such-content"_s, error));
    // The error has to name the file that could not be read, so a wrong folder is easy to
    // recognise.
    QVERIFY(error.contains(u"status.json"_s));
}

void ServicePeerTest::relayDiscoversAndForwards() {
    ServicePeer origin(PeerOptions(false));
    RelayPeer relay;
    relay.ForwardTo(&origin);
    relay.AnnounceBase(origin.BaseUrl().toString());
    HttpClient http(Deadline);
    const QByteArray route = Bytes(AP::RelayRouteInfix) + relay.PeerOptions().RouteId.toUtf8();

    QNetworkRequest discovery = At(relay.BaseUrl(), route);
    // Without the relay token, discovery is refused even though the route exists.
    QCOMPARE(QCoro::waitFor(http.SendAsync("GET", discovery)).Status, 401);
    discovery.setRawHeader("Authorization", Bytes(AP::AuthorizationScheme) + ' ' +
                                                relay.PeerOptions().RelayToken.toUtf8());
    const HttpResponse found = QCoro::waitFor(http.SendAsync("GET", discovery));
    QCOMPARE(found.Status, 200);
    // The relay returns the announced address unchanged, which is what a client would then connect
    // to.
    QCOMPARE(ContractsJsonContext::Default().Read<ResolvedEndpoint>(found.Body).Value().BaseAddress,
             origin.BaseUrl().toString());

    QNetworkRequest relayed = PlainRequest(origin, route + Bytes(AP::StatusPath));
    // PlainRequest() joined the route to the origin's address, so the URL is replaced here while
    // the origin's access token and identity headers stay.
    relayed.setUrl(QUrl(relay.BaseUrl().toString() + QString::fromLatin1(route) + AP::StatusPath));
    // The Authorization header holds the origin's token here, so the relay still misses its own,
    // which forwarding takes from the relay token header. Discovery took the same token from
    // Authorization.
    QCOMPARE(QCoro::waitFor(http.SendAsync("GET", relayed)).Status, 401);
    relayed.setRawHeader(Bytes(AP::RelayTokenHeader), relay.PeerOptions().RelayToken.toUtf8());
    QCOMPARE(QCoro::waitFor(http.SendAsync("GET", relayed)).Status, 200);
    // The origin's HTTP server saw no request, so the 200 above came through the direct hand-over
    // and not over a second connection.
    QCOMPARE(origin.Server().RequestCount(), 0); // forwarded in-process

    QNetworkRequest otherRoute = At(relay.BaseUrl(), Bytes(AP::RelayRouteInfix) + "Other12345");
    // The token is the one discovery accepted, so the 404 is due to the unknown route and not to a
    // failed authorization.
    otherRoute.setRawHeader("Authorization", discovery.rawHeader("Authorization"));
    QCOMPARE(QCoro::waitFor(http.SendAsync("GET", otherRoute)).Status, 404);
}

QTEST_GUILESS_MAIN(ServicePeerTest)
#include "ServicePeerTest.moc"
