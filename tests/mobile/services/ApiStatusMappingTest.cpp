/*
 * Checks how ApiClient turns an HTTP status and body into either a value or an error of kind "api"
 * with a message for the user. A server test sets up a loopback TestHttpServer, runs one client
 * call through Await, then compares the outcome and the number of requests the server saw. The
 * mapping table runs once over plain HTTP and once with the tested status inside a sealed reply.
 * Further tables cover sealed replies that do not open, unusable channel keys, and the default
 * texts by themselves.
 */
#include "mobile/services/ApiTestSupport.h"
#include "security/ConnectionPolicy.h"
#include "services/ApiMessages.h"

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::ApiTesting;
using Brenvik::Testing::TestHttpServer;
using Brenvik::Testing::TestReply;
namespace M = Brenvik::ApiMessages;

namespace {

// How the sealed endpoint spoils its reply.
enum class Spoil { None, OtherRequestId, OtherKey, FlippedTag, Garbage27, Empty, Plain };

// Takes the expected text from the client itself, so a row using it shows that the default was
// chosen, not what it says. The wording is compared with ApiMessages in
// defaultMessagesNameTheStatus.
QString Default(int status) {
    return ApiClient::DefaultMessage(status);
}

// The text is pasted in without JSON escaping, so it must hold no quotes, backslashes or control
// characters.
QByteArray Message(const char* text) {
    return "{\"ok\":false,\"message\":\"" + QByteArray(text) + "\"}";
}

// mapping() compares the display name after a successful status call, so the two must change
// together.
constexpr auto StatusBody = "{\"displayName\":\"시험 서버\",\"version\":\"1.2\"}";

} // namespace

// The macro specialises a template of the global namespace, so it has to stand outside the
// anonymous one that holds Spoil.
Q_DECLARE_METATYPE(Spoil)

class ApiStatusMappingTest : public QObject {
    Q_OBJECT
    IdentitySandbox identity_;

private slots:
    // The loop adds the whole table twice. The two passes expect the same messages except for 426,
    // whose meaning depends on whether the client already seals.
    void mapping_data() {
        QTest::addColumn<bool>("sealed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("asStatus");    // GetStatusAsync, else an OperationResult call
        QTest::addColumn<QString>("expected"); // null: success

        for (const bool sealed : {false, true}) {
            const char* const mode = sealed ? "sealed " : "plain ";
            // The prefix keeps tags distinct, as in "plain 404" and "sealed 404". The `sealed`
            // column is already filled here, so a row goes on with its status. QTest copies the
            // tag, which lets the temporary byte array go.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(QByteArray(QByteArray(mode) + name).constData()) << sealed;
            };
            row("401 ignores the server text")
                << 401 << Message("서버 문구") << false << M::UnauthorizedMessage.toString();
            row("409 with text") << 409 << Message("이미 바뀜") << false << u"이미 바뀜"_s;
            // A missing body and blank text both count as no text and fall back to
            // ConflictMessage.
            row("409 without body")
                << 409 << QByteArray() << false << M::ConflictMessage.toString();
            row("409 with blank text")
                << 409 << Message("  ") << false << M::ConflictMessage.toString();
            row("409 with empty text")
                << 409 << Message("") << false << M::ConflictMessage.toString();
            // A plain client gets the fixed sealed-only message whatever the server wrote. A
            // sealed client shows the server's text, and has a message of its own for when there
            // is none.
            row("426 with text") << 426 << Message("키를 바꾸세요") << false
                                 << (sealed ? u"키를 바꾸세요"_s
                                            : M::SealedOnlyServerMessage.toString());
            row("426 without text") << 426 << QByteArray() << false
                                    << (sealed ? M::SealedRequestRefusedMessage.toString()
                                               : M::SealedOnlyServerMessage.toString());
            row("400 with text") << 400 << Message("잘못된 값") << false << u"잘못된 값"_s;
            row("400 with blank text") << 400 << Message(" ") << false << Default(400);
            row("400 with unreadable body") << 400 << QByteArray("<html>") << false << Default(400);
            row("413 with text") << 413 << Message("너무 큼") << false << u"너무 큼"_s;
            row("413 without text") << 413 << QByteArray() << false << Default(413);
            // The same status and body give different messages by call: GetStatusAsync uses the
            // default, while the other operation shows the server's text.
            row("503 status request") << 503 << Message("점검 중") << true << Default(503);
            row("503 other request") << 503 << Message("점검 중") << false << u"점검 중"_s;
            row("503 other request, no text") << 503 << QByteArray() << false << Default(503);
            // The server's text must not show for these statuses, even though the body is well
            // formed.
            for (const int status : {302, 404, 418, 429, 500, 502, 524, 530})
                row(QByteArray::number(status).constData())
                    << status << Message("무시됨") << false << Default(status);
            // A success status is not enough: with no body there is nothing to read as a result,
            // so the call ends in an error.
            row("204") << 204 << QByteArray() << false << M::UnreadableReplyMessage.toString();
            // `null` is valid JSON, so it counts as a missing result and not as an unreadable
            // reply.
            row("200 null") << 200 << QByteArray("null") << false << M::NoResultMessage.toString();
            row("200 broken JSON")
                << 200 << QByteArray("{\"ok\":") << false << M::UnreadableReplyMessage.toString();
            row("200 status") << 200 << QByteArray(StatusBody) << true << QString();
            // Message() writes "ok":false, yet the call succeeds: the status decides between value
            // and error, not that flag.
            row("201 result") << 201 << Message("완료") << false << QString();
        }
    }

    void mapping() {
        QFETCH(bool, sealed);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, asStatus);
        QFETCH(QString, expected);

        TestHttpServer origin;
        const QByteArray path = asStatus ? "/api/status" : "/api/task";
        const QByteArray method = asStatus ? "GET" : "POST";
        // In sealed mode the one routed endpoint is /api/env, and the row's status and body travel
        // inside the envelope under an outer 200. The lambda refers to `status` and `body`, which
        // are declared before `origin` and so outlive it.
        if (sealed) {
            origin.Route("POST", "/api/env", SealedEndpoint([&](const EnvelopeRequest&) {
                             return std::pair{status, body};
                         }));
        } else {
            TestReply reply = TestReply::Json(body, status);
            // Gives the plain 302 a real target. In sealed mode the 302 is an inner status without
            // headers.
            if (status == 302)
                reply.Headers.append({QByteArray("Location"), QByteArray("/api/elsewhere")});
            origin.Route(method, path, reply);
        }
        // The target answers with a readable 200, so a client that followed the redirect would
        // show it in the request count.
        origin.Route("GET", "/api/elsewhere", TestReply::Json(StatusBody));
        const ScopedClient client(sealed ? SealedProfile(origin.BaseUrl())
                                         : PlainProfile(origin.BaseUrl()));

        QString kind;
        QString message;
        if (asStatus) {
            const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
            kind = outcome.Kind;
            message = outcome.Message;
            // Value is set on success and left null by an error, so it may be read only after this
            // check.
            if (kind.isNull())
                QCOMPARE(outcome.Value->DisplayName, u"시험 서버"_s);
        } else {
            const Outcome<OperationResult> outcome = Await(client->RunSearchActionAsync());
            kind = outcome.Kind;
            message = outcome.Message;
            if (kind.isNull())
                QCOMPARE(outcome.Value->Message, u"완료"_s);
        }
        // QCOMPARE takes a null and an empty QString as equal. The comparison of the kind is what
        // tells success from an error without text.
        QCOMPARE(message, expected);
        QCOMPARE(kind, expected.isNull() ? QString() : u"api"_s);
        QCOMPARE(origin.RequestCount(), 1); // no redirect followed, nothing retried
    }

    // `outerStatus` is the HTTP status on the wire, unlike in mapping_data, where the sealed rows
    // set the inner one.
    void sealedRepliesThatDoNotOpen_data() {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<int>("outerStatus");
        QTest::addColumn<QString>("expected"); // null: the opened reply is the result
        const QString unopenable = M::UnopenableReplyMessage.toString();
        QTest::newRow("sealed for another request") << Spoil::OtherRequestId << 200 << unopenable;
        QTest::newRow("sealed with another key") << Spoil::OtherKey << 200 << unopenable;
        QTest::newRow("flipped tag") << Spoil::FlippedTag << 200 << unopenable;
        QTest::newRow("27 bytes") << Spoil::Garbage27 << 200 << unopenable;
        QTest::newRow("empty") << Spoil::Empty << 200 << unopenable;
        // Only the server can seal; anyone on the way can set a status.
        for (const int status : {201, 203, 204, 206})
            QTest::newRow(qPrintable(u"plain record under %1"_s.arg(status)))
                << Spoil::Plain << status << unopenable;
        // The inner status is 200, and once the reply opens that one counts, so an outer 206 does
        // no harm.
        QTest::newRow("sealed under 206 opens") << Spoil::None << 206 << QString();
        // An outer error status with a plain body gives the default for that status instead of the
        // unopenable message, and the body's text is not shown.
        QTest::newRow("plain 502 passed on unopened") << Spoil::Plain << 502 << Default(502);
    }

    void sealedRepliesThatDoNotOpen() {
        QFETCH(Spoil, spoil);
        QFETCH(int, outerStatus);
        QFETCH(QString, expected);
        TestHttpServer origin;
        origin.Route(
            "POST", "/api/env", [spoil, outerStatus](const Testing::RecordedRequest& request) {
                const Ref<EnvelopeRequest> envelope = OpenRequest(request.Body);
                const QString id = envelope ? envelope->RequestId : QString();
                const QByteArray inner = Message("열림");
                QByteArray body;
                switch (spoil) {
                case Spoil::None:
                    body = SealReply(id, 200, inner);
                    break;
                // The key is right and the seal is whole. Only the request id bound in as
                // associated data differs from the one the client sent.
                case Spoil::OtherRequestId:
                    body = SealReply(*EnvelopeCrypto::NewRequestId(), 200, inner);
                    break;
                case Spoil::OtherKey:
                    body = SealReply(id, 200, inner, OtherChannelKey());
                    break;
                case Spoil::FlippedTag:
                    body = SealReply(id, 200, inner);
                    // Flips the lowest bit of the last byte and leaves the length and the other
                    // bytes as they were.
                    body[body.size() - 1] = char(body.back() ^ 0x01);
                    break;
                case Spoil::Garbage27:
                    body = QByteArray(27, 'g');
                    break;
                case Spoil::Empty:
                    break;
                // Returns at once because this body goes out as JSON, while the other cases share
                // the binary reply below.
                case Spoil::Plain:
                    return TestReply::Json(Message("위조"), outerStatus);
                }
                return TestReply{
                    .Status = outerStatus, .Body = body, .ContentType = "application/octet-stream"};
            });
        const ScopedClient client(SealedProfile(origin.BaseUrl()));
        const Outcome<OperationResult> outcome = Await(client->RunSearchActionAsync());
        QCOMPARE(outcome.Message, expected);
        QCOMPARE(outcome.Kind, expected.isNull() ? QString() : u"api"_s);
        if (expected.isNull())
            QCOMPARE(outcome.Value->Message, u"열림"_s);
        QCOMPARE(origin.RequestCount(), 1);
    }

    void badChannelKeySendsNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << u""_s;
        QTest::newRow("not base64url") << u"***"_s;
        // Decodes without trouble, but 16 bytes is half the length of the 32-byte ChannelKey().
        QTest::newRow("16 bytes") << KeyText(QByteArray(16, 'k'));
    }

    void badChannelKeySendsNothing() {
        QFETCH(QString, key);
        TestHttpServer origin;
        // A good plain reply is ready, so a client that dropped the bad key and went on unsealed
        // would succeed and fail the test.
        origin.Route("GET", "/api/status", TestReply::Json(StatusBody));
        ConnectionProfile profile = PlainProfile(origin.BaseUrl());
        profile.Key = key;
        const ScopedClient client(profile);
        QVERIFY(!client->IsSealed());
        const Outcome<ServerStatus> outcome = Await(client->GetStatusAsync());
        QCOMPARE(outcome.Kind, u"api"_s);
        QCOMPARE(outcome.Message, ConnectionPolicy::BadChannelKeyMessage.toString());
        // The error comes before any contact with the server, so the access token is not sent
        // either.
        QCOMPARE(origin.RequestCount(), 0);
    }

    // The number goes between a prefix and a suffix. 502 and 530 share one pair and 524 has its
    // own; 500 and 599 use the general server error, and 302 and 100 the general failure.
    void defaultMessagesNameTheStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("404") << 404 << M::NotFoundMessage.toString();
        QTest::newRow("429") << 429 << M::TooManyRequestsMessage.toString();
        QTest::newRow("502") << 502
                             << M::UnreachableOriginPrefix + u"502"_s + M::UnreachableOriginSuffix;
        QTest::newRow("530") << 530
                             << M::UnreachableOriginPrefix + u"530"_s + M::UnreachableOriginSuffix;
        QTest::newRow("524") << 524 << M::OriginTimeoutPrefix + u"524"_s + M::OriginTimeoutSuffix;
        QTest::newRow("500") << 500 << M::ServerErrorPrefix + u"500"_s + M::StatusSuffix;
        QTest::newRow("599") << 599 << M::ServerErrorPrefix + u"599"_s + M::StatusSuffix;
        QTest::newRow("302") << 302 << M::RequestFailedPrefix + u"302"_s + M::StatusSuffix;
        QTest::newRow("100") << 100 << M::RequestFailedPrefix + u"100"_s + M::StatusSuffix;
    }

    void defaultMessagesNameTheStatus() {
        QFETCH(int, status);
        QFETCH(QString, expected);
        QCOMPARE(ApiClient::DefaultMessage(status), expected);
    }
};

// Supplies a QCoreApplication, whose event loop the network code needs, without a display. The moc
// file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ApiStatusMappingTest)
#include "ApiStatusMappingTest.moc"
