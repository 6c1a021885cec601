/*
 * Holds the one shared secret store. Current returns a shared pointer, so a caller's store
 * outlives its replacement by SetCurrent for as long as it is held.
 */
#include "services/SecretStore.h"

#include "services/DefaultSecretStore.h"

namespace Brenvik::SecretStore {

namespace {

std::shared_ptr<ISecretStore>& Slot() {
    static std::shared_ptr<ISecretStore> store = std::make_shared<DefaultSecretStore>();
    return store;
}

} // namespace

std::shared_ptr<ISecretStore> Current() {
    return Slot();
}

void SetCurrent(std::shared_ptr<ISecretStore> store) {
    Slot() = std::move(store);
}

} // namespace Brenvik::SecretStore
