#pragma once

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
    // The credentials and the channel key never appear in the text form.
    static constexpr bool IsSecretMember(std::string_view name) {
        return name == "AccessToken" || name == "RelayToken" || name == "Key";
    }

    BRENVIK_RECORD(ConnectionProfile, BaseUrl, AccessToken, RelayUrl, RouteId, RelayToken,
                   DisplayName, Key)
};

} // namespace Brenvik
