#pragma once

#include "records/Record.h"

namespace Brenvik {

struct TripleTextRecord final {
    QString LookupId{};
    QString Nonce{};
    QString Ciphertext{};

    static constexpr bool IsSecretMember(std::string_view name) { return name == "Ciphertext"; }

    BRENVIK_RECORD(TripleTextRecord, LookupId, Nonce, Ciphertext)
};

} // namespace Brenvik
