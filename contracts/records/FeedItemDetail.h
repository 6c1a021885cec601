/*
 * Pairs one feed item with its entity records; both start absent, not empty.
 */
#pragma once

#include "records/EntityInfo.h"
#include "records/FeedItem.h"

namespace Brenvik {

struct FeedItemDetail final {
    Ref<FeedItem> Item{};
    List<EntityInfo> Entities{};

    BRENVIK_RECORD(FeedItemDetail, Item, Entities)
};

} // namespace Brenvik
