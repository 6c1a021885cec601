#pragma once

#include "records/Record.h"

namespace Brenvik {
// Body of the plain pairing-code redemption request.
struct RedeemRequest final {
    QString Code{};

    BRENVIK_RECORD(RedeemRequest, Code)
    BRENVIK_SECRET(RedeemRequest, Code)
};

} // namespace Brenvik
