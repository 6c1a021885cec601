#pragma once

#include "peer/ReplyHolds.h"

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace Brenvik::Testing {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server received it.
struct RecordedRequest {
    QByteArray Method;
    QByteArray Target; // path and query exactly as sent, still percent-encoded
    QByteArray Path;   // decoded path, without the query
    HeaderList Headers;
    QByteArray Body;

    // The first value of a header, matched without regard to case; empty when absent.
    QByteArray Header(QByteArrayView name) const;
};

// What the server does with a request.
struct TestReply {
    enum class Action {
        Respond,         // wait Delay, then send the reply
        Stall,           // never answer; the connection stays open until the server stops
        CloseConnection, // send the status line and headers, then drop the connection mid-body
    };

    int Status = 200;
    QByteArray Body = {};
    QByteArray ContentType = "application/json; charset=utf-8";
    HeaderList Headers = {};
    std::chrono::milliseconds Delay{0};
    Action Behaviour = Action::Respond;

    static TestReply Json(QByteArray body, int status = 200);
    static TestReply Stall();
    static TestReply CloseConnection();
};

// An HTTP server on 127.0.0.1 for one test: it binds a free port (or the one asked for) when
// constructed, serves the routes the test registers from its own threads, and records every
// request it receives. Requests without a route go to the fallback responder, else get 404.
// Destroying the server releases stalled and held requests and stops it.
class TestHttpServer {
public:
    using Responder = std::function<TestReply(const RecordedRequest&)>;

    // Port 0 takes a free port; any other port must be free, else the constructor throws.
    explicit TestHttpServer(int port = 0);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    QUrl BaseUrl() const; // http://127.0.0.1:<port>
    static QUrl LoopbackUrl(int port);

    // Serves `method` requests for the exact decoded `path`; a later route for the same method
    // and path replaces the earlier one, so a test can change the script between requests.
    void Route(const QByteArray& method, const QByteArray& path, Responder responder);
    void Route(const QByteArray& method, const QByteArray& path, TestReply reply);
    // Answers every request that no route serves (a peer mounts its whole API here, and tests
    // or other peers can still add exact routes in front of it).
    void SetFallback(Responder responder);

    // Per-route holds (ReplyHolds): a reply to `method` `path` waits until the test releases it.
    void Hold(const QByteArray& method, const QByteArray& path);
    void ReleaseOne(const QByteArray& method, const QByteArray& path);
    void Release(const QByteArray& method, const QByteArray& path);
    int HeldCount(const QByteArray& method, const QByteArray& path) const;

    QList<RecordedRequest> Requests() const;
    qsizetype RequestCount() const;

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    TestReply Dispatch(const RecordedRequest& request) const;
    // Waits `duration` or until the server stops; false when it stopped.
    bool WaitUnlessStopping(std::chrono::milliseconds duration);
    void WaitUntilStopping();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable stopping_changed_;
    bool stopping_ = false;
    std::map<std::pair<QByteArray, QByteArray>, Responder> routes_;
    Responder fallback_;
    ReplyHolds holds_;
    QList<RecordedRequest> requests_;
};

} // namespace Brenvik::Testing
