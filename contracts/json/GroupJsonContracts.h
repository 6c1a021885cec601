/*
 * Gives the wire names of groups, their pages, entries and details, the browse facets, and a
 * request that carries a list of topics. A detail nests a group and its entries, so their tables
 * apply inside it. Required members occur only in GroupInfo.
 */
#pragma once

#include "records/BrowseFacets.h"
#include "records/GroupDetail.h"
#include "records/GroupEntry.h"
#include "records/GroupInfo.h"
#include "records/GroupPage.h"
#include "records/StringListRequest.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<GroupInfo> {
    using R = GroupInfo;
    // A read fails without id, kind, groupName, title or url. Names follow the camel-case rule: in
    // GroupName the G is lowered, the lower-case r after it ends the lowering, and the N stays,
    // which gives groupName. Latitude and longitude are compared with the record by member
    // pointer, so swapping them is caught even if their types are equal.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Id, "id", JsonRequired), JsonField(&R::Kind, "kind", JsonRequired),
        JsonField(&R::GroupName, "groupName", JsonRequired),
        JsonField(&R::Title, "title", JsonRequired), JsonField(&R::Url, "url", JsonRequired),
        JsonField(&R::Subtitle, "subtitle"), JsonField(&R::PrimaryInfo, "primaryInfo"),
        JsonField(&R::SecondaryInfo, "secondaryInfo"), JsonField(&R::Region, "region"),
        JsonField(&R::SizeInfo, "sizeInfo"), JsonField(&R::Remarks, "remarks"),
        JsonField(&R::Countdown, "countdown"), JsonField(&R::IsMarked, "isMarked"),
        JsonField(&R::IsFollowed, "isFollowed"), JsonField(&R::ChangedAt, "changedAt"),
        JsonField(&R::Topics, "topics"), JsonField(&R::Distance, "distance"),
        JsonField(&R::Latitude, "latitude"), JsonField(&R::Longitude, "longitude"),
        JsonField(&R::MetaText4, "metaText4"),
        JsonField(&R::IsAlternateMarker, "isAlternateMarker"),
        JsonField(&R::ExtraLabel, "extraLabel"), JsonField(&R::ExtraValue, "extraValue"),
        JsonField(&R::ExtraNote, "extraNote"));
};

template <> struct JsonContract<GroupPage> {
    using R = GroupPage;
    // A page may arrive without items or total, but each group in it must meet the rules of
    // GroupInfo.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Items, "items"), JsonField(&R::Total, "total"),
                        JsonField(&R::Notice, "notice"));
};

template <> struct JsonContract<GroupEntry> {
    using R = GroupEntry;
    // No omit rule is set, so flags that are false are written too, unlike the flags of a document
    // block.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Number, "number"), JsonField(&R::Name, "name"),
        JsonField(&R::Quantity, "quantity"), JsonField(&R::PrimaryFlag, "primaryFlag"),
        JsonField(&R::SecondaryFlag, "secondaryFlag"), JsonField(&R::Url, "url"),
        JsonField(&R::HasDocument, "hasDocument"));
};

template <> struct JsonContract<GroupDetail> {
    using R = GroupDetail;
    // The group is not required here; a reader must allow for a detail that came without one.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Group, "group"), JsonField(&R::Description, "description"),
                        JsonField(&R::Entries, "entries"), JsonField(&R::Highlights, "highlights"));
};

template <> struct JsonContract<BrowseFacets> {
    using R = BrowseFacets;
    // Renaming a member of the record also means renaming its entry, or marking it
    // JsonExplicitName to keep the old wire name.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Facets, "facets"), JsonField(&R::Topics, "topics"),
        JsonField(&R::ExtraFacets, "extraFacets"), JsonField(&R::Categories, "categories"),
        JsonField(&R::SavedTopics, "savedTopics"), JsonField(&R::FacetNote, "facetNote"),
        JsonField(&R::UpdatedAt, "updatedAt"), JsonField(&R::StatusFlag, "statusFlag"));
};

template <> struct JsonContract<StringListRequest> {
    using R = StringListRequest;
    // The list travels under "topics", the name of the member, whatever the record itself is
    // called.
    static constexpr auto Fields = std::make_tuple(JsonField(&R::Topics, "topics"));
};

} // namespace Brenvik
