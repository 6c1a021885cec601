/*
 * Record of three texts, of which Ciphertext alone is marked as secret.
 */
#pragma once

#include "records/Record.h"

namespace Brenvik {
struct TripleTextRecord final {
    QString LookupId{};
    QString Nonce{};
    QString Ciphertext{};

    BRENVIK_RECORD(TripleTextRecord, LookupId, Nonce, Ciphertext)
    BRENVIK_SECRET(TripleTextRecord, Ciphertext)
};

} // namespace Brenvik
