#pragma once

// The member table of a record's JSON form. Every record that crosses the wire specialises
// JsonContract<R> with one entry per member, in wire order:
//
//   template <>
//   struct JsonContract<Thing> {
//       static constexpr auto Fields = std::make_tuple(
//           JsonField(&Thing::Id, "id", JsonRequired),
//           JsonField(&Thing::Text, "text", JsonOmitWhenNull),
//           JsonComputed(&Thing::IsEmpty, "isEmpty"));
//   };
//
// The JSON name is the camel-case form of the member name unless the entry says JsonExplicitName;
// ValidateJsonContract<R>() checks that at compile time, together with the order of the stored
// members against BRENVIK_RECORD and the uniqueness of the names ignoring letter case.

#include "records/Record.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Brenvik {

enum JsonRule : std::uint8_t {
    JsonNoRule = 0,
    JsonRequired = 1,      // a read without this member fails, naming it
    JsonOmitWhenNull = 2,  // not written while absent (text, optional, record, collection)
    JsonOmitWhenFalse = 4, // not written while false (bool)
    JsonExplicitName = 8,  // the JSON name is not the camel-case member name
};

constexpr JsonRule operator|(JsonRule a, JsonRule b) {
    return static_cast<JsonRule>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

template <class R, class M> struct JsonField {
    using Record = R;
    using Member = M;
    static constexpr bool IsComputed = false;

    constexpr JsonField(M R::*pointer, std::string_view name, JsonRule rules = JsonNoRule)
        : Pointer(pointer)
        , Name(name)
        , Rules(rules) {}

    M R::*Pointer;
    std::string_view Name;
    JsonRule Rules;
};

// A member worked out from the record on every write; matched and skipped on read.
template <class R, class V> struct JsonComputed {
    using Record = R;
    using Member = V;
    static constexpr bool IsComputed = true;

    constexpr JsonComputed(V (R::*getter)() const, std::string_view name)
        : Getter(getter)
        , Name(name)
        , Rules(JsonNoRule) {}

    V (R::*Getter)() const;
    std::string_view Name;
    JsonRule Rules;
};

template <class R> struct JsonContract;

template <class T>
concept JsonRecord = Record<T> && requires {
    JsonContract<T>::Fields;
};

namespace json_detail {

inline constexpr std::size_t MaxNameLength = 64;

constexpr bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr char AsciiLower(char c) {
    return IsAsciiUpper(c) ? char(c + ('a' - 'A')) : c;
}

// The camel-case naming policy of the wire: a leading run of capitals is lowered, except its last
// letter when a lower-case letter follows (RequestId -> requestId, ID -> id, URLValue -> urlValue).
constexpr bool IsCamelCaseOf(std::string_view json, std::string_view member) {
    if (json.size() != member.size())
        return false;
    if (member.empty() || !IsAsciiUpper(member[0]))
        return json == member;
    bool lowering = true;
    for (std::size_t i = 0; i < member.size(); ++i) {
        char expected = member[i];
        if (lowering) {
            if (i == 1 && !IsAsciiUpper(member[i]))
                lowering = false;
            else if (i > 0 && i + 1 < member.size() && !IsAsciiUpper(member[i + 1])) {
                if (member[i + 1] == ' ')
                    expected = AsciiLower(expected);
                lowering = false;
            } else
                expected = AsciiLower(expected);
        }
        if (json[i] != expected)
            return false;
    }
    return true;
}

constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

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

constexpr bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > MaxNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || IsAsciiUpper(c) || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

template <class Field> constexpr bool HasRule(const Field& field, JsonRule rule) {
    return (field.Rules & rule) != 0;
}

template <class R, std::size_t... I>
constexpr std::size_t StoredFieldCount(std::index_sequence<I...>) {
    return (
        std::size_t{0} + ... +
        (std::tuple_element_t<I, std::remove_cvref_t<decltype(JsonContract<R>::Fields)>>::IsComputed
             ? 0
             : 1));
}

template <class R>
constexpr std::size_t FieldCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(JsonContract<R>::Fields)>>;

// Index of field I among the stored fields, i.e. its position in BRENVIK_RECORD.
template <class R, std::size_t I>
constexpr std::size_t StoredIndex = StoredFieldCount<R>(std::make_index_sequence<I>{});

template <class R, std::size_t I> constexpr bool FieldMatchesRecord() {
    constexpr auto field = std::get<I>(JsonContract<R>::Fields);
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (Field::IsComputed) {
        return true;
    } else {
        constexpr std::size_t stored = StoredIndex<R, I>;
        constexpr auto members = R::RecordMembers();
        if constexpr (stored >= std::tuple_size_v<decltype(members)>)
            return false;
        else {
            constexpr auto member = std::get<stored>(members);
            using MemberPointer = decltype(member.Pointer);
            if constexpr (!std::is_same_v<MemberPointer, decltype(field.Pointer)>)
                return false;
            else
                return member.Pointer == field.Pointer &&
                       (HasRule(field, JsonExplicitName) || IsCamelCaseOf(field.Name, member.Name));
        }
    }
}

template <class R, std::size_t... I> constexpr bool NamesDistinct(std::index_sequence<I...>) {
    constexpr std::array<std::string_view, sizeof...(I)> names{
        std::get<I>(JsonContract<R>::Fields).Name...};
    for (std::size_t a = 0; a < names.size(); ++a) {
        if (!IsPlainName(names[a]))
            return false;
        for (std::size_t b = a + 1; b < names.size(); ++b)
            if (EqualIgnoringCase(names[a], names[b]))
                return false;
    }
    return true;
}

template <class R, std::size_t... I> constexpr bool AllFieldsMatch(std::index_sequence<I...>) {
    return (FieldMatchesRecord<R, I>() && ...);
}

} // namespace json_detail

template <JsonRecord R> consteval bool ValidateJsonContract() {
    using namespace json_detail;
    constexpr auto indices = std::make_index_sequence<FieldCount<R>>{};
    static_assert(FieldCount<R> <= 64, "a record table holds at most 64 members");
    static_assert(StoredFieldCount<R>(indices) == std::tuple_size_v<decltype(R::RecordMembers())>,
                  "the JSON table must list every stored member of the record");
    static_assert(
        AllFieldsMatch<R>(indices),
        "JSON table entries must follow the record's member order and use camel-case names");
    static_assert(NamesDistinct<R>(indices), "JSON names of a record must differ ignoring case");
    return true;
}

} // namespace Brenvik
