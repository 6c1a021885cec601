/*
 * Turns a pairing code into a connection profile in one or two POST exchanges.
 * RedeemWithClientAsync checks both endpoint addresses, derives the secrets, posts the lookup id
 * and opens the sealed reply; on a 404 it hands over to RedeemFallbackAsync, and both routes end
 * in ParseProfile. The base address, the timeout and the shared client live in one static State,
 * which the getters and setters work on.
 */
#include "services/PairingClient.h"

#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "security/PairingLink.h"
#include "security/RedeemCrypto.h"
#include "services/ApiClient.h"
#include "services/ApiMessages.h"
#include "services/ServerAddress.h"
#include "services/ServiceException.h"
#include "services/UnansweredRequest.h"
#include "wire/ApiProtocol.h"
#include "wire/PairingProtocol.h"

#include "json/ContractsJsonContext.h"
#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <optional>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

struct State {
    std::optional<QString> baseUrl;
    std::chrono::milliseconds timeout = PairingClient::DefaultTimeout;
    // The application object is the client's parent and may delete it; the pointer then reads null
    // and SharedClient builds a new one.
    QPointer<HttpClient> client;
};

State& CurrentState() {
    static State state;
    return state;
}

HttpClient& SharedClient() {
    State& state = CurrentState();
    // The timeout is handed over only at construction, so a changed one takes effect through a new
    // client; SetTimeout drops the old one for that.
    if (!state.client)
        state.client = new HttpClient(state.timeout, QCoreApplication::instance());
    return *state.client;
}

// BaseUrl followed by the path, refused unless the connection policy allows contacting it.
QUrl CheckedAddress(QLatin1StringView path) {
    return ApiClient::ToAbsoluteUri(PairingClient::BaseUrl() + path);
}

[[noreturn]] void ThrowCancelled() {
    throw RequestCancelled(ApiMessages::CancelledMessage.toString());
}

bool IsJsonContentType(const QByteArray& contentType) {
    // Parameters are cut off first: "application/problem+json; charset=utf-8" is judged as
    // "application/problem+json" and passes by its suffix. A missing header leaves an empty media
    // type, which counts as JSON.
    const QByteArray mediaType = contentType.split(';').front().trimmed().toLower();
    return mediaType.isEmpty() || mediaType == "application/json" || mediaType.endsWith("+json");
}

// The reply's JSON record; none for another content type, an empty body, JSON null or a JSON
// error.
template <class Reply> Ref<Reply> ReadReply(const HttpResponse& response) {
    if (response.Body.isEmpty() || !IsJsonContentType(response.ContentType))
        return {};
    const JsonResult<Ref<Reply>> read =
        ContractsJsonContext::Default().Read<Ref<Reply>>(response.Body);
    return read.Ok() ? read.Value() : Ref<Reply>();
}

QString ErrorMessage(const QString& serverError, int status) {
    // The server's own text wins for every status, 429 included. Blank text counts as none, so a
    // 429 with "  " gives the too-many-attempts message and a 500 with it the general one.
    if (!serverError.trimmed().isEmpty())
        return serverError;
    if (status == 429)
        return PairingClient::TooManyAttemptsMessage.toString();
    return PairingClient::GeneralFailureMessage.toString();
}

template <class Record> QByteArray JsonBody(const Record& record) {
    const JsonResult<QByteArray> json = ContractsJsonContext::Default().Write(record);
    if (!json.Ok())
        throw ApiException(PairingClient::GeneralFailureMessage.toString());
    return json.Value();
}

QCoro::Task<HttpResponse> PostJsonAsync(QPointer<HttpClient> client, QUrl url, QByteArray body,
                                        std::stop_token cancellation) {
    // The client may have been deleted while the caller was suspended; that ends the redemption
    // like a cancellation.
    if (!client)
        ThrowCancelled();
    // Copied before the await, because the client may be gone afterwards and the timeout message
    // still needs the value.
    const std::chrono::milliseconds timeout = client->Timeout();
    QNetworkRequest request(url);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader,
        QByteArray(ApiProtocol::JsonMediaType.data(), ApiProtocol::JsonMediaType.size()));
    HttpResponse response =
        co_await client->SendAsync("POST", std::move(request), std::move(body), cancellation);
    // Error statuses such as 404 or 500 count as received and are returned, so callers must check
    // the status themselves. Throw does not return, so nothing else reaches the co_return.
    if (response.Result != HttpResponse::Outcome::Received)
        UnansweredRequest::Throw(response, url, timeout, PairingClient::TransportFailurePrefix,
                                 PairingClient::TransportFailureSuffix);
    co_return response;
}

QCoro::Task<ConnectionProfile> RedeemFallbackAsync(QPointer<HttpClient> client, QString code,
                                                   QUrl url, std::stop_token cancellation) {
    QByteArray body = JsonBody(RedeemRequest{.Code = code});
    const HttpResponse response =
        co_await PostJsonAsync(client, url, std::move(body), cancellation);
    // Read before the status is checked, because an error reply carries its message in the same
    // record.
    const Ref<RedeemReply> reply = ReadReply<RedeemReply>(response);
    if (!response.IsSuccessStatus())
        throw ApiException(ErrorMessage(reply ? reply->Error : QString(), response.Status));
    co_return PairingClient::ParseProfile(reply ? reply->Payload : QString());
}

} // namespace

QString PairingClient::BaseUrl() {
    State& state = CurrentState();
    // Looked up once and then kept. The optional tells an address that was never set from one set
    // to an empty string.
    if (!state.baseUrl)
        state.baseUrl = ServerAddress::Current();
    return *state.baseUrl;
}

void PairingClient::SetBaseUrl(QString address) {
    CurrentState().baseUrl = std::move(address);
}

std::chrono::milliseconds PairingClient::Timeout() {
    return CurrentState().timeout;
}

void PairingClient::SetTimeout(std::chrono::milliseconds timeout) {
    State& state = CurrentState();
    state.timeout = timeout;
    // The old client is destroyed later, from the event loop, while the null pointer makes the
    // next SharedClient call build one with the new timeout.
    if (state.client)
        state.client->deleteLater();
    state.client = nullptr;
}

QString PairingClient::NormalizeCode(const QString& input) {
    // " ab12-cd34 " loses its spaces and dash and becomes "AB12CD34", which has the required
    // length; "ab12-cd3" leaves seven characters and gives null.
    QString code;
    code.reserve(input.size());
    for (const QChar c : input) {
        // Simple (one-to-one) case mapping, as the code's alphabet is ASCII: 'ß' does not become
        // "SS", while the dotless 'ı' and the long 'ſ' do map to 'I' and 'S'.
        const char16_t upper = c.toUpper().unicode();
        if ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9'))
            code.append(QChar(upper));
    }
    return code.size() == PairingProtocol::CodeLength ? code : QString();
}

QCoro::Task<ConnectionProfile> PairingClient::RedeemAsync(QString code,
                                                          std::stop_token cancellation) {
    // Not a coroutine itself: it passes on the inner task, whose frame owns the moved code and
    // token.
    return RedeemWithClientAsync(std::move(code), SharedClient(), std::move(cancellation));
}

QCoro::Task<ConnectionProfile> PairingClient::RedeemWithClientAsync(QString code,
                                                                    HttpClient& clientRef,
                                                                    std::stop_token cancellation) {
    // The reference alone could not show that the client was destroyed during an await, so only
    // this pointer is used from here on.
    const QPointer<HttpClient> client(&clientRef);
    // Both addresses are checked before any work, so a refused one throws here and not halfway,
    // after the sealed request has been sent.
    const QUrl sealedUrl = CheckedAddress(PairingProtocol::SealedRedeemPath);
    const QUrl fallbackUrl = CheckedAddress(PairingProtocol::RedeemPath);
    if (cancellation.stop_requested())
        ThrowCancelled();

    const RedeemSecrets secrets = co_await RedeemCrypto::DeriveSecretsAsync(code);
    // The derivation is not given the token, so a cancellation during it is noticed only here,
    // before anything is sent.
    if (cancellation.stop_requested())
        ThrowCancelled();
    // Without a lookup id the redemption ends before any request, and the plain route is not tried
    // either.
    if (secrets.LookupId.isNull())
        throw ApiException(GeneralFailureMessage.toString());

    QByteArray body = JsonBody(SealedRedeemRequest{.LookupId = secrets.LookupId});
    const HttpResponse response =
        co_await PostJsonAsync(client, sealedUrl, std::move(body), cancellation);
    const Ref<SealedRedeemReply> reply = ReadReply<SealedRedeemReply>(response);
    if (response.IsSuccessStatus()) {
        // A missing record and a reply that does not open both leave a null link and end in the
        // same message.
        const QString link =
            reply ? RedeemCrypto::OpenSealedReply(secrets.Key, reply->Nonce, reply->Ciphertext)
                  : QString();
        if (link.isNull())
            throw ApiException(UnopenableReplyMessage.toString());
        co_return ParseProfile(link);
    }
    // Only a 404 leads to the plain route. A 429 or 500 throws below, and a timeout has already
    // thrown in PostJsonAsync, so in those cases the code itself is not sent.
    if (response.Status == 404) {
        ConnectionProfile profile =
            co_await RedeemFallbackAsync(client, code, fallbackUrl, cancellation);
        co_return profile;
    }
    throw ApiException(ErrorMessage(reply ? reply->Error : QString(), response.Status));
}

ConnectionProfile PairingClient::ParseProfile(const QString& payload) {
    QString error;
    const Ref<ConnectionProfile> profile = PairingLink::TryParsePairingLink(payload, error);
    if (profile)
        return *profile;
    // A null error means the parser gave no reason of its own.
    throw ApiException(error.isNull() ? GeneralFailureMessage.toString() : error);
}

} // namespace Brenvik
