#include "services/ProfileStore.h"

#include "security/ConnectionPolicy.h"
#include "services/SecretStore.h"
#include "services/ServiceException.h"

#include "json/ContractsJsonContext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <new>
#include <optional>

namespace Brenvik::ProfileStore {

namespace {

std::optional<QString>& PathSlot() {
    static std::optional<QString> path;
    return path;
}

bool IsNone(const QString& text) {
    return text.isEmpty();
}

// Resolves one stored secret; a plain one under a protecting store asks for migration.
class SecretResolver {
public:
    explicit SecretResolver(ISecretStore& store)
        : store_(store)
        , marker_(store.Marker()) {}

    QString Resolve(QLatin1StringView key, const QString& stored) {
        if (IsNone(stored))
            return stored;
        if (!marker_.isEmpty() && stored.startsWith(marker_))
            return store_.Get(key, stored);
        migrate_ = migrate_ || !marker_.isEmpty();
        return stored;
    }

    bool IsProtected(const QString& stored) const {
        return !marker_.isEmpty() && stored.startsWith(marker_);
    }

    bool MustMigrate() const { return migrate_; }

private:
    ISecretStore& store_;
    QString marker_;
    bool migrate_ = false;
};

Ref<ConnectionProfile> ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    JsonResult<Ref<ConnectionProfile>> read =
        ContractsJsonContext::Default().Read<Ref<ConnectionProfile>>(bytes);
    return read.Ok() ? read.TakeValue() : Ref<ConnectionProfile>();
}

// The profile with its secrets resolved; none when the access token or a protected channel key
// resolves to nothing.
Ref<ConnectionProfile> Resolve(const ConnectionProfile& stored, SecretResolver& secrets) {
    ConnectionProfile profile = stored;
    profile.AccessToken = secrets.Resolve(AccessTokenKey, stored.AccessToken);
    if (IsNone(profile.AccessToken))
        return {};
    profile.RelayToken = secrets.Resolve(RelayTokenKey, stored.RelayToken);
    profile.Key = secrets.Resolve(ChannelKeyKey, stored.Key);
    // Without it the client would talk unsealed to a server that expects sealed requests.
    if (secrets.IsProtected(stored.Key) && IsNone(profile.Key))
        return {};
    return profile;
}

QString Protected(ISecretStore& store, const QString& marker, QLatin1StringView key,
                  const QString& value) {
    QString stored = store.Protect(key, value);
    if (!stored.startsWith(marker))
        throw ServiceException(UnprotectedStoreMessage.toString());
    return stored;
}

void WriteFile(const QString& path, const QByteArray& json) {
    const auto fail = [] { throw ServiceException(SaveFailedMessage.toString()); };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(json) != json.size() || !file.commit())
        fail();
}

} // namespace

QString FilePath() {
    std::optional<QString>& path = PathSlot();
    if (!path)
        path = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' +
               FileName;
    return *path;
}

void SetFilePath(QString path) {
    PathSlot() = std::move(path);
}

Ref<ConnectionProfile> Load() {
    const Ref<ConnectionProfile> stored = ReadFile(FilePath());
    if (!stored)
        return {};
    const std::shared_ptr<ISecretStore> store = SecretStore::Current();
    Ref<ConnectionProfile> profile;
    bool migrate = false;
    try {
        SecretResolver secrets(*store);
        profile = Resolve(*stored, secrets);
        migrate = secrets.MustMigrate();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return {};
    }
    // The file is the one way in that skips the checks every other profile passes.
    if (!profile || !ConnectionPolicy::ValidateProfile(*profile).isNull())
        return {};
    if (migrate) {
        try {
            Save(*profile);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The plain file stays as it was; the next load tries again.
        }
    }
    return profile;
}

void Save(const ConnectionProfile& profile) {
    const std::shared_ptr<ISecretStore> store = SecretStore::Current();
    const QString marker = store->Marker();
    if (marker.isEmpty())
        throw ServiceException(UnprotectedStoreMessage.toString());

    ConnectionProfile stored = profile;
    stored.AccessToken = Protected(*store, marker, AccessTokenKey, profile.AccessToken);
    if (!IsNone(profile.RelayToken))
        stored.RelayToken = Protected(*store, marker, RelayTokenKey, profile.RelayToken);
    if (!IsNone(profile.Key))
        stored.Key = Protected(*store, marker, ChannelKeyKey, profile.Key);
    if (IsNone(profile.RelayToken))
        store->Remove(RelayTokenKey);
    if (IsNone(profile.Key))
        store->Remove(ChannelKeyKey);

    const JsonResult<QByteArray> json = ContractsJsonContext::Default().Write(stored);
    if (!json.Ok())
        throw ServiceException(SaveFailedMessage.toString());
    WriteFile(FilePath(), json.Value());
}

void Clear() {
    const QString path = FilePath();
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw ServiceException(ClearFailedMessage.toString());
    for (const QLatin1StringView key : {AccessTokenKey, RelayTokenKey, ChannelKeyKey})
        SecretStore::Current()->Remove(key);
}

} // namespace Brenvik::ProfileStore
