#pragma once

#include "services/ISecretStore.h"

#include <QByteArray>
#include <QCoroTask>
#include <QLatin1StringView>
#include <QStringView>
#include <chrono>
#include <functional>
#include <optional>

namespace Brenvik {

// Seals each secret with AES-256-GCM under one master key that the platform keychain keeps, with
// the secret's key name as associated data, so a sealed text moved to another secret's place
// does not open. The sealed text lives in the profile file: file and secrets change in one step.
// Without a keychain, PrepareAsync throws: nothing secret is ever kept in the clear.
class DefaultSecretStore final : public ISecretStore {
public:
    static constexpr QLatin1StringView SealedMarker{"sealed:v1:"};

    // The master key's keychain entry.
    static constexpr QLatin1StringView KeychainService{"Brenvik"};
    static constexpr QLatin1StringView MasterKeyEntry{"profile-master-key"};

    // Held in the app's data folder while a process looks for the master key to make one.
    static constexpr QLatin1StringView LockFileName{"profile-master-key.lock"};

    // How long one keychain job may take before the store gives up on it.
    static constexpr std::chrono::milliseconds KeychainDeadline = std::chrono::seconds(10);
    // Another process holds the lock for at most its second read and its write.
    static constexpr std::chrono::milliseconds LockDeadline = 2 * KeychainDeadline;

    static constexpr QStringView KeychainUnavailableMessage =
        u"기기의 키체인을 쓸 수 없어 연결 정보를 안전하게 보관할 수 없습니다.";

    // Awaited after a locked look-up found no key, just before one is made.
    using MakingKeyStep = std::function<QCoro::Task<>()>;

    // Tests pass a step that holds the making of a key open.
    explicit DefaultSecretStore(MakingKeyStep beforeMakingKey = {});

    // Reads the master key from the keychain, or makes it there when no process has yet; throws
    // ServiceException when the keychain does not answer in time.
    [[nodiscard]] QCoro::Task<> PrepareAsync() override;
    QString Marker() const override;
    QString Protect(const QString& key, const QString& value) override;
    QString Get(const QString& key, const QString& stored) override;
    void Remove(const QString& key) override;

private:
    const QByteArray& MasterKey() const;

    MakingKeyStep beforeMakingKey_;
    std::optional<QByteArray> masterKey_;
};

} // namespace Brenvik
