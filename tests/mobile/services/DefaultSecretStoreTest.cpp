#include "services/DefaultSecretStore.h"

#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ProfileStore.h"
#include "services/SecretStore.h"
#include "services/ServiceException.h"

#include "json/ContractsJsonContext.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

const QString AccessToken = u"access-9f8e7d6c5b4a"_s;
const QString RelayToken = u"relay-1a2b3c4d5e6f"_s;
const QString ChannelKey = Base64Url::Base64UrlEncode(QByteArray(32, '\x42'));

const ConnectionProfile Full{
    .BaseUrl = u"https://home.brvk.link"_s,
    .AccessToken = AccessToken,
    .RelayUrl = u"https://brvk.link"_s,
    .RouteId = u"route12345"_s,
    .RelayToken = RelayToken,
    .DisplayName = u"우리 집"_s,
    .Key = ChannelKey,
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A secret as DefaultSecretStore would seal it, but under `masterKey`.
QString SealedUnder(const QByteArray& masterKey, QLatin1StringView key, const QString& value) {
    return DefaultSecretStore::SealedMarker +
           Base64Url::Base64UrlEncode(*EnvelopeCrypto::SealBytes(
               masterKey, value.toUtf8(), QByteArray(key.data(), key.size())));
}

} // namespace

// Each case gets a fresh temporary profile file and a fresh default store.
class SecretStoreFixture : public QObject {
    Q_OBJECT
protected:
    void Setup() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        path_ = dir_->filePath(ProfileStore::FileName);
        ProfileStore::SetFilePath(path_);
        SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>());
    }

    void TearDown() {
        const QDir folder(dir_->path());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            for (const QString& secret : {AccessToken, RelayToken, ChannelKey})
                QVERIFY2(!ReadAll(folder.filePath(name)).contains(secret.toUtf8()),
                         qPrintable(name));
        SecretStore::SetCurrent(nullptr);
        dir_.reset();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// Against a real Secret Service: run by run-with-private-keyring.sh, never on the user's keyring.
class RealKeychainTest : public SecretStoreFixture {
    Q_OBJECT
private slots:
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void savedProfile_loadsThroughAFreshStore();
    void otherMasterKey_loadsAsNone();
};

// Where no session bus answers.
class NoKeychainTest : public SecretStoreFixture {
    Q_OBJECT
private slots:
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void save_failsWithinTheDeadline();
};

void RealKeychainTest::savedProfile_loadsThroughAFreshStore() {
    ProfileStore::Save(Full);
    const QByteArray file = ReadAll(path_);
    QCOMPARE(file.count(DefaultSecretStore::SealedMarker.data()), 3);

    SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>()); // reads the keychain again
    const Ref<ConnectionProfile> loaded = ProfileStore::Load();
    QVERIFY(loaded);
    QCOMPARE(*loaded, Full);
    QCOMPARE(ReadAll(path_), file);
}

void RealKeychainTest::otherMasterKey_loadsAsNone() {
    ProfileStore::Save(Full); // the keychain now holds a master key
    const QByteArray otherKey(32, '\x17');
    ConnectionProfile foreign = Full;
    foreign.AccessToken = SealedUnder(otherKey, ProfileStore::AccessTokenKey, AccessToken);
    foreign.RelayToken = SealedUnder(otherKey, ProfileStore::RelayTokenKey, RelayToken);
    foreign.Key = SealedUnder(otherKey, ProfileStore::ChannelKeyKey, ChannelKey);
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ContractsJsonContext::Default().Write(foreign).Value());
    file.close();

    QCOMPARE(ProfileStore::Load(), Ref<ConnectionProfile>());
}

void NoKeychainTest::save_failsWithinTheDeadline() {
    QElapsedTimer elapsed;
    elapsed.start();
    QString message;
    try {
        ProfileStore::Save(Full);
    } catch (const ServiceException& e) {
        message = e.Message();
    }
    QCOMPARE(message, DefaultSecretStore::KeychainUnavailableMessage.toString());
    QVERIFY(elapsed.elapsed() < DefaultSecretStore::KeychainDeadline.count() + 2000);
    QVERIFY(!QFile::exists(path_));
    QCOMPARE(ProfileStore::Load(), Ref<ConnectionProfile>());
}

int main(int argc, char** argv) {
    const bool privateKeyring = qEnvironmentVariable("BRENVIK_PRIVATE_KEYRING") == u"1"_s;
    if (!privateKeyring) {
        // Whatever session this runs in, the store must find no bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brenvik-no-bus");
        qunsetenv("DISPLAY");
    }
    QCoreApplication app(argc, argv);
    if (privateKeyring) {
        RealKeychainTest test;
        return QTest::qExec(&test, argc, argv);
    }
    NoKeychainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DefaultSecretStoreTest.moc"
