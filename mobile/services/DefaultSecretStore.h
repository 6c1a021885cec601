#pragma once

#include "services/ISecretStore.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>
#include <chrono>
#include <optional>

namespace Brenvik {

// Seals each secret with AES-256-GCM under one master key that the platform keychain keeps, with
// the secret's key name as associated data, so a sealed text moved to another secret's place
// does not open. The sealed text lives in the profile file: file and secrets change in one step.
// Without a keychain, Protect and Get throw: nothing secret is ever kept in the clear.
class DefaultSecretStore final : public ISecretStore {
public:
    static constexpr QLatin1StringView SealedMarker{"sealed:v1:"};

    // The master key's keychain entry.
    static constexpr QLatin1StringView KeychainService{"Brenvik"};
    static constexpr QLatin1StringView MasterKeyEntry{"profile-master-key"};

    // How long one keychain job may take before the store gives up on it.
    static constexpr std::chrono::milliseconds KeychainDeadline = std::chrono::seconds(10);

    static constexpr QStringView KeychainUnavailableMessage =
        u"기기의 키체인을 쓸 수 없어 연결 정보를 안전하게 보관할 수 없습니다.";

    QString Marker() const override;
    QString Protect(const QString& key, const QString& value) override;
    QString Get(const QString& key, const QString& stored) override;
    void Remove(const QString& key) override;

private:
    // Read from the keychain on first use, made there only when it has no entry.
    const QByteArray& MasterKey();

    std::optional<QByteArray> masterKey_;
};

} // namespace Brenvik
