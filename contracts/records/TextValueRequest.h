#pragma once

#include "records/Record.h"

namespace Brenvik {

// Body of the request that saves the user's note on a feed item.
struct TextValueRequest final {
    QString Note{};

    BRENVIK_RECORD(TextValueRequest, Note)
};

} // namespace Brenvik
