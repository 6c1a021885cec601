#include "support/HttpClient.h"

#include <QCoroNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

constexpr auto CancelledMessage = "The request was cancelled"_L1;
constexpr auto InvalidAddressMessage = "The request address is not an absolute URL"_L1;
constexpr auto AbandonedMessage = "The request was abandoned before it completed"_L1;

// Deletes the reply once the exchange is over, unless its access manager already did.
struct ReplyOwner {
    QPointer<QNetworkReply> Reply;
    ~ReplyOwner() {
        if (Reply)
            Reply->deleteLater();
    }
};

// Deletes an access manager on a thread of its own: its destructor waits, for seconds if need
// be, for its network thread, which a peer can keep busy, and the client's thread never waits.
void DeleteOffThread(QNetworkAccessManager* manager) {
    manager->setParent(nullptr);
    QThread* reaper = QThread::create([manager] { delete manager; });
    manager->moveToThread(reaper);
    QObject::connect(reaper, &QThread::finished, reaper, &QObject::deleteLater);
    reaper->start();
}

constexpr qsizetype LargeBodySize = qsizetype(1) << 20;

// Appends what the reply holds to `body`, reading at most one byte beyond the cap; false when
// the body passed the cap. The bytes go straight into `body`: a copy per read would churn the
// heap, and interleaved with the network layer's own allocations its blocks do not coalesce,
// which cost as much again as the body. A large body gets one buffer of the cap's size, whose
// untouched pages cost nothing, instead of growing by copies.
bool ReadInto(QNetworkReply& reply, QByteArray& body) {
    const qsizetype start = body.size();
    const qint64 wanted =
        std::min(reply.bytesAvailable(), qint64(HttpClient::MaxBodySize + 1 - start));
    if (start + wanted > LargeBodySize && body.capacity() <= HttpClient::MaxBodySize)
        body.reserve(HttpClient::MaxBodySize + 1);
    body.resize(start + qsizetype(wanted));
    const qint64 read = reply.read(body.data() + start, wanted);
    body.resize(start + qsizetype(std::max<qint64>(read, 0)));
    return body.size() <= HttpClient::MaxBodySize;
}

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
    if (!ReadInto(reply, body))
        return Failure(HttpResponse::Outcome::TransportFailed, HttpClient::OversizedMessage);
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

// Counts an exchange against the manager that carries it, for as long as the exchange lasts.
struct HttpClient::ExchangeScope {
    HttpClient& Client;
    QNetworkAccessManager* const Manager;
    bool GivenUp = false;

    explicit ExchangeScope(HttpClient& client)
        : Client(client)
        , Manager(client.manager_) {
        ++Client.exchanges_[Manager];
    }
    ~ExchangeScope() { Client.EndExchange(Manager, GivenUp); }
    ExchangeScope(const ExchangeScope&) = delete;
    ExchangeScope& operator=(const ExchangeScope&) = delete;
};

HttpClient::HttpClient(std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent)
    , manager_(NewManager())
    , timeout_(timeout) {}

HttpClient::~HttpClient() {
    // Exchanges still pending end now, as transport failures, rather than waiting forever on
    // replies that their access managers are about to delete.
    const QList<QNetworkReply*> replies = findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

QNetworkAccessManager* HttpClient::NewManager() {
    auto* manager = new QNetworkAccessManager(this);
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return manager;
}

void HttpClient::EndExchange(QNetworkAccessManager* manager, bool givenUp) {
    if (givenUp && manager == manager_)
        manager_ = NewManager();
    if (--exchanges_[manager] > 0)
        return;
    exchanges_.remove(manager);
    if (manager != manager_)
        DeleteOffThread(manager);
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
    ExchangeScope exchange(*this);
    const ReplyOwner owner{exchange.Manager->sendCustomRequest(request, method, body)};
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

    // The body is drained as it arrives, and refused as soon as it is known to pass the cap (by
    // its declared length, or by what arrived); from then on nothing more is read, so the
    // network layer stops at its read buffer until the abort runs.
    QByteArray received;
    bool oversized = false;
    const auto refuse = [&received, &oversized, reply] {
        oversized = true;
        received = QByteArray();
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const QObject drainScope;
    // Queued: the size reaches the network layer only once the access manager has taken the
    // request up; set at once, it is lost and the body flows unthrottled.
    QMetaObject::invokeMethod(
        reply, [reply] { reply->setReadBufferSize(ReadBufferSize); }, Qt::QueuedConnection);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &drainScope, [refuse, reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxBodySize)
            refuse();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &drainScope,
                     [&received, &oversized, refuse, reply] {
                         if (!oversized && !ReadInto(*reply, received))
                             refuse();
                     });

    co_await reply.data();
    exchange.GivenUp = timedOut || oversized || cancellation.stop_requested();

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
