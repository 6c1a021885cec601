/*
 * Saves, loads and clears profiles in a temporary folder, with an in-memory secret store set as
 * the current one. The tests compare three things: the bytes in the file, the order of calls to
 * the secret store, and the profile that comes back. File path and current store are global state,
 * set by init before each test and data row. After each one, cleanup first searches the written
 * files for secrets in the clear and then takes the store and the folder away.
 */
#include "services/ProfileStore.h"

#include "security/Base64Url.h"
#include "services/SecretStore.h"
#include "services/ServiceException.h"
#include "support/Await.h"

#include "json/ContractsJsonContext.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Begins a protected value in the file; the key follows it, as in vault:account_token.
const QString VaultMarker = u"vault:"_s;
// The secrets are distinctive strings that appear in no other field, so a plain byte search of the
// files is enough to find a leak.
const QString AccessToken = u"access-9f8e7d6c5b4a"_s;
const QString RelayToken = u"relay-1a2b3c4d5e6f"_s;
const QString ChannelKey = Base64Url::Base64UrlEncode(QByteArray(32, '\x42'));

// Each field has a value, so a round trip that loses one of them fails the comparison.
const ConnectionProfile Full{
    .BaseUrl = u"https://home.brvk.link"_s,
    .AccessToken = AccessToken,
    .RelayUrl = u"https://brvk.link"_s,
    .RouteId = u"route12345"_s,
    .RelayToken = RelayToken,
    .DisplayName = u"우리 집"_s,
    .Key = ChannelKey,
};

// A protecting store that keeps secrets in memory and records every call.
class RecordingStore final : public ISecretStore {
public:
    // Tests set it to null or empty to play a store that does not protect.
    QString marker = VaultMarker;
    // Holds the secrets by key, not by the marked text in the file. Tests change it directly to
    // make a stored marker resolve to something else.
    QHash<QString, QString> values;
    // Filled at the start of each call, so a call that then throws is recorded as well.
    QStringList calls;
    bool throwOnProtect = false;
    bool throwOnGet = false;
    QString protectResult; // when not null, what Protect returns

    QString Marker() const override { return marker; }

    // Throws before the value is kept, so a failed call leaves the earlier secret in place. With
    // protectResult set, the value is still kept and just the returned text differs.
    QString Protect(const QString& key, const QString& value) override {
        calls << u"Protect "_s + key;
        if (throwOnProtect)
            throw std::runtime_error("store down");
        values.insert(key, value);
        return protectResult.isNull() ? marker + key : protectResult;
    }

    // Gives null unless the stored text is the marker plus this very key; for account_token that
    // is vault:account_token. A key without a value gives null too, while a value kept as empty
    // comes back empty.
    QString Get(const QString& key, const QString& stored) override {
        calls << u"Get "_s + key;
        if (throwOnGet)
            throw std::runtime_error("store down");
        return stored == marker + key ? values.value(key) : QString();
    }

    // Removing a key that has no value does nothing but is still recorded, which lets tests see
    // the removal of absent secrets.
    void Remove(const QString& key) override {
        calls << u"Remove "_s + key;
        values.remove(key);
    }
};

// Waits for the load to end. A null result means that there is no usable profile.
Ref<ConnectionProfile> Load() {
    return Testing::Await(ProfileStore::LoadAsync());
}

void Save(const ConnectionProfile& profile) {
    Testing::Await(ProfileStore::SaveAsync(profile));
}

// A file that cannot be opened gives empty bytes, the same as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check here returns from this helper alone; the calling test runs on, though it is
// marked as failed. The folder has to exist already.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The profile as the application's own JSON, with its secrets just as given. Tests use it to lay
// down a file from before protection.
QByteArray Json(const ConnectionProfile& profile) {
    return ContractsJsonContext::Default().Write(profile).Value();
}

// Bytes that are not a JSON object give an empty object, in which each member is undefined.
QJsonObject FileObject(const QString& path) {
    return QJsonDocument::fromJson(ReadAll(path)).object();
}

// The result is null when nothing was thrown. An exception of another type passes through and
// fails the test, so a match proves both the type and the text.
QString ThrownMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const ServiceException& e) {
        return e.Message();
    }
    return {};
}

} // namespace

// The fixture for the profile tests. Each test and each data row gets a new folder and a new
// recording store, so neither files nor recorded calls carry over.
class ProfileStoreTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void roundTrip_keepsOnlyMarkersInTheFile();
    void save_removesAbsentSecrets();
    void save_refusesAStoreThatDoesNotProtect_data();
    void save_refusesAStoreThatDoesNotProtect();
    void failedSave_keepsTheOldFile();
    void save_folderThatCannotBeMade();
    void save_replacesTheFileInOneStep();
    void load_migratesPlainSecrets();
    void load_failedMigrationLeavesTheFile();
    void load_unresolvedSecrets_data();
    void load_unresolvedSecrets();
    void load_relayTokenTheStoreLacks();
    void load_unusableFiles_data();
    void load_unusableFiles();
    void load_sizeLimit_data();
    void load_sizeLimit();
    void load_fifoIsNoProfile();
    void clear_deletesTheFileAndForgetsTheSecrets();

private:
    // Every file the store writes is checked for the secrets in the clear.
    void VerifyNoSecretInFile();

    std::unique_ptr<QTemporaryDir> dir_;
    // The same object that is set as the current secret store, so tests can steer it and read its
    // calls while the profile store uses it.
    std::shared_ptr<RecordingStore> store_;
    // Kept equal to the path set in ProfileStore: a test that changes one has to change both,
    // since cleanup searches the folder of this one.
    QString path_;
};

void ProfileStoreTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The data folder does not exist yet. Saving has to create it, and tests that write the file
    // themselves make it first.
    path_ = dir_->filePath(u"data/"_s + ProfileStore::FileName);
    ProfileStore::SetFilePath(path_);
    store_ = std::make_shared<RecordingStore>();
    SecretStore::SetCurrent(store_);
}

// The search has to come first, as the folder is deleted with dir_ at the end.
void ProfileStoreTest::cleanup() {
    VerifyNoSecretInFile();
    SecretStore::SetCurrent(nullptr);
    store_.reset();
    dir_.reset();
}

void ProfileStoreTest::VerifyNoSecretInFile() {
    const QDir folder(QFileInfo(path_).absolutePath());
    // Hidden files are included, so a temporary file whose name starts with a dot is searched too.
    // A folder that does not exist gives an empty list.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QByteArray bytes = ReadAll(folder.filePath(name));
        for (const QString& secret : {AccessToken, RelayToken, ChannelKey})
            if (bytes.contains(secret.toUtf8()))
                QFAIL(qPrintable(u"a secret in the clear in "_s + name));
    }
}

void ProfileStoreTest::roundTrip_keepsOnlyMarkersInTheFile() {
    Save(Full);

    // Pins the order as well: access token, relay token, channel key.
    QCOMPARE(store_->calls, QStringList({u"Protect account_token"_s, u"Protect relay_route_token"_s,
                                         u"Protect channel_aes_key"_s}));
    const QJsonObject file = FileObject(path_);
    QCOMPARE(file.value(u"accessToken"_s).toString(), VaultMarker + ProfileStore::AccessTokenKey);
    QCOMPARE(file.value(u"relayToken"_s).toString(), VaultMarker + ProfileStore::RelayTokenKey);
    QCOMPARE(file.value(u"key"_s).toString(), VaultMarker + ProfileStore::ChannelKeyKey);
    QCOMPARE(file.value(u"baseUrl"_s).toString(), Full.BaseUrl);
    QCOMPARE(file.value(u"relayUrl"_s).toString(), Full.RelayUrl);
    QCOMPARE(file.value(u"routeId"_s).toString(), Full.RouteId);
    QCOMPARE(file.value(u"displayName"_s).toString(), Full.DisplayName);
    // Compares the whole set of permission bits, so a right for group or others fails the test as
    // much as a lacking one for the owner.
    QCOMPARE(std::filesystem::status(path_.toStdString()).permissions(),
             std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    store_->calls.clear();
    const Ref<ConnectionProfile> loaded = Load();
    QVERIFY(loaded);
    QCOMPARE(*loaded, Full);
    // Three reads and no Protect: a file that already holds markers is not written again by a
    // load.
    QCOMPARE(store_->calls, QStringList({u"Get account_token"_s, u"Get relay_route_token"_s,
                                         u"Get channel_aes_key"_s}));
}

void ProfileStoreTest::save_removesAbsentSecrets() {
    ConnectionProfile direct = Full;
    // One secret is empty and the other null. Both count as absent, and the store is told to
    // forget an older value for each.
    direct.RelayToken = u""_s;
    direct.Key = QString();
    Save(direct);

    QCOMPARE(store_->calls, QStringList({u"Protect account_token"_s, u"Remove relay_route_token"_s,
                                         u"Remove channel_aes_key"_s}));
    const QJsonObject file = FileObject(path_);
    // The default text tells a member that is present and empty from one that is not there, which
    // would give missing.
    QCOMPARE(file.value(u"relayToken"_s).toString(u"missing"_s), u""_s);
    QVERIFY(file.value(u"key"_s).isNull() || file.value(u"key"_s).isUndefined());
    QCOMPARE(Load(), Ref<ConnectionProfile>(direct));
}

void ProfileStoreTest::save_refusesAStoreThatDoesNotProtect_data() {
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("protectResult");
    QTest::addColumn<QStringList>("calls");

    // Without a marker the save stops before it touches the store, so no call is expected. In the
    // last row the fault shows only in what Protect returns, so exactly one call has been made.
    QTest::newRow("no marker") << QString() << QString() << QStringList();
    QTest::newRow("empty marker") << u""_s << QString() << QStringList();
    QTest::newRow("value without the marker")
        << VaultMarker << u"plain"_s << QStringList({u"Protect account_token"_s});
}

void ProfileStoreTest::save_refusesAStoreThatDoesNotProtect() {
    QFETCH(QString, marker);
    QFETCH(QString, protectResult);
    QFETCH(QStringList, calls);
    store_->marker = marker;
    store_->protectResult = protectResult;

    QCOMPARE(ThrownMessage([] { Save(Full); }), ProfileStore::UnprotectedStoreMessage.toString());
    QCOMPARE(store_->calls, calls);
    // Either the folder was not made or it is empty; in both cases nothing has been written.
    QVERIFY(!QFileInfo::exists(QFileInfo(path_).absolutePath()) ||
            QDir(QFileInfo(path_).absolutePath()).isEmpty());
}

void ProfileStoreTest::failedSave_keepsTheOldFile() {
    Save(Full);
    const QByteArray before = ReadAll(path_);
    store_->throwOnProtect = true;

    ConnectionProfile other = Full;
    // Makes the second profile differ from the first, so that a file written in spite of the
    // failure would be noticed.
    other.DisplayName = u"다른 집"_s;
    // The store's own exception reaches the caller unchanged, not wrapped in a ServiceException.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Save(other));

    QCOMPARE(ReadAll(path_), before);
    QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
}

void ProfileStoreTest::save_folderThatCannotBeMade() {
    // A regular file stands where the profile's folder would have to be, so creating that folder
    // fails whatever the permissions are.
    WriteAll(dir_->filePath(u"blocker"_s), "x");
    path_ = dir_->filePath(u"blocker/"_s + ProfileStore::FileName);
    ProfileStore::SetFilePath(path_);

    QCOMPARE(ThrownMessage([] { Save(Full); }), ProfileStore::SaveFailedMessage.toString());
    QCOMPARE(ReadAll(dir_->filePath(u"blocker"_s)), "x");
}

// The store writes a new file and moves it onto the old one: a reader of the old file (here its
// second name) still reads it whole, and no temporary file stays behind.
void ProfileStoreTest::save_replacesTheFileInOneStep() {
    ConnectionProfile earlier = Full;
    earlier.DisplayName = u"예전 집"_s;
    Save(earlier);
    const QByteArray old = ReadAll(path_);
    const QString secondName = path_ + u".link"_s;
    // Both names refer to the same file content. Writing in place would change what the second
    // name shows, while a rename onto the first name leaves it alone.
    std::filesystem::create_hard_link(QFile::encodeName(path_).constData(),
                                      QFile::encodeName(secondName).constData());

    Save(Full);

    QCOMPARE(ReadAll(secondName), old);
    QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
    const QDir folder(QFileInfo(path_).absolutePath());
    // The list is sorted by name, so the profile comes before the same name with .link added. A
    // leftover temporary file would be a third entry.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden),
             (QStringList{QFileInfo(path_).fileName(), QFileInfo(secondName).fileName()}));
}

void ProfileStoreTest::load_migratesPlainSecrets() {
    // No save has run in this test, so the folder has to be made by hand.
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    WriteAll(path_, Json(Full));

    const Ref<ConnectionProfile> loaded = Load();

    QCOMPARE(loaded, Ref<ConnectionProfile>(Full));
    // Protect without a Get: values that lack the marker are taken as they stand and then
    // protected.
    QCOMPARE(store_->calls, QStringList({u"Protect account_token"_s, u"Protect relay_route_token"_s,
                                         u"Protect channel_aes_key"_s}));
    QCOMPARE(FileObject(path_).value(u"accessToken"_s).toString(),
             VaultMarker + ProfileStore::AccessTokenKey);
    store_->calls.clear();
    QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
    QCOMPARE(store_->calls.size(), 3); // three reads, no second migration
}

void ProfileStoreTest::load_failedMigrationLeavesTheFile() {
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    const QByteArray plain = Json(Full);
    WriteAll(path_, plain);
    store_->throwOnProtect = true;

    // The profile is still given when the secrets cannot be protected, so a broken store does not
    // lock the user out of a file that can be read.
    QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
    QCOMPARE(ReadAll(path_), plain);

    store_->throwOnProtect = false; // the next load tries again
    QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
    // The file now holds markers, which the search in cleanup needs as well: the plain file would
    // fail it.
    QVERIFY(ReadAll(path_) != plain);
}

void ProfileStoreTest::load_unresolvedSecrets_data() {
    QTest::addColumn<QString>("member"); // whose stored value resolves to something else
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<bool>("throws");

    QTest::newRow("access token resolves to empty") << u"account_token"_s << u""_s << false;
    QTest::newRow("access token resolves to nothing") << u"account_token"_s << QString() << false;
    QTest::newRow("key resolves to nothing") << u"channel_aes_key"_s << QString() << false;
    QTest::newRow("key resolves to empty") << u"channel_aes_key"_s << u""_s << false;
    // A relay token that is merely gone still lets the profile load, as
    // load_relayTokenTheStoreLacks shows, so here it is the exception that costs the profile.
    QTest::newRow("store throws") << u"relay_route_token"_s << QString() << true;
}

void ProfileStoreTest::load_unresolvedSecrets() {
    QFETCH(QString, member);
    QFETCH(QString, resolved);
    QFETCH(bool, throws);
    Save(Full);
    const QByteArray before = ReadAll(path_);
    // Removing the value makes Get return null, while inserting an empty one makes it return
    // empty.
    if (resolved.isNull())
        store_->values.remove(member);
    else
        store_->values.insert(member, resolved);
    store_->throwOnGet = throws;

    QCOMPARE(Load(), Ref<ConnectionProfile>());
    // The file stays as it was, so the profile can load again once the store gives the secrets
    // back.
    QCOMPARE(ReadAll(path_), before);
}

// In contrast to the access token and the channel key, a relay token that does not resolve leaves
// the profile usable; it just comes back without one.
void ProfileStoreTest::load_relayTokenTheStoreLacks() {
    Save(Full);
    store_->values.remove(ProfileStore::RelayTokenKey);

    ConnectionProfile expected = Full;
    expected.RelayToken = QString();
    QCOMPARE(Load(), Ref<ConnectionProfile>(expected));
}

void ProfileStoreTest::load_unusableFiles_data() {
    QTest::addColumn<QByteArray>("content");

    ConnectionProfile refused = Full;
    refused.BaseUrl = u"http://files.example.org"_s;
    // A marker in place of the token keeps the secret out of the file, which cleanup checks, and
    // gives the load nothing to migrate.
    refused.AccessToken = VaultMarker + ProfileStore::AccessTokenKey;
    refused.RelayToken = QString();
    refused.Key = QString();

    QTest::newRow("broken JSON") << QByteArray("{\"accessToken\":\"vault:acc");
    QTest::newRow("JSON null") << QByteArray("null");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no access token") << QByteArray("{\"baseUrl\":\"https://home.brvk.link\"}");
    // An empty key is not the same as no key: with the member present but empty, the file is
    // refused.
    QTest::newRow("present but empty key") << QByteArray(
        R"({"baseUrl":"https://home.brvk.link","accessToken":"vault:account_token","key":""})");
    QTest::newRow("refused by the policy") << Json(refused);
}

void ProfileStoreTest::load_unusableFiles() {
    QFETCH(QByteArray, content);
    // Lets the marker in the rows resolve, so that a row fails for the reason it names and not for
    // want of the token.
    store_->values.insert(ProfileStore::AccessTokenKey, AccessToken);
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    WriteAll(path_, content);

    QCOMPARE(Load(), Ref<ConnectionProfile>());
    QCOMPARE(ReadAll(path_), content);
    // A file that is turned down must not set off a migration, so no secret may have been handed
    // to the store.
    for (const QString& call : std::as_const(store_->calls))
        QVERIFY2(!call.startsWith(u"Protect"_s), qPrintable(call));
}

void ProfileStoreTest::load_sizeLimit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("loads");
    // The limit itself still loads; the first size refused is one byte more.
    QTest::newRow("at the limit") << ProfileStore::MaxFileSize << true;
    QTest::newRow("a byte over") << ProfileStore::MaxFileSize + 1 << false;
}

void ProfileStoreTest::load_sizeLimit() {
    QFETCH(qint64, size);
    QFETCH(bool, loads);
    Save(Full);
    QByteArray padded = ReadAll(path_);
    // JSON allows white space after the document, so the size changes and the content does not.
    // The saved file has to be smaller than the limit, or the count of spaces would be negative.
    padded.append(QByteArray(size - padded.size(), ' ')); // still a valid profile
    WriteAll(path_, padded);

    QCOMPARE(Load(), loads ? Ref<ConnectionProfile>(Full) : Ref<ConnectionProfile>());
}

void ProfileStoreTest::load_fifoIsNoProfile() {
    QVERIFY(QDir().mkpath(QFileInfo(path_).absolutePath()));
    // Kept in a variable because the thread below uses its characters too.
    const QByteArray fifo = QFile::encodeName(path_);
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);

    // Opening the FIFO waits for a writer. One comes after a while, so that a load that opens it
    // ends, and the test fails instead of hanging.
    std::mutex mutex;
    std::condition_variable loaded;
    bool done = false;
    std::atomic<bool> unblocked = false;
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        // Returns the value of done: true means that the load ended in time and no writer is
        // needed, false that the wait ran out.
        if (loaded.wait_for(lock, std::chrono::seconds(5 * BRENVIK_TIMING_FACTOR),
                            [&] { return done; }))
            return;
        // With O_NONBLOCK, opening a FIFO for writing fails when nobody has it open for reading. A
        // valid descriptor therefore proves that the load was stuck on the FIFO, and the open
        // releases it.
        const int fd = open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        unblocked = fd >= 0;
        if (fd >= 0)
            close(fd);
    });
    const Ref<ConnectionProfile> profile = Load();
    {
        // Set under the mutex, so the change cannot fall between the thread's check of done and
        // its wait, where the notification would be lost.
        const std::lock_guard lock(mutex);
        done = true;
    }
    loaded.notify_one();
    // Joined before the first check: a failing QCOMPARE returns from the test, and destroying a
    // thread that is still joinable ends the program.
    writer.join();

    QCOMPARE(profile, Ref<ConnectionProfile>());
    QVERIFY(!unblocked);
    // Succeeds only if the load left the FIFO where it was.
    QVERIFY(QFile::remove(path_));
}

void ProfileStoreTest::clear_deletesTheFileAndForgetsTheSecrets() {
    QCOMPARE(Load(), Ref<ConnectionProfile>()); // no file yet
    QVERIFY(QDir().mkpath(path_));              // a folder in the file's place
    QCOMPARE(Load(), Ref<ConnectionProfile>());
    // The folder has to go before the save below, which needs the path for its file.
    QVERIFY(QDir().rmdir(path_));

    Save(Full);
    store_->calls.clear();
    ProfileStore::Clear();

    QVERIFY(!QFileInfo::exists(path_));
    // The secrets are removed by key, without a Get first.
    QCOMPARE(store_->calls, QStringList({u"Remove account_token"_s, u"Remove relay_route_token"_s,
                                         u"Remove channel_aes_key"_s}));
    QVERIFY(store_->values.isEmpty());
    QCOMPARE(Load(), Ref<ConnectionProfile>());
    ProfileStore::Clear(); // nothing to delete is no failure
}

QTEST_GUILESS_MAIN(ProfileStoreTest)
#include "ProfileStoreTest.moc"
