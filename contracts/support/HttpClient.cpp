#include "support/HttpClient.h"

#include <QCoroNetworkReply>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

constexpr auto CancelledMessage = "The request was cancelled"_L1;
constexpr auto InvalidAddressMessage = "The request address is not an absolute URL"_L1;
constexpr auto AbandonedMessage = "The request was abandoned before it completed"_L1;
constexpr auto OversizedMessage = "The reply body is larger than the client accepts"_L1;

// Deletes the reply once the exchange is over, unless its access manager already did.
struct ReplyOwner {
    QPointer<QNetworkReply> Reply;
    ~ReplyOwner() {
        if (Reply)
            Reply->deleteLater();
    }
};

[[nodiscard]] HttpResponse Failure(HttpResponse::Outcome outcome, QString message) {
    return HttpResponse{.Result = outcome, .Error = std::move(message)};
}

// Errors below the HTTP layer: connection, proxy and protocol failures, including a reply cut
// off mid-body. The other codes only restate the status line of a reply that did arrive; so
// does ProtocolInvalidOperationError, which is how the access manager reports status 400.
bool IsTransportError(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           (error >= QNetworkReply::ProtocolUnknownError &&
            error < QNetworkReply::InternalServerError &&
            error != QNetworkReply::ProtocolInvalidOperationError);
}

QString TimeoutMessage(std::chrono::milliseconds timeout) {
    return u"The request did not complete within %1 ms"_s.arg(timeout.count());
}

[[nodiscard]] HttpResponse ResponseOf(QNetworkReply& reply, QByteArray body) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (IsTransportError(reply.error()) || !status.isValid())
        return Failure(HttpResponse::Outcome::TransportFailed, reply.errorString());
    body += reply.readAll();
    return HttpResponse{
        .Result = HttpResponse::Outcome::Received,
        .Status = status.toInt(),
        .Body = std::move(body),
        .ContentType = reply.rawHeader("Content-Type"),
        .Headers = reply.rawHeaderPairs(),
        .Error = {},
    };
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , timeout_(timeout) {
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() {
    // Exchanges still pending end now, as transport failures, rather than waiting forever on
    // replies that the access manager is about to delete.
    const QList<QNetworkReply*> replies = manager_.findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

QCoro::Task<HttpResponse> HttpClient::GetAsync(QUrl url, std::stop_token cancellation) {
    return SendAsync("GET", QNetworkRequest(url), {}, std::move(cancellation));
}

QCoro::Task<HttpResponse> HttpClient::SendAsync(QByteArray method, QNetworkRequest request,
                                                QByteArray body, std::stop_token cancellation) {
    if (cancellation.stop_requested())
        co_return Failure(HttpResponse::Outcome::Cancelled, CancelledMessage);
    if (!request.url().isValid() || request.url().isRelative())
        co_return Failure(HttpResponse::Outcome::TransportFailed, InvalidAddressMessage);

    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    const std::chrono::milliseconds timeout = timeout_;
    const ReplyOwner owner{manager_.sendCustomRequest(request, method, body)};
    const QPointer<QNetworkReply> reply = owner.Reply;

    // Aborting is queued rather than done inside the timer or the stop callback, so the
    // coroutine never resumes, and tears down its locals, from within one of them.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });
    deadline.start(timeout);
    const std::stop_callback onCancel(cancellation, [reply] {
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    // The body is drained as it arrives, so a reply beyond the cap is cut off there instead of
    // being buffered whole.
    QByteArray received;
    bool oversized = false;
    const QObject drainScope;
    QObject::connect(reply, &QNetworkReply::readyRead, &drainScope, [&received, &oversized, reply] {
        if (oversized)
            return;
        received += reply->readAll();
        if (received.size() > MaxBodySize) {
            oversized = true;
            received.clear();
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    });

    co_await reply.data();

    if (cancellation.stop_requested())
        co_return Failure(HttpResponse::Outcome::Cancelled, CancelledMessage);
    if (!reply)
        co_return Failure(HttpResponse::Outcome::TransportFailed, AbandonedMessage);
    if (timedOut)
        co_return Failure(HttpResponse::Outcome::TimedOut, TimeoutMessage(timeout));
    if (oversized)
        co_return Failure(HttpResponse::Outcome::TransportFailed, OversizedMessage);
    co_return ResponseOf(*reply, std::move(received));
}

} // namespace Brenvik
