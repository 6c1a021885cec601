#pragma once

#include "records/Record.h"

namespace Brenvik {
// Reply of the plain redemption request; Payload is a pairing link carrying credentials.
struct RedeemReply final {
    QString Payload{};
    QString Error{};

    BRENVIK_RECORD(RedeemReply, Payload, Error)
    BRENVIK_SECRET(RedeemReply, Payload)
};

} // namespace Brenvik
