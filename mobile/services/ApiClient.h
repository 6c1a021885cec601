#pragma once

#include "records/BrowseFacets.h"
#include "records/ConnectionProfile.h"
#include "records/EntityDetail.h"
#include "records/EntityForm.h"
#include "records/EntityPage.h"
#include "records/EntryDocument.h"
#include "records/FeedItemDetail.h"
#include "records/FeedItemPage.h"
#include "records/FormField.h"
#include "records/GroupDetail.h"
#include "records/GroupPage.h"
#include "records/OperationResult.h"
#include "records/ServerStatus.h"
#include "services/ApiMessages.h"
#include "services/SearchQuery.h"
#include "services/ServiceException.h"
#include "support/HttpClient.h"

#include "json/ContractsJsonContext.h"
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace Brenvik {

// A reply as the status mapping sees it: the status and body of a plain reply, or of the
// envelope inside a sealed one.
struct RawResponse final {
    int StatusCode = 0;
    QByteArray Body{};
};

// A request body, made afresh for every attempt.
struct RequestBody final {
    QByteArray Bytes{};
    QByteArray ContentType{};
};
using BodyFactory = std::function<RequestBody()>;

// (key, value) pairs of a query, sent in their order; values are escaped, keys are not.
using QueryPairs = QList<std::pair<QString, QString>>;

// The HTTP client of one connection profile. Each request goes to the server's direct address
// (from the profile or discovered through the relay route), on a 502/530 or a transport failure
// to a re-discovered address and then through the relay itself; after one relayed success every
// request goes through the relay. A profile with a channel key seals every request into an
// envelope posted to one path. Every failure reaches the caller as a ServiceException whose
// message is for the user: ApiException for refused requests and replies, RequestCancelled for
// a passed deadline or a cancellation (never retried).
//
// Made only as a shared pointer: every operation holds the client until it returns, so a page
// may drop its client while requests are in flight. Runs on the thread that made it.
class ApiClient final : public std::enable_shared_from_this<ApiClient> {
    struct PassKey {};

public:
    static constexpr std::chrono::seconds DefaultTimeout{150};

    // `http` replaces the client's own HTTP client (tests inject one with a short deadline).
    [[nodiscard]] static std::shared_ptr<ApiClient> Create(ConnectionProfile profile,
                                                           std::unique_ptr<HttpClient> http = {});
    [[nodiscard]] static std::unique_ptr<HttpClient> CreateHttpClient();

    ApiClient(PassKey, ConnectionProfile profile, std::unique_ptr<HttpClient> http);
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    const ConnectionProfile& Profile() const { return profile_; }
    // The direct address in use, without trailing '/'; null until first resolved.
    const QString& BaseUrl() const { return baseUrl_; }
    bool HasRelay() const;
    bool IsSealed() const { return channelKey_.has_value(); }
    bool RelayIsSticky() const { return relayIsSticky_; }
    void SetRelayIsSticky(bool sticky) { relayIsSticky_ = sticky; }

    // The direct address: the cached one unless `force`, else discovered through the relay
    // route, else the profile's own.
    [[nodiscard]] QCoro::Task<QString> GetBaseUrlAsync(std::stop_token cancellation, bool force);

    // The request pipeline: `path` is server-relative with its query; the reply is read as T.
    template <class T>
    [[nodiscard]] QCoro::Task<Ref<T>> SendAsync(QByteArray method, QString path, BodyFactory body,
                                                std::stop_token cancellation) {
        const std::shared_ptr<ApiClient> self = shared_from_this();
        const RawResponse raw = co_await SendRawAsync(std::move(method), std::move(path),
                                                      std::move(body), std::move(cancellation));
        co_return HandleResponse<T>(raw);
    }

    // The reply after its status has been mapped: T, or ApiException.
    template <class T> [[nodiscard]] Ref<T> HandleResponse(const RawResponse& raw) const {
        ThrowForStatus(raw, std::is_same_v<T, ServerStatus>);
        JsonResult<Ref<T>> read = ContractsJsonContext::Default().Read<Ref<T>>(raw.Body);
        if (!read.Ok())
            throw ApiException(ApiMessages::UnreadableReplyMessage.toString());
        if (!read.Value())
            throw ApiException(ApiMessages::NoResultMessage.toString());
        return read.TakeValue();
    }

    // The server's error text in an error reply's body, or null.
    [[nodiscard]] static QString ServerMessage(const QByteArray& body);
    static QString DefaultMessage(int status);
    // The address the text names when it may be contacted; else ApiException.
    [[nodiscard]] static QUrl ToAbsoluteUri(const QString& text);
    // The query text of the pairs: key=escaped value, joined with '&'.
    static QString QueryText(const QueryPairs& pairs);

    // --- Operations ---

    [[nodiscard]] QCoro::Task<Ref<ServerStatus>> GetStatusAsync(std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<EntityPage>>
    SearchEntitiesAsync(SearchQuery query, int offset, int limit,
                        std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<BrowseFacets>>
    GetBrowseFacetsAsync(QString mode, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<GroupPage>> GetGroupsAsync(QueryPairs query,
                                                             std::stop_token cancellation = {});
    // A null location adds nothing; any other is sent as it stands.
    [[nodiscard]] QCoro::Task<Ref<GroupDetail>> GetGroupAsync(QString groupId, QString location,
                                                              std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<EntryDocument>>
    GetEntryDocumentAsync(QString groupId, int entryNumber, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    SetGroupFollowedAsync(QString groupId, bool followed, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    SaveTagsAsync(QStringList tagKeys, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    RunBrowseActionAsync(std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<FeedItemPage>>
    GetFeedItemsAsync(QueryPairs query, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<FeedItemDetail>>
    GetFeedItemAsync(QString itemId, bool refresh, std::stop_token cancellation = {});
    // A null note is saved as no note.
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    SaveFeedItemNoteAsync(QString itemId, QString note, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    VoteFeedItemAsync(QString itemId, QString vote, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<EntityDetail>> GetEntityAsync(QString entityId,
                                                                std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<EntityForm>>
    GetEntityFormAsync(QString entityId, bool flag, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<EntityForm>>
    SaveEntityFormAsync(QString entityId, List<FormField> fields,
                        std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    SetEntityFollowedAsync(QString entityId, bool followed, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    RunEntityActionAsync(QString entityId, std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<Ref<OperationResult>>
    RunSearchActionAsync(std::stop_token cancellation = {});

private:
    struct HttpClientDeleter {
        void operator()(HttpClient* http) const;
    };

    [[nodiscard]] QCoro::Task<RawResponse>
    SendRawAsync(QByteArray method, QString path, BodyFactory body, std::stop_token cancellation);
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    DiscoverBaseUrlAsync(std::stop_token cancellation);
    [[nodiscard]] QCoro::Task<std::optional<QString>>
    TryGetBaseUrlAsync(std::stop_token cancellation, bool force);
    [[nodiscard]] QString ProfileBaseUrl() const;
    [[nodiscard]] QString RelayRouteUrl() const;
    [[nodiscard]] QNetworkRequest CreateRequest(const QUrl& url) const;
    [[nodiscard]] QByteArray BuildSealedRequest(const QByteArray& method, const QString& path,
                                                const BodyFactory& body,
                                                const QString& requestId) const;
    [[nodiscard]] RawResponse ReadResponse(const HttpResponse& response,
                                           const std::optional<QString>& requestId) const;
    void ThrowForStatus(const RawResponse& raw, bool isStatusRequest) const;
    [[noreturn]] void ThrowForUnanswered(const HttpResponse& response, const QUrl& url) const;

    std::unique_ptr<HttpClient, HttpClientDeleter> http_;
    QString baseUrl_;
    ConnectionProfile profile_;
    std::optional<QByteArray> channelKey_;
    bool channelKeyInvalid_ = false;
    bool relayIsSticky_ = false;
};

} // namespace Brenvik
