/*
 * Defines the entity categories by fixed number and gives each its name for text output. The
 * number is what the display table in EntityCategoryCatalog is indexed by, so values stay
 * contiguous from 0.
 */
#pragma once

#include "records/Record.h"

#include <cstdint>

namespace Brenvik {

// The category of an entity. A server may send any other value; the app shows it by number.
enum class EntityCategory : std::int32_t {
    Unclassified = 0,
    Place = 1,
    Event = 2,
    CultureFacility = 3,
    SportsFacility = 4,
    Restaurant = 5,
    Market = 6,
    Medical = 7,
    PublicOffice = 8,
    Education = 9,
    Attraction = 10,
};

// Pairs each enumerator with its name. A new category needs an entry here and a larger array size;
// an extra entry without that does not compile.
template <> struct EnumNames<EntityCategory> {
    static constexpr std::array<std::pair<EntityCategory, std::string_view>, 11> Entries{{
        {EntityCategory::Unclassified, "Unclassified"},
        {EntityCategory::Place, "Place"},
        {EntityCategory::Event, "Event"},
        {EntityCategory::CultureFacility, "CultureFacility"},
        {EntityCategory::SportsFacility, "SportsFacility"},
        {EntityCategory::Restaurant, "Restaurant"},
        {EntityCategory::Market, "Market"},
        {EntityCategory::Medical, "Medical"},
        {EntityCategory::PublicOffice, "PublicOffice"},
        {EntityCategory::Education, "Education"},
        {EntityCategory::Attraction, "Attraction"},
    }};
};

} // namespace Brenvik
