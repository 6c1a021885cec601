/*
 * Describes one entity as a flat record: identity, display texts, keywords, times and flags.
 * EntityDetail and EntityPage build on it.
 */
#pragma once

#include "records/EntityCategory.h"
#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

struct EntityInfo final {
    QString Id{};
    EntityCategory Category = EntityCategory::Unclassified;
    QString Reference{};
    QString Title{};
    QString ShortDescription{};
    QString Url{};
    QString InfoText{};
    QString InfoLine1{};
    QString InfoLine2{};
    QString InfoLine3{};
    QString Address{};
    QString Subtitle{};
    TextArray Keywords = EmptyTextArray();
    // Optional, so an unknown change time stays distinct from a real one; RecordedAt below always
    // holds a value instead.
    std::optional<DateTimeOffset> ChangedAt{};
    DateTimeOffset RecordedAt = DefaultDateTimeOffset();
    double Measure = 0;
    TextArray TagNames = EmptyTextArray();
    bool IsMarked = false;
    std::optional<int> Ordinal{};
    bool IsFollowed = false;
    bool HasForm = false;
    int Counter = 0;
    // Empty means no distance is known, which 0 could not express.
    std::optional<double> Distance{};
    QString Item{};
    QString ParentId{};

    // Repeats every field in declaration order; a new field must be added here too, or the record
    // macro does not know of it.
    BRENVIK_RECORD(EntityInfo, Id, Category, Reference, Title, ShortDescription, Url, InfoText,
                   InfoLine1, InfoLine2, InfoLine3, Address, Subtitle, Keywords, ChangedAt,
                   RecordedAt, Measure, TagNames, IsMarked, Ordinal, IsFollowed, HasForm, Counter,
                   Distance, Item, ParentId)
};

template <> struct JsonForm<EntityInfo> {
    using R = EntityInfo;
    // Category is marked required although it has a default, because Unclassified is itself a
    // meaningful value.
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::Id), JsonRequired(&R::Category),
                                                  JsonRequired(&R::Reference),
                                                  JsonRequired(&R::Title), JsonRequired(&R::Url));
};
static_assert(IsValidJsonForm<EntityInfo>());

} // namespace Brenvik
