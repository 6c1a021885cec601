/*
 * Carries feed items with a total; Items starts absent, Categories as an empty list.
 */
#pragma once

#include "records/FeedItem.h"

namespace Brenvik {

struct FeedItemPage final {
    List<FeedItem> Items{};
    int Total = 0;
    TextList Categories = TextList::New();

    BRENVIK_RECORD(FeedItemPage, Items, Total, Categories)
};

} // namespace Brenvik
