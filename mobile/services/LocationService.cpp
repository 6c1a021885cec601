/*
 * Turns a provider's fix into text and keeps the last good text with the time it was made.
 * GetLocationTextAsync answers from that cache while it is fresh; otherwise it awaits the
 * provider, checks the fix with IsFix, formats it and replaces the cache. Provider, clock and
 * cache share one static State.
 */
#include "services/LocationService.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace Brenvik::LocationService {

namespace {

struct CachedText {
    std::chrono::nanoseconds MadeAt{};
    QString Text;
};

struct State {
    std::shared_ptr<ILocationProvider> provider;
    Clock clock;
    std::optional<CachedText> cache;
};

State& CurrentState() {
    static State state;
    return state;
}

std::chrono::nanoseconds Now() {
    const State& state = CurrentState();
    // Calling an empty std::function would throw, so an unset clock falls through to the steady
    // clock.
    if (state.clock)
        return state.clock();
    return std::chrono::steady_clock::now().time_since_epoch();
}

bool IsFix(const Coordinates& position) {
    // The limits are inclusive: latitude 90 and longitude -180 pass, latitude 90.1 does not.
    return std::isfinite(position.Latitude) && std::isfinite(position.Longitude) &&
           std::abs(position.Latitude) <= 90 && std::abs(position.Longitude) <= 180;
}

QString Degrees(double value) {
    QString text = QString::number(value, 'f', 5); // always the C locale
    // A tiny negative such as -0.000001 rounds to "-0.00000"; dropping the sign gives it the same
    // text as zero.
    if (text == "-0.00000"_L1)
        text.remove(0, 1);
    return text;
}

} // namespace

std::shared_ptr<ILocationProvider> Provider() {
    return CurrentState().provider;
}

void SetProvider(std::shared_ptr<ILocationProvider> provider) {
    CurrentState().provider = std::move(provider);
}

void SetClock(Clock clock) {
    CurrentState().clock = std::move(clock);
}

QString FormatCoordinates(const Coordinates& position) {
    return Degrees(position.Latitude) + u',' + Degrees(position.Longitude);
}

QCoro::Task<QString> GetLocationTextAsync() {
    const std::optional<CachedText>& cache = CurrentState().cache;
    if (cache && Now() - cache->MadeAt < CacheLifetime)
        co_return cache->Text;
    // Held for the whole request, so replacing the provider meanwhile cannot delete it.
    const std::shared_ptr<ILocationProvider> provider = Provider();
    if (!provider)
        co_return QString();
    std::optional<Coordinates> position;
    try {
        position = co_await provider->GetLocationAsync();
    } catch (...) {
        co_return QString(); // a failing provider only means no location
    }
    if (!position || !IsFix(*position))
        co_return QString();
    QString text = FormatCoordinates(*position);
    // The time is taken after the provider has answered, so a slow fix does not use up part of its
    // own lifetime.
    CurrentState().cache = CachedText{Now(), text};
    co_return text;
}

} // namespace Brenvik::LocationService
