#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Brenvik::Testing {

// A bare TCP listener on 127.0.0.1 for the faults an HTTP server library will not commit: it
// reads each request whole (head and Content-Length body), then hangs up without a byte, answers
// a status line that is no HTTP, sends a header that never ends, or streams a body of a given
// size from one small buffer (so that the peer itself holds no more memory for a gigabyte than
// for a kilobyte). A stream ends early when the client hangs up. Each connection is served on
// its own thread, and every request head read is kept.
class RawFaultServer {
public:
    enum class Fault {
        HangUpAfterRequest,
        GarbageStatusLine,
        EndlessHeader,  // a 200 status line, then header lines as fast as they are read, no end
        ChunkedBody,    // 200 with a chunked body of the stream size
        BodyUntilClose, // 200 without a length: the stream size, then the server hangs up
        DeclaredLength, // 200 with a Content-Length of the stream size
    };

    explicit RawFaultServer(Fault fault, qint64 streamSize = 0);
    ~RawFaultServer();
    RawFaultServer(const RawFaultServer&) = delete;
    RawFaultServer& operator=(const RawFaultServer&) = delete;

    int Port() const { return port_; }
    QUrl BaseUrl() const;

    // The request line of every request read, e.g. "GET /api/status HTTP/1.1".
    QList<QByteArray> RequestLines() const;
    // Bytes sent to clients so far, over all connections.
    qint64 StreamedBytes() const { return streamed_; }

    // What GarbageStatusLine sends before it closes the connection.
    static constexpr char GarbageReply[] = "HTTQ/1.1 two hundred\r\nbroken\r\n\r\n";
    // A request for this path gets a small sound reply whatever the fault, so a test can see
    // that a client is served again after a fault.
    static constexpr char SoundPath[] = "/sound";
    static constexpr char SoundBody[] = "{\"sound\":true}";

private:
    void Serve();
    void ServeConnection(int connection);
    bool ReadRequest(int connection, QByteArray& head);
    void SendEndlessHeader(int connection);
    void SendBody(int connection, const QByteArray& head, bool chunked);
    // Sends all of `bytes` unless the client hangs up or the server stops; false then.
    bool Send(int connection, QByteArrayView bytes);

    Fault fault_;
    qint64 streamSize_;
    int listener_ = -1;
    int port_ = -1;
    std::atomic<bool> stopping_ = false;
    std::atomic<qint64> streamed_ = 0;
    std::thread thread_;
    std::vector<std::thread> connections_; // touched by thread_ only, until it has stopped
    mutable std::mutex mutex_;
    QList<QByteArray> requestLines_;
};

// A loopback address on which nothing listens: a port that was just bound and released, so a
// connection attempt is refused.
QUrl ClosedPortUrl();

} // namespace Brenvik::Testing
