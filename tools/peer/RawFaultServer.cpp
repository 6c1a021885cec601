/*
 * Plays a faulty HTTP server on plain sockets. One thread accepts connections and starts a thread
 * for each, which reads a whole request, records its first line, and then sends either the sound
 * reply or the fault chosen at construction. No socket wait is longer than one short poll, so
 * every loop soon sees stopping_ and the destructor can join all the threads.
 */
#include "peer/RawFaultServer.h"

#include "peer/TestHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Brenvik::Testing {

namespace {

// Upper bound of a single wait, and so roughly how long a waiting thread takes to notice
// stopping_.
constexpr int PollIntervalMs = 20;
constexpr qsizetype MaxRequestSize = 1 << 20;
constexpr qsizetype StreamBlockSize = 64 * 1024;

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // Port 0 lets the kernel choose; getsockname then tells which port it chose.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits until `fd` is readable; false on time-out or error.
bool WaitReadable(int fd) {
    pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&entry, 1, PollIntervalMs) > 0;
}

// Takes the first matching header, whatever its case: "content-length: 5000\r" gives 5000, as
// trimming removes the carriage return. A missing header or a value that is no number gives 0,
// that is, no body.
qsizetype ContentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 &&
            line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

// The path must match exactly, so "/sound?x=1" still gets the fault.
bool IsSoundRequest(const QByteArray& requestLine) {
    const QList<QByteArray> parts = requestLine.split(' ');
    return parts.size() == 3 && parts[1] == RawFaultServer::SoundPath;
}

QByteArray SoundReply() {
    const QByteArray body(RawFaultServer::SoundBody);
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

RawFaultServer::RawFaultServer(Fault fault, qint64 streamSize)
    : fault_(fault)
    , streamSize_(streamSize) {
    listener_ = BindLoopback(port_);
    if (listener_ < 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("raw fault server: no free port on 127.0.0.1");
    // Started last, because Serve uses the listener and the members declared after thread_, which
    // are all ready by now.
    thread_ = std::thread([this] { Serve(); });
}

// The accepting thread is joined first, since it alone adds to connections_; after that the list
// can be walked without a lock. The listener is closed last, so that Serve never polls a closed
// descriptor.
RawFaultServer::~RawFaultServer() {
    stopping_ = true;
    thread_.join();
    for (std::thread& connection : connections_)
        connection.join();
    ::close(listener_);
}

QUrl RawFaultServer::BaseUrl() const {
    return TestHttpServer::LoopbackUrl(port_);
}

QList<QByteArray> RawFaultServer::RequestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void RawFaultServer::Serve() {
    while (!stopping_) {
        if (!WaitReadable(listener_))
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // The thread owns its descriptor and closes it however ServeConnection returns. Finished
        // threads stay in the list until the destructor joins them.
        connections_.emplace_back([this, connection] {
            ServeConnection(connection);
            ::close(connection);
        });
    }
}

void RawFaultServer::ServeConnection(int connection) {
    QByteArray head;
    if (!ReadRequest(connection, head))
        return;
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    {
        // Recorded before anything is sent, so a client that has seen the fault can rely on its
        // line being in RequestLines.
        std::lock_guard lock(mutex_);
        requestLines_.append(requestLine);
    }
    if (IsSoundRequest(requestLine)) {
        (void)Send(connection, SoundReply());
    } else {
        switch (fault_) {
        case Fault::HangUpAfterRequest:
            // Nothing is sent; the shutdown below is all the client sees.
            break;
        case Fault::GarbageStatusLine:
            (void)Send(connection, GarbageReply);
            break;
        case Fault::EndlessHeader:
            SendEndlessHeader(connection);
            break;
        case Fault::ChunkedBody:
            SendBody(connection, "Transfer-Encoding: chunked\r\n", true);
            break;
        case Fault::BodyUntilClose:
            SendBody(connection, "Connection: close\r\n", false);
            break;
        case Fault::DeclaredLength:
            SendBody(connection, "Content-Length: " + QByteArray::number(streamSize_) + "\r\n",
                     false);
            break;
        }
    }
    ::shutdown(connection, SHUT_RDWR);
}

// The blank line that would close the header is never sent. The loop ends only when Send fails,
// because the client has gone or the server is stopping.
void RawFaultServer::SendEndlessHeader(int connection) {
    if (!Send(connection, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"))
        return;
    // As fast as the client takes them, so that there is always more to read.
    while (Send(connection, "X-Endless: 0123456789\r\n")) {
    }
}

// `head` must end with "\r\n", as only the blank line after the header is added here. A stream of
// 150000 bytes goes out as blocks of 65536, 65536 and 18928 bytes.
void RawFaultServer::SendBody(int connection, const QByteArray& head, bool chunked) {
    const QByteArray start =
        "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n" + head + "\r\n";
    if (!Send(connection, start))
        return;
    const QByteArray block(StreamBlockSize, 'x');
    const auto sendBlock = [&](QByteArrayView data) {
        if (!chunked)
            return Send(connection, data);
        // A chunk is its size in hexadecimal, the data and a line end: 65536 bytes are announced
        // as "10000". The loop below never passes an empty block, which would read as the end of
        // the body.
        return Send(connection, QByteArray(QByteArray::number(data.size(), 16) + "\r\n")) &&
               Send(connection, data) && Send(connection, "\r\n");
    };
    for (qint64 left = streamSize_; left > 0;) {
        const qsizetype size = qsizetype(std::min<qint64>(left, StreamBlockSize));
        if (!sendBlock(QByteArrayView(block.constData(), size)))
            return;
        left -= size;
    }
    // The zero-size chunk completes the body; after an early return it is missing, and the client
    // sees a truncated stream.
    if (chunked)
        (void)Send(connection, "0\r\n\r\n");
}

bool RawFaultServer::Send(int connection, QByteArrayView bytes) {
    while (!bytes.isEmpty()) {
        if (stopping_)
            return false;
        pollfd entry{.fd = connection, .events = POLLOUT, .revents = 0};
        if (::poll(&entry, 1, PollIntervalMs) <= 0)
            continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the process. MSG_DONTWAIT keeps a slow reader from blocking the thread
        // beyond the poll.
        const ssize_t sent = ::send(connection, bytes.data(), std::size_t(bytes.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (sent <= 0)
            return false;
        // Counts what the kernel accepted, header lines and chunk framing included, so the total
        // can exceed the stream size.
        streamed_ += sent;
        bytes = bytes.sliced(sent);
    }
    return true;
}

// Returns true once the head and the declared body have arrived. A closed connection, a socket
// error, a stopping server or a request that reaches MaxRequestSize gives false, and the
// connection is then dropped unrecorded.
bool RawFaultServer::ReadRequest(int connection, QByteArray& head) {
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype needed = -1;
    char buffer[4096];
    while (!stopping_ && received.size() < MaxRequestSize) {
        if (headEnd < 0 && (headEnd = received.indexOf("\r\n\r\n")) >= 0) {
            head = received.left(headEnd);
            // The 4 is the blank-line marker "\r\n\r\n": a head of 120 bytes with a Content-Length
            // of 5000 needs 5124 bytes in all.
            needed = headEnd + 4 + ContentLength(head);
        }
        if (needed >= 0 && received.size() >= needed)
            return true;
        if (!WaitReadable(connection))
            continue;
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        received.append(buffer, qsizetype(count));
    }
    return false;
}

QUrl ClosedPortUrl() {
    int port = -1;
    // This socket never listens or connects, so closing it frees the port at once and a caller may
    // also bind it again, as the fixedPort test does.
    const int fd = BindLoopback(port);
    if (fd < 0)
        throw std::runtime_error("closed port: no free port on 127.0.0.1");
    ::close(fd);
    return TestHttpServer::LoopbackUrl(port);
}

} // namespace Brenvik::Testing
