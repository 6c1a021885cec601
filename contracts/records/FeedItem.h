/*
 * Describes one feed entry as a flat record of texts, votes, counts and tags. Id and Name are the
 * members marked required in JSON.
 */
#pragma once

#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

struct FeedItem final {
    QString Id{};
    QString Name{};
    QString MetaText1{};
    QString Type{};
    QString MetaText3{};
    QString DetailText1{};
    QString DetailText2{};
    QString DetailText3{};
    QString Website{};
    QString DetailText4{};
    QString MetaText4{};
    QString Summary{};
    QString Attributes{};
    QString LinkUrl{};
    QString ItemStatus{};
    QString Note{};
    // Plain numbers start at 0, so for these three an unset value cannot be told from a real zero.
    int MyVote = 0;
    int Score = 0;
    int AuxNumber = 0;
    std::optional<DateTimeOffset> AuxTime{};
    TextArray Tags = EmptyTextArray();
    // Optional counts keep "not given" apart from zero.
    std::optional<int> Count{};
    // 64 bits wide, unlike the counts around it, so it can hold values above 2,147,483,647.
    std::optional<std::int64_t> Amount{};
    std::optional<int> SecondCount{};
    std::optional<int> ThirdCount{};
    QString CountUnit{};
    QString CountText{};

    static constexpr bool HasCopyWith = true;

    // Must name every field above; one left out would be unknown to the record macro.
    BRENVIK_RECORD(FeedItem, Id, Name, MetaText1, Type, MetaText3, DetailText1, DetailText2,
                   DetailText3, Website, DetailText4, MetaText4, Summary, Attributes, LinkUrl,
                   ItemStatus, Note, MyVote, Score, AuxNumber, AuxTime, Tags, Count, Amount,
                   SecondCount, ThirdCount, CountUnit, CountText)
};

template <> struct JsonForm<FeedItem> {
    using R = FeedItem;
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::Id), JsonRequired(&R::Name));
};
static_assert(IsValidJsonForm<FeedItem>());

} // namespace Brenvik
