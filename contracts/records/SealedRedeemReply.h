#pragma once

#include "records/Record.h"

namespace Brenvik {
// Reply of the sealed redemption request. The sealed payload and the code are never shown.
struct SealedRedeemReply final {
    QString Nonce{};
    QString Ciphertext{};
    QString Error{};
    QString Code{};
    std::optional<DateTimeOffset> ExpiresAt{};

    BRENVIK_RECORD(SealedRedeemReply, Nonce, Ciphertext, Error, Code, ExpiresAt)
    BRENVIK_SECRET(SealedRedeemReply, Ciphertext, Code)
};

} // namespace Brenvik
