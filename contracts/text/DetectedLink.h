#pragma once

#include "records/Record.h"

namespace Brenvik {

// One address or place mention found in a text: where it lies (UTF-16 code units), its text as
// written and the query that opens it in a map search.
struct DetectedLink final {
    int Start = 0;
    int Length = 0;
    QString Text{};
    QString Query{};

    // The index just after the mention; not stored, so it takes no part in equality or the hash.
    int End() const { return Start + Length; }

    BRENVIK_RECORD(DetectedLink, Start, Length, Text, Query)
    BRENVIK_COMPUTED(DetectedLink, End)
};

} // namespace Brenvik
