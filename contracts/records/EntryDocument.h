#pragma once

#include "records/DocumentBlock.h"

namespace Brenvik {

// The rich document of a group entry. A document read from JSON may hold no block list.
struct EntryDocument final {
    int Version = 0;
    std::optional<int> ExtraNumber{};
    List<DocumentBlock> Blocks = List<DocumentBlock>::New();

    BRENVIK_RECORD(EntryDocument, Version, ExtraNumber, Blocks)
};

} // namespace Brenvik
