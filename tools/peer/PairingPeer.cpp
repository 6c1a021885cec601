/*
 * Answers pairing requests from two tables that AddCode fills together, one keyed by lookup id for
 * the sealed endpoint and one by the code itself for the plain endpoint. Mount connects the
 * handlers to a server; each parses the JSON body, looks up the link under the mutex and writes a
 * JSON reply. The static helpers build the link and the sealed body without touching that state.
 */
#include "peer/PairingPeer.h"

#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "security/PairingLink.h"
#include "security/RedeemCrypto.h"
#include "wire/PairingProtocol.h"

#include "json/ContractsJsonContext.h"
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace Brenvik::Testing {

namespace {

template <class T> QByteArray ToJson(const T& record) {
    const JsonResult<QByteArray> json = ContractsJsonContext::Default().Write(record);
    // The peer writes only records it has filled itself, so a failure is a programming error and
    // not a bad request.
    if (!json.Ok())
        throw std::logic_error("pairing peer: reply does not write");
    return json.Value();
}

// A body that does not parse gives a null Ref, which both handlers turn into a 400.
template <class T> Ref<T> FromJson(const QByteArray& body) {
    const JsonResult<Ref<T>> read = ContractsJsonContext::Default().Read<Ref<T>>(body);
    return read.Ok() ? read.Value() : Ref<T>();
}

TestReply UnknownCode() {
    return TestReply::Json(ToJson(RedeemReply{.Error = PairingPeer::UnknownCodeError.toString()}),
                           PairingPeer::UnknownCodeStatus);
}

// The status equals that of an unknown code; only the error text tells the two apart.
TestReply BadRequest() {
    return TestReply::Json(ToJson(RedeemReply{.Error = u"요청을 읽을 수 없습니다."_s}), 400);
}

} // namespace

// Adding a code again replaces its link in both tables. The key and the lookup id are derived
// before the lock is taken, so that the slow derivation does not hold up requests being answered.
void PairingPeer::AddCode(const QString& code, const QString& link) {
    Code entry{RedeemCrypto::DeriveRedeemKey(code), link};
    const QString lookupId = RedeemCrypto::DeriveLookupId(code);
    std::lock_guard lock(mutex_);
    byLookupId_.insert(lookupId, std::move(entry));
    linkByCode_.insert(code, link);
}

void PairingPeer::SetSealedEndpoint(bool enabled) {
    std::lock_guard lock(mutex_);
    sealedEndpoint_ = enabled;
}

void PairingPeer::Mount(TestHttpServer& server) {
    const auto path = [](QLatin1StringView text) { return QByteArray(text.data(), text.size()); };
    server.Route("POST", path(PairingProtocol::SealedRedeemPath),
                 [this](const RecordedRequest& request) { return HandleSealed(request); });
    server.Route("POST", path(PairingProtocol::RedeemPath),
                 [this](const RecordedRequest& request) { return HandlePlain(request); });
}

TestReply PairingPeer::HandleSealed(const RecordedRequest& request) const {
    const Ref<SealedRedeemRequest> body = FromJson<SealedRedeemRequest>(request.Body);
    std::lock_guard lock(mutex_);
    // Tested before the body, so that a disabled endpoint answers 404 even to a request that does
    // not parse.
    if (!sealedEndpoint_)
        return TestReply{.Status = 404, .Body = {}, .ContentType = "text/plain"};
    if (!body || body->LookupId.isEmpty())
        return BadRequest();
    const auto found = byLookupId_.constFind(body->LookupId);
    if (found == byLookupId_.constEnd())
        return UnknownCode();
    // Still under the lock: `found` points into the table, and an insert by AddCode could move its
    // entries.
    return TestReply::Json(SealedReplyBody(found->Key, found->Link));
}

// Does not look at sealedEndpoint_, so a client can still redeem here when the sealed endpoint is
// switched off. The code must match the one given to AddCode exactly.
TestReply PairingPeer::HandlePlain(const RecordedRequest& request) const {
    const Ref<RedeemRequest> body = FromJson<RedeemRequest>(request.Body);
    if (!body || body->Code.isEmpty())
        return BadRequest();
    std::lock_guard lock(mutex_);
    const auto found = linkByCode_.constFind(body->Code);
    if (found == linkByCode_.constEnd())
        return UnknownCode();
    return TestReply::Json(ToJson(RedeemReply{.Payload = *found}));
}

QString PairingPeer::AppLink(const ConnectionProfile& profile) {
    return PairingLink::AppPrefix + u"pair"_s + PairingLink::PayloadMarker +
           Base64Url::Base64UrlEncode(ToJson(profile));
}

QByteArray PairingPeer::SealedReplyBody(QByteArrayView key, const QString& link,
                                        QByteArrayView associatedData) {
    const std::optional<QByteArray> sealed =
        EnvelopeCrypto::SealBytes(key, link.toUtf8(), associatedData);
    if (!sealed)
        throw std::logic_error("pairing peer: cannot seal with this key");
    // SealBytes returns the nonce followed by the sealed data in one array; the reply carries them
    // as two fields, split at NonceSize.
    const QByteArrayView bytes(*sealed);
    return ToJson(SealedRedeemReply{
        .Nonce = Base64Url::Base64UrlEncode(bytes.first(EnvelopeCrypto::NonceSize)),
        .Ciphertext = Base64Url::Base64UrlEncode(bytes.sliced(EnvelopeCrypto::NonceSize)),
    });
}

QByteArray PairingPeer::SealedReplyBody(QByteArrayView key, const QString& link) {
    return SealedReplyBody(key, link,
                           QByteArrayView(RedeemCrypto::ReplyAssociatedData.data(),
                                          RedeemCrypto::ReplyAssociatedData.size()));
}

} // namespace Brenvik::Testing
