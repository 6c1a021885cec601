/*
 * Gives the JSON names of the result, timeline, endpoint and status records as constexpr tuples of
 * member pointers and names, which the JSON layer reads at compile time.
 */
#pragma once

#include "records/OperationResult.h"
#include "records/ResolvedEndpoint.h"
#include "records/ServerStatus.h"
#include "records/TimelineEntry.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<OperationResult> {
    using R = OperationResult;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Ok, "ok"), JsonField(&R::Message, "message"));
};

template <> struct JsonContract<TimelineEntry> {
    using R = TimelineEntry;
    // The position in the tuple sets the place in the written text, so subtitle comes before key
    // and label; reordering the entries changes the output.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Subtitle, "subtitle"), JsonField(&R::Key, "key"),
                        JsonField(&R::Label, "label"), JsonField(&R::Value, "value"),
                        JsonField(&R::Timestamp, "timestamp"));
};

template <> struct JsonContract<ResolvedEndpoint> {
    using R = ResolvedEndpoint;
    static constexpr auto Fields = std::make_tuple(JsonField(&R::BaseAddress, "baseAddress"),
                                                   JsonField(&R::Timestamp, "timestamp"));
};

template <> struct JsonContract<ServerStatus> {
    using R = ServerStatus;
    // The display name is the one member marked JsonRequired; the others carry no such mark. A
    // member added to the record has to be listed here too to get a JSON name.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::DisplayName, "displayName", JsonRequired),
        JsonField(&R::UpdatedAt, "updatedAt"), JsonField(&R::StatusFlag, "statusFlag"),
        JsonField(&R::Counts, "counts"), JsonField(&R::TextItems, "textItems"),
        JsonField(&R::ExtraFlag, "extraFlag"), JsonField(&R::Version, "version"));
};

} // namespace Brenvik
