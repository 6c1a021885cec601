#pragma once

#include "peer/TestHttpServer.h"
#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ApiClient.h"
#include "services/DeviceIdentity.h"

#include "json/ContractsJsonContext.h"
#include <QCoreApplication>
#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Helpers of the API client tests: profiles, awaiting an operation's outcome, and the sealed
// side of a loopback origin.
namespace Brenvik::ApiTesting {

inline QByteArray ChannelKey() {
    return QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
}
inline QByteArray OtherChannelKey() {
    return QByteArray(32, '\x7f');
}
inline QString KeyText(const QByteArray& key = ChannelKey()) {
    return Base64Url::Base64UrlEncode(key);
}

inline QString Text(const QUrl& url) {
    return url.toString();
}

inline ConnectionProfile PlainProfile(const QUrl& base) {
    return ConnectionProfile{.BaseUrl = Text(base), .AccessToken = QStringLiteral("access-secret")};
}

inline ConnectionProfile SealedProfile(const QUrl& base) {
    ConnectionProfile profile = PlainProfile(base);
    profile.Key = KeyText();
    return profile;
}

// What an operation ended with: its value, or the kind and message of what it threw.
template <class T> struct Outcome {
    Ref<T> Value{};
    QString Kind{}; // null on success; "api", "cancelled" or "discovery"
    QString Message{};
};

template <class T> QCoro::Task<Outcome<T>> Capture(QCoro::Task<Ref<T>> task) {
    try {
        Ref<T> value = co_await std::move(task);
        co_return Outcome<T>{.Value = std::move(value)};
    } catch (const ApiException& error) {
        co_return Outcome<T>{.Kind = QStringLiteral("api"), .Message = error.Message()};
    } catch (const RequestCancelled& error) {
        co_return Outcome<T>{.Kind = QStringLiteral("cancelled"), .Message = error.Message()};
    } catch (const DiscoveryReplyUnreadable& error) {
        co_return Outcome<T>{.Kind = QStringLiteral("discovery"), .Message = error.Message()};
    }
}

template <class T> Outcome<T> Await(QCoro::Task<Ref<T>> task) {
    return QCoro::waitFor(Capture(std::move(task)));
}

// The plaintext of a sealed request body; null when it does not open or read.
inline Ref<EnvelopeRequest> OpenRequest(const QByteArray& sealed,
                                        const QByteArray& key = ChannelKey()) {
    const std::optional<QByteArray> opened =
        EnvelopeCrypto::OpenBytes(key, sealed, EnvelopeCrypto::RequestAssociatedData());
    if (!opened)
        return {};
    JsonResult<Ref<EnvelopeRequest>> read =
        ContractsJsonContext::Default().Read<Ref<EnvelopeRequest>>(*opened);
    return read.Ok() ? read.TakeValue() : Ref<EnvelopeRequest>();
}

inline QByteArray SealReply(const QString& requestId, int status, const QByteArray& body,
                            const QByteArray& key = ChannelKey()) {
    const EnvelopeResponse response{.Status = status, .Body = ByteArray(body)};
    const QByteArray json = ContractsJsonContext::Default().Write(response).Value();
    return EnvelopeCrypto::SealBytes(key, json, EnvelopeCrypto::ResponseAssociatedData(requestId))
        .value();
}

// An origin's sealed endpoint: opens each request and answers `inner`'s status and body sealed
// for that request under an outer 200; a request that does not open gets 401.
using InnerHandler = std::function<std::pair<int, QByteArray>(const EnvelopeRequest&)>;
inline Testing::TestHttpServer::Responder SealedEndpoint(InnerHandler inner) {
    return [inner = std::move(inner)](const Testing::RecordedRequest& request) {
        const Ref<EnvelopeRequest> envelope = OpenRequest(request.Body);
        if (!envelope)
            return Testing::TestReply::Json({}, 401);
        const auto [status, body] = inner(*envelope);
        return Testing::TestReply{.Body = SealReply(envelope->RequestId, status, body),
                                  .ContentType = "application/octet-stream"};
    };
}

// A client that is gone, with its HTTP connections, when the scope ends: declared after the
// servers of a test, it closes its keep-alive connections before they stop.
class ScopedClient {
public:
    explicit ScopedClient(ConnectionProfile profile, std::unique_ptr<HttpClient> http = {})
        : client_(ApiClient::Create(std::move(profile), std::move(http))) {}
    ~ScopedClient() {
        client_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScopedClient(const ScopedClient&) = delete;
    ScopedClient& operator=(const ScopedClient&) = delete;

    ApiClient* operator->() const { return client_.get(); }
    const std::shared_ptr<ApiClient>& Get() const { return client_; }

private:
    std::shared_ptr<ApiClient> client_;
};

// Points the installation id at a temporary folder for the life of a test program.
class IdentitySandbox {
public:
    IdentitySandbox() { DeviceIdentity::SetFilePath(dir_.filePath(QStringLiteral("id"))); }

private:
    QTemporaryDir dir_;
};

} // namespace Brenvik::ApiTesting
