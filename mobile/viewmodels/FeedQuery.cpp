/*
 * Turns the filters of a feed request into the key and value pairs sent with it. Two switches map
 * filter positions to protocol values; their default branch serves position 0 and also any index
 * outside the listed cases, so an unexpected index falls back to the default and does not fail.
 */
#include "viewmodels/FeedQuery.h"

#include "viewmodels/SharedTexts.h"
#include "wire/ApiProtocol.h"

namespace Brenvik {
namespace {

QLatin1StringView VoteFilterValue(int index) {
    switch (index) {
    case 1:
        return ApiProtocol::UpvoteValue;
    case 2:
        return ApiProtocol::NoVoteValue;
    case 3:
        return ApiProtocol::DownvoteValue;
    default:
        return ApiProtocol::AnyVoteValue;
    }
}

QLatin1StringView SortValue(int index) {
    switch (index) {
    case 1:
        return ApiProtocol::NewestSort;
    case 2:
        return ApiProtocol::NameSort;
    case 3:
        return ApiProtocol::MostVotedSort;
    case 4:
        return ApiProtocol::OldestSort;
    default:
        return ApiProtocol::OpenFirstSort;
    }
}

} // namespace

QueryPairs FeedQuery::Pairs(int offset) const {
    QueryPairs pairs{
        {ApiProtocol::PageOffsetKey, QString::number(offset)},
        {ApiProtocol::PageSizeKey, QString::number(ApiProtocol::PageLength)},
        {ApiProtocol::VoteFilterKey, VoteFilterValue(VoteFilterIndex)},
        {ApiProtocol::SortKey, SortValue(SortIndex)},
        {ApiProtocol::IncludeOpenKey, IncludeFlag ? ApiProtocol::TrueText : ApiProtocol::FalseText},
    };
    // Blank search text leaves the pair out, and other text loses its outer spaces: " jazz " is
    // sent as "jazz".
    if (!IsBlank(SearchText))
        pairs.append({ApiProtocol::SearchKey, SearchText.trimmed()});
    // Tested for emptiness only and sent untrimmed, since this is a key and not typed text.
    if (!CategoryKey.isEmpty())
        pairs.append({ApiProtocol::CategoryKey, CategoryKey});
    return pairs;
}

} // namespace Brenvik
