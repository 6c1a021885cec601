/*
 * Turns each API operation into a method, a path and an optional body, sends it over a direct
 * address or a relay, and maps the reply to a record or an exception. Operations call SendAsync,
 * which awaits SendRawAsync for the attempts and then has HandleResponse check the status and read
 * the JSON. With a channel key the real method, path and body travel inside a sealed envelope, and
 * the status found in the opened reply is the one that gets mapped. Concurrent requests share the
 * cached direct address and the sticky relay flag, and each may change them while another is
 * suspended.
 */
#include "services/ApiClient.h"

#include "records/FormValuesRequest.h"
#include "records/ResolvedEndpoint.h"
#include "records/StringListRequest.h"
#include "records/TextValueRequest.h"
#include "security/ConnectionPolicy.h"
#include "security/EnvelopeCrypto.h"
#include "services/DeviceIdentity.h"
#include "services/UnansweredRequest.h"
#include "text/UriDataEscape.h"
#include "wire/ApiProtocol.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace P = ApiProtocol;
namespace M = ApiMessages;

namespace {

QString WithoutTrailingSlashes(const QString& text) {
    QStringView trimmed = QStringView(text).trimmed();
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.toString();
}

QLatin1StringView BooleanText(bool value) {
    return value ? P::TrueText : P::FalseText;
}

QByteArray Bytes(QLatin1StringView text) {
    return QByteArray(text.data(), text.size());
}

QByteArray AuthorizationValue(const QString& credential) {
    return Bytes(P::AuthorizationScheme) + ' ' + credential.toUtf8();
}

// The record is held in the closure and written anew on each call, so a second or third attempt
// gets a full body. A record that cannot be written throws only when the pipeline asks for the
// body, not when the operation is called.
template <class R> BodyFactory JsonBody(R record) {
    return [record = std::move(record)] {
        JsonResult<QByteArray> written = ContractsJsonContext::Default().Write(record);
        if (!written.Ok())
            throw ApiException(M::RequestNotWrittenMessage.toString());
        return RequestBody{written.TakeValue(), Bytes(P::JsonMediaType)};
    };
}

} // namespace

void ApiClient::HttpClientDeleter::operator()(HttpClient* http) const {
    // The last owner may let go of the client while a reply's own signal is being delivered.
    http->deleteLater();
}

// make_shared needs a public constructor, hence the PassKey argument. A null http gets a client
// with the default timeout.
std::shared_ptr<ApiClient> ApiClient::Create(ConnectionProfile profile,
                                             std::unique_ptr<HttpClient> http) {
    return std::make_shared<ApiClient>(PassKey{}, std::move(profile),
                                       http ? std::move(http) : CreateHttpClient());
}

std::unique_ptr<HttpClient> ApiClient::CreateHttpClient() {
    return std::make_unique<HttpClient>(DefaultTimeout);
}

// release is needed because http_ uses a deleter of another type than the incoming pointer. Only a
// null Key selects the plain channel; an empty but non-null one is still parsed and can make the
// key invalid.
ApiClient::ApiClient(PassKey, ConnectionProfile profile, std::unique_ptr<HttpClient> http)
    : http_(http.release())
    , profile_(std::move(profile)) {
    // A key that does not parse never means the plain channel: every request is refused.
    if (!profile_.Key.isNull()) {
        channelKey_ = EnvelopeCrypto::ParseChannelKey(profile_.Key);
        channelKeyInvalid_ = !channelKey_;
    }
}

ApiClient::~ApiClient() = default;

// Both the address and the route are needed; with either one blank there is no discovery and no
// fallback, and the profile's own address is the sole target.
bool ApiClient::HasRelay() const {
    return !IsBlank(profile_.RelayUrl) && !IsBlank(profile_.RouteId);
}

// This address serves twice: a GET on it asks the relay for the server's direct address, and with
// a path appended it is the target of a relayed request.
QString ApiClient::RelayRouteUrl() const {
    return WithoutTrailingSlashes(profile_.RelayUrl) + P::RelayRouteInfix +
           EscapeUriData(profile_.RouteId);
}

// Discovery and every attempt of a request pass through here just before sending, so an address
// that was cached or joined from parts is checked in its final form.
QUrl ApiClient::ToAbsoluteUri(const QString& text) {
    QUrl url;
    if (!ConnectionPolicy::TryParseServerUri(text, url) ||
        !ConnectionPolicy::IsAllowedServerUrl(url))
        throw ApiException(M::RefusedAddressPrefix + ConnectionPolicy::HostOf(text) +
                           M::RefusedAddressSuffix);
    return url;
}

// Pairs (a, 1) and (b, 2) give "a=1&b=2", and no pairs give an empty text. The text is never empty
// after the first pair, because its key-value separator is always added, so isEmpty is enough to
// tell the first pair from the rest.
QString ApiClient::QueryText(const QueryPairs& pairs) {
    QString query;
    for (const auto& [key, value] : pairs) {
        if (!query.isEmpty())
            query += P::PairSeparator;
        query += key + P::KeyValueSeparator + EscapeUriData(value);
    }
    return query;
}

// --- Base address -------------------------------------------------------------------------------

QCoro::Task<QString> ApiClient::GetBaseUrlAsync(std::stop_token cancellation, bool force) {
    // Keeps the client alive while this coroutine is suspended; without it the members used after
    // an await could be gone once the caller drops its pointer.
    const std::shared_ptr<ApiClient> self = shared_from_this();
    // Returned as copies: the promise would move from a named member.
    if (!force && !baseUrl_.isNull())
        co_return QString(baseUrl_);
    if (HasRelay()) {
        // No value means that the relay gave no usable address, and the profile's address is used
        // instead. An exception passes straight through and leaves the cached address as it was.
        std::optional<QString> discovered = co_await DiscoverBaseUrlAsync(std::move(cancellation));
        if (discovered) {
            baseUrl_ = *discovered;
            co_return std::move(*discovered);
        }
    }
    // Throws when the profile has no usable address, before the cache is written, so baseUrl_
    // holds only addresses that passed the policy.
    QString base = ProfileBaseUrl();
    baseUrl_ = base;
    co_return base;
}

// Asks the relay for the server's current address. An error status, an empty record or a refused
// address yields no value and so leads to the profile's address, while a time-out, a cancellation
// or an unreadable reply throws.
QCoro::Task<std::optional<QString>> ApiClient::DiscoverBaseUrlAsync(std::stop_token cancellation) {
    const QUrl url = ToAbsoluteUri(RelayRouteUrl());
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", AuthorizationValue(profile_.RelayToken));
    const HttpResponse response =
        co_await http_->SendAsync("GET", std::move(request), {}, std::move(cancellation));
    // A transport failure is not thrown here; it goes on to the status check, since a relay that
    // cannot be reached should not rule out the profile's address.
    if (response.Result == HttpResponse::Outcome::TimedOut ||
        response.Result == HttpResponse::Outcome::Cancelled)
        ThrowForUnanswered(response, url);
    if (!response.IsSuccessStatus())
        co_return std::nullopt;
    const JsonResult<Ref<ResolvedEndpoint>> read =
        ContractsJsonContext::Default().Read<Ref<ResolvedEndpoint>>(response.Body);
    // This exception has a type of its own so that the ApiException handler in TryGetBaseUrlAsync
    // does not swallow it.
    if (!read.Ok())
        throw DiscoveryReplyUnreadable(M::UnreadableReplyMessage.toString());
    const Ref<ResolvedEndpoint>& endpoint = read.Value();
    // The relay's answer is held to the same policy as the profile's address; a refused one counts
    // as no answer.
    if (!endpoint || !ConnectionPolicy::IsAllowedBaseUrl(endpoint->BaseAddress))
        co_return std::nullopt;
    co_return WithoutTrailingSlashes(endpoint->BaseAddress);
}

// A base of blanks and slashes only, such as " / ", trims to nothing and is reported as missing
// rather than as refused.
QString ApiClient::ProfileBaseUrl() const {
    const QString base = WithoutTrailingSlashes(profile_.BaseUrl);
    if (base.isEmpty())
        throw ApiException(M::NoBaseUrlMessage.toString());
    if (!ConnectionPolicy::IsAllowedBaseUrl(base))
        throw ApiException(M::RefusedBaseUrlPrefix + ConnectionPolicy::HostOf(base) +
                           M::RefusedBaseUrlSuffix);
    return base;
}

QCoro::Task<std::optional<QString>> ApiClient::TryGetBaseUrlAsync(std::stop_token cancellation,
                                                                  bool force) {
    // Only an address that cannot be had is passed over; time-outs, cancellation and an
    // unreadable discovery reply still end the request.
    try {
        QString base = co_await GetBaseUrlAsync(std::move(cancellation), force);
        co_return base;
    } catch (const ApiException&) {
        // The caller takes the missing value as a failed attempt and moves on to the next one,
        // which may be the relay.
        co_return std::nullopt;
    }
}

// --- Pipeline -----------------------------------------------------------------------------------

QCoro::Task<RawResponse> ApiClient::SendRawAsync(QByteArray method, QString path, BodyFactory body,
                                                 std::stop_token cancellation) {
    const std::shared_ptr<ApiClient> self = shared_from_this();
    if (channelKeyInvalid_)
        throw ApiException(ConnectionPolicy::BadChannelKeyMessage.toString());
    // A request keeps the route plan it started with, even when another one makes the relay
    // sticky meanwhile.
    const bool sticky = relayIsSticky_;
    // Pass 0 uses the cached direct address, resolving it first if there is none; pass 1 forces a
    // new discovery; pass 2 goes through the relay. A sticky relay is used at pass 0 already. The
    // loop needs no end condition: each continue requires fallbackAllowed, which is false without
    // a relay and on a relayed pass, so there are at most three passes, and just one when the
    // relay is missing or sticky.
    for (int counter = 0;; ++counter) {
        const bool viaRelay = sticky || counter == 2;
        const bool fallbackAllowed = HasRelay() && !viaRelay;

        QString target;
        if (viaRelay) {
            target = RelayRouteUrl();
        } else {
            const QString remembered = baseUrl_;
            std::optional<QString> base;
            if (fallbackAllowed) {
                base = co_await TryGetBaseUrlAsync(cancellation, counter == 1);
            } else {
                base = co_await GetBaseUrlAsync(cancellation, false);
            }
            if (!base || (counter == 1 && *base == remembered))
                continue;
            target = *base;
        }
        // On the sealed channel the outer address ends in the same path for every operation; the
        // real path is put into the envelope.
        target += IsSealed() ? QString(P::SealedPath) : path;
        const QUrl url = ToAbsoluteUri(target);

        std::optional<QString> requestId;
        QNetworkRequest request;
        QByteArray payload;
        if (IsSealed()) {
            // Each attempt gets its own id, and the reply is opened with that same id, so it has
            // to stay paired with this attempt's response down to ReadResponse.
            requestId = EnvelopeCrypto::NewRequestId();
            if (!requestId)
                throw ApiException(M::SealingFailedMessage.toString());
            payload = BuildSealedRequest(method, path, body, *requestId);
            // Built without CreateRequest, so the access token, installation id and platform do
            // not appear as outer headers. The last two go into the envelope; the access token is
            // not sent at all.
            request = QNetworkRequest(url);
            request.setRawHeader("Content-Type", Bytes(P::SealedMediaType));
        } else {
            request = CreateRequest(url);
            // An empty factory means a request without a body, which then carries no Content-Type
            // either.
            if (body) {
                RequestBody made = body();
                payload = std::move(made.Bytes);
                request.setRawHeader("Content-Type", made.ContentType);
            }
        }
        // The relay reads the outer request, so its token stays outside the envelope on the sealed
        // channel too.
        if (viaRelay)
            request.setRawHeader(Bytes(P::RelayTokenHeader), profile_.RelayToken.toUtf8());

        // A sealed GET or PUT is still sent as POST. method, path and body are not moved from,
        // because a later pass needs them again.
        const QByteArray sentMethod = IsSealed() ? QByteArrayLiteral("POST") : method;
        const HttpResponse response =
            co_await http_->SendAsync(sentMethod, std::move(request), payload, cancellation);
        // Only a transport failure moves on to the next pass. A time-out or a cancellation reaches
        // the throw below even when a fallback is left.
        if (response.Result == HttpResponse::Outcome::TransportFailed && fallbackAllowed)
            continue;
        if (response.Result != HttpResponse::Outcome::Received)
            ThrowForUnanswered(response, url);
        // These two statuses are taken to mean that the server behind the address was not reached.
        // On the last pass they are no longer retried and end up in DefaultMessage.
        if ((response.Status == 502 || response.Status == 530) && fallbackAllowed)
            continue;
        // Only a relayed success sets the flag, so after a relayed error the next request still
        // starts with the direct address. Requests already running keep the value they copied at
        // their start.
        if (viaRelay && response.IsSuccessStatus())
            relayIsSticky_ = true;
        co_return ReadResponse(response, requestId);
    }
}

// Used for the plain channel only. The platform name is escaped before the step to Latin-1, which
// could not hold every character of a raw name.
QNetworkRequest ApiClient::CreateRequest(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", AuthorizationValue(profile_.AccessToken));
    request.setRawHeader(Bytes(P::InstallationIdHeader), DeviceIdentity::InstallationId().toUtf8());
    request.setRawHeader(Bytes(P::PlatformHeader),
                         EscapeUriData(DeviceIdentity::PlatformName).toLatin1());
    return request;
}

// Packs what a plain request would show on the outside into one sealed payload. Callers must have
// checked IsSealed, since channelKey_ is read without a test. The body factory runs here, once per
// attempt, and can throw.
QByteArray ApiClient::BuildSealedRequest(const QByteArray& method, const QString& path,
                                         const BodyFactory& body, const QString& requestId) const {
    OrderedEntries<QString> headers{
        {P::SealedInstallationIdKey, DeviceIdentity::InstallationId()},
        {P::SealedPlatformKey, EscapeUriData(DeviceIdentity::PlatformName)},
    };
    ByteArray bytes;
    if (body) {
        RequestBody made = body();
        // The content type is listed only when the body names one; without a body the envelope
        // holds just the installation id and the platform.
        if (!made.ContentType.isEmpty())
            headers.append({P::SealedContentTypeKey, QString::fromLatin1(made.ContentType)});
        bytes = ByteArray(std::move(made.Bytes));
    }
    // SentAt is in whole seconds and comes from the device's clock at the time of this attempt,
    // not of the first one.
    const EnvelopeRequest envelope{
        .Method = QString::fromLatin1(method),
        .Path = path,
        .Headers = TextTextMap(std::move(headers)),
        .Body = std::move(bytes),
        .SentAt = QDateTime::currentSecsSinceEpoch(),
        .RequestId = requestId,
    };
    std::optional<QByteArray> sealed = EnvelopeCrypto::SealRequest(*channelKey_, envelope);
    // A failure to seal ends the request; it never falls back to sending the content in plain
    // form.
    if (!sealed)
        throw ApiException(M::SealingFailedMessage.toString());
    return std::move(*sealed);
}

RawResponse ApiClient::ReadResponse(const HttpResponse& response,
                                    const std::optional<QString>& requestId) const {
    // On the sealed channel any 2xx must open, whoever answered it: a relay or anyone on the way
    // can set an outer status, but only the server can seal. Error statuses pass on unopened.
    if (!requestId || !response.IsSuccessStatus())
        return RawResponse{response.Status, response.Body};
    const Ref<EnvelopeResponse> envelope =
        EnvelopeCrypto::OpenResponse(*channelKey_, *requestId, response.Body);
    if (!envelope)
        throw ApiException(M::UnopenableReplyMessage.toString());
    // The inner status replaces the outer one: an outer 200 around an envelope with status 404 is
    // returned as 404, which ThrowForStatus then reports. An envelope without a body gives empty
    // bytes.
    return RawResponse{envelope->Status, envelope->Body ? *envelope->Body : QByteArray()};
}

// Declared noreturn, so callers may go on as if a response had been received. The timeout is
// passed along with the outcome and the address.
void ApiClient::ThrowForUnanswered(const HttpResponse& response, const QUrl& url) const {
    UnansweredRequest::Throw(response, url, http_->Timeout(), M::TransportFailurePrefix,
                             M::TransportFailureSuffix);
}

// --- Status mapping -----------------------------------------------------------------------------

void ApiClient::ThrowForStatus(const RawResponse& raw, bool isStatusRequest) const {
    // The order matters: statuses with a message of their own are settled first, then those whose
    // server text may be shown, and last every other status outside 200 to 299. A 2xx falls
    // through all tests and returns.
    const int status = raw.StatusCode;
    // A blank server text counts as none: an empty message would hide the failure.
    const auto serverText = [&raw]() -> QString {
        QString text = ServerMessage(raw.Body);
        return IsBlank(text) ? QString() : text;
    };
    if (status == 401)
        throw ApiException(M::UnauthorizedMessage.toString());
    if (status == 409) {
        const QString text = serverText();
        throw ApiException(text.isNull() ? M::ConflictMessage.toString() : text);
    }
    // On the plain channel this status means that the server accepts sealed requests only; on the
    // sealed channel it means that the sealed request itself was refused, and the server may say
    // why.
    if (status == 426) {
        if (!IsSealed())
            throw ApiException(M::SealedOnlyServerMessage.toString());
        const QString text = serverText();
        throw ApiException(text.isNull() ? M::SealedRequestRefusedMessage.toString() : text);
    }
    // A 400 with a text shows that text; without one it falls to the general message below. A 503
    // to the status request skips the server's text and gets the message with its number.
    if (status == 400 || status == 413 || (status == 503 && !isStatusRequest)) {
        const QString text = serverText();
        if (!text.isNull())
            throw ApiException(text);
    }
    if (status < 200 || status > 299)
        throw ApiException(DefaultMessage(status));
}

// Error bodies need not come from the server: one that is not readable JSON, such as a gateway's
// HTML page, gives a null text, and the caller picks a message by status instead.
QString ApiClient::ServerMessage(const QByteArray& body) {
    if (body.isEmpty())
        return {};
    const JsonResult<Ref<OperationResult>> read =
        ContractsJsonContext::Default().Read<Ref<OperationResult>>(body);
    if (!read.Ok() || !read.Value())
        return {};
    return read.Value()->Message;
}

// The named cases have to come before the test for 500 and above, which would take in 502, 524 and
// 530 as well. A 500 gives the server error text, a 418 or a 302 the general one.
QString ApiClient::DefaultMessage(int status) {
    const QString number = QString::number(status);
    switch (status) {
    case 404:
        return M::NotFoundMessage.toString();
    case 429:
        return M::TooManyRequestsMessage.toString();
    case 502:
    case 530:
        return M::UnreachableOriginPrefix + number + M::UnreachableOriginSuffix;
    case 524:
        return M::OriginTimeoutPrefix + number + M::OriginTimeoutSuffix;
    default:
        if (status >= 500)
            return M::ServerErrorPrefix + number + M::StatusSuffix;
        return M::RequestFailedPrefix + number + M::StatusSuffix;
    }
}

// --- Operations ---------------------------------------------------------------------------------

QCoro::Task<Ref<ServerStatus>> ApiClient::GetStatusAsync(std::stop_token cancellation) {
    // The record type matters beyond the parsing: HandleResponse recognises ServerStatus and
    // treats a 503 differently for it. Like the operations below, this is a plain function that
    // passes its arguments by value into the SendAsync coroutine, which keeps them while it is
    // suspended.
    return SendAsync<ServerStatus>("GET", P::StatusPath, {}, std::move(cancellation));
}

// Offset, limit and both filters are always sent; the other parts are added only when they are
// set. The override and the search text are escaped and left out when blank.
QCoro::Task<Ref<EntityPage>> ApiClient::SearchEntitiesAsync(SearchQuery query, int offset,
                                                            int limit,
                                                            std::stop_token cancellation) {
    QString path = P::SearchStart + QString::number(offset) + P::SearchLimitPiece +
                   QString::number(limit) + P::SearchFirstFilterPiece +
                   BooleanText(query.FirstFilter) + P::SearchSecondFilterPiece +
                   BooleanText(query.SecondFilter);
    if (!IsBlank(query.LocationOverride))
        path += P::SearchOverridePiece + EscapeUriData(query.LocationOverride);
    if (!IsBlank(query.Text))
        path += P::SearchQueryPiece + EscapeUriData(query.Text);
    if (!query.Categories.isEmpty()) {
        path += P::SearchCategoriesPiece;
        // The separator goes before each category but the first, so two categories give the first
        // text, one separator and the second text.
        for (qsizetype i = 0; i < query.Categories.size(); ++i) {
            if (i > 0)
                path += P::SearchCategorySeparator;
            path += EnumText(query.Categories[i]);
        }
    }
    // The sort key and the location are appended without escaping, so callers must supply text
    // that fits a query. Only null leaves them out; an empty one still adds its name.
    if (!query.SortKey.isNull())
        path += P::SearchSortPiece + query.SortKey;
    if (!query.Location.isNull())
        path += P::SearchLocationPiece + query.Location;
    return SendAsync<EntityPage>("GET", std::move(path), {}, std::move(cancellation));
}

QCoro::Task<Ref<BrowseFacets>> ApiClient::GetBrowseFacetsAsync(QString mode,
                                                               std::stop_token cancellation) {
    // The mode is appended without escaping and has to be fit for the address as it is.
    return SendAsync<BrowseFacets>("GET", P::BrowseFacetsPath + mode, {}, std::move(cancellation));
}

QCoro::Task<Ref<GroupPage>> ApiClient::GetGroupsAsync(QueryPairs query,
                                                      std::stop_token cancellation) {
    return SendAsync<GroupPage>("GET", P::GroupsPath + QueryText(query), {},
                                std::move(cancellation));
}

QCoro::Task<Ref<GroupDetail>> ApiClient::GetGroupAsync(QString groupId, QString location,
                                                       std::stop_token cancellation) {
    QString path = P::GroupPrefix + EscapeUriData(groupId);
    if (!location.isNull())
        path += P::GroupLocationPiece + location;
    return SendAsync<GroupDetail>("GET", std::move(path), {}, std::move(cancellation));
}

QCoro::Task<Ref<EntryDocument>> ApiClient::GetEntryDocumentAsync(QString groupId, int entryNumber,
                                                                 std::stop_token cancellation) {
    return SendAsync<EntryDocument>("GET",
                                    P::GroupPrefix + EscapeUriData(groupId) + P::EntryInfix +
                                        QString::number(entryNumber) + P::EntryDocumentSuffix,
                                    {}, std::move(cancellation));
}

// The wanted state is part of the path and there is no body, so repeating the request asks for the
// same state instead of toggling it.
QCoro::Task<Ref<OperationResult>> ApiClient::SetGroupFollowedAsync(QString groupId, bool followed,
                                                                   std::stop_token cancellation) {
    return SendAsync<OperationResult>(
        "POST", P::GroupPrefix + EscapeUriData(groupId) + P::FollowInfix + BooleanText(followed),
        {}, std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::SaveTagsAsync(QStringList tagKeys,
                                                           std::stop_token cancellation) {
    // The list moves into the record held by the body factory, so it is still there when a
    // fallback attempt has to write the body again.
    return SendAsync<OperationResult>("PUT", P::SaveTagsPath,
                                      JsonBody(StringListRequest{TextList(std::move(tagKeys))}),
                                      std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::RunBrowseActionAsync(std::stop_token cancellation) {
    return SendAsync<OperationResult>("POST", P::BrowseActionPath, {}, std::move(cancellation));
}

QCoro::Task<Ref<FeedItemPage>> ApiClient::GetFeedItemsAsync(QueryPairs query,
                                                            std::stop_token cancellation) {
    return SendAsync<FeedItemPage>("GET", P::FeedItemsPath + QueryText(query), {},
                                   std::move(cancellation));
}

QCoro::Task<Ref<FeedItemDetail>> ApiClient::GetFeedItemAsync(QString itemId, bool refresh,
                                                             std::stop_token cancellation) {
    QString path = P::ItemPrefix + EscapeUriData(itemId);
    // The suffix is added after the escaped id, so nothing in the id can be taken for it.
    if (refresh)
        path += P::ItemRefreshSuffix;
    return SendAsync<FeedItemDetail>("GET", std::move(path), {}, std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::SaveFeedItemNoteAsync(QString itemId, QString note,
                                                                   std::stop_token cancellation) {
    return SendAsync<OperationResult>(
        "PUT", P::ItemPrefix + EscapeUriData(itemId) + P::ItemNoteSuffix,
        JsonBody(TextValueRequest{std::move(note)}), std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::VoteFeedItemAsync(QString itemId, QString vote,
                                                               std::stop_token cancellation) {
    // The item id is escaped but the vote is not, so callers must pass a vote that can stand in a
    // path.
    return SendAsync<OperationResult>(
        "POST", P::ItemPrefix + EscapeUriData(itemId) + P::ItemVoteInfix + vote, {},
        std::move(cancellation));
}

QCoro::Task<Ref<EntityDetail>> ApiClient::GetEntityAsync(QString entityId,
                                                         std::stop_token cancellation) {
    return SendAsync<EntityDetail>("GET", P::EntityPrefix + EscapeUriData(entityId), {},
                                   std::move(cancellation));
}

QCoro::Task<Ref<EntityForm>> ApiClient::GetEntityFormAsync(QString entityId, bool flag,
                                                           std::stop_token cancellation) {
    // Sent as POST although it returns a form; the flag travels in the path, and the request has
    // no body.
    return SendAsync<EntityForm>(
        "POST", P::EntityPrefix + EscapeUriData(entityId) + P::EntityFormInfix + BooleanText(flag),
        {}, std::move(cancellation));
}

QCoro::Task<Ref<EntityForm>> ApiClient::SaveEntityFormAsync(QString entityId,
                                                            List<FormField> fields,
                                                            std::stop_token cancellation) {
    // The reply is read as a form, not as an OperationResult, so the caller gets the form the
    // server returns after the save.
    return SendAsync<EntityForm>(
        "PUT", P::EntityPrefix + EscapeUriData(entityId) + P::EntityFormSaveSuffix,
        JsonBody(FormValuesRequest{std::move(fields)}), std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::SetEntityFollowedAsync(QString entityId, bool followed,
                                                                    std::stop_token cancellation) {
    return SendAsync<OperationResult>(
        "POST", P::EntityPrefix + EscapeUriData(entityId) + P::FollowInfix + BooleanText(followed),
        {}, std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::RunEntityActionAsync(QString entityId,
                                                                  std::stop_token cancellation) {
    return SendAsync<OperationResult>(
        "POST", P::EntityPrefix + EscapeUriData(entityId) + P::EntityActionSuffix, {},
        std::move(cancellation));
}

QCoro::Task<Ref<OperationResult>> ApiClient::RunSearchActionAsync(std::stop_token cancellation) {
    return SendAsync<OperationResult>("POST", P::SearchActionPath, {}, std::move(cancellation));
}

} // namespace Brenvik
