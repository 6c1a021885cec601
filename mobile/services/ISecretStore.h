#pragma once

#include <QCoroTask>
#include <QString>

namespace Brenvik {

// Where the saved profile's secrets are kept. A protecting store keeps each secret itself and
// hands back a text beginning with its marker, which is all the profile file holds of it.
// Operations report failure by throwing; they run on the UI thread and never wait on it.
class ISecretStore {
public:
    virtual ~ISecretStore() = default;

    // Awaited before Protect and Get: a store that needs its platform first (a keychain to ask)
    // waits for it here instead of blocking. The caller keeps the store alive until it is done.
    [[nodiscard]] virtual QCoro::Task<> PrepareAsync() { co_return; }

    // The prefix of every text Protect returns; null for a store that does not protect.
    [[nodiscard]] virtual QString Marker() const = 0;

    // Keeps `value` under `key` and returns the text to store in its place.
    [[nodiscard]] virtual QString Protect(const QString& key, const QString& value) = 0;

    // The secret kept under `key`, given the text the file held for it; null when there is none.
    [[nodiscard]] virtual QString Get(const QString& key, const QString& stored) = 0;

    // Forgets the secret kept under `key`.
    virtual void Remove(const QString& key) = 0;
};

} // namespace Brenvik
