/*
 * Describes a group as one flat record, together with the rules for reading it from JSON. Optional
 * members keep an unknown number or time apart from zero, and null texts stay distinct from empty
 * ones.
 */
#pragma once

#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

struct GroupInfo final {
    QString Id{};
    QString Kind{};
    QString GroupName{};
    QString Title{};
    QString Url{};
    QString Subtitle{};
    QString PrimaryInfo{};
    QString SecondaryInfo{};
    QString Region{};
    QString SizeInfo{};
    QString Remarks{};
    std::optional<int> Countdown{};
    bool IsMarked = false;
    bool IsFollowed = false;
    std::optional<DateTimeOffset> ChangedAt{};
    // Arrays compare by identity, so sharing the one empty array lets two default records be
    // equal; a fresh array here would make them differ.
    TextArray Topics = EmptyTextArray();
    std::optional<double> Distance{};
    std::optional<double> Latitude{};
    std::optional<double> Longitude{};
    QString MetaText4{};
    bool IsAlternateMarker = false;
    QString ExtraLabel{};
    QString ExtraValue{};
    QString ExtraNote{};

    BRENVIK_RECORD(GroupInfo, Id, Kind, GroupName, Title, Url, Subtitle, PrimaryInfo, SecondaryInfo,
                   Region, SizeInfo, Remarks, Countdown, IsMarked, IsFollowed, ChangedAt, Topics,
                   Distance, Latitude, Longitude, MetaText4, IsAlternateMarker, ExtraLabel,
                   ExtraValue, ExtraNote)
};

template <> struct JsonForm<GroupInfo> {
    using R = GroupInfo;
    // Only these five must be present on read; a rule naming a member outside BRENVIK_RECORD stops
    // the build at the assertion below.
    static constexpr auto Rules =
        std::make_tuple(JsonRequired(&R::Id), JsonRequired(&R::Kind), JsonRequired(&R::GroupName),
                        JsonRequired(&R::Title), JsonRequired(&R::Url));
};
static_assert(IsValidJsonForm<GroupInfo>());

} // namespace Brenvik
