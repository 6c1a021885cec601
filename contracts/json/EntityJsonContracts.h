/*
 * Gives the wire names of an entity, a page of entities and an entity's detail. The tables are
 * data only: the contract checks compare them with the records at compile time, and entries stand
 * in the record's member order.
 */
#pragma once

#include "records/EntityDetail.h"
#include "records/EntityInfo.h"
#include "records/EntityPage.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<EntityInfo> {
    using R = EntityInfo;
    // Five members are required: id, category, reference, title and url; a read that lacks one
    // fails and names it. The other members may be missing. A new member goes at the position it
    // has in the record, not simply at the end.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Id, "id", JsonRequired), JsonField(&R::Category, "category", JsonRequired),
        JsonField(&R::Reference, "reference", JsonRequired),
        JsonField(&R::Title, "title", JsonRequired),
        JsonField(&R::ShortDescription, "shortDescription"),
        JsonField(&R::Url, "url", JsonRequired), JsonField(&R::InfoText, "infoText"),
        JsonField(&R::InfoLine1, "infoLine1"), JsonField(&R::InfoLine2, "infoLine2"),
        JsonField(&R::InfoLine3, "infoLine3"), JsonField(&R::Address, "address"),
        JsonField(&R::Subtitle, "subtitle"), JsonField(&R::Keywords, "keywords"),
        JsonField(&R::ChangedAt, "changedAt"), JsonField(&R::RecordedAt, "recordedAt"),
        JsonField(&R::Measure, "measure"), JsonField(&R::TagNames, "tagNames"),
        JsonField(&R::IsMarked, "isMarked"), JsonField(&R::Ordinal, "ordinal"),
        JsonField(&R::IsFollowed, "isFollowed"), JsonField(&R::HasForm, "hasForm"),
        JsonField(&R::Counter, "counter"), JsonField(&R::Distance, "distance"),
        JsonField(&R::Item, "item"), JsonField(&R::ParentId, "parentId"));
};

template <> struct JsonContract<EntityPage> {
    using R = EntityPage;
    // Nothing is required here, so a page without a total or notice still reads.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Items, "items"), JsonField(&R::Total, "total"),
                        JsonField(&R::Notice, "notice"));
};

template <> struct JsonContract<EntityDetail> {
    using R = EntityDetail;
    // The entity may be missing, but one that is present has to meet the required members of
    // EntityInfo.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Entity, "entity"), JsonField(&R::Description, "description"),
                        JsonField(&R::Form, "form"));
};

} // namespace Brenvik
