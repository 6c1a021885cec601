#pragma once

// The member table that the reader and the writer fold over, made at compile time from a
// record's member lists and its JsonForm rules: stored members, then computed ones.

#include "records/JsonForm.h"
#include "records/Record.h"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>

namespace Brenvik::json_detail {

using json_form::AsciiLower;
using json_form::EqualIgnoringCase;

template <class R, class M> struct JsonField {
    using Member = M;
    static constexpr bool IsComputed = false;

    M R::*Pointer;
    std::string_view Name;
    JsonRules Rules;
};

// A member worked out from the record on every write; matched and skipped on read.
template <class R, class V> struct JsonComputed {
    using Member = V;
    static constexpr bool IsComputed = true;

    V (R::*Getter)() const;
    std::string_view Name;
    JsonRules Rules{};
};

template <class R, std::size_t I> constexpr auto StoredField() {
    constexpr auto member = std::get<I>(R::RecordMembers());
    using M = std::remove_cvref_t<decltype(std::declval<R>().*(member.Pointer))>;
    return JsonField<R, M>{member.Pointer, json_form::StoredWireName<R, I>(),
                           json_form::RulesOf<R>(member.Pointer)};
}

template <class R, std::size_t I> constexpr auto ComputedField() {
    constexpr auto member = std::get<I>(R::ComputedMembers());
    using V = decltype((std::declval<const R&>().*(member.Getter))());
    return JsonComputed<R, V>{member.Getter, json_form::ComputedName<R, I>.View()};
}

template <class R, std::size_t... S, std::size_t... C>
constexpr auto MakeFields(std::index_sequence<S...>, std::index_sequence<C...>) {
    return std::make_tuple(StoredField<R, S>()..., ComputedField<R, C>()...);
}

template <Record R>
inline constexpr auto
    JsonFields = MakeFields<R>(std::make_index_sequence<json_form::StoredCount<R>()>{},
                               std::make_index_sequence<json_form::ComputedCount<R>()>{});

template <class R>
inline constexpr std::size_t FieldCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(JsonFields<R>)>>;

// Hash of a name from its length and three of its letters lower-cased: equal for names equal
// ignoring case, and cheap enough for every member of every object read.
constexpr std::uint32_t LowerNameHash(std::string_view name) {
    if (name.empty())
        return 0;
    const auto at = [&name](std::size_t i) {
        return std::uint32_t(static_cast<unsigned char>(AsciiLower(name[i])));
    };
    return std::uint32_t(name.size()) * 40503u ^ at(0) * 2654435761u ^ at(name.size() - 1) * 97u ^
           at(name.size() / 2) * 7919u;
}

} // namespace Brenvik::json_detail
