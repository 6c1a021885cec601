#pragma once

#include "records/Record.h"

namespace Brenvik {

// Reply of the plain redemption request; Payload is a pairing link carrying credentials.
struct RedeemReply final {
    QString Payload{};
    QString Error{};

    static constexpr bool IsSecretMember(std::string_view name) { return name == "Payload"; }

    BRENVIK_RECORD(RedeemReply, Payload, Error)
};

} // namespace Brenvik
