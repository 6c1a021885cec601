/*
 * Drives UpdateChecker against a local HTTP server and a cache file in a temporary folder, then
 * checks the returned manifest, the checker's state, its signals and the cache. A fresh server,
 * folder, client and event list are built before each test; MakeChecker ties a checker to them,
 * and Record turns its signals into ordered texts in events_. A test routes a reply first and then
 * starts a check, either blocking in QCoro::waitFor or holding the task while the event loop runs,
 * so that it can act midway. Checkers made in one test share a cache path, so one can load what
 * another saved.
 */
#include "updates/UpdateChecker.h"

#include "peer/TestHttpServer.h"
#include "support/DetachedTask.h"
#include "support/HttpClient.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// Lets replies travel as a column of test data, as in failedFetch_fallsBackToCache_data.
Q_DECLARE_METATYPE(Brenvik::Testing::TestReply)

namespace Brenvik {
// Readable QCOMPARE failures.
char* toString(const Ref<UpdateManifest>& manifest) {
    // An empty Ref prints as "none" instead of being dereferenced. QCOMPARE takes over the
    // returned buffer and frees it with delete[].
    return QTest::toString(manifest ? ToString(*manifest) : u"none"_s);
}
} // namespace Brenvik

namespace {

constexpr auto ManifestPath = "/api/update/manifest";
const QString CurrentVersion = u"1.4.0"_s;

// Builds the server's reply body. The minimum version, message and download address must stay the
// same as in Manifest, because tests compare the parsed reply with what that helper builds.
QByteArray ManifestJson(bool required, const QByteArray& latest) {
    return R"({"required":)" + QByteArray(required ? "true" : "false") +
           R"(,"minimumVersion":"1.0.0","latestVersion":")" + latest +
           R"(","message":"update","downloadUrl":"https://example.org/app"})";
}

// The expected counterpart of ManifestJson for the same two arguments. Its second member is false,
// although ManifestJson writes no key for it.
Ref<UpdateManifest> Manifest(bool required, const QString& latest) {
    return UpdateManifest{required, false,       u"1.0.0"_s,
                          latest,   u"update"_s, u"https://example.org/app"_s};
}

// A file that cannot be opened gives empty bytes, the same result as an empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QFile closes when it goes out of scope, so the bytes are flushed before the caller lets a
// checker read the path.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Turns an exception from a check into a return value that QCOMPARE can test; a null string means
// that nothing was thrown. The task is taken by value so that it lives in this coroutine's frame
// for as long as it is awaited.
[[nodiscard]] QCoro::Task<QString> ThrownMessage(QCoro::Task<Ref<UpdateManifest>> task) {
    try {
        co_await task;
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

} // namespace

class UpdateCheckerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void requiredUpdate_raisesRequiredThenRefreshed();
    void failedFetch_fallsBackToCache_data();
    void failedFetch_fallsBackToCache();
    void jsonNull_changesNothing();
    void failedFetch_withCacheOfOtherVersion_returnsNone();
    void loadCachedManifest_unusableFiles_data();
    void loadCachedManifest_unusableFiles();
    void requestAddress_data();
    void requestAddress();
    void isNewer_data();
    void isNewer();
    void handlerException_propagatesFromCheck();
    void pollingLoop_survivesThrowingHandler();
    void cancelledCheck_changesNothing();
    void clientDeletedMidCheck_endsTheCheck();

private:
    std::unique_ptr<UpdateChecker> MakeChecker(const QString& version = CurrentVersion);
    void Record(UpdateChecker& checker);

    std::unique_ptr<TestHttpServer> server_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<HttpClient> http_;
    QString baseUrl_;
    QString cachePath_;
    QStringList events_;
};

void UpdateCheckerTest::init() {
    server_ = std::make_unique<TestHttpServer>();
    // Kept as text because the unreachable row destroys the server before it builds its checker,
    // which still needs the address.
    baseUrl_ = server_->BaseUrl().toString();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Nested folders that do not exist yet: the first save creates them.
    cachePath_ = dir_->filePath(u"local/data/"_s + UpdateChecker::CacheRelativePath);
    http_ = std::make_unique<HttpClient>(UpdateChecker::HttpTimeout);
    events_.clear();
}

// Runs after each test, including failed ones. The client goes before the server it talks to, and
// resetting a pointer that a test already emptied does nothing.
void UpdateCheckerTest::cleanup() {
    http_.reset();
    server_.reset();
    dir_.reset();
    // The polling test installs a handler that refers to a list on its own stack. Replacing it
    // here keeps a later escaped exception from writing to a list that no longer exists.
    SetEscapedExceptionHandler({});
}

// Uses the client held in http_ at the moment of the call, so a test that swaps the client must do
// it first, as the stalled row does. The version also decides which cache content is accepted: a
// checker made with another version shares the path but not the manifest.
std::unique_ptr<UpdateChecker> UpdateCheckerTest::MakeChecker(const QString& version) {
    return std::make_unique<UpdateChecker>(
        *http_, baseUrl_, UpdateChecker::DefaultClientId.toString(), version, cachePath_);
}

// Both signals append to the same list, so comparing events_ checks their order and number as well
// as their content.
void UpdateCheckerTest::Record(UpdateChecker& checker) {
    connect(&checker, &UpdateChecker::RequiredUpdateFound, this,
            [this](const Ref<UpdateManifest>& m) { events_ << u"required "_s + m->LatestVersion; });
    connect(
        &checker, &UpdateChecker::ManifestRefreshed, this,
        [this](const Ref<UpdateManifest>& m) { events_ << u"refreshed "_s + m->LatestVersion; });
}

void UpdateCheckerTest::requiredUpdate_raisesRequiredThenRefreshed() {
    server_->Route("GET", ManifestPath, TestReply::Json(ManifestJson(true, "2.0.0")));
    auto checker = MakeChecker();
    Record(*checker);

    // waitFor spins an event loop until the task ends, so by the next line the signals of this
    // check are already in events_.
    const Ref<UpdateManifest> first = QCoro::waitFor(checker->CheckForUpdateAsync());
    QCOMPARE(first, Manifest(true, u"2.0.0"_s));
    QCOMPARE(events_, (QStringList{u"required 2.0.0"_s, u"refreshed 2.0.0"_s}));
    QVERIFY(checker->LastError().isNull());
    QCOMPARE(checker->LatestManifest(), first);

    // The fetched manifest is cached for this version, in folders the save created.
    QCOMPARE(MakeChecker()->LoadCachedManifest(), first);

    // Already required: only the refresh is news.
    QCOMPARE(QCoro::waitFor(checker->CheckForUpdateAsync()), first);
    QCOMPARE(events_,
             (QStringList{u"required 2.0.0"_s, u"refreshed 2.0.0"_s, u"refreshed 2.0.0"_s}));

    // Two checks must make exactly two requests: having a manifest in memory or in the cache does
    // not replace the fetch.
    const QList<RecordedRequest> requests = server_->Requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].Method, "GET");
}

void UpdateCheckerTest::failedFetch_fallsBackToCache_data() {
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<TestReply>("reply");

    // The rejected replies built from this manifest announce 9.0.0 while the cache holds 2.0.0. A
    // checker that ignored the status or the content type would return 9.0.0 and fail the
    // comparison.
    const TestReply valid = TestReply::Json(ManifestJson(false, "9.0.0"));
    TestReply wrongType = valid;
    wrongType.ContentType = "text/html";
    // Points back at the same path, so following it would send a second request and break the
    // expected count of one.
    const TestReply redirect{.Status = 302, .Headers = {{"Location", ManifestPath}}};

    // The server is gone before the check in this row, so the empty reply is never sent.
    QTest::newRow("unreachable") << true << TestReply();
    QTest::newRow("status 500") << false << TestReply::Json(ManifestJson(false, "9.0.0"), 500);
    QTest::newRow("status 404") << false << TestReply::Json("{}", 404);
    QTest::newRow("redirect not followed") << false << redirect;
    QTest::newRow("stalled past the deadline") << false << TestReply::Stall();
    QTest::newRow("connection closed mid-reply") << false << TestReply::CloseConnection();
    QTest::newRow("invalid JSON") << false << TestReply::Json(R"({"required": tru)");
    QTest::newRow("empty body") << false << TestReply::Json("");
    QTest::newRow("wrong JSON kind") << false << TestReply::Json(R"({"required":"yes"})");
    QTest::newRow("not a JSON content type") << false << wrongType;
}

// Each kind of failed fetch must end the same way: the cached manifest is returned and becomes the
// latest one, an error text is set, and the cache file still loads as before.
void UpdateCheckerTest::failedFetch_fallsBackToCache() {
    QFETCH(bool, unreachable);
    QFETCH(TestReply, reply);

    // Only the stalled check is meant to reach the deadline; the others keep the real one.
    const bool stall = reply.Behaviour == TestReply::Action::Stall;
    if (stall)
        http_ = std::make_unique<HttpClient>(std::chrono::milliseconds(300));
    const Ref<UpdateManifest> cached = Manifest(true, u"2.0.0"_s);
    // A temporary checker writes the file. The checker under test starts with no manifest in
    // memory, so 2.0.0 can reach it only through the cache.
    MakeChecker()->SaveCachedManifest(cached);
    server_->Route("GET", ManifestPath, reply);
    if (unreachable)
        server_.reset(); // nothing listens on its port any more
    auto checker = MakeChecker();
    Record(*checker);

    int ticks = 0; // the UI thread keeps running while the check waits
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    const Ref<UpdateManifest> result = QCoro::waitFor(checker->CheckForUpdateAsync());
    const qint64 waited = elapsed.elapsed();

    // The client's deadline is 300 ms here. The lower bound of 250 leaves room for coarse timers,
    // while the upper one shows that the deadline and not some longer wait ended the check. At
    // least one tick of the 10 ms timer shows that the event loop was not blocked.
    if (stall) {
        QVERIFY2(waited < 5000 * BRENVIK_TIMING_FACTOR, "the deadline ends a stalled check");
        QVERIFY(waited >= 250 && ticks > 0);
    }
    QCOMPARE(result, cached);
    QCOMPARE(checker->LatestManifest(), cached);
    QVERIFY(!checker->LastError().isEmpty());
    // No "refreshed" entry is expected, since the manifest came from the cache and not from the
    // server.
    QCOMPARE(events_, QStringList{u"required 2.0.0"_s}); // due: nothing was required before
    // In the unreachable row server_ is null, so its count cannot be read.
    if (!unreachable)
        QCOMPARE(server_->RequestCount(), 1);

    // A second failure reports nothing new.
    QCOMPARE(QCoro::waitFor(checker->CheckForUpdateAsync()), cached);
    QCOMPARE(events_, QStringList{u"required 2.0.0"_s});
    QCOMPARE(MakeChecker()->LoadCachedManifest(), cached); // the failures left the cache alone
}

// A body of null is a successful answer without a manifest, not a failure: the check returns none
// and does not fall back to the cache. The cached 1.5.0 and the held 1.4.1 differ, so a wrong
// result would show where it came from.
void UpdateCheckerTest::jsonNull_changesNothing() {
    const Ref<UpdateManifest> cached = Manifest(false, u"1.5.0"_s);
    const Ref<UpdateManifest> previous = Manifest(false, u"1.4.1"_s);
    auto checker = MakeChecker();
    checker->SaveCachedManifest(cached);
    const QByteArray cacheBytes = FileBytes(cachePath_);
    checker->SetLatestManifest(previous);
    // Set beforehand so that the null error text after the check proves that a successful answer
    // clears an old error.
    checker->SetLastError(u"earlier failure"_s);
    Record(*checker);
    server_->Route("GET", ManifestPath, TestReply::Json("null"));

    QCOMPARE(QCoro::waitFor(checker->CheckForUpdateAsync()), Ref<UpdateManifest>());
    QVERIFY(checker->LastError().isNull());
    QCOMPARE(checker->LatestManifest(), previous);
    QVERIFY(events_.isEmpty());
    // Comparing raw bytes also catches a rewrite that would still load as the same manifest.
    QCOMPARE(FileBytes(cachePath_), cacheBytes);
}

void UpdateCheckerTest::failedFetch_withCacheOfOtherVersion_returnsNone() {
    // Saved by a checker running as 1.3.9 in the file that the 1.4.0 checker reads. The stored
    // version does not match, so the failed fetch has nothing to fall back on and leaves only an
    // error.
    MakeChecker(u"1.3.9"_s)->SaveCachedManifest(Manifest(true, u"2.0.0"_s));
    server_->Route("GET", ManifestPath, TestReply::Json("{}", 500));
    auto checker = MakeChecker();
    Record(*checker);

    QCOMPARE(checker->LoadCachedManifest(), Ref<UpdateManifest>());
    QCOMPARE(QCoro::waitFor(checker->CheckForUpdateAsync()), Ref<UpdateManifest>());
    QCOMPARE(checker->LatestManifest(), Ref<UpdateManifest>());
    QVERIFY(!checker->LastError().isEmpty());
    QVERIFY(events_.isEmpty());
}

void UpdateCheckerTest::loadCachedManifest_unusableFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("corrupt") << QByteArray(R"({"version":"1.4.0","content":{"requ)");
    QTest::newRow("JSON null") << QByteArray("null");
    QTest::newRow("no manifest") << QByteArray(R"({"version":"1.4.0","content":null})");
    QTest::newRow("no version") << QByteArray(R"({"content":{"required":true}})");
    // The checker runs as 1.4.0-rc, so this version differs only in case. The match is on exact
    // text; by the numeric rules both would parse to 1, 4, 0, 0 and count as equal.
    QTest::newRow("version differs in case")
        << QByteArray(R"({"version":"1.4.0-RC","content":{}})");
}

void UpdateCheckerTest::loadCachedManifest_unusableFiles() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"manifest.json"_s);
    WriteFile(path, content);
    UpdateChecker checker(*http_, server_->BaseUrl().toString(), u"android"_s, u"1.4.0-rc"_s, path);
    QCOMPARE(checker.LoadCachedManifest(), Ref<UpdateManifest>());
}

void UpdateCheckerTest::requestAddress_data() {
    QTest::addColumn<QString>("baseSuffix");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("target");

    // Trailing slashes of the base address must collapse: a base ending in "///" still gives one
    // slash before "api".
    const QByteArray plain = "/api/update/manifest?client=android&version=1.4.0";
    QTest::newRow("no trailing slash") << u""_s << u"android"_s << u"1.4.0"_s << plain;
    QTest::newRow("one trailing slash") << u"/"_s << u"android"_s << u"1.4.0"_s << plain;
    QTest::newRow("several trailing slashes") << u"///"_s << u"android"_s << u"1.4.0"_s << plain;
    // A space becomes %20 and a plus %2B, so a server that reads "+" as a space still gets both
    // back correctly. An unescaped & or = would split the value into further parameters.
    QTest::newRow("reserved characters escaped")
        << u""_s << u"a+b&c d"_s << u"1.0 beta+2&x=y"_s
        << QByteArray("/api/update/manifest?client=a%2Bb%26c%20d&version=1.0%20beta%2B2%26x%3Dy");
    QTest::newRow("unreserved kept, others escaped")
        << u""_s << u"A-z_0.9~"_s << u"1/2?#%\u00e9"_s
        << QByteArray("/api/update/manifest?client=A-z_0.9~&version=1%2F2%3F%23%25%C3%A9");
}

void UpdateCheckerTest::requestAddress() {
    QFETCH(QString, baseSuffix);
    QFETCH(QString, clientId);
    QFETCH(QString, version);
    QFETCH(QByteArray, target);

    server_->Route("GET", ManifestPath, TestReply::Json(ManifestJson(false, "1.4.0")));
    UpdateChecker checker(*http_, server_->BaseUrl().toString() + baseSuffix, clientId, version,
                          cachePath_);
    // A returned manifest shows that the request reached the routed path, before its exact target
    // is compared below.
    QVERIFY(QCoro::waitFor(checker.CheckForUpdateAsync()));

    const QList<RecordedRequest> requests = server_->Requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].Target, target);
}

// Only a strictly greater latest version counts as newer. A missing manifest or version gives
// false, and 1.4 is padded to 1.4.0, which equals the current version.
void UpdateCheckerTest::isNewer_data() {
    QTest::addColumn<Ref<UpdateManifest>>("manifest");
    QTest::addColumn<bool>("expected");

    QTest::newRow("no manifest") << Ref<UpdateManifest>() << false;
    QTest::newRow("no latest version") << Manifest(false, QString()) << false;
    QTest::newRow("same version") << Manifest(false, CurrentVersion) << false;
    QTest::newRow("same version, padded") << Manifest(false, u"1.4"_s) << false;
    QTest::newRow("older") << Manifest(false, u"1.3.9"_s) << false;
    QTest::newRow("newer") << Manifest(false, u"1.4.1"_s) << true;
}

void UpdateCheckerTest::isNewer() {
    QFETCH(Ref<UpdateManifest>, manifest);
    QFETCH(bool, expected);
    QCOMPARE(MakeChecker()->IsNewer(manifest), expected);
}

void UpdateCheckerTest::handlerException_propagatesFromCheck() {
    server_->Route("GET", ManifestPath, TestReply::Json(ManifestJson(true, "2.0.0")));
    auto checker = MakeChecker();
    Record(*checker);
    // Connected after Record on purpose: slots run in connection order, so the event is logged
    // before this one throws.
    connect(checker.get(), &UpdateChecker::RequiredUpdateFound, this,
            [](const Ref<UpdateManifest>&) { throw std::runtime_error("handler failed"); });

    QCOMPARE(QCoro::waitFor(ThrownMessage(checker->CheckForUpdateAsync())), u"handler failed"_s);
    // The state was updated before the signals; the throw skipped the refresh signal.
    QCOMPARE(checker->LatestManifest(), Manifest(true, u"2.0.0"_s));
    QCOMPARE(events_, QStringList{u"required 2.0.0"_s});
}

// Each poll ends in an exception from the slot, and the loop must hand it to the escaped-exception
// handler and go on. The second start passes no stop token, so if it began a loop of its own,
// waitFor would never return.
void UpdateCheckerTest::pollingLoop_survivesThrowingHandler() {
    QStringList escaped;
    SetEscapedExceptionHandler([&escaped](const QString& what, const QString& message) {
        escaped << what + u": "_s + message;
    });
    server_->Route("GET", ManifestPath, TestReply::Json(ManifestJson(false, "1.5.0")));
    auto checker = MakeChecker();
    checker->SetPollingInterval(std::chrono::milliseconds(20));
    connect(checker.get(), &UpdateChecker::ManifestRefreshed, this,
            [](const Ref<UpdateManifest>&) { throw std::runtime_error("handler failed"); });

    std::stop_source stop;
    QCoro::Task<> loop = checker->RunUpdatePollingAsync(stop.get_token());
    // A third request shows that the loop went on after earlier polls had thrown.
    QTRY_VERIFY(server_->RequestCount() >= 3);

    // A second start while the loop runs adds no loop of its own.
    QCoro::waitFor(checker->RunUpdatePollingAsync());
    QVERIFY(!escaped.isEmpty());
    QCOMPARE(escaped.first(), u"update polling check: handler failed"_s);

    stop.request_stop(); // lands in the wait between two polls
    QTRY_VERIFY(loop.isReady());
    // The count is taken once the loop has ended; the 100 ms wait then spans five polling
    // intervals of 20 ms, enough for a loop still running to show itself.
    const qsizetype requests = server_->RequestCount();
    QTest::qWait(100);
    QCOMPARE(server_->RequestCount(), requests);
}

// Cancelling is not a failure: although a usable manifest for this version is cached, the check
// returns none, sets no error, keeps no latest manifest and raises no signal.
void UpdateCheckerTest::cancelledCheck_changesNothing() {
    server_->Route("GET", ManifestPath, TestReply::Stall());
    auto checker = MakeChecker();
    checker->SaveCachedManifest(Manifest(true, u"2.0.0"_s));
    Record(*checker);

    std::stop_source stop;
    QCoro::Task<Ref<UpdateManifest>> check = checker->CheckForUpdateAsync(stop.get_token());
    QTRY_COMPARE(server_->RequestCount(), 1); // cancelled while the request waits for its reply
    stop.request_stop();
    QTRY_VERIFY(check.isReady());
    // The task is already finished here, so waitFor only takes out its result. It is moved because
    // a QCoro task cannot be copied.
    QCOMPARE(QCoro::waitFor(std::move(check)), Ref<UpdateManifest>());
    QVERIFY(checker->LastError().isNull());
    QCOMPARE(checker->LatestManifest(), Ref<UpdateManifest>());
    QVERIFY(events_.isEmpty());
}

// Unlike a cancelled check, losing the client counts as a failed fetch: the cached 1.5.0 becomes
// the latest manifest and an error is set.
void UpdateCheckerTest::clientDeletedMidCheck_endsTheCheck() {
    server_->Route("GET", ManifestPath, TestReply::Stall());
    auto checker = MakeChecker();
    checker->SaveCachedManifest(Manifest(false, u"1.5.0"_s));
    QCoro::Task<Ref<UpdateManifest>> check = checker->CheckForUpdateAsync();
    QTRY_COMPARE(server_->RequestCount(), 1);

    // Destroyed only after the server has seen the request, so the check is certainly waiting for
    // a reply at this point.
    http_.reset();
    QTRY_VERIFY(check.isReady());
    QCOMPARE(checker->LatestManifest(), Manifest(false, u"1.5.0"_s));
    QVERIFY(!checker->LastError().isEmpty());
}

QTEST_GUILESS_MAIN(UpdateCheckerTest)
#include "UpdateCheckerTest.moc"
