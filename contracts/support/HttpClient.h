#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <chrono>
#include <stop_token>

namespace Brenvik {

// How one HTTP exchange ended. A reply with any status is Received; the other outcomes carry
// no reply.
struct HttpResponse {
    enum class Outcome { Received, TransportFailed, TimedOut, Cancelled };

    Outcome Result = Outcome::TransportFailed;
    int Status = 0;
    QByteArray Body = {};
    QByteArray ContentType = {}; // the full header value; empty when the reply names none
    QList<QNetworkReply::RawHeaderPair> Headers = {};
    QString Error = {}; // why there is no reply; null for Received

    bool IsSuccessStatus() const { return Result == Outcome::Received && Status / 100 == 2; }
};

// The HTTP client of one service: an access manager that never follows redirects, and a
// deadline on the whole exchange (the access manager's transfer time-out only measures
// inactivity, so a server that trickles bytes would never trip it).
//
// An exchange that the client gives up (deadline, cancellation, cap) takes its access manager
// out of service: the manager's network thread can stay busy with that connection (over plain
// HTTP it reads an endless header byte by byte for as long as the peer sends one) and would
// never send the requests queued behind it. Later requests go through a fresh manager; the old
// one, with its connections, is deleted once its last exchange has ended.
class HttpClient final : public QObject {
    Q_OBJECT
public:
    explicit HttpClient(std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~HttpClient() override;

    // A reply body beyond this size ends the exchange as a transport failure: no peer can make
    // the client hold more than this in memory for one reply.
    static constexpr qsizetype MaxBodySize = qsizetype(64) << 20;
    static constexpr QLatin1StringView OversizedMessage{
        "The reply body is larger than the client accepts"};
    // What the network layer may read ahead of the client: the socket is read no faster than the
    // client drains it, so a peer cannot make the process hold more than the cap and this.
    static constexpr qint64 ReadBufferSize = qint64(1) << 20;

    std::chrono::milliseconds Timeout() const { return timeout_; }

    // Sends the request and resolves when the reply is complete, the deadline has passed or
    // `cancellation` was requested; runs on the client's thread and never blocks it.
    [[nodiscard]] QCoro::Task<HttpResponse> SendAsync(QByteArray method, QNetworkRequest request,
                                                      QByteArray body = {},
                                                      std::stop_token cancellation = {});
    [[nodiscard]] QCoro::Task<HttpResponse> GetAsync(QUrl url, std::stop_token cancellation = {});

private:
    struct ExchangeScope;

    [[nodiscard]] QNetworkAccessManager* NewManager();
    void EndExchange(QNetworkAccessManager* manager, bool givenUp);

    QNetworkAccessManager* manager_;               // a child; takes new requests
    QHash<QNetworkAccessManager*, int> exchanges_; // exchanges in flight per manager
    std::chrono::milliseconds timeout_;
};

} // namespace Brenvik
