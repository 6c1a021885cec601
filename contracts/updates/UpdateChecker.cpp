/*
 * Fetches the update manifest over HTTP, falls back to the copy cached on disk when that fails,
 * and announces the result through signals. A check reads the reply, saves or loads the cache,
 * sets lastError_ and only then publishes, because publishing reads lastError_ to tell a fresh
 * manifest from a cached one. Polling repeats such checks with a cancellable wait between them.
 * The checker may be destroyed while a coroutine is suspended, so a QPointer is tested after an
 * await before members are used again.
 */
#include "updates/UpdateChecker.h"

#include "records/CachedUpdateManifest.h"
#include "support/DetachedTask.h"
#include "text/UriDataEscape.h"

#include "json/ContractsJsonContext.h"
#include <QCoroFuture>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrentRun>
#include <algorithm>
#include <array>
#include <limits>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

constexpr std::array<QChar, 3> VersionSeparators{u'.', u'-', u'+'};

constexpr auto NoHttpClientMessage = "The HTTP client of the update check is gone"_L1;
constexpr auto PollingCheckName = "update polling check"_L1;

bool IsVersionSeparator(QChar c) {
    return std::find(VersionSeparators.begin(), VersionSeparators.end(), c) !=
           VersionSeparators.end();
}

bool IsNumberWhiteSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A decimal 32-bit integer with optional surrounding white space, or 0 when the part is not
// one (no digits, other characters, or out of range). No sign can reach here: '-' and '+'
// separate parts.
qint32 VersionPartValue(QStringView part) {
    // Only the ends are trimmed: " 12 " gives 12, but "1 2" gives 0.
    while (!part.isEmpty() && IsNumberWhiteSpace(part.front()))
        part = part.sliced(1);
    while (!part.isEmpty() && IsNumberWhiteSpace(part.back()))
        part.chop(1);
    if (part.isEmpty())
        return 0;
    qint64 value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        // Testing after each digit keeps the 64-bit value from overflowing however long the part
        // is; 2147483648 already gives 0.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return qint32(value);
}

bool IsJsonMediaType(const QByteArray& contentType) {
    // Parameters are cut off first, so "Application/JSON; charset=utf-8" is compared as
    // "application/json".
    const QByteArray mediaType = contentType.split(';').front().trimmed().toLower();
    return mediaType == "application/json" || mediaType.endsWith("+json");
}

// The cache file is replaced atomically and synced to storage, which can take a while on a
// phone: writes run on one thread of their own, so they land in the order they were started.
QThreadPool& CacheWriter() {
    // The pool is never deleted, so no static destructor tears it down at exit while a write may
    // still use it.
    static QThreadPool* const pool = [] {
        auto* writer = new QThreadPool();
        writer->setMaxThreadCount(1);
        return writer;
    }();
    return *pool;
}

// Best effort: on any failure the file keeps its old content or stays absent.
void WriteCacheFile(const QString& path, const QByteArray& json) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    // Without the commit, QSaveFile drops its temporary file, so a short write never replaces the
    // old content.
    if (file.open(QIODevice::WriteOnly) && file.write(json) == json.size())
        file.commit();
}

// Waits `interval`; false when `cancellation` cut the wait short.
[[nodiscard]] QCoro::Task<bool> WaitAsync(std::chrono::milliseconds interval,
                                          std::stop_token cancellation) {
    if (cancellation.stop_requested())
        co_return false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(interval);
    // Restarting the timer at zero ends the wait early; queued, because the token may be
    // cancelled from another thread.
    const std::stop_callback onCancel(cancellation, [&timer] {
        // The timer is also the context object, so a queued call still pending when the timer is
        // destroyed is dropped. The callback is declared after the timer and thus goes first,
        // which keeps it from running on a dead timer.
        QMetaObject::invokeMethod(
            &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
    });
    co_await timer;
    // The timer fires in both cases, so only the token tells a full wait from one cut short.
    co_return !cancellation.stop_requested();
}

} // namespace

UpdateChecker::UpdateChecker(HttpClient& http, QString baseUrl, QString clientId,
                             QString currentVersion, QString cachePath, QObject* parent)
    : QObject(parent)
    , http_(&http)
    , clientId_(std::move(clientId))
    , cachePath_(std::move(cachePath))
    , currentVersion_(std::move(currentVersion))
    , baseUrl_(std::move(baseUrl)) {}

QString UpdateChecker::DefaultCachePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' +
           CacheRelativePath;
}

QUrl UpdateChecker::ManifestUrl() const {
    QStringView base = baseUrl_;
    // A base with no, one or several trailing slashes gives the same address.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Escaping keeps a version such as "1.2+5" intact as "1.2%2B5"; a bare plus in a query is
    // often read as a space.
    const QString address = base + ManifestPathAndClientKey + EscapeUriData(clientId_) +
                            VersionKey + EscapeUriData(currentVersion_);
    return QUrl(address, QUrl::StrictMode);
}

QCoro::Task<Ref<UpdateManifest>> UpdateChecker::CheckForUpdateAsync(std::stop_token cancellation) {
    QPointer<UpdateChecker> self(this);
    HttpResponse response{.Error = NoHttpClientMessage};
    if (http_)
        response = co_await http_->GetAsync(ManifestUrl(), cancellation);
    if (!self || response.Result == HttpResponse::Outcome::Cancelled)
        co_return {};

    Fetched fetched = ReadManifest(response);
    // A failure after a stop request counts as cancellation: lastError_ stays as it was and
    // nothing is published.
    if (!fetched.Error.isNull() && cancellation.stop_requested())
        co_return {};
    if (fetched.Error.isNull()) {
        if (fetched.Manifest) {
            // The cache is written before the signals go out. A reply can also be read without
            // error and hold no manifest; then nothing is saved, but lastError_ is still cleared.
            co_await SaveCachedManifestAsync(fetched.Manifest);
            if (!self)
                co_return {};
        }
        lastError_ = QString();
    } else {
        lastError_ = fetched.Error;
        fetched.Manifest = LoadCachedManifest();
    }
    co_return Publish(std::move(fetched.Manifest));
}

UpdateChecker::Fetched UpdateChecker::ReadManifest(const HttpResponse& response) {
    if (response.Result != HttpResponse::Outcome::Received)
        return {.Error = response.Error};
    if (!response.IsSuccessStatus())
        return {.Error = u"The service answered with status %1"_s.arg(response.Status)};
    if (!response.ContentType.isEmpty() && !IsJsonMediaType(response.ContentType))
        return {.Error = u"The reply is not JSON but %1"_s.arg(
                    QString::fromLatin1(response.ContentType))};
    auto read = ContractsJsonContext::Default().Read<Ref<UpdateManifest>>(response.Body);
    if (!read.Ok())
        return {.Error = read.Error()};
    return {.Manifest = read.Value()};
}

Ref<UpdateManifest> UpdateChecker::Publish(Ref<UpdateManifest> manifest) {
    const Ref<UpdateManifest> previous = latestManifest_;
    // Signals only the change to a required update: a second required manifest in a row stays
    // silent, while one that follows an optional manifest signals again. A cached manifest can
    // trigger this too, but not ManifestRefreshed, as lastError_ is set then.
    const bool notifyRequired = manifest && manifest->Required && !(previous && previous->Required);
    const bool notifyRefreshed = lastError_.isNull() && manifest;
    // An empty result keeps the last known manifest.
    if (manifest)
        latestManifest_ = manifest;

    // A handler may delete the checker.
    const QPointer<UpdateChecker> self(this);
    if (notifyRequired)
        emit RequiredUpdateFound(manifest);
    if (notifyRefreshed && self)
        emit ManifestRefreshed(manifest);
    return manifest;
}

// A second call returns at once while a loop is running. The flag is cleared at the end, so
// polling can be started again later.
QCoro::Task<> UpdateChecker::RunUpdatePollingAsync(std::stop_token cancellation) {
    if (polling_)
        co_return;
    polling_ = true;
    QPointer<UpdateChecker> self(this);
    const auto stopped = [&] { return !self || cancellation.stop_requested(); };
    while (!cancellation.stop_requested()) {
        try {
            co_await CheckForUpdateAsync(cancellation);
        } catch (...) {
            // An exception is reported and the loop goes on, so one failed check does not end
            // polling.
            ReportEscapedException(PollingCheckName, std::current_exception());
        }
        if (stopped())
            break;
        // The interval is read anew each round and counts from the end of the check, not from its
        // start.
        const bool waited = co_await WaitAsync(self->pollingInterval_, cancellation);
        if (!waited || stopped())
            break;
    }
    if (self)
        self->polling_ = false;
}

// Text parts count as 0 and keep their place: "1.2.0-beta+5" gives 1, 2, 0, 0, 5. The loop runs
// one step past the end to close the last part, so empty text gives a single 0.
QList<qint32> UpdateChecker::ParseVersion(QStringView text) {
    QList<qint32> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsVersionSeparator(text[i])) {
            parts.append(VersionPartValue(text.sliced(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

// Parts are compared as numbers and missing ones count as 0, so "1.10" is above "1.9" and "1.2"
// equals "1.2.0".
int UpdateChecker::CompareVersions(QStringView a, QStringView b) {
    const QList<qint32> pa = ParseVersion(a);
    const QList<qint32> pb = ParseVersion(b);
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint32 x = i < pa.size() ? pa[i] : 0;
        const qint32 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool UpdateChecker::IsNewer(const Ref<UpdateManifest>& manifest) const {
    return manifest && !manifest->LatestVersion.isNull() &&
           CompareVersions(manifest->LatestVersion, currentVersion_) > 0;
}

Ref<UpdateManifest> UpdateChecker::LoadCachedManifest() const {
    QFile file(cachePath_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so the error state has to be checked
    // separately.
    if (file.error() != QFileDevice::NoError)
        return {};
    const auto read = ContractsJsonContext::Default().Read<Ref<CachedUpdateManifest>>(bytes);
    if (!read.Ok() || !read.Value())
        return {};
    const CachedUpdateManifest& cached = *read.Value();
    // A manifest stored under another app version is ignored, so the cache stops counting once the
    // app has been updated.
    if (cached.Version.isNull() || cached.Version != currentVersion_)
        return {};
    return cached.Content;
}

// The JSON is built on the calling thread, and the worker gets its own copies of path and bytes,
// so a write can finish after the checker is gone. If serialization fails, the finished future
// lets waiters continue at once.
QFuture<void> UpdateChecker::StartCacheWrite(const Ref<UpdateManifest>& manifest) const {
    const auto json = ContractsJsonContext::Default().Write(
        Ref<CachedUpdateManifest>(CachedUpdateManifest{currentVersion_, manifest}));
    if (!json.Ok())
        return QtFuture::makeReadyFuture();
    return QtConcurrent::run(&CacheWriter(), WriteCacheFile, cachePath_, json.Value());
}

// Blocks the calling thread until this write is done, including those queued before it on the
// single writer thread.
void UpdateChecker::SaveCachedManifest(const Ref<UpdateManifest>& manifest) const {
    StartCacheWrite(manifest).waitForFinished();
}

// The members are read before the first suspension, so the checker may be destroyed during the
// wait.
QCoro::Task<> UpdateChecker::SaveCachedManifestAsync(Ref<UpdateManifest> manifest) const {
    co_await StartCacheWrite(manifest);
}

} // namespace Brenvik
