/*
 * Holds the facets, topics and categories for browsing. Its lists start as New() lists rather than
 * absent ones, while UpdatedAt stays empty until a time is set.
 */
#pragma once

#include "records/IdNamePair.h"

namespace Brenvik {

struct BrowseFacets final {
    List<IdNamePair> Facets = List<IdNamePair>::New();
    List<IdNamePair> Topics = List<IdNamePair>::New();
    List<IdNamePair> ExtraFacets = List<IdNamePair>::New();
    TextList Categories = TextList::New();
    TextList SavedTopics = TextList::New();
    QString FacetNote{};
    std::optional<DateTimeOffset> UpdatedAt{};
    bool StatusFlag = false;

    BRENVIK_RECORD(BrowseFacets, Facets, Topics, ExtraFacets, Categories, SavedTopics, FacetNote,
                   UpdatedAt, StatusFlag)
};

} // namespace Brenvik
