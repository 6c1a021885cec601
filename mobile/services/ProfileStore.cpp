/*
 * Keeps one connection profile on disk, with its secrets swapped for texts from the secret store.
 * Loading reads the file, resolves the secrets, checks the profile against the connection policy
 * and, if a plain secret turned up under a protecting store, saves it again. Saving prepares the
 * store, protects each secret and only then writes. Both directions rely on the store's marker, a
 * prefix that tells protected text from plain; an empty marker means that the store does not
 * protect.
 */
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
        // An empty secret is simply absent: the store is not asked and no migration is requested.
        if (IsNone(stored))
            return stored;
        // The marker must be tested for emptiness first, since every string starts with the empty
        // string. With a marker "m:", the text "m:abc" goes to the store, while "abc" is returned
        // as it is and requests migration.
        if (!marker_.isEmpty() && stored.startsWith(marker_))
            return store_.Get(key, stored);
        // Once set, the flag stays set, so one plain secret among the three is enough.
        migrate_ = migrate_ || !marker_.isEmpty();
        return stored;
    }

    bool IsProtected(const QString& stored) const {
        return !marker_.isEmpty() && stored.startsWith(marker_);
    }

    // Whether a stored secret is the store's to resolve, so the store must be prepared.
    bool NeedsStore(const ConnectionProfile& stored) const {
        return IsProtected(stored.AccessToken) || IsProtected(stored.RelayToken) ||
               IsProtected(stored.Key);
    }

    bool MustMigrate() const { return migrate_; }

private:
    ISecretStore& store_;
    QString marker_;
    bool migrate_ = false;
};

Ref<ConnectionProfile> ReadFile(const QString& path) {
    const QFileInfo info(path);
    // The limit is 1,048,576 bytes, and a file of exactly that size still passes.
    if (!info.isFile() || info.size() > MaxFileSize)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file may have grown since it was looked at.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // The one byte asked for beyond the limit makes an excess visible: a longer file yields
    // 1,048,577 bytes and is refused.
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileSize)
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
    // A profile is useless without its access token, so the other secrets are not even resolved.
    // An empty relay token, by contrast, is let through.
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
    // Text without the marker would be taken for a plain secret on the next load, so it must not
    // reach the file.
    if (!stored.startsWith(marker))
        throw ServiceException(UnprotectedStoreMessage.toString());
    return stored;
}

void WriteFile(const QString& path, const QByteArray& json) {
    const auto fail = [] { throw ServiceException(SaveFailedMessage.toString()); };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail();
    QSaveFile file(path);
    // The order matters: permissions are narrowed before the secrets are written. QSaveFile writes
    // to a temporary file and replaces the target only in commit(), so a failure at any earlier
    // step leaves the old file in place.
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

QCoro::Task<Ref<ConnectionProfile>> LoadAsync() {
    const Ref<ConnectionProfile> stored = ReadFile(FilePath());
    if (!stored)
        co_return Ref<ConnectionProfile>();
    // The shared pointer keeps this store alive across the awaits, even if another is installed
    // meanwhile; the resolver holds only a reference to it.
    const std::shared_ptr<ISecretStore> store = SecretStore::Current();
    Ref<ConnectionProfile> profile;
    bool migrate = false;
    try {
        SecretResolver secrets(*store);
        // A profile without any marked secret loads without preparing the store.
        if (secrets.NeedsStore(*stored))
            co_await store->PrepareAsync();
        profile = Resolve(*stored, secrets);
        migrate = secrets.MustMigrate();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A store that fails to prepare or to resolve is treated like a missing profile.
        co_return Ref<ConnectionProfile>();
    }
    // The file is the one way in that skips the checks every other profile passes.
    if (!profile || !ConnectionPolicy::ValidateProfile(*profile).isNull())
        co_return Ref<ConnectionProfile>();
    // Reached only after the policy check, so a refused profile is never written back.
    if (migrate) {
        try {
            // Takes the resolved profile, not the stored one, so the store protects the real
            // values and not its own marked texts.
            co_await SaveAsync(*profile);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // The plain file stays as it was; the next load tries again.
        }
    }
    co_return profile;
}

QCoro::Task<> SaveAsync(ConnectionProfile profile) {
    const std::shared_ptr<ISecretStore> store = SecretStore::Current();
    const QString marker = store->Marker();
    // Checked before the store is prepared or changed.
    if (marker.isEmpty())
        throw ServiceException(UnprotectedStoreMessage.toString());
    co_await store->PrepareAsync();

    // Fields that are not secrets are written as they are; only the secret fields are replaced in
    // this copy.
    ConnectionProfile stored = profile;
    stored.AccessToken = Protected(*store, marker, AccessTokenKey, profile.AccessToken);
    if (!IsNone(profile.RelayToken))
        stored.RelayToken = Protected(*store, marker, RelayTokenKey, profile.RelayToken);
    if (!IsNone(profile.Key))
        stored.Key = Protected(*store, marker, ChannelKeyKey, profile.Key);
    // Drops a value that an earlier profile may have left under this name.
    if (IsNone(profile.RelayToken))
        store->Remove(RelayTokenKey);
    if (IsNone(profile.Key))
        store->Remove(ChannelKeyKey);

    const JsonResult<QByteArray> json = ContractsJsonContext::Default().Write(stored);
    if (!json.Ok())
        throw ServiceException(SaveFailedMessage.toString());
    // The only step that touches the file, so any throw above leaves it unchanged.
    WriteFile(FilePath(), json.Value());
}

void Clear() {
    const QString path = FilePath();
    // A missing file is not a failure. If deletion fails, the throw comes before the secrets are
    // removed, so the remaining file can still be resolved.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw ServiceException(ClearFailedMessage.toString());
    for (const QLatin1StringView key : {AccessTokenKey, RelayTokenKey, ChannelKeyKey})
        SecretStore::Current()->Remove(key);
}

} // namespace Brenvik::ProfileStore
