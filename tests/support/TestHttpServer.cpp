/*
 * Runs a scripted HTTP server on loopback for tests. Handle() copies an arriving request into a
 * RecordedRequest, appends it to the log, and asks Dispatch() for the reply of the responder
 * registered for that method and path. It then turns the TestReply into a response, a wait or a
 * broken connection. The routes, the log and the stop flag are shared between the test's thread
 * and the server's threads under one mutex. The condition variable wakes waiting handlers, so the
 * destructor can join the listening thread.
 */
#include "TestHttpServer.h"

#include <httplib.h>
#include <stdexcept>

namespace Brenvik::Testing {

namespace {

QByteArray ToBytes(const std::string& text) {
    // The explicit length keeps bytes after an embedded NUL, which a body may hold.
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string ToStd(const QByteArray& bytes) {
    return bytes.toStdString();
}

RecordedRequest Record(const httplib::Request& request) {
    RecordedRequest recorded{
        .Method = ToBytes(request.method),
        .Target = ToBytes(request.target),
        .Path = ToBytes(request.path),
        .Headers = {},
        .Body = ToBytes(request.body),
    };
    // A header sent twice gives two entries here, as httplib keeps headers in a multimap.
    for (const auto& [name, value] : request.headers)
        recorded.Headers.append({ToBytes(name), ToBytes(value)});
    return recorded;
}

} // namespace

QByteArray RecordedRequest::Header(QByteArrayView name) const {
    // The first entry whose name matches wins; a header that was not sent gives a null array.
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

TestReply TestReply::CloseConnection() {
    // The body must not be empty: Handle() announces its two bytes and sends none, and that gap is
    // what breaks the reply.
    return TestReply{.Body = "{}", .Behaviour = Action::CloseConnection};
}

TestHttpServer::TestHttpServer()
    : server_(std::make_unique<httplib::Server>()) {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    // One pattern takes all paths, so a request without a route still reaches Handle() and is
    // recorded before its 404.
    const std::string any = ".*";
    server_->Get(any, handler)
        .Post(any, handler)
        .Put(any, handler)
        .Patch(any, handler)
        .Delete(any, handler)
        .Options(any, handler);

    // Binding comes before the thread starts, so the port is known when the constructor returns
    // and a failure can throw with no thread left to join.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0)
        throw std::runtime_error("test server: no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored until the listen loop runs, so the destructor must not race its start.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
    {
        // Setting the flag under the mutex keeps a handler from missing the notification between
        // its check of the flag and its sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopping_changed_.notify_all();
    server_->stop();
    thread_.join();
}

QUrl TestHttpServer::BaseUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port_);
    return url;
}

void TestHttpServer::Route(const QByteArray& method, const QByteArray& path, Responder responder) {
    std::lock_guard lock(mutex_);
    // Registering the same method and path again replaces the earlier responder.
    routes_[{method, path}] = std::move(responder);
}

void TestHttpServer::Route(const QByteArray& method, const QByteArray& path, TestReply reply) {
    Route(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

QList<RecordedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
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
        if (route == routes_.end())
            return TestReply{.Status = 404, .Body = "no route", .ContentType = "text/plain"};
        // The copy stays valid if Route() replaces the entry while the responder runs.
        responder = route->second;
    }
    // Outside the lock: a responder may inspect the recorded requests.
    return responder(request);
}

void TestHttpServer::Handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded = Record(request);
    {
        std::lock_guard lock(mutex_);
        // Recording precedes the wait, so a test can count a request whose reply is stalled or
        // delayed.
        requests_.append(recorded);
    }
    const TestReply reply = Dispatch(recorded);

    if (reply.Behaviour == TestReply::Action::Stall) {
        WaitUntilStopping();
        response.status = 503;
        return;
    }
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
    if (reply.ContentType.isEmpty())
        response.body = ToStd(reply.Body);
    else
        response.set_content(ToStd(reply.Body), ToStd(reply.ContentType));
}

bool TestHttpServer::WaitUnlessStopping(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // wait_for returns the flag's value, so true here means the whole delay passed without a stop;
    // a zero delay returns at once.
    return !stopping_changed_.wait_for(lock, duration, [this] { return stopping_; });
}

void TestHttpServer::WaitUntilStopping() {
    std::unique_lock lock(mutex_);
    stopping_changed_.wait(lock, [this] { return stopping_; });
}

} // namespace Brenvik::Testing
