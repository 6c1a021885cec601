#pragma once

#include "records/Record.h"

namespace Brenvik {

// Reply of the relay's base-address discovery.
struct ResolvedEndpoint final {
    QString BaseAddress{};
    DateTimeOffset Timestamp = DefaultDateTimeOffset();

    BRENVIK_RECORD(ResolvedEndpoint, BaseAddress, Timestamp)
};

} // namespace Brenvik
