/*
 * Gives the wire names of feed items, their pages and details, and of the request that carries a
 * note. Only the item itself has required members; the records around it accept missing ones.
 */
#pragma once

#include "records/FeedItem.h"
#include "records/FeedItemDetail.h"
#include "records/FeedItemPage.h"
#include "records/TextValueRequest.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<FeedItem> {
    using R = FeedItem;
    // Only id and name are required. The order follows the record and not the digits in the names:
    // detailText4 comes after website, and metaText4 after that. Sorting the entries would break
    // the match with the record's member pointers, which is checked by position. The 27 entries
    // stay below the limit of 64.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Id, "id", JsonRequired), JsonField(&R::Name, "name", JsonRequired),
        JsonField(&R::MetaText1, "metaText1"), JsonField(&R::Type, "type"),
        JsonField(&R::MetaText3, "metaText3"), JsonField(&R::DetailText1, "detailText1"),
        JsonField(&R::DetailText2, "detailText2"), JsonField(&R::DetailText3, "detailText3"),
        JsonField(&R::Website, "website"), JsonField(&R::DetailText4, "detailText4"),
        JsonField(&R::MetaText4, "metaText4"), JsonField(&R::Summary, "summary"),
        JsonField(&R::Attributes, "attributes"), JsonField(&R::LinkUrl, "linkUrl"),
        JsonField(&R::ItemStatus, "itemStatus"), JsonField(&R::Note, "note"),
        JsonField(&R::MyVote, "myVote"), JsonField(&R::Score, "score"),
        JsonField(&R::AuxNumber, "auxNumber"), JsonField(&R::AuxTime, "auxTime"),
        JsonField(&R::Tags, "tags"), JsonField(&R::Count, "count"), JsonField(&R::Amount, "amount"),
        JsonField(&R::SecondCount, "secondCount"), JsonField(&R::ThirdCount, "thirdCount"),
        JsonField(&R::CountUnit, "countUnit"), JsonField(&R::CountText, "countText"));
};

template <> struct JsonContract<FeedItemPage> {
    using R = FeedItemPage;
    // An item inside the page still needs its id and name, although the page requires nothing.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Items, "items"), JsonField(&R::Total, "total"),
                        JsonField(&R::Categories, "categories"));
};

template <> struct JsonContract<FeedItemDetail> {
    using R = FeedItemDetail;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Item, "item"), JsonField(&R::Entities, "entities"));
};

template <> struct JsonContract<TextValueRequest> {
    using R = TextValueRequest;
    // The one member has no rule, so it is written even when it holds nothing.
    static constexpr auto Fields = std::make_tuple(JsonField(&R::Note, "note"));
};

} // namespace Brenvik
