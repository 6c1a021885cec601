#pragma once

// The value kinds the JSON layer reads and writes beyond records, and the value a member takes
// when the JSON does not give it.

#include "records/Record.h"

#include <type_traits>
#include <utility>

namespace Brenvik::json_detail {

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    EnumNames<T>::Entries;
};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

// The value a member holds when the JSON did not give it: absent, zero, false, or the zero
// date-time; never the default a record takes when made in code.
template <class T> T EmptyValue() {
    if constexpr (std::is_same_v<T, DateTimeOffset>)
        return DefaultDateTimeOffset();
    else
        return T{};
}

// A record whose every member is explicitly its JSON-empty value.
template <Record R> R MakeEmptyRecord() {
    return std::apply(
        [](const auto&... member) {
            return R{EmptyValue<
                std::remove_cvref_t<decltype(std::declval<R>().*(member.Pointer))>>()...};
        },
        R::RecordMembers());
}

} // namespace Brenvik::json_detail
