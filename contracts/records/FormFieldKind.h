#pragma once

#include "records/Record.h"

#include <cstdint>

namespace Brenvik {

// The kind of a form field; it picks the field's state badge. A server may send any value.
enum class FormFieldKind : std::int32_t {
    Plain = 0,
    Confirmed = 1,
    Provisional = 2,
};

template <> struct EnumNames<FormFieldKind> {
    static constexpr std::array<std::pair<FormFieldKind, std::string_view>, 3> Entries{{
        {FormFieldKind::Plain, "Plain"},
        {FormFieldKind::Confirmed, "Confirmed"},
        {FormFieldKind::Provisional, "Provisional"},
    }};
};

} // namespace Brenvik
