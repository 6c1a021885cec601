#pragma once

#include <QCoroTask>
#include <optional>

namespace Brenvik {

// A position fix in degrees.
struct Coordinates {
    double Latitude = 0;
    double Longitude = 0;
};

// The device's position, supplied by a platform head that has one.
class ILocationProvider {
public:
    virtual ~ILocationProvider() = default;

    // The current fix; none when the device has no fix.
    [[nodiscard]] virtual QCoro::Task<std::optional<Coordinates>> GetLocationAsync() = 0;
};

} // namespace Brenvik
