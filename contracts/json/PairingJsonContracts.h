/*
 * Maps the pairing records and the connection profile to their JSON names. Each JsonContract
 * specialization holds a constexpr tuple that ties a pointer to member to the name used in the
 * text, and the JSON layer walks such tables at compile time. The tuple order matters, since the
 * write engine puts members out in table order.
 */
#pragma once

#include "records/ConnectionProfile.h"
#include "records/RedeemReply.h"
#include "records/RedeemRequest.h"
#include "records/SealedRedeemReply.h"
#include "records/SealedRedeemRequest.h"
#include "records/TripleTextRecord.h"

#include "json/JsonContract.h"

namespace Brenvik {

// A specialization must be visible before the contract of its type is first used, so code that
// handles these records as JSON needs this header.
template <> struct JsonContract<RedeemRequest> {
    using R = RedeemRequest;
    static constexpr auto Fields = std::make_tuple(JsonField(&R::Code, "code"));
};

template <> struct JsonContract<RedeemReply> {
    using R = RedeemReply;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Payload, "payload"), JsonField(&R::Error, "error"));
};

template <> struct JsonContract<SealedRedeemRequest> {
    using R = SealedRedeemRequest;
    static constexpr auto Fields = std::make_tuple(JsonField(&R::LookupId, "lookupId"));
};

template <> struct JsonContract<SealedRedeemReply> {
    using R = SealedRedeemReply;
    // A tuple fits here because each JsonField may carry a different member type, which an array
    // could not hold.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Nonce, "nonce"), JsonField(&R::Ciphertext, "ciphertext"),
                        JsonField(&R::Error, "error"), JsonField(&R::Code, "code"),
                        JsonField(&R::ExpiresAt, "expiresAt"));
};

template <> struct JsonContract<TripleTextRecord> {
    using R = TripleTextRecord;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::LookupId, "lookupId"), JsonField(&R::Nonce, "nonce"),
                        JsonField(&R::Ciphertext, "ciphertext"));
};

// The one format of the profile file and of the pairing-link payload.
template <> struct JsonContract<ConnectionProfile> {
    using R = ConnectionProfile;
    // Only the access token is marked JsonRequired. Changing a name here changes the format of
    // profile files and links that already exist.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::BaseUrl, "baseUrl"), JsonField(&R::AccessToken, "accessToken", JsonRequired),
        JsonField(&R::RelayUrl, "relayUrl"), JsonField(&R::RouteId, "routeId"),
        JsonField(&R::RelayToken, "relayToken"), JsonField(&R::DisplayName, "displayName"),
        JsonField(&R::Key, "key"));
};

} // namespace Brenvik
