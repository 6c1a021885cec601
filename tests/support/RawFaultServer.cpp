/*
 * Plays a faulty HTTP server on plain loopback sockets. The constructor binds, listens and starts
 * one thread, in which Serve takes connections one after another. For each, ReadRequest reads the
 * request, its first line is recorded, and the connection closes with or without the garbage
 * reply. The recorded lines are shared with the test under mutex_, and stopping_ ends the loops.
 */
#include "RawFaultServer.h"

#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace Brenvik::Testing {

namespace {

// Bounds each wait, and so how long the thread takes to notice stopping_.
constexpr int PollIntervalMs = 20;
constexpr qsizetype MaxRequestSize = 1 << 20;

// A socket bound to 127.0.0.1 on a free port; -1 on failure.
int BindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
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
    // A connection closed by the other side also counts as readable; recv then returns 0.
    return ::poll(&entry, 1, PollIntervalMs) > 0;
}

// Without the header the length is 0, so the request ends at its blank line.
qsizetype ContentLength(const QByteArray& head) {
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 &&
            line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed().toLongLong();
    }
    return 0;
}

} // namespace

RawFaultServer::RawFaultServer(Fault fault)
    : fault_(fault) {
    listener_ = BindLoopback(port_);
    // Up to about 16 connections can queue while the thread serves another.
    if (listener_ < 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("raw fault server: no free port on 127.0.0.1");
    thread_ = std::thread([this] { Serve(); });
}

RawFaultServer::~RawFaultServer() {
    // The flag must come before the join, or the thread would not end. The listener is closed only
    // after it, when nothing polls it any more.
    stopping_ = true;
    thread_.join();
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
        ServeConnection(connection);
        ::close(connection);
    }
}

void RawFaultServer::ServeConnection(int connection) {
    QByteArray head;
    if (!ReadRequest(connection, head))
        return;
    {
        // The line is recorded before the reply or hang-up, so a client that sees the fault finds
        // its request already listed.
        std::lock_guard lock(mutex_);
        requestLines_.append(head.left(head.indexOf("\r\n")));
    }
    if (fault_ == Fault::GarbageStatusLine)
        (void)::send(connection, GarbageReply, sizeof GarbageReply - 1, MSG_NOSIGNAL);
    ::shutdown(connection, SHUT_RDWR);
}

bool RawFaultServer::ReadRequest(int connection, QByteArray& head) {
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype needed = -1;
    char buffer[4096];
    // Reading gives up once 1 MiB has arrived.
    while (!stopping_ && received.size() < MaxRequestSize) {
        if (headEnd < 0 && (headEnd = received.indexOf("\r\n\r\n")) >= 0) {
            head = received.left(headEnd);
            // The 4 counts the blank line's "\r\n\r\n": a head of 60 bytes with Content-Length 10
            // needs 74 bytes in all.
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
    // This socket is bound but never listens, so it accepts no connection even before it is
    // closed.
    const int fd = BindLoopback(port);
    if (fd < 0)
        throw std::runtime_error("closed port: no free port on 127.0.0.1");
    ::close(fd);
    return TestHttpServer::LoopbackUrl(port);
}

} // namespace Brenvik::Testing
