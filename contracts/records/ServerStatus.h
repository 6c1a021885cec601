/*
 * Status record whose JSON form demands one member: DisplayName is the only one that carries a
 * rule, and the build stops if the rule set is not valid.
 */
#pragma once

#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

struct ServerStatus final {
    QString DisplayName{};
    std::optional<DateTimeOffset> UpdatedAt{};
    bool StatusFlag = false;
    // Like TextItems, starts from a factory value, so neither relies on its type's own default.
    TextIntMap Counts = TextIntMap::New();
    TextArray TextItems = EmptyTextArray();
    bool ExtraFlag = false;
    QString Version = QStringLiteral(""); // present and empty, not absent

    BRENVIK_RECORD(ServerStatus, DisplayName, UpdatedAt, StatusFlag, Counts, TextItems, ExtraFlag,
                   Version)
};

template <> struct JsonForm<ServerStatus> {
    using R = ServerStatus;
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::DisplayName));
};
static_assert(IsValidJsonForm<ServerStatus>());

} // namespace Brenvik
