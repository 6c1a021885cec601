#pragma once

#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {
struct ConnectionProfile final {
    QString BaseUrl{};
    QString AccessToken{};
    QString RelayUrl{};
    QString RouteId{};
    QString RelayToken{};
    QString DisplayName{};
    QString Key{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(ConnectionProfile, BaseUrl, AccessToken, RelayUrl, RouteId, RelayToken,
                   DisplayName, Key)
    // The credentials and the channel key never appear in the text form.
    BRENVIK_SECRET(ConnectionProfile, AccessToken, RelayToken, Key)
};

// The one format of the profile file and of the pairing-link payload.
template <> struct JsonForm<ConnectionProfile> {
    using R = ConnectionProfile;
    static constexpr auto Rules = std::make_tuple(JsonRequired(&R::AccessToken));
};
static_assert(IsValidJsonForm<ConnectionProfile>());

} // namespace Brenvik
