/*
 * Describes a request by method, path, headers, body, send time and id, and maps each member to
 * its short JSON name. Headers and Body share their names with EnvelopeResponse.
 */
#pragma once

#include "records/EnvelopeJsonNames.h"
#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

// The plaintext of a sealed request.
struct EnvelopeRequest final {
    QString Method{};
    QString Path{};
    TextTextMap Headers{};
    ByteArray Body{};
    std::int64_t SentAt = 0; // Unix seconds
    QString RequestId{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(EnvelopeRequest, Method, Path, Headers, Body, SentAt, RequestId)
};

template <> struct JsonForm<EnvelopeRequest> {
    using R = EnvelopeRequest;
    // Every member is renamed, so Method travels as "m" and RequestId as "i". Changing a name
    // breaks exchange with peers that still use the old one.
    static constexpr auto Rules =
        std::make_tuple(JsonName(&R::Method, EnvelopeJsonNames::Method),
                        JsonName(&R::Path, EnvelopeJsonNames::Path),
                        JsonName(&R::Headers, EnvelopeJsonNames::Headers),
                        JsonName(&R::Body, EnvelopeJsonNames::Body),
                        JsonName(&R::SentAt, EnvelopeJsonNames::SentAt),
                        JsonName(&R::RequestId, EnvelopeJsonNames::RequestId));
};
static_assert(IsValidJsonForm<EnvelopeRequest>());

} // namespace Brenvik
