/*
 * Checks that profile secrets are sealed in the file under a master key from the keychain, and
 * what loading and saving do when seals or keychain fail. The profile path and the current
 * SecretStore are process-wide, so the fixture sets both before a case and removes the store
 * afterwards. Putting in a new DefaultSecretStore stands for a restart of the program, since
 * nothing held by the old store is left. RealKeychainTest needs a working keychain, and
 * NoKeychainTest needs one that cannot be reached.
 */
#include "services/DefaultSecretStore.h"

#include "mobile/services/SecretSamples.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ProfileStore.h"
#include "services/SecretStore.h"
#include "services/ServiceException.h"
#include "support/Await.h"
#include "support/KeychainTestMain.h"

#include "json/ContractsJsonContext.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>
#include <qt6keychain/keychain.h>

using namespace Brenvik;
using namespace Brenvik::Testing::SecretSamples;
using namespace Qt::StringLiterals;

namespace {

// Blocks until the load is done. A null result means that no usable profile was found, which is
// also the answer when a seal does not open.
Ref<ConnectionProfile> Load() {
    return Testing::Await(ProfileStore::LoadAsync());
}

// A failed save comes out as an exception, which save_failsWithinTheDeadline relies on.
void Save(const ConnectionProfile& profile) {
    Testing::Await(ProfileStore::SaveAsync(profile));
}

// A file that cannot be opened gives the same empty array as one without content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes past ProfileStore and the secret store, so the secrets land in the file just as given,
// sealed or plain.
void WriteProfile(const QString& path, const ConnectionProfile& profile) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ContractsJsonContext::Default().Write(profile).Value());
}

// A secret as DefaultSecretStore would seal it, but under `masterKey`.
QString SealedUnder(const QByteArray& masterKey, QLatin1StringView key, const QString& value) {
    // The entry's name is the associated data of the seal, so a sealed text opens only under the
    // name it was made for.
    return DefaultSecretStore::SealedMarker +
           Base64Url::Base64UrlEncode(*EnvelopeCrypto::SealBytes(
               masterKey, value.toUtf8(), QByteArray(key.data(), key.size())));
}

// Empties the keychain of the master key, as on a fresh install.
void DeleteMasterKey() {
    auto* job = new QKeychain::DeletePasswordJob(DefaultSecretStore::KeychainService);
    // The job deletes itself once finished, so nothing here may touch it after the wait. The spy
    // is connected before start() so that the signal cannot be missed.
    job->setAutoDelete(true);
    job->setKey(DefaultSecretStore::MasterKeyEntry);
    QSignalSpy finished(job, &QKeychain::Job::finished);
    job->start();
    QVERIFY(finished.wait(10000 * BRENVIK_TIMING_FACTOR));
}

} // namespace

// Each case gets a fresh temporary profile file and a fresh default store.
class SecretStoreFixture : public QObject {
    Q_OBJECT
protected:
    // The new store makes the case ask the keychain itself instead of living on a master key read
    // by an earlier one.
    void Setup() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(ProfileStore::FileName);
        ProfileStore::SetFilePath(path_);
        SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>());
    }

    void TearDown() {
        const QDir folder(dir_->path());
        // Hidden files are listed too, so a temporary or lock file left beside the profile is
        // searched as well. load_sealedIsNoneAndPlainLoads leaves a plain token behind on purpose
        // and uses its own text for it, not one of these samples.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            for (const QString& secret : {AccessToken, RelayToken, ChannelKey})
                QVERIFY2(!ReadAll(folder.filePath(name)).contains(secret.toUtf8()),
                         qPrintable(name));
        SecretStore::SetCurrent(nullptr);
        dir_.reset();
    }

    // Held by pointer so that each case can have a new folder; reset() deletes the old one with
    // its files.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// Against a real Secret Service: run by run-with-private-keyring.sh, never on the user's keyring.
class RealKeychainTest : public SecretStoreFixture {
    Q_OBJECT
private slots:
    // QtTest runs slots with these two names around each case; the fixture's own methods are not
    // slots.
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void savedProfile_loadsThroughAFreshStore();
    void unopenableSeals_loadAsNone_data();
    void unopenableSeals_loadAsNone();
    void twoFirstStarts_shareOneMasterKey();
};

// Where no session bus answers.
class NoKeychainTest : public SecretStoreFixture {
    Q_OBJECT
private slots:
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void save_failsWithinTheDeadline();
    void load_sealedIsNoneAndPlainLoads();
};

void RealKeychainTest::savedProfile_loadsThroughAFreshStore() {
    Save(Full);
    const QByteArray file = ReadAll(path_);
    // One marker for each of the access token, the relay token and the channel key.
    QCOMPARE(file.count(DefaultSecretStore::SealedMarker.data()), 3);

    SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>()); // reads the keychain again
    const Ref<ConnectionProfile> loaded = Load();
    QVERIFY(loaded);
    QCOMPARE(*loaded, Full);
    // Loading a profile that is already sealed must not write it again.
    QCOMPARE(ReadAll(path_), file);
}

void RealKeychainTest::unopenableSeals_loadAsNone_data() {
    QTest::addColumn<QString>("spoil"); // what becomes of each sealed text in the file

    QTest::newRow("another master key") << u"other key"_s;
    QTest::newRow("cut short") << u"cut"_s;
    QTest::newRow("not base64url") << u"garbled"_s;
    QTest::newRow("the marker alone") << u"marker"_s;
}

void RealKeychainTest::unopenableSeals_loadAsNone() {
    QFETCH(QString, spoil);
    Save(Full); // the keychain now holds a master key
    // Read with the JSON context and not through ProfileStore, so the fields still hold their
    // sealed texts.
    const ConnectionProfile stored =
        *ContractsJsonContext::Default().Read<Ref<ConnectionProfile>>(ReadAll(path_)).Value();
    // "other key" seals the right secret under the right name, so the master key alone is wrong.
    // "cut" drops the last eight characters, and "garbled" adds two that base64url does not have.
    // What remains is the bare marker.
    const auto spoilt = [&](const QString& sealed, QLatin1StringView key,
                            const QString& secret) -> QString {
        if (spoil == u"other key")
            return SealedUnder(QByteArray(32, '\x17'), key, secret);
        if (spoil == u"cut")
            return sealed.chopped(8);
        if (spoil == u"garbled")
            return sealed + u"*!"_s;
        return QString(DefaultSecretStore::SealedMarker);
    };
    ConnectionProfile changed = stored;
    changed.AccessToken = spoilt(stored.AccessToken, ProfileStore::AccessTokenKey, AccessToken);
    changed.RelayToken = spoilt(stored.RelayToken, ProfileStore::RelayTokenKey, RelayToken);
    changed.Key = spoilt(stored.Key, ProfileStore::ChannelKeyKey, ChannelKey);
    WriteProfile(path_, changed);
    const QByteArray before = ReadAll(path_);

    SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>());
    // The base URL is still readable, but a profile whose secrets do not open is given up as a
    // whole.
    QCOMPARE(Load(), Ref<ConnectionProfile>());
    // The file must stay as it was: a failed load does not erase or replace the seals.
    QCOMPARE(ReadAll(path_), before);
}

void RealKeychainTest::twoFirstStarts_shareOneMasterKey() {
    DeleteMasterKey();
    const QDir folder(dir_->path());
    const std::array<QString, 2> names{u"first"_s, u"second"_s};
    // For i = 0 the helper is given first.json, first.mark and second.mark, so each process knows
    // its own mark and the other's.
    const auto mark = [&](int i) { return folder.filePath(names[i] + u".mark"_s); };
    const auto file = [&](int i) { return folder.filePath(names[i] + u".json"_s); };
    std::array<QProcess, 2> starts;
    for (int i = 0; i < 2; ++i)
        starts[i].start(QStringLiteral(BRENVIK_RACE_HELPER), {file(i), mark(i), mark(1 - i)});
    // Both processes are started before either is waited for, otherwise they would not overlap.
    for (QProcess& start : starts) {
        QVERIFY(start.waitForFinished(60000 * BRENVIK_TIMING_FACTOR));
        QVERIFY2(start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0,
                 start.readAllStandardError().constData());
    }

    // The one that took the lock first made the key; the other found it on looking again.
    QCOMPARE(int(QFile::exists(mark(0))) + int(QFile::exists(mark(1))), 1);
    // Both files are opened here with the one key now in the keychain. Had the two starts sealed
    // under different keys, one of them would load as null.
    for (int i = 0; i < 2; ++i) {
        ProfileStore::SetFilePath(file(i));
        SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>());
        QCOMPARE(Load(), Ref<ConnectionProfile>(Full));
    }
}

void NoKeychainTest::save_failsWithinTheDeadline() {
    QElapsedTimer elapsed;
    elapsed.start();
    QString message;
    try {
        // If nothing is thrown, `message` stays null and the comparison below fails.
        Save(Full);
    } catch (const ServiceException& e) {
        message = e.Message();
    }
    QCOMPARE(message, DefaultSecretStore::KeychainUnavailableMessage.toString());
    // Allows two seconds, scaled by the timing factor, on top of the store's own deadline.
    QVERIFY(elapsed.elapsed() <
            DefaultSecretStore::KeychainDeadline.count() + 2000 * BRENVIK_TIMING_FACTOR);
    // The failed save leaves no profile file at all, so no secret is written unsealed in its
    // place.
    QVERIFY(!QFile::exists(path_));
    QCOMPARE(Load(), Ref<ConnectionProfile>());
}

void NoKeychainTest::load_sealedIsNoneAndPlainLoads() {
    ConnectionProfile sealed = Full;
    // One well-formed seal is enough to make the load give null; the other two secrets are left
    // out.
    sealed.AccessToken =
        SealedUnder(QByteArray(32, '\x17'), ProfileStore::AccessTokenKey, AccessToken);
    sealed.RelayToken = QString();
    sealed.Key = QString();
    WriteProfile(path_, sealed);
    QCOMPARE(Load(), Ref<ConnectionProfile>());

    // Plain secrets of an older version are read without the keychain; moving them into it
    // fails for now, and the file stays as it is.
    const ConnectionProfile plain{.BaseUrl = Full.BaseUrl,
                                  .AccessToken = u"plain-access-token"_s,
                                  .DisplayName = Full.DisplayName};
    WriteProfile(path_, plain);
    const QByteArray before = ReadAll(path_);
    QCOMPARE(Load(), Ref<ConnectionProfile>(plain));
    QCOMPARE(ReadAll(path_), before);
}

// Two test classes share this program, which QTEST_MAIN, made for one class, does not provide for.
int main(int argc, char** argv) {
    return Testing::KeychainTestMain<QCoreApplication, RealKeychainTest, NoKeychainTest>(argc,
                                                                                         argv);
}

#include "DefaultSecretStoreTest.moc"
