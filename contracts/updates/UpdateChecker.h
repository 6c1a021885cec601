#pragma once

#include "records/Record.h"
#include "records/UpdateManifest.h"
#include "support/HttpClient.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <stop_token>

namespace Brenvik {

// Fetches the update manifest of this client and app version from the service, keeps the latest
// one, caches it in a file for the running version and falls back to that cache when the service
// cannot be reached. Runs on the thread that owns it and raises its signals there.
class UpdateChecker final : public QObject {
    Q_OBJECT
public:
    static constexpr QStringView DefaultClientId = u"android";
    // The manifest path and the client id's query key; then the version's separator and key.
    // Shared with the service.
    static constexpr QStringView ManifestPathAndClientKey = u"/api/update/manifest?client=";
    static constexpr QStringView VersionKey = u"&version=";
    // The time-out of the HTTP client that the checker's owner creates for it.
    static constexpr std::chrono::seconds HttpTimeout{15};
    // The wait between two polls.
    static constexpr std::chrono::hours PollingInterval{1};

    // The update cache file of this app: a fixed relative path under the local application-data
    // folder.
    static constexpr QStringView CacheRelativePath = u"updates/manifest.json";
    static QString DefaultCachePath();

    // `http` belongs to the caller; once it is destroyed, checks fail as if the service were
    // unreachable and fall back to the cached manifest.
    UpdateChecker(HttpClient& http, QString baseUrl, QString clientId, QString currentVersion,
                  QString cachePath, QObject* parent = nullptr);

    const QString& CurrentVersion() const { return currentVersion_; }
    const QString& BaseUrl() const { return baseUrl_; }
    const Ref<UpdateManifest>& LatestManifest() const { return latestManifest_; }
    void SetLatestManifest(Ref<UpdateManifest> manifest) { latestManifest_ = std::move(manifest); }
    const QString& LastError() const { return lastError_; }
    void SetLastError(QString error) { lastError_ = std::move(error); }

    // Replaces PollingInterval for this checker (tests).
    void SetPollingInterval(std::chrono::milliseconds interval) { pollingInterval_ = interval; }

    // The manifest request of this client id and version.
    QUrl ManifestUrl() const;

    // Fetches the manifest; on a failed fetch, the cached manifest of this version. Null when
    // neither is available, and when `cancellation` ends the check (which then changes nothing).
    // An exception thrown by a signal handler propagates to the awaiter.
    [[nodiscard]] QCoro::Task<Ref<UpdateManifest>>
    CheckForUpdateAsync(std::stop_token cancellation = {});

    // Checks at once and then after every polling interval until `cancellation` is requested.
    // A check that throws (a signal handler did) is reported and the loop goes on. Only one loop
    // runs per checker: starting another while it runs returns at once.
    [[nodiscard]] QCoro::Task<> RunUpdatePollingAsync(std::stop_token cancellation = {});

    static QList<qint32> ParseVersion(QStringView text);
    // -1, 0 or 1 as `a` is older than, the same as or newer than `b`.
    static int CompareVersions(QStringView a, QStringView b);
    bool IsNewer(const Ref<UpdateManifest>& manifest) const;

    // The cached manifest when the cache file holds one for the current version, else null.
    Ref<UpdateManifest> LoadCachedManifest() const;
    // Best effort: the cache keeps its old content when the file cannot be written. Waits for
    // the write; the checker's own saves do not block its thread.
    void SaveCachedManifest(const Ref<UpdateManifest>& manifest) const;

signals:
    void RequiredUpdateFound(Brenvik::Ref<Brenvik::UpdateManifest> manifest);
    void ManifestRefreshed(Brenvik::Ref<Brenvik::UpdateManifest> manifest);

private:
    struct Fetched {
        Ref<UpdateManifest> Manifest = {};
        QString Error = {}; // null when the fetch succeeded
    };
    static Fetched ReadManifest(const HttpResponse& response);
    QFuture<void> StartCacheWrite(const Ref<UpdateManifest>& manifest) const;
    [[nodiscard]] QCoro::Task<> SaveCachedManifestAsync(Ref<UpdateManifest> manifest) const;
    Ref<UpdateManifest> Publish(Ref<UpdateManifest> manifest);

    QPointer<HttpClient> http_;
    QString clientId_;
    QString cachePath_;
    QString currentVersion_;
    QString baseUrl_;
    Ref<UpdateManifest> latestManifest_;
    QString lastError_;
    std::chrono::milliseconds pollingInterval_ = PollingInterval;
    bool polling_ = false;
};

static_assert(UpdateChecker::DefaultClientId.size() == 7);
static_assert(UpdateChecker::ManifestPathAndClientKey.size() == 28 &&
              UpdateChecker::VersionKey.size() == 9);
static_assert(UpdateChecker::CacheRelativePath.size() == 21);

} // namespace Brenvik
