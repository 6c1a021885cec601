/*
 * Maps the request and response envelopes to JSON objects with one-letter names. Both tables take
 * their names from one set of constants, so headers and body are spelled alike in both directions.
 * Changing a constant changes the wire format for both sides.
 */
#pragma once

// The sealed envelopes travel under one-character names; a peer must use the same ones.

#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"

#include "json/JsonContract.h"

namespace Brenvik {

namespace EnvelopeJsonNames {
// Names within one envelope must differ even when letter case is ignored, so "S" could not stand
// beside "s".
inline constexpr std::string_view Method = "m";
inline constexpr std::string_view Path = "p";
inline constexpr std::string_view Headers = "h";
inline constexpr std::string_view Body = "b";
inline constexpr std::string_view SentAt = "t";
inline constexpr std::string_view RequestId = "i";
inline constexpr std::string_view Status = "s";
} // namespace EnvelopeJsonNames

template <> struct JsonContract<EnvelopeRequest> {
    using R = EnvelopeRequest;
    // JsonExplicitName is needed on each entry: "m" is not the camel-case form of Method, and
    // ValidateJsonContract would reject the table without the rule. No entry is required, so a
    // missing member does not by itself fail the read.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Method, EnvelopeJsonNames::Method, JsonExplicitName),
                        JsonField(&R::Path, EnvelopeJsonNames::Path, JsonExplicitName),
                        JsonField(&R::Headers, EnvelopeJsonNames::Headers, JsonExplicitName),
                        JsonField(&R::Body, EnvelopeJsonNames::Body, JsonExplicitName),
                        JsonField(&R::SentAt, EnvelopeJsonNames::SentAt, JsonExplicitName),
                        JsonField(&R::RequestId, EnvelopeJsonNames::RequestId, JsonExplicitName));
};

template <> struct JsonContract<EnvelopeResponse> {
    using R = EnvelopeResponse;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Status, EnvelopeJsonNames::Status, JsonExplicitName),
                        JsonField(&R::Headers, EnvelopeJsonNames::Headers, JsonExplicitName),
                        JsonField(&R::Body, EnvelopeJsonNames::Body, JsonExplicitName));
};

} // namespace Brenvik
