#pragma once

#include "records/Record.h"

namespace Brenvik {

// The plaintext of a sealed request.
struct EnvelopeRequest final {
    QString Method{};
    QString Path{};
    TextTextMap Headers{};
    ByteArray Body{};
    std::int64_t SentAt = 0; // Unix seconds
    QString RequestId{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(EnvelopeRequest, Method, Path, Headers, Body, SentAt, RequestId)
};

} // namespace Brenvik
