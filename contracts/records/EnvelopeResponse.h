#pragma once

#include "records/Record.h"

namespace Brenvik {

// The plaintext of a sealed reply.
struct EnvelopeResponse final {
    int Status = 0;
    TextTextMap Headers{};
    ByteArray Body{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(EnvelopeResponse, Status, Headers, Body)
};

} // namespace Brenvik
