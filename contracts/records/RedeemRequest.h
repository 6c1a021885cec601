#pragma once

#include "records/Record.h"

namespace Brenvik {

// Body of the plain pairing-code redemption request.
struct RedeemRequest final {
    QString Code{};

    static constexpr bool IsSecretMember(std::string_view name) { return name == "Code"; }

    BRENVIK_RECORD(RedeemRequest, Code)
};

} // namespace Brenvik
