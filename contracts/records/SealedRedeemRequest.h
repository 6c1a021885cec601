#pragma once

#include "records/Record.h"

namespace Brenvik {

// Body of the sealed redemption request: the lookup id derived from the code, never the code.
struct SealedRedeemRequest final {
    QString LookupId{};

    BRENVIK_RECORD(SealedRedeemRequest, LookupId)
};

} // namespace Brenvik
