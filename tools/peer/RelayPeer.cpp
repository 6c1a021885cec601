/*
 * Serves one relay route over HTTP: the server's fallback hands a request to Serve, which checks
 * the prefix and route id, then calls Discover when nothing follows the id and Relay otherwise.
 * Both check their own token header before they look at the shared state. The setters change that
 * state under the mutex, so a test can swap replies while requests are being answered.
 */
#include "peer/RelayPeer.h"

#include "peer/ServiceContent.h"
#include "peer/ServicePeer.h"
#include "records/ResolvedEndpoint.h"
#include "wire/ApiProtocol.h"

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

namespace AP = ApiProtocol;

RelayPeer::RelayPeer()
    : RelayPeer(Options{}) {}

RelayPeer::RelayPeer(Options options)
    : options_(std::move(options))
    , server_(options_.Port) {
    server_.SetFallback([this](const RecordedRequest& request) { return Serve(request); });
}

void RelayPeer::AnnounceBase(QString baseAddress) {
    std::lock_guard lock(mutex_);
    announcedBase_ = std::move(baseAddress);
}

void RelayPeer::ScriptDiscovery(std::optional<TestReply> reply) {
    std::lock_guard lock(mutex_);
    discoveryScript_ = std::move(reply);
}

void RelayPeer::ForwardTo(ServicePeer* origin) {
    std::lock_guard lock(mutex_);
    origin_ = origin;
}

void RelayPeer::ScriptRelayed(std::optional<TestReply> reply) {
    std::lock_guard lock(mutex_);
    relayedScript_ = std::move(reply);
}

TestReply RelayPeer::Serve(const RecordedRequest& request) {
    const QByteArray infix(AP::RelayRouteInfix.data(), AP::RelayRouteInfix.size());
    if (!request.Target.startsWith(infix))
        return ResultReply(404, u"없는 중계 경로입니다."_s);
    const QByteArrayView rest = QByteArrayView(request.Target).sliced(infix.size());
    qsizetype end = 0;
    while (end < rest.size() && rest[end] != '/' && rest[end] != '?' && rest[end] != '#')
        ++end;
    const QByteArrayView segment = rest.first(end);
    // The id is compared after percent-decoding, so an escaped spelling of the route id matches
    // too. A wrong id gets the same 404 as a wrong prefix.
    if (!IsEscapedDataString(segment) || QString::fromUtf8(QByteArray::fromPercentEncoding(
                                             segment.toByteArray())) != options_.RouteId)
        return ResultReply(404, u"없는 중계 경로입니다."_s);
    // Only a target that ends right at the id is discovery. Anything after it, even a bare "?x=1",
    // goes to Relay and needs the other token header.
    if (end == rest.size())
        return Discover(request);
    return Relay(request, rest.sliced(end));
}

TestReply RelayPeer::Discover(const RecordedRequest& request) {
    if (request.Method != "GET")
        return ResultReply(405, u"허용되지 않는 메서드입니다."_s);
    const QByteArray expected =
        QByteArray(AP::AuthorizationScheme.data(), AP::AuthorizationScheme.size()) + ' ' +
        options_.RelayToken.toUtf8();
    if (request.Header("Authorization") != expected)
        return ResultReply(401, u"중계 토큰이 없거나 올바르지 않습니다."_s);
    std::lock_guard lock(mutex_);
    if (discoveryScript_)
        return *discoveryScript_;
    // Tests for null, not empty: an announced empty address is still answered with 200.
    if (announcedBase_.isNull())
        return ResultReply(404, u"알려진 서버 주소가 없습니다."_s);
    return JsonReply(ResolvedEndpoint{.BaseAddress = announcedBase_,
                                      .Timestamp = QDateTime::currentDateTimeUtc()});
}

TestReply RelayPeer::Relay(const RecordedRequest& request, QByteArrayView path) {
    const QByteArray header(AP::RelayTokenHeader.data(), AP::RelayTokenHeader.size());
    if (request.Header(header) != options_.RelayToken.toUtf8())
        return ResultReply(401, u"중계 토큰이 없거나 올바르지 않습니다."_s);
    ServicePeer* origin = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (relayedScript_)
            return *relayedScript_;
        // The pointer is copied under the lock and used after it is released, so an origin that
        // blocks in Serve holds up neither the setters nor other requests.
        origin = origin_;
    }
    if (!origin)
        return ResultReply(502, u"서버에 닿지 못했습니다."_s);
    // Method and headers stay as received, so the origin also sees the relay-token header.
    RecordedRequest forwarded = request;
    forwarded.Target = path.toByteArray();
    const qsizetype query = forwarded.Target.indexOf('?');
    forwarded.Path = QByteArray::fromPercentEncoding(forwarded.Target.left(query));
    return origin->Serve(forwarded);
}

} // namespace Brenvik::Testing
