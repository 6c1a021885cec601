/*
 * Redeems pairing codes against a local HTTP server and compares how each redemption ended, what
 * text it gave and how many requests went out. A redemption is awaited through Run, which turns
 * the client's exceptions into an Outcome that the test can compare. The client's base address and
 * timeout are static state shared by the tests, so init and cleanup set them around each one. The
 * reply table expects a sealed request first and, after a plain 404, a second request that carries
 * the code itself.
 */
#include "services/PairingClient.h"

#include "peer/PairingPeer.h"
#include "peer/TestHttpServer.h"
#include "security/Base64Url.h"
#include "security/ConnectionPolicy.h"
#include "security/EnvelopeCrypto.h"
#include "security/RedeemCrypto.h"
#include "services/ApiMessages.h"
#include "services/ServiceException.h"
#include "wire/PairingProtocol.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// Lets TestReply be a column type, so that replies_data can store it in a row and replies can
// fetch it. The macro has to stand at global scope, before the first use.
Q_DECLARE_METATYPE(Brenvik::Testing::TestReply)

namespace {

// Already in normalized form, eight characters of upper case and digits, so request bodies can be
// compared with it as it stands.
const QString Code = u"K7Q2M9XA"_s;

// Has neither relay nor key. The Hangul display name makes each comparison of whole profiles cover
// text outside ASCII as well.
const ConnectionProfile Profile{
    .BaseUrl = u"https://home.brvk.link"_s,
    .AccessToken = u"access-token-7f3a9c"_s,
    .RelayUrl = {},
    .RouteId = {},
    .RelayToken = {},
    .DisplayName = u"우리 집"_s,
    .Key = {},
};

// A view that owns nothing: it points into the RedeemCrypto constant, which has to outlive it.
QByteArrayView ReplyAssociatedData() {
    return QByteArrayView(RedeemCrypto::ReplyAssociatedData.data(),
                          RedeemCrypto::ReplyAssociatedData.size());
}

// Copies the characters, so the result does not depend on the lifetime of the text passed in.
QByteArray Bytes(QLatin1StringView text) {
    return QByteArray(text.data(), text.size());
}

// How a redemption ended, so that tests never wait on a task that throws.
struct Outcome {
    // Holds a value only when the task returned; a caught exception leaves it empty.
    std::optional<ConnectionProfile> Profile{};
    // Stays null on success, which matches the null message that the data tables use for a row
    // expecting a profile.
    QString Message{};
    bool Cancelled = false;
};

// Takes the task by value, so the coroutine frame owns it until it ends. The two expected kinds of
// failure become an Outcome; an exception of another type passes on to whoever awaits Run. The
// cancellation handler stands first because handlers are tried in order, and the broader one must
// not take its case.
QCoro::Task<Outcome> Run(QCoro::Task<ConnectionProfile> task) {
    try {
        ConnectionProfile profile = co_await task;
        co_return Outcome{.Profile = std::move(profile)};
    } catch (const RequestCancelled& e) {
        co_return Outcome{.Message = e.Message(), .Cancelled = true};
    } catch (const ServiceException& e) {
        co_return Outcome{.Message = e.Message()};
    }
}

// A sealed reply whose ciphertext has one bit changed.
QByteArray FlippedReplyBody(QByteArrayView key, const QString& link) {
    // The sealed bytes are the nonce followed by the ciphertext. The result is dereferenced
    // unchecked, so key has to be one that SealBytes accepts.
    QByteArray sealed = *EnvelopeCrypto::SealBytes(key, link.toUtf8(), ReplyAssociatedData());
    // The index is the third byte after the nonce. XOR with 0x01 turns 0x41 into 0x40, for
    // example; the nonce stays intact, so the body keeps its form and fails only when it is
    // opened.
    sealed[EnvelopeCrypto::NonceSize + 2] = char(sealed[EnvelopeCrypto::NonceSize + 2] ^ 0x01);
    // Taken after the change, because writing through operator[] may move a byte array to new
    // storage and leave an earlier view behind.
    const QByteArrayView bytes(sealed);
    // The base64url alphabet holds no quotes or backslashes, so both parts can go into the JSON
    // text without escaping.
    return "{\"nonce\":\"" +
           Base64Url::Base64UrlEncode(bytes.first(EnvelopeCrypto::NonceSize)).toLatin1() +
           "\",\"ciphertext\":\"" +
           Base64Url::Base64UrlEncode(bytes.sliced(EnvelopeCrypto::NonceSize)).toLatin1() + "\"}";
}

TestReply Reply(int status, QByteArray body, QByteArray contentType = "application/json") {
    return TestReply{
        .Status = status, .Body = std::move(body), .ContentType = std::move(contentType)};
}

} // namespace

// The fixture for the redemption tests. Qt Test runs the slots in order of declaration, feeds a
// test from the slot of the same name ending in _data, and calls init and cleanup around each data
// row. Each row therefore has its own server, and its request count starts at zero.
class PairingClientTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void normalizeCode_data();
    void normalizeCode();
    void replies_data();
    void replies();
    void sealedRequest_carriesOnlyTheLookupId();
    void peer_redeemsOnBothPaths_data();
    void peer_redeemsOnBothPaths();
    void closedPort_givesTransportMessage();
    void stall_isCancelledAtTheDeadline();
    void cancellation_beforeAnyRequest();
    void refusedBaseUrl_sendsNothing_data();
    void refusedBaseUrl_sendsNothing();
    void derivation_leavesTheEventLoopRunning();

private:
    Outcome Redeem(const QString& code = Code);

    // Derived once for the whole class, since the derivation takes noticeable time; the tests read
    // it and leave it unchanged.
    QByteArray key_;
    QString link_;
    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<HttpClient> http_;
};

// Runs before the data functions, which build sealed bodies from both values.
void PairingClientTest::initTestCase() {
    key_ = RedeemCrypto::DeriveRedeemKey(Code);
    link_ = PairingPeer::AppLink(Profile);
}

// Each new server has an address of its own, so the client's static base address has to be set
// again here. That also replaces a refused address left by an earlier row.
void PairingClientTest::init() {
    server_ = std::make_unique<TestHttpServer>();
    http_ = std::make_unique<HttpClient>(std::chrono::seconds(10));
    PairingClient::SetBaseUrl(server_->BaseUrl().toString());
}

// The client goes before the server it talks to. The timeout is static, so without the reset the
// 300 ms of the stall test would apply to later tests.
void PairingClientTest::cleanup() {
    http_.reset();
    server_.reset();
    PairingClient::SetTimeout(PairingClient::DefaultTimeout);
}

// Blocks the test, but waitFor runs an event loop meanwhile, so timers and network events are
// still handled. The client in http_ is passed by reference and stays alive because the wait ends
// before the test does.
Outcome PairingClientTest::Redeem(const QString& code) {
    return QCoro::waitFor(Run(PairingClient::RedeemWithClientAsync(code, *http_)));
}

void PairingClientTest::normalizeCode_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("code"); // null: no code

    QTest::newRow("none") << QString() << QString();
    QTest::newRow("empty") << u""_s << QString();
    QTest::newRow("lower case") << u"k7q2m9xa"_s << u"K7Q2M9XA"_s;
    QTest::newRow("spaces and dashes inside") << u" k7q2-m9 xa\t"_s << u"K7Q2M9XA"_s;
    QTest::newRow("7 characters") << u"K7Q2M9X"_s << QString();
    QTest::newRow("9 characters") << u"K7Q2M9XAB"_s << QString();
    QTest::newRow("dotless i and long s map into A-Z") << u"k7q2m9ıſ"_s << u"K7Q2M9IS"_s;
    // Seven characters remain once the sharp s is gone, one short of a code.
    QTest::newRow("sharp s is dropped, not doubled") << u"k7q2m9xß"_s << QString();
    QTest::newRow("full-width and Hangul are dropped")
        << u"Ｋ7q2m9xa코드"_s << QString() /* 7 remain */;
    QTest::newRow("accented letters are dropped") << u"k7q2m9xaé"_s << u"K7Q2M9XA"_s;
}

void PairingClientTest::normalizeCode() {
    QFETCH(QString, input);
    QFETCH(QString, code);
    const QString normalized = PairingClient::NormalizeCode(input);
    QCOMPARE(normalized, code);
    // QCOMPARE treats a null and an empty string as equal, so whether there is a code at all needs
    // its own check.
    QCOMPARE(normalized.isNull(), code.isNull());
}

// Each row pairs the reply on the sealed path with the one on the plain path. One expected request
// means that the first reply settles the matter, be it a profile or a failure; two mean that the
// 404 sent the client on to the plain path.
void PairingClientTest::replies_data() {
    QTest::addColumn<TestReply>("sealed");
    QTest::addColumn<TestReply>("plain"); // Status 0: no route
    QTest::addColumn<QString>("message"); // null: the profile is given
    QTest::addColumn<int>("requests");

    const QByteArray sealedLink = PairingPeer::SealedReplyBody(key_, link_);
    // The link is put in unescaped, which works as long as it is Latin-1 text without quotes or
    // backslashes.
    const QByteArray plainLink = "{\"payload\":\"" + link_.toLatin1() + "\"}";
    const TestReply none{.Status = 0};
    const TestReply notFound = Reply(404, {}, "text/plain");
    const QString general = PairingClient::GeneralFailureMessage.toString();
    const QString unopenable = PairingClient::UnopenableReplyMessage.toString();

    QTest::newRow("sealed 200") << Reply(200, sealedLink) << none << QString() << 1;
    QTest::newRow("sealed 200, +json type")
        << Reply(200, sealedLink, "application/vnd.brenvik+json; charset=utf-8") << none
        << QString() << 1;
    QTest::newRow("404, fallback 200") << notFound << Reply(200, plainLink) << QString() << 2;
    QTest::newRow("404, fallback 404 with error")
        << notFound << Reply(404, R"({"error":"만료된 코드입니다."})") << u"만료된 코드입니다."_s
        << 2;
    QTest::newRow("404, fallback 404 without error")
        << notFound << Reply(404, R"({"payload":null})") << general << 2;
    // An error made of white space counts as none, so the user gets the general text instead of a
    // blank one.
    QTest::newRow("404, fallback 404 with blank error")
        << notFound << Reply(404, R"({"error":" \t"})") << general << 2;
    QTest::newRow("404, fallback 429 without error")
        << notFound << Reply(429, {}) << PairingClient::TooManyAttemptsMessage.toString() << 2;
    QTest::newRow("429 with error") << Reply(429, R"({"error":"1분 뒤에 다시 시도하세요."})")
                                    << none << u"1분 뒤에 다시 시도하세요."_s << 1;
    QTest::newRow("429 without error")
        << Reply(429, "{}") << none << PairingClient::TooManyAttemptsMessage.toString() << 1;
    // The error text is taken from a reply only when its content type is JSON; here the body alone
    // would qualify.
    QTest::newRow("500 text/html, even holding JSON")
        << Reply(500, R"({"error":"internal"})", "text/html") << none << general << 1;
    TestReply redirect = Reply(302, {}, "text/plain");
    // Points at the plain path, which has a good reply in this row. A client that followed it
    // would return the profile after a second request, and both expectations would fail.
    redirect.Headers = {{"Location", Bytes(PairingProtocol::RedeemPath)}};
    QTest::newRow("302 is not followed") << redirect << Reply(200, plainLink) << general << 1;
    QTest::newRow("500 broken JSON") << Reply(500, R"({"error":)") << none << general << 1;
    QTest::newRow("200 empty body") << Reply(200, {}) << none << unopenable << 1;
    QTest::newRow("200 JSON null") << Reply(200, "null") << none << unopenable << 1;
    // Sealed correctly, but with 32 bytes of 0x5a in place of the key derived from the code.
    QTest::newRow("200 wrong key")
        << Reply(200, PairingPeer::SealedReplyBody(QByteArray(32, '\x5a'), link_)) << none
        << unopenable << 1;
    // The key is right here. Associated data is authenticated along with the ciphertext, so a
    // different value alone keeps the reply from opening.
    QTest::newRow("200 other associated data")
        << Reply(200, PairingPeer::SealedReplyBody(key_, link_, "pairing-other")) << none
        << unopenable << 1;
    QTest::newRow("200 flipped byte")
        << Reply(200, FlippedReplyBody(key_, link_)) << none << unopenable << 1;
    QTest::newRow("200 text/plain")
        << Reply(200, sealedLink, "text/plain") << none << unopenable << 1;

    // The reply opens, but the profile in it breaks the connection policy. That gives the policy's
    // own message with the host in it, not the one for replies that cannot be opened.
    ConnectionProfile refused = Profile;
    refused.BaseUrl = u"https://files.example.org"_s;
    QTest::newRow("opened link with a refused base")
        << Reply(200, PairingPeer::SealedReplyBody(key_, PairingPeer::AppLink(refused))) << none
        << (ConnectionPolicy::RefusedBaseUrlPrefix + u"files.example.org"_s +
            ConnectionPolicy::RefusedBaseUrlSuffix)
        << 1;
    QTest::newRow("opened text that is no link")
        << Reply(200, PairingPeer::SealedReplyBody(key_, u"hello"_s)) << none << general << 1;
    QTest::newRow("404, fallback 200 that is no JSON")
        << notFound << Reply(200, link_.toLatin1(), "text/plain") << general << 2;
    QTest::newRow("404, fallback 200 without payload")
        << notFound << Reply(200, "{}") << general << 2;
}

void PairingClientTest::replies() {
    QFETCH(TestReply, sealed);
    QFETCH(TestReply, plain);
    QFETCH(QString, message);
    QFETCH(int, requests);
    server_->Route("POST", Bytes(PairingProtocol::SealedRedeemPath), sealed);
    // Without a route here, a row that expects one request has no usable reply waiting on the
    // plain path.
    if (plain.Status != 0)
        server_->Route("POST", Bytes(PairingProtocol::RedeemPath), plain);

    const Outcome outcome = Redeem();

    QCOMPARE(outcome.Message, message);
    QVERIFY(!outcome.Cancelled);
    if (message.isNull())
        QCOMPARE(outcome.Profile, std::optional<ConnectionProfile>(Profile));
    QCOMPARE(server_->RequestCount(), requests);
    // The second request is the fallback. Comparing the exact bytes shows that it holds the code
    // and no further member.
    if (requests == 2)
        QCOMPARE(server_->Requests().at(1).Body, "{\"code\":\"" + Code.toLatin1() + "\"}");
}

void PairingClientTest::sealedRequest_carriesOnlyTheLookupId() {
    PairingPeer peer;
    peer.AddCode(Code, link_);
    peer.Mount(*server_);

    QVERIFY(Redeem().Profile);

    const QList<RecordedRequest> requests = server_->Requests();
    QCOMPARE(requests.size(), 1);
    const RecordedRequest& request = requests.front();
    QCOMPARE(request.Method, "POST");
    QCOMPARE(request.Target, Bytes(PairingProtocol::SealedRedeemPath));
    QCOMPARE(request.Body,
             "{\"lookupId\":\"" + RedeemCrypto::DeriveLookupId(Code).toLatin1() + "\"}");
    QVERIFY(request.Header("Content-Type").startsWith("application/json"));
    QByteArray everything = request.Target + request.Body;
    // The code must not leak through header names or values either, so they are searched together
    // with the path and the body.
    for (const auto& [name, value] : request.Headers)
        everything += name + value;
    QVERIFY(!everything.contains(Code.toLatin1()));
    // Upper-casing what was sent also finds the code in lower or mixed case, such as k7q2m9xa.
    QVERIFY(!everything.toUpper().contains(Code.toLatin1()));
}

void PairingClientTest::peer_redeemsOnBothPaths_data() {
    QTest::addColumn<bool>("sealedEndpoint");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");

    const QString unknown = PairingPeer::UnknownCodeError.toString();
    QTest::newRow("sealed") << true << Code << QString() << 1;
    // With the sealed endpoint off, the first request fails and the second one fetches the
    // profile, hence two.
    QTest::newRow("older service, plain") << false << Code << QString() << 2;
    // Eight valid characters, so the code passes normalization and it is the peer that turns it
    // down.
    QTest::newRow("sealed, unknown code") << true << u"ZZZZ9999"_s << unknown << 1;
    QTest::newRow("plain, unknown code") << false << u"ZZZZ9999"_s << unknown << 2;
}

// Through the shared client, as the connect page redeems.
void PairingClientTest::peer_redeemsOnBothPaths() {
    QFETCH(bool, sealedEndpoint);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(int, requests);
    PairingPeer peer;
    peer.AddCode(Code, link_);
    peer.SetSealedEndpoint(sealedEndpoint);
    peer.Mount(*server_);

    const Outcome outcome = QCoro::waitFor(Run(PairingClient::RedeemAsync(code)));

    QCOMPARE(outcome.Message, message);
    if (message.isNull())
        QCOMPARE(outcome.Profile, std::optional<ConnectionProfile>(Profile));
    QCOMPARE(server_->RequestCount(), requests);
}

void PairingClientTest::closedPort_givesTransportMessage() {
    const QString address = server_->BaseUrl().toString();
    // Nothing listens on the port from here on, so the connection itself fails and no HTTP status
    // comes back.
    server_.reset();
    PairingClient::SetBaseUrl(address);

    const Outcome outcome = Redeem();

    QVERIFY(!outcome.Cancelled);
    QVERIFY2(outcome.Message.startsWith(PairingClient::TransportFailurePrefix),
             qPrintable(outcome.Message));
    QVERIFY(outcome.Message.endsWith(PairingClient::TransportFailureSuffix));
    // Strictly longer than prefix and suffix together, so some reason has to stand between them.
    QVERIFY(outcome.Message.size() > PairingClient::TransportFailurePrefix.size() +
                                         PairingClient::TransportFailureSuffix.size());
    QVERIFY(!outcome.Message.contains(u"/api"_s));
}

void PairingClientTest::stall_isCancelledAtTheDeadline() {
    server_->Route("POST", Bytes(PairingProtocol::SealedRedeemPath), TestReply::Stall());
    // Far below the 10 seconds given to http_, and used by the shared client that RedeemAsync goes
    // through.
    PairingClient::SetTimeout(std::chrono::milliseconds(300));

    QElapsedTimer elapsed;
    elapsed.start();
    const Outcome outcome = QCoro::waitFor(Run(PairingClient::RedeemAsync(Code)));

    QVERIFY(outcome.Cancelled);
    // The message counts whole seconds: a deadline of 300 ms is shown as 1, not 0.
    QCOMPARE(outcome.Message, ApiMessages::TimedOutMessage.toString().arg(1));
    QCOMPARE(server_->RequestCount(), 1);
    // A loose bound against the 300 ms deadline, so that a slow machine does not fail the test.
    QVERIFY2(elapsed.elapsed() < 5000 * BRENVIK_TIMING_FACTOR,
             qPrintable(QString::number(elapsed.elapsed())));
}

void PairingClientTest::cancellation_beforeAnyRequest() {
    server_->Route("POST", Bytes(PairingProtocol::SealedRedeemPath), TestReply::Stall());
    std::stop_source stop;
    // A QCoro task starts at once and runs to its first suspension, so the redemption is already
    // under way when the stop is requested on the next line.
    auto task = Run(PairingClient::RedeemWithClientAsync(Code, *http_, stop.get_token()));
    stop.request_stop(); // while the derivation runs

    const Outcome outcome = QCoro::waitFor(std::move(task));

    QVERIFY(outcome.Cancelled);
    QCOMPARE(outcome.Message, ApiMessages::CancelledMessage.toString());
    QCOMPARE(server_->RequestCount(), 0);
}

void PairingClientTest::refusedBaseUrl_sendsNothing_data() {
    QTest::addColumn<QString>("baseUrl");

    QTest::newRow("http to a DNS name") << u"http://localhost:1"_s;
    QTest::newRow("user information") << u"https://user:pw@brnvk.app"_s;
    QTest::newRow("other scheme") << u"ftp://127.0.0.1"_s;
    QTest::newRow("not an address") << u"brnvk app"_s;
}

void PairingClientTest::refusedBaseUrl_sendsNothing() {
    QFETCH(QString, baseUrl);
    PairingPeer peer;
    peer.AddCode(Code, link_);
    peer.Mount(*server_);
    PairingClient::SetBaseUrl(baseUrl);

    const Outcome outcome = Redeem();

    // The host is worked out from the full request address, base and path together, so the
    // expectation also holds for a base that is not a valid address.
    const QString expected = ApiMessages::RefusedAddressPrefix +
                             ConnectionPolicy::HostOf(baseUrl + PairingProtocol::SealedRedeemPath) +
                             ApiMessages::RefusedAddressSuffix;
    QCOMPARE(outcome.Message, expected);
    QVERIFY(!outcome.Message.contains(u"pw"_s));
    QCOMPARE(server_->RequestCount(), 0);
}

// Shows that the key derivation does not block the thread that runs the event loop. The derivation
// is timed alone first, then a 10 ms timer ticks during a full redemption and the longest pause
// between ticks is kept. Were the derivation to run on the loop's thread, one pause would last
// about as long as the derivation.
void PairingClientTest::derivation_leavesTheEventLoopRunning() {
    QElapsedTimer measured;
    measured.start();
    RedeemCrypto::DeriveSecretsAsync(Code).waitForFinished();
    const qint64 derivation = measured.elapsed();

    PairingPeer peer;
    peer.AddCode(Code, link_);
    peer.Mount(*server_);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    // The handler takes the locals by reference. They are declared before the timer, so the timer
    // is destroyed first even when a QVERIFY returns early.
    connect(&timer, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    // Started just before the timer, so the wait for the first tick counts as a gap too.
    sinceTick.start();
    timer.start();

    QVERIFY(Redeem().Profile);

    timer.stop();
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
    // With a derivation of 200 ms the limit is 150 ms: a blocked loop would show a gap near 200
    // and fail, while ticks that are merely late still pass.
    QVERIFY2(longestGap < derivation * 3 / 4,
             qPrintable(u"gap %1 ms, derivation %2 ms"_s.arg(longestGap).arg(derivation)));
}

QTEST_GUILESS_MAIN(PairingClientTest)
#include "PairingClientTest.moc"
