#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>

namespace Brenvik::Testing {

// A bare TCP listener on 127.0.0.1 for the faults an HTTP server library will not commit: it
// reads each request whole (head and Content-Length body), then hangs up without a byte or
// answers a status line that is no HTTP. Every request head it read is kept.
class RawFaultServer {
public:
    enum class Fault {
        HangUpAfterRequest,
        GarbageStatusLine,
    };

    explicit RawFaultServer(Fault fault);
    ~RawFaultServer();
    RawFaultServer(const RawFaultServer&) = delete;
    RawFaultServer& operator=(const RawFaultServer&) = delete;

    int Port() const { return port_; }
    QUrl BaseUrl() const;

    // The request line of every request read, e.g. "GET /api/status HTTP/1.1".
    QList<QByteArray> RequestLines() const;

    // What GarbageStatusLine sends before it closes the connection.
    static constexpr char GarbageReply[] = "HTTQ/1.1 two hundred\r\nbroken\r\n\r\n";

private:
    void Serve();
    void ServeConnection(int connection);
    bool ReadRequest(int connection, QByteArray& head);

    Fault fault_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    QList<QByteArray> requestLines_;
};

// A loopback address on which nothing listens: a port that was just bound and released, so a
// connection attempt is refused.
QUrl ClosedPortUrl();

} // namespace Brenvik::Testing
