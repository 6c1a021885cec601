#pragma once

#include "peer/PairingPeer.h"
#include "peer/ServicePeer.h"
#include "peer/TestHttpServer.h"
#include "records/ConnectionProfile.h"
#include "services/DeviceIdentity.h"
#include "services/ISecretStore.h"
#include "services/PairingClient.h"
#include "services/ProfileStore.h"
#include "services/SecretStore.h"
#include "support/Await.h"
#include "support/PeerSetUp.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/ShellViewModel.h"
#include "viewmodels/ViewModelBase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>

namespace Brenvik::Testing {

// A protecting secret store that keeps secrets in memory.
class MemorySecretStore final : public ISecretStore {
public:
    QString Marker() const override { return QStringLiteral("mem:"); }
    QString Protect(const QString& key, const QString& value) override {
        secrets.insert(key, value);
        return Marker() + key;
    }
    QString Get(const QString& key, const QString&) override { return secrets.value(key); }
    void Remove(const QString& key) override { secrets.remove(key); }

    QHash<QString, QString> secrets;
};

// The page a test's section factory makes, until a test needs the sections' own behaviour.
class SectionPage final : public ViewModelBase {
    Q_OBJECT
public:
    explicit SectionPage(QString title)
        : title_(std::move(title)) {}
    QString Title() const override { return title_; }

private:
    QString title_;
};

// What every shell test runs in: app data in a temporary folder (one per process: the shell keeps
// its file paths), emptied for each test; the memory secret store; the service peer on loopback as
// the default address (update checks) and the pairing peer for codes.
struct ShellFixture {
    ShellFixture()
        : dataHome(DataHome()) {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        QDir(dataHome.path()).removeRecursively();
        QDir().mkpath(dataHome.path());
        ProfileStore::SetFilePath(dataHome.filePath(QStringLiteral("profile.json")));
        DeviceIdentity::SetFilePath(dataHome.filePath(QStringLiteral("installation-id")));
        SecretStore::SetCurrent(secrets);
        peer = std::make_unique<ServicePeer>(PeerOptionsForThisDevice());
        pairing.Mount(pairingServer);
        PairingClient::SetBaseUrl(pairingServer.BaseUrl().toString());
    }
    // Shells made here stop their update polling when destroyed; the loop ends on the next
    // pass of the event loop, which this gives it before the test's objects go.
    ~ShellFixture() { QTest::qWait(20); }

    ConnectionProfile PeerProfile(QString name = QStringLiteral("우리 서버")) const {
        return ConnectionProfile{.BaseUrl = peer->BaseUrl().toString(),
                                 .AccessToken = peer->PeerOptions().AccessToken,
                                 .DisplayName = std::move(name)};
    }

    ShellViewModel::SectionPages TestPages() {
        auto page = [this](QString title) {
            auto made = MakeShared<SectionPage>(std::move(title));
            madePages << made;
            return made;
        };
        return {
            .Search = [page](ShellViewModel*,
                             std::shared_ptr<ApiClient>) { return page(QStringLiteral("검색")); },
            .Feed = [page](ShellViewModel*,
                           std::shared_ptr<ApiClient>) { return page(QStringLiteral("피드")); },
            .Browse =
                [page](ShellViewModel*, std::shared_ptr<ApiClient>, bool alternate) {
                    return page(alternate ? QStringLiteral("모임") : QStringLiteral("둘러보기"));
                }};
    }

    // The shell of a test; its default address is the in-process peer's unless given.
    std::unique_ptr<ShellViewModel> MakeShell(QString defaultAddress = {}) {
        return MakeShellWith(TestPages(), std::move(defaultAddress));
    }
    std::unique_ptr<ShellViewModel> MakeShellWith(ShellViewModel::SectionPages pages,
                                                  QString defaultAddress = {}) {
        if (defaultAddress.isNull())
            defaultAddress = peer->BaseUrl().toString();
        return std::make_unique<ShellViewModel>(
            ShellViewModel::Environment{.DefaultAddress = defaultAddress,
                                        .Now = [this] { return now; },
                                        .Pages = std::move(pages)});
    }

    static bool IsManifestRequest(const RecordedRequest& request) {
        const QString head = UpdateChecker::ManifestPathAndClientKey.toString();
        return request.Path == head.left(head.indexOf(u'?')).toUtf8();
    }
    int ManifestRequests() const {
        int count = 0;
        for (const RecordedRequest& request : peer->Server().Requests())
            count += IsManifestRequest(request) ? 1 : 0;
        return count;
    }
    // Requests of the API itself, not the update check.
    int ApiRequests() const { return int(peer->Server().RequestCount()) - ManifestRequests(); }

    static QTemporaryDir& DataHome() {
        static QTemporaryDir folder;
        return folder;
    }

    QTemporaryDir& dataHome;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::unique_ptr<ServicePeer> peer; // made once the installation id file is in place
    TestHttpServer pairingServer;
    PairingPeer pairing;
    std::chrono::steady_clock::time_point now{};
    QList<std::weak_ptr<ViewModelBase>> madePages;
};

} // namespace Brenvik::Testing
