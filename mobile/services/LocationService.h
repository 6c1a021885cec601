#pragma once

#include "services/ILocationProvider.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// The device's position as a short text ("37.56650,126.97800"), through the location provider the
// platform head installs; none without one. A text is reused while it is under ten minutes old.
namespace Brenvik::LocationService {

inline constexpr std::chrono::minutes CacheLifetime{10};

[[nodiscard]] std::shared_ptr<ILocationProvider> Provider();
void SetProvider(std::shared_ptr<ILocationProvider> provider);

// A monotonic clock: the time since any fixed origin. Empty restores the steady clock.
using Clock = std::function<std::chrono::nanoseconds()>;
void SetClock(Clock clock);

// The cached text while it is fresh, else the provider's fix as text; none when there is no
// provider, no fix, a fix out of range, or the provider fails (the cache then stays as it was).
[[nodiscard]] QCoro::Task<QString> GetLocationTextAsync();

// Latitude and longitude with five decimals and '.', joined by ','; whatever the locale.
[[nodiscard]] QString FormatCoordinates(const Coordinates& position);

} // namespace Brenvik::LocationService
