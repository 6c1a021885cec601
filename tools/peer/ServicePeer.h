#pragma once

#include "peer/ReplyHolds.h"
#include "peer/ServiceContent.h"
#include "peer/ServiceRoute.h"
#include "peer/TestHttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Brenvik::Testing {

struct PeerRequest;

// What a sealed reply is turned into, for the client's refusal paths.
enum class SealedFault {
    None,
    OtherRequestId, // sealed for the id of another request
    OtherKey,       // sealed under another key
    FlippedTag,     // the last byte of the tag flipped
    EmptyBody,      // outer 200 without a body
    ShortBody,      // outer 200 with 27 bytes, one short of an empty envelope
    Inner409,       // opens, and holds 409 with a server text
    Outer502,       // 502 from the front, never sealed
    Outer426,       // 426: the server refused the sealed request
    Outer204,       // 204 without a body
};

// The service as the client sees it, on one TestHttpServer: the nineteen operations over a
// ServiceContent that the write operations change, the update manifest, and the sealed endpoint.
//
// Every API request is checked the way the real service checks it, and refused with a JSON
// OperationResult: a missing or wrong access token gets 401, a missing installation id or
// platform header (or one not escaped as a URI data string, or not the expected one) 400, an
// unknown path 404, a wrong method 405, a write without the JSON media type or with a body that
// is not its record 400.
//
// Sealed (Options::ChannelKey set): plain API requests get 426. A POST to the sealed path is
// opened with the request associated data (else 401), read as an EnvelopeRequest (else 400),
// and must name a known method, a path that is the plain target, the header map of a plain
// request (the content type only with a body), SentAt within five minutes and a 22-character
// request id never seen before (else 409); it is then dispatched like a plain request and its
// reply sealed as an EnvelopeResponse for that id under outer 200.
//
// Thread-safe: requests are served on the server's threads while the test scripts, holds and
// reads the content.
class ServicePeer {
public:
    struct Options {
        QString AccessToken = QStringLiteral("peer-access-token-0123456789");
        std::optional<QByteArray> ChannelKey; // 32 bytes: the origin only speaks sealed
        QString InstallationId;               // the expected id; null accepts any non-empty one
        QString PlatformName;                 // the expected platform; null accepts any
        int Port = 0;                         // 0: a free port
    };

    ServicePeer();
    explicit ServicePeer(Options options);
    ~ServicePeer();
    ServicePeer(const ServicePeer&) = delete;
    ServicePeer& operator=(const ServicePeer&) = delete;

    TestHttpServer& Server() { return server_; }
    QUrl BaseUrl() const { return server_.BaseUrl(); }
    const Options& PeerOptions() const { return options_; }

    void SetContent(ServiceContent content);
    ServiceContent Content() const;

    // Serves one request as the origin does (the relay forwards through this).
    TestReply Serve(const RecordedRequest& request);

    // Scripts: a reply instead of the content's, for every later request of the operation, or
    // for the next one only (before the lasting one). Scripted replies still pass the checks.
    void Script(ServiceOperation operation, TestReply reply);
    void ScriptOnce(ServiceOperation operation, TestReply reply);
    void ScriptSealedFault(ServiceOperation operation, SealedFault fault);
    void ClearScripts();

    // Held replies of one operation (ReplyHolds), wherever it is served: directly, sealed or
    // forwarded by a relay.
    void Hold(ServiceOperation operation);
    void ReleaseOne(ServiceOperation operation);
    void ReleaseNewest(ServiceOperation operation);
    void Release(ServiceOperation operation);
    int HeldCount(ServiceOperation operation) const;

    // Every sealed request that opened, in arrival order.
    QList<EnvelopeRequest> OpenedEnvelopes() const;

    // Replaces the clock that SentAt is checked against (tests).
    void SetClock(std::function<QDateTime()> clock);

    static constexpr int SentAtToleranceSeconds = 300;

private:
    struct Outcome {
        TestReply Reply;
        std::optional<ServiceOperation> Operation; // none when no operation was recognised
    };

    TestReply ServeManifest(const RecordedRequest& request);
    TestReply ServeSealed(const RecordedRequest& request);
    // Plain requests pass `authorization` (the header as sent); sealed ones pass null, the key
    // being their credential.
    Outcome CheckAndDispatch(const PeerRequest& request, const QByteArray* authorization,
                             const QByteArray& expectedAuthorization);
    TestReply Dispatch(const ServiceRoute& route, const QByteArray& body);
    std::optional<TestReply> TakeScript(ServiceOperation operation);
    SealedFault SealedFaultOf(ServiceOperation operation) const;
    TestReply Seal(const TestReply& inner, const QString& requestId, SealedFault fault) const;
    std::optional<TestReply> CheckEnvelope(const EnvelopeRequest& envelope);

    Options options_;
    mutable std::mutex mutex_;
    ServiceContent content_;
    std::map<ServiceOperation, TestReply> scripts_;
    std::map<ServiceOperation, std::deque<TestReply>> onceScripts_;
    std::map<ServiceOperation, SealedFault> sealedFaults_;
    QSet<QString> seenRequestIds_;
    QList<EnvelopeRequest> openedEnvelopes_;
    std::function<QDateTime()> clock_;
    ReplyHolds holds_;
    TestHttpServer server_; // last: it stops serving before the state above goes away
};

} // namespace Brenvik::Testing
