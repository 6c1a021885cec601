/*
 * Plays the service over HTTP. Serve sorts a request into update manifest, sealed endpoint or
 * plain API; the last two meet in CheckAndDispatch, which checks route, credential and headers
 * before Dispatch waits on holds and answers from a script or the content. A sealed request is
 * first opened and checked for age and reuse, and its inner reply is then sealed, with a fault put
 * in if one is set. Requests run on the server's threads beside the test's calls, so scripts,
 * content, clock and seen ids share one mutex, which is not held while a reply waits.
 */
#include "peer/ServicePeer.h"

#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "updates/UpdateChecker.h"
#include "wire/ApiProtocol.h"

#include <QUrlQuery>
#include <algorithm>
#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

namespace AP = ApiProtocol;

// One API request as the checks see it, plain or taken out of an envelope.
struct PeerRequest {
    QByteArray Method;
    QByteArray Target;
    QByteArray InstallationId;
    QByteArray Platform;
    QByteArray ContentType;
    QByteArray Body;
};

namespace {

constexpr qsizetype RequestIdLength = 22;
constexpr qsizetype MaxInstallationIdLength = 128;

QByteArray Bytes(QLatin1StringView text) {
    return QByteArray(text.data(), text.size());
}

PeerRequest FromPlain(const RecordedRequest& request) {
    return PeerRequest{.Method = request.Method,
                       .Target = request.Target,
                       .InstallationId = request.Header(Bytes(AP::InstallationIdHeader)),
                       .Platform = request.Header(Bytes(AP::PlatformHeader)),
                       .ContentType = request.Header("Content-Type"),
                       .Body = request.Body};
}

// A missing map and a missing key both give a null string, which the checks later refuse as a
// missing header. The first match wins, but HasExpectedKeys has refused repeated keys before this
// runs.
QString MapValue(const TextTextMap& map, QLatin1StringView key) {
    if (!map)
        return {};
    for (const auto& [name, value] : *map)
        if (name == key)
            return value;
    return {};
}

PeerRequest FromEnvelope(const EnvelopeRequest& envelope) {
    return PeerRequest{.Method = envelope.Method.toUtf8(),
                       .Target = envelope.Path.toUtf8(),
                       .InstallationId =
                           MapValue(envelope.Headers, AP::SealedInstallationIdKey).toUtf8(),
                       .Platform = MapValue(envelope.Headers, AP::SealedPlatformKey).toUtf8(),
                       .ContentType = MapValue(envelope.Headers, AP::SealedContentTypeKey).toUtf8(),
                       .Body = envelope.Body ? *envelope.Body : QByteArray()};
}

// Accepts bytes 33 to 126. Bytes from 128 up fail whether char is signed (negative, so below the
// space) or unsigned (above 127). Empty text passes, so the caller tests for that itself.
bool IsVisibleAscii(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

// "application/json; charset=utf-8", compared as a media type: case and spacing aside.
bool IsJsonMediaType(const QByteArray& contentType) {
    // Exactly two parts are allowed: 'Application/JSON;charset="UTF-8"' loses its case and quotes
    // and passes, while a missing charset or a further parameter is refused. Spaces around '='
    // stay and make it fail.
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.size() != 2 || parts[0].trimmed().toLower() != "application/json")
        return false;
    return parts[1].trimmed().toLower().replace('"', "") == "charset=utf-8";
}

// The header map of a sealed request: installation id and platform, and the content type with
// a body only. A request without body carries an empty one (the envelope's JSON form writes no
// body as an empty string).
bool HasExpectedKeys(const EnvelopeRequest& envelope) {
    if (!envelope.Headers)
        return false;
    QStringList keys;
    for (const auto& entry : *envelope.Headers)
        keys.append(entry.first);
    QStringList expected{AP::SealedInstallationIdKey, AP::SealedPlatformKey};
    if (envelope.Body && !envelope.Body->isEmpty())
        expected.append(AP::SealedContentTypeKey);
    // Sorting makes the order of entries irrelevant. Lists are compared, not sets, so a repeated
    // key still fails.
    keys.sort();
    expected.sort();
    return keys == expected;
}

} // namespace

ServicePeer::ServicePeer()
    : ServicePeer(Options{}) {}

// options_ is declared before server_ and so is built first; the port must come from it, since the
// parameter has been moved from.
ServicePeer::ServicePeer(Options options)
    : options_(std::move(options))
    , clock_([] { return QDateTime::currentDateTimeUtc(); })
    , server_(options_.Port) {
    server_.SetFallback([this](const RecordedRequest& request) { return Serve(request); });
}

ServicePeer::~ServicePeer() {
    // Held replies block the server's threads; let them go before the server joins them.
    holds_.Shutdown();
}

void ServicePeer::SetContent(ServiceContent content) {
    std::lock_guard lock(mutex_);
    content_ = std::move(content);
}

ServiceContent ServicePeer::Content() const {
    std::lock_guard lock(mutex_);
    return content_;
}

void ServicePeer::Script(ServiceOperation operation, TestReply reply) {
    std::lock_guard lock(mutex_);
    scripts_.insert_or_assign(operation, std::move(reply));
}

void ServicePeer::ScriptOnce(ServiceOperation operation, TestReply reply) {
    std::lock_guard lock(mutex_);
    onceScripts_[operation].push_back(std::move(reply));
}

// Lasts until replaced or cleared; None turns it off. It acts after dispatch, so a write may
// already have changed the content when the client sees a failure.
void ServicePeer::ScriptSealedFault(ServiceOperation operation, SealedFault fault) {
    std::lock_guard lock(mutex_);
    sealedFaults_.insert_or_assign(operation, fault);
}

// Holds, content and seen request ids stay, so an id used before is still refused afterwards.
void ServicePeer::ClearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
    onceScripts_.clear();
    sealedFaults_.clear();
}

void ServicePeer::Hold(ServiceOperation operation) {
    holds_.Hold(OperationName(operation));
}

void ServicePeer::ReleaseOne(ServiceOperation operation) {
    holds_.ReleaseOne(OperationName(operation));
}

void ServicePeer::Release(ServiceOperation operation) {
    holds_.Release(OperationName(operation));
}

void ServicePeer::ReleaseNewest(ServiceOperation operation) {
    holds_.ReleaseNewest(OperationName(operation));
}

int ServicePeer::HeldCount(ServiceOperation operation) const {
    return holds_.HeldCount(OperationName(operation));
}

QList<EnvelopeRequest> ServicePeer::OpenedEnvelopes() const {
    std::lock_guard lock(mutex_);
    return openedEnvelopes_;
}

// The clock is called with mutex_ held, so it must not call a member that locks the same mutex, or
// the thread would deadlock.
void ServicePeer::SetClock(std::function<QDateTime()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

TestReply ServicePeer::Serve(const RecordedRequest& request) {
    const QString manifestPath = UpdateChecker::ManifestPathAndClientKey
                                     .first(UpdateChecker::ManifestPathAndClientKey.indexOf(u'?'))
                                     .toString();
    if (QString::fromUtf8(request.Path) == manifestPath)
        return ServeManifest(request);
    if (request.Target == Bytes(AP::SealedPath))
        return ServeSealed(request);
    // Targets that name an operation get 426. An unknown one falls through to CheckAndDispatch and
    // gets the same 404 as without a channel key.
    if (options_.ChannelKey) {
        QString malformed;
        if (MatchRoute(request.Target, malformed))
            return ResultReply(426, u"이 서버는 암호화된 요청만 받습니다."_s);
    }
    const QByteArray expected =
        Bytes(AP::AuthorizationScheme) + ' ' + options_.AccessToken.toUtf8();
    const QByteArray authorization = request.Header("Authorization");
    return CheckAndDispatch(FromPlain(request), &authorization, expected).Reply;
}

TestReply ServicePeer::ServeManifest(const RecordedRequest& request) {
    if (request.Method != "GET")
        return ResultReply(405, u"허용되지 않는 메서드입니다."_s);
    // The constants hold whole URL pieces, so the bare keys are cut out: the client key is what
    // follows '?' less its last character, the version key loses its first and last. A piece
    // shaped like '&v=' gives 'v'.
    const QStringView head = UpdateChecker::ManifestPathAndClientKey;
    const QString clientKey = head.sliced(head.indexOf(u'?') + 1).chopped(1).toString();
    const QString versionKey = UpdateChecker::VersionKey.sliced(1).chopped(1).toString();
    const QUrlQuery query(QString::fromUtf8(request.Target.mid(request.Target.indexOf('?') + 1)));
    if (query.queryItemValue(clientKey).isEmpty() || query.queryItemValue(versionKey).isEmpty())
        return ResultReply(400, u"클라이언트와 버전이 필요합니다."_s);
    // No token or installation id is asked for, but holds and scripts apply here too, since the
    // manifest goes through Dispatch like an API operation.
    return Dispatch(ServiceRoute{.Operation = ServiceOperation::GetUpdateManifest, .Method = "GET"},
                    {});
}

// The order decides which status shows when several things are wrong: unknown path 404, malformed
// target 400, method 405, token 401, id or platform 400, and last the body with 415 or 400. A bad
// token together with a missing installation id thus gives 401. Once the route is known a refusal
// carries its operation, so a sealed fault can apply to refusals as well.
ServicePeer::Outcome ServicePeer::CheckAndDispatch(const PeerRequest& request,
                                                   const QByteArray* authorization,
                                                   const QByteArray& expectedAuthorization) {
    QString malformed;
    const std::optional<ServiceRoute> route = MatchRoute(request.Target, malformed);
    if (!route)
        return {ResultReply(404, u"없는 API 경로입니다."_s), std::nullopt};
    const auto refuse = [&](int status, const QString& message) {
        return Outcome{ResultReply(status, message), route->Operation};
    };
    if (!malformed.isNull())
        return refuse(400, u"요청 주소가 올바르지 않습니다: "_s + malformed);
    if (request.Method != route->Method)
        return refuse(405, u"허용되지 않는 메서드입니다."_s);
    if (authorization && *authorization != expectedAuthorization)
        return refuse(401, u"접근 토큰이 없거나 올바르지 않습니다."_s);
    const QByteArray& id = request.InstallationId;
    if (id.isEmpty() || id.size() > MaxInstallationIdLength || !IsVisibleAscii(id) ||
        (!options_.InstallationId.isNull() && id != options_.InstallationId.toUtf8()))
        return refuse(400, u"설치 ID 헤더가 없거나 올바르지 않습니다."_s);
    // The escapes are checked before decoding, so a stray '%' is refused. The comparison uses the
    // decoded text: 'Windows%2011' equals an expected 'Windows 11'.
    const QByteArray& platform = request.Platform;
    if (platform.isEmpty() || !IsEscapedDataString(platform) ||
        (!options_.PlatformName.isNull() &&
         QString::fromUtf8(QByteArray::fromPercentEncoding(platform)) != options_.PlatformName))
        return refuse(400, u"플랫폼 헤더가 없거나 올바르지 않습니다."_s);
    if (route->TakesBody && !IsJsonMediaType(request.ContentType))
        return refuse(415, u"본문은 UTF-8 JSON이어야 합니다."_s);
    if (!route->TakesBody && (!request.Body.isEmpty() || !request.ContentType.isEmpty()))
        return refuse(400, u"이 요청에는 본문이 없어야 합니다."_s);
    return {Dispatch(*route, request.Body), route->Operation};
}

TestReply ServicePeer::Dispatch(const ServiceRoute& route, const QByteArray& body) {
    // The wait comes before the script lookup, so a reply scripted while the request is held still
    // takes effect. mutex_ must not be held here, or one held request would block the calls that
    // need it.
    if (!holds_.WaitWhileHeld(OperationName(route.Operation)))
        return ResultReply(503, u"서버를 멈추는 중입니다."_s);
    if (std::optional<TestReply> script = TakeScript(route.Operation))
        return *script;
    // Writes change the content inside Answer, so the lock spans the whole call and they run one
    // at a time.
    std::lock_guard lock(mutex_);
    return content_.Answer(route, body);
}

// One-time replies are used up first, then the lasting one repeats: with A and B queued and C
// lasting, four requests get A, B, C, C. A drained queue stays in the map, hence the test for
// empty().
std::optional<TestReply> ServicePeer::TakeScript(ServiceOperation operation) {
    std::lock_guard lock(mutex_);
    if (auto once = onceScripts_.find(operation);
        once != onceScripts_.end() && !once->second.empty()) {
        TestReply reply = std::move(once->second.front());
        once->second.pop_front();
        return reply;
    }
    if (auto lasting = scripts_.find(operation); lasting != scripts_.end())
        return lasting->second;
    return std::nullopt;
}

SealedFault ServicePeer::SealedFaultOf(ServiceOperation operation) const {
    std::lock_guard lock(mutex_);
    const auto found = sealedFaults_.find(operation);
    return found == sealedFaults_.end() ? SealedFault::None : found->second;
}

TestReply ServicePeer::ServeSealed(const RecordedRequest& request) {
    if (!options_.ChannelKey)
        return ResultReply(404, u"없는 API 경로입니다."_s);
    if (request.Method != "POST")
        return ResultReply(405, u"허용되지 않는 메서드입니다."_s);
    if (request.Header("Content-Type") != Bytes(AP::SealedMediaType))
        return ResultReply(415, u"암호화된 요청의 형식이 아닙니다."_s);
    // Refusals from here through CheckEnvelope go out unsealed with their own outer status. Those
    // of CheckAndDispatch travel inside the sealed reply.
    const std::optional<QByteArray> opened = EnvelopeCrypto::OpenBytes(
        *options_.ChannelKey, request.Body, EnvelopeCrypto::RequestAssociatedData());
    if (!opened)
        return ResultReply(401, u"암호화된 요청을 열 수 없습니다."_s);
    JsonResult<Ref<EnvelopeRequest>> read =
        ContractsJsonContext::Default().Read<Ref<EnvelopeRequest>>(*opened);
    if (!read.Ok() || !read.Value())
        return ResultReply(400, u"암호화된 요청의 내용을 읽을 수 없습니다."_s);
    const EnvelopeRequest& envelope = *read.Value();
    if (std::optional<TestReply> refusal = CheckEnvelope(envelope))
        return *refusal;

    const Outcome inner = CheckAndDispatch(FromEnvelope(envelope), nullptr, {});
    if (inner.Reply.Behaviour != TestReply::Action::Respond)
        return inner.Reply; // stalls and dropped connections happen to the outer exchange
    const SealedFault fault = inner.Operation ? SealedFaultOf(*inner.Operation) : SealedFault::None;
    return Seal(inner.Reply, envelope.RequestId, fault);
}

std::optional<TestReply> ServicePeer::CheckEnvelope(const EnvelopeRequest& envelope) {
    static const std::array<QString, 3> methods{u"GET"_s, u"PUT"_s, u"POST"_s};
    if (std::find(methods.begin(), methods.end(), envelope.Method) == methods.end())
        return ResultReply(400, u"암호화된 요청의 메서드가 올바르지 않습니다."_s);
    // 22 characters of six bits make 132 bits: 16 whole bytes and four spare bits. The separate
    // length test refuses a form padded to 24 characters whatever the decoder accepts.
    const std::optional<QByteArray> id = Base64Url::Base64UrlDecode(envelope.RequestId);
    if (envelope.RequestId.size() != RequestIdLength || !id ||
        id->size() != EnvelopeCrypto::RequestIdSize)
        return ResultReply(400, u"암호화된 요청의 ID가 올바르지 않습니다."_s);
    if (!envelope.Path.startsWith(u'/'))
        return ResultReply(400, u"암호화된 요청의 경로가 올바르지 않습니다."_s);
    if (!HasExpectedKeys(envelope))
        return ResultReply(400, u"암호화된 요청의 헤더가 올바르지 않습니다."_s);

    // One lock covers lookup and insertion, so two threads with the same id cannot both pass. The
    // id is stored after the other checks, so an envelope refused for its time does not use it up,
    // while one whose inner request is refused later does.
    std::lock_guard lock(mutex_);
    const qint64 now = clock_().toSecsSinceEpoch();
    // 300 seconds apart still passes and 301 does not, whichever clock is ahead.
    if (std::llabs(now - envelope.SentAt) > SentAtToleranceSeconds)
        return ResultReply(409, u"요청 시각이 서버 시각과 5분 넘게 다릅니다."_s);
    if (seenRequestIds_.contains(envelope.RequestId))
        return ResultReply(409, u"이미 처리한 요청입니다."_s);
    seenRequestIds_.insert(envelope.RequestId);
    openedEnvelopes_.append(envelope);
    return std::nullopt;
}

TestReply ServicePeer::Seal(const TestReply& inner, const QString& requestId,
                            SealedFault fault) const {
    // These faults replace the whole outer reply before anything is encrypted, and inner.Delay is
    // dropped with them. The remaining ones alter the content, the key, the id or the tag further
    // down.
    switch (fault) {
    case SealedFault::Outer502:
        return ResultReply(502, u"원 서버에 닿지 못했습니다."_s);
    case SealedFault::Outer426:
        return ResultReply(426, u"이 암호화 요청은 받을 수 없습니다."_s);
    case SealedFault::Outer204:
        return TestReply{.Status = 204, .ContentType = {}};
    case SealedFault::EmptyBody:
        return TestReply{.Body = {}, .ContentType = Bytes(AP::SealedMediaType)};
    case SealedFault::ShortBody:
        return TestReply{.Body = QByteArray(EnvelopeCrypto::Overhead - 1, '\x5a'),
                         .ContentType = Bytes(AP::SealedMediaType)};
    default:
        break;
    }
    const TestReply conflict = ResultReply(409, u"다른 기기에서 먼저 바꾸었습니다."_s);
    const TestReply& shown = fault == SealedFault::Inner409 ? conflict : inner;
    OrderedEntries<QString> headers;
    if (!shown.ContentType.isEmpty())
        headers.append({AP::SealedContentTypeKey, QString::fromUtf8(shown.ContentType)});
    const EnvelopeResponse response{.Status = shown.Status,
                                    .Headers = TextTextMap(std::move(headers)),
                                    .Body = ByteArray(shown.Body)};
    QByteArray key = *options_.ChannelKey;
    // Inverting keeps the key's length and changes every byte: 0x0f turns into 0xf0. key is a
    // copy, so the peer's own key stays as it is.
    if (fault == SealedFault::OtherKey)
        for (char& byte : key)
            byte = char(~byte);
    // The replacement starts with a different letter than the request id, so the two are certain
    // to differ: an id beginning with 'A' gets the B form, any other the A form.
    QString boundId = requestId;
    if (fault == SealedFault::OtherRequestId)
        boundId =
            requestId.startsWith(u'A') ? u"BBBBBBBBBBBBBBBBBBBBBB"_s : u"AAAAAAAAAAAAAAAAAAAAAA"_s;
    std::optional<QByteArray> sealed =
        EnvelopeCrypto::SealBytes(key, ContractsJsonContext::Default().Write(response).Value(),
                                  EnvelopeCrypto::ResponseAssociatedData(boundId));
    if (!sealed)
        return ResultReply(500, u"응답을 암호화하지 못했습니다."_s);
    // XOR with 1 flips a single bit, so the byte is sure to change while the length stays: 0x5a
    // turns into 0x5b.
    if (fault == SealedFault::FlippedTag)
        sealed->back() = char(sealed->back() ^ 0x01);
    return TestReply{
        .Body = *sealed, .ContentType = Bytes(AP::SealedMediaType), .Delay = inner.Delay};
}

} // namespace Brenvik::Testing
