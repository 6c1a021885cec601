#pragma once

#include "records/Record.h"

namespace Brenvik {

// Body of the request that saves the user's selected topics.
struct StringListRequest final {
    TextList Topics{};

    BRENVIK_RECORD(StringListRequest, Topics)
};

} // namespace Brenvik
