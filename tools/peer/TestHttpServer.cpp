/*
 * Runs an HTTP server on loopback inside the test process and answers with replies the test has
 * scripted. A library worker thread takes each request through Handle, which records it, has
 * Dispatch pick a reply, waits out a hold, a stall or a delay, and then fills the response. One
 * mutex guards the routes, the fallback, the request log and the stop flag, while holds are kept
 * in a separate object. The constructor returns once the listen loop runs, and the destructor
 * wakes the waiting workers before it joins the server thread.
 */
#include "peer/TestHttpServer.h"

#include <httplib.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>

namespace Brenvik::Testing {

namespace {

QByteArray ToBytes(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string ToStd(const QByteArray& bytes) {
    return bytes.toStdString();
}

// Enough workers for every stalled or held reply of a test plus the ones still flowing.
constexpr size_t WorkerCount = 32;
constexpr time_t KeepAliveSeconds = 1;

// A method holds no space, so the first space splits the key without ambiguity: GET and /a give
// "GET /a". Handle builds its key the same way from the decoded path, so holds must be set with
// the decoded path too.
QByteArray HoldKey(const QByteArray& method, const QByteArray& path) {
    return method + ' ' + path;
}

RecordedRequest Record(const httplib::Request& request) {
    RecordedRequest recorded{
        .Method = ToBytes(request.method),
        .Target = ToBytes(request.target),
        .Path = ToBytes(request.path),
        .Headers = {},
        .Body = ToBytes(request.body),
    };
    for (const auto& [name, value] : request.headers)
        recorded.Headers.append({ToBytes(name), ToBytes(value)});
    return recorded;
}

} // namespace

// A header sent with an empty value gives the same result as one that is absent.
QByteArray RecordedRequest::Header(QByteArrayView name) const {
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TestReply TestReply::Json(QByteArray body, int status) {
    return TestReply{.Status = status, .Body = std::move(body)};
}

TestReply TestReply::Stall() {
    return TestReply{.Behaviour = Action::Stall};
}

// The two-byte body gives Handle a length to announce, so the client is promised 2 bytes and
// receives none of them.
TestReply TestReply::CloseConnection() {
    return TestReply{.Body = "{}", .Behaviour = Action::CloseConnection};
}

TestHttpServer::TestHttpServer(int port)
    : server_(std::make_unique<httplib::Server>()) {
    server_->new_task_queue = [] { return new httplib::ThreadPool(WorkerCount); };
    // A reply goes out as head and body in two writes; without this the body waits for the
    // client's delayed acknowledgement of the head (tens of milliseconds on loopback).
    server_->set_tcp_nodelay(true);
    // Stopping waits for idle keep-alive connections to time out; keep that wait short.
    server_->set_keep_alive_timeout(KeepAliveSeconds);
    // The library's default also sets SO_REUSEPORT, which lets a second server bind a port that
    // is taken; a fixed port must be refused instead.
    server_->set_socket_options([](socket_t socket) {
        const int on = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    // The library matches any path here; telling paths apart is left to Dispatch, so routes can
    // change while the server runs.
    const std::string any = ".*";
    server_->Get(any, handler)
        .Post(any, handler)
        .Put(any, handler)
        .Patch(any, handler)
        .Delete(any, handler)
        .Options(any, handler);

    // Binding happens on the constructing thread, before thread_ starts. The port is therefore
    // known when the constructor returns, and a throw leaves no running thread behind to be
    // joined.
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ < 0)
            throw std::runtime_error("test server: no free port on 127.0.0.1");
    } else {
        if (!server_->bind_to_port("127.0.0.1", port))
            throw std::runtime_error("test server: port " + std::to_string(port) +
                                     " on 127.0.0.1 is not free");
        port_ = port;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the listen loop runs, so the destructor must not race its start.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        // The flag is set under the mutex so that a worker cannot test it, find it false and then
        // miss the notification before it sleeps.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopping_changed_.notify_all();
    holds_.Shutdown();
    server_->stop();
    // The join comes last because workers still use the routes, the log and the holds. The waits
    // above it must have been ended first, or a stalled handler would keep the listen loop from
    // finishing.
    thread_.join();
}

QUrl TestHttpServer::BaseUrl() const {
    return LoopbackUrl(port_);
}

QUrl TestHttpServer::LoopbackUrl(int port) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    return url;
}

void TestHttpServer::Route(const QByteArray& method, const QByteArray& path, Responder responder) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = std::move(responder);
}

void TestHttpServer::Route(const QByteArray& method, const QByteArray& path, TestReply reply) {
    // The lambda owns the reply and returns a fresh copy for each request, so one route can serve
    // any number of requests.
    Route(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void TestHttpServer::SetFallback(Responder responder) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(responder);
}

void TestHttpServer::Hold(const QByteArray& method, const QByteArray& path) {
    holds_.Hold(HoldKey(method, path));
}

void TestHttpServer::ReleaseOne(const QByteArray& method, const QByteArray& path) {
    holds_.ReleaseOne(HoldKey(method, path));
}

void TestHttpServer::Release(const QByteArray& method, const QByteArray& path) {
    holds_.Release(HoldKey(method, path));
}

int TestHttpServer::HeldCount(const QByteArray& method, const QByteArray& path) const {
    return holds_.HeldCount(HoldKey(method, path));
}

QList<RecordedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    // The caller gets a snapshot; requests that arrive later do not appear in it.
    return requests_;
}

qsizetype TestHttpServer::RequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

TestReply TestHttpServer::Dispatch(const RecordedRequest& request) const {
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        const auto route = routes_.find({request.Method, request.Path});
        if (route != routes_.end())
            responder = route->second;
        else if (fallback_)
            responder = fallback_;
        else
            return TestReply{.Status = 404, .Body = "no route", .ContentType = "text/plain"};
    }
    // Outside the lock: a responder may inspect the recorded requests.
    return responder(request);
}

void TestHttpServer::Handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded = Record(request);
    {
        std::lock_guard lock(mutex_);
        // Recorded before any waiting, so a held or stalled request already counts in
        // RequestCount().
        requests_.append(recorded);
    }
    // The reply is chosen before the hold. Replacing a route while a request is held changes the
    // answer to later requests, not to the held one.
    const TestReply reply = Dispatch(recorded);
    if (!holds_.WaitWhileHeld(HoldKey(recorded.Method, recorded.Path))) {
        response.status = 503;
        return;
    }

    if (reply.Behaviour == TestReply::Action::Stall) {
        WaitUntilStopping();
        response.status = 503;
        return;
    }
    // The delay starts after the hold is released, so the two add up: held for 500 ms with a Delay
    // of 200 ms, a reply leaves after at least 700 ms.
    if (!WaitUnlessStopping(reply.Delay)) {
        response.status = 503;
        return;
    }

    response.status = reply.Status;
    for (const auto& [name, value] : reply.Headers)
        response.set_header(ToStd(name), ToStd(value));
    if (reply.Behaviour == TestReply::Action::CloseConnection) {
        // The headers announce the body; the provider fails before sending it, which makes the
        // server close the connection.
        response.set_content_provider(size_t(reply.Body.size()), ToStd(reply.ContentType),
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    // With an empty ContentType no such header is added here, which leaves a test free to give its
    // own through Headers.
    if (reply.ContentType.isEmpty())
        response.body = ToStd(reply.Body);
    else
        response.set_content(ToStd(reply.Body), ToStd(reply.ContentType));
}

bool TestHttpServer::WaitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, hence the negation. A zero duration returns true at
    // once unless the server is already stopping. The mutex is released during the wait, so other
    // requests go on.
    return !stopping_changed_.wait_for(lock, duration, [this] { return stopping_; });
}

void TestHttpServer::WaitUntilStopping() {
    std::unique_lock lock(mutex_);
    stopping_changed_.wait(lock, [this] { return stopping_; });
}

} // namespace Brenvik::Testing
