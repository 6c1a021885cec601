#pragma once

#include "records/Record.h"

namespace Brenvik {

// One choice of a filter: the key sent back to the server and its label.
struct IdNamePair final {
    QString Id{};
    QString Name{};

    BRENVIK_RECORD(IdNamePair, Id, Name)
};

} // namespace Brenvik
