/*
 * Pins down the lifetime helpers that pages build on. Post queues a call that is dropped with its
 * target object, and MakeShared gives a pointer whose last release leaves the deletion to the
 * event loop. A small loading page then shows the pattern for awaiting a request safely: the test
 * server holds the reply until the page is gone, or is known to be kept, and then releases it.
 */
#include "viewmodels/Lifetime.h"

#include "peer/TestHttpServer.h"
#include "support/DetachedTask.h"
#include "support/HttpClient.h"
#include "viewmodels/ViewModelBase.h"

#include <QPointer>
#include <QTest>
#include <chrono>
#include <memory>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A page that loads one text the way page operations do: it keeps a guard across the await
// and a copy of the shared client, and applies nothing once it is gone.
class LoadingPage final : public ViewModelBase {
    Q_OBJECT
public:
    // The load runs up to its first await inside this constructor, so the members it reads must be
    // set already. The counter belongs to the test, because it is read after the page is gone.
    LoadingPage(std::shared_ptr<HttpClient> http, QUrl address, int& applied)
        : http_(std::move(http))
        , address_(std::move(address))
        , applied_(applied) {
        StartDetached(LoadAsync(), u"load"_s);
    }

    QString Title() const override { return u"page"_s; }
    const QByteArray& Body() const { return body_; }

private:
    QCoro::Task<> LoadAsync() {
        // Must be taken before the await, while the page is certainly alive; afterwards `this` may
        // already dangle.
        QPointer<LoadingPage> self(this);
        // This copy lives in the coroutine's frame and keeps the client alive through the request
        // even when the page and its member are gone.
        const std::shared_ptr<HttpClient> http = http_;
        const HttpResponse response = co_await http->GetAsync(address_);
        // Has to come before the first use of a member after the await.
        if (!self)
            co_return;
        body_ = response.Body;
        ++applied_;
    }

    std::shared_ptr<HttpClient> http_;
    QUrl address_;
    int& applied_;
    QByteArray body_;
};

} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT
private slots:
    void post_runsLater_andIsDroppedWithItsObject();
    void shared_deletesLater();
    void releasedPage_appliesNothing_data();
    void releasedPage_appliesNothing();
};

void LifetimeTest::post_runsLater_andIsDroppedWithItsObject() {
    int runs = 0;
    QObject alive;
    auto* doomed = new QObject;
    Post(&alive, [&runs] { ++runs; });
    // Adds ten so that a wrong call shows in the sum: 1 means that only the living object's call
    // ran, 11 that both did.
    Post(doomed, [&runs] { runs += 10; });
    QCOMPARE(runs, 0);
    delete doomed;
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
}

void LifetimeTest::shared_deletesLater() {
    std::shared_ptr<QObject> shared = MakeShared<QObject>();
    QPointer<QObject> watch(shared.get());
    shared.reset();
    // The last owner is gone, yet the object lives until its deferred deletion is delivered.
    QVERIFY(watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watch);
}

void LifetimeTest::releasedPage_appliesNothing_data() {
    QTest::addColumn<bool>("keepPage");
    QTest::newRow("page released while its reply is held") << false;
    QTest::newRow("page kept") << true;
}

// Run once under AddressSanitizer as well (configure with -fsanitize=address).
void LifetimeTest::releasedPage_appliesNothing() {
    QFETCH(bool, keepPage);
    Testing::TestHttpServer server;
    server.Route("GET", "/status", Testing::TestReply::Json(R"({"ok":true})"));
    server.Hold("GET", "/status");
    QUrl address = server.BaseUrl();
    address.setPath(u"/status"_s);

    int applied = 0;
    auto http = std::make_shared<HttpClient>(5s);
    std::shared_ptr<LoadingPage> page = MakeShared<LoadingPage>(http, address, applied);
    QPointer<LoadingPage> watch(page.get());
    const std::weak_ptr<HttpClient> client = http;
    http.reset(); // the page's and the load's own copies keep the client
    // Once the server has the request, the load is suspended in its await, so the page can be
    // released in the middle of it.
    QTRY_COMPARE(server.RequestCount(), 1);

    if (!keepPage) {
        page.reset();
        // Waits for the deferred deletion, so that the reply released below finds no page.
        QTRY_VERIFY(!watch);
    }
    server.Release("GET", "/status");

    if (keepPage) {
        QTRY_COMPARE(applied, 1);
        QCOMPARE(page->Body(), QByteArrayLiteral(R"({"ok":true})"));
        page.reset();
    }
    QTRY_VERIFY(client.expired()); // the load has ended: it held the last copy
    QCOMPARE(applied, keepPage ? 1 : 0);
}

QTEST_GUILESS_MAIN(LifetimeTest)
#include "LifetimeTest.moc"
