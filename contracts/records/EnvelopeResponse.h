/*
 * Describes a reply by status, headers and body, and maps each to its short JSON name.
 */
#pragma once

#include "records/EnvelopeJsonNames.h"
#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

// The plaintext of a sealed reply.
struct EnvelopeResponse final {
    int Status = 0;
    TextTextMap Headers{};
    ByteArray Body{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(EnvelopeResponse, Status, Headers, Body)
};

template <> struct JsonForm<EnvelopeResponse> {
    using R = EnvelopeResponse;
    // Status travels as "s"; Headers and Body use the same "h" and "b" as in the request, taken
    // from the shared constants so both sides stay in step.
    static constexpr auto Rules = std::make_tuple(JsonName(&R::Status, EnvelopeJsonNames::Status),
                                                  JsonName(&R::Headers, EnvelopeJsonNames::Headers),
                                                  JsonName(&R::Body, EnvelopeJsonNames::Body));
};
static_assert(IsValidJsonForm<EnvelopeResponse>());

} // namespace Brenvik
