#pragma once

#include "records/DocumentBlock.h"
#include "records/JsonForm.h"

namespace Brenvik {

// The rich document of a group entry. A document read from JSON may hold no block list.
struct EntryDocument final {
    int Version = 0;
    std::optional<int> ExtraNumber{};
    List<DocumentBlock> Blocks = List<DocumentBlock>::New();

    BRENVIK_RECORD(EntryDocument, Version, ExtraNumber, Blocks)
};

template <> struct JsonForm<EntryDocument> {
    using R = EntryDocument;
    static constexpr auto Rules = std::make_tuple(JsonOmitWhenNull(&R::ExtraNumber));
};
static_assert(IsValidJsonForm<EntryDocument>());

} // namespace Brenvik
