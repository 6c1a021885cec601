#pragma once

#include "records/FormField.h"

namespace Brenvik {

// Body of the form save: one copy of every shown field, with its edited value.
struct FormValuesRequest final {
    List<FormField> Fields{};

    BRENVIK_RECORD(FormValuesRequest, Fields)
};

} // namespace Brenvik
