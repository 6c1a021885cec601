#pragma once

#include "services/ApiClient.h"

#include <QString>

namespace Brenvik {

// The filters of one feed request. A refresh takes them from the page; its load-mores continue
// with the same filters, so every row shown answers one query.
struct FeedQuery {
    int VoteFilterIndex = 0;
    int SortIndex = 0;
    bool IncludeFlag = true;
    QString SearchText{};
    QString CategoryKey{};

    // The request's query pairs, in the order the server reads them.
    [[nodiscard]] QueryPairs Pairs(int offset) const;
};

} // namespace Brenvik
