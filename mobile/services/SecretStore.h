#pragma once

#include "services/ISecretStore.h"

#include <memory>

// The secret store in use: a DefaultSecretStore from the first use on, unless the platform head
// installs its own.
namespace Brenvik::SecretStore {

[[nodiscard]] std::shared_ptr<ISecretStore> Current();
void SetCurrent(std::shared_ptr<ISecretStore> store);

} // namespace Brenvik::SecretStore
