#pragma once

#include "records/Record.h"

namespace Brenvik {

// Reply of every write operation and server action.
struct OperationResult final {
    bool Ok = false;
    QString Message{};

    BRENVIK_RECORD(OperationResult, Ok, Message)
};

} // namespace Brenvik
