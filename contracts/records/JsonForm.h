#pragma once

// The JSON form of a record follows from its member lists: the stored members and then the
// computed ones, in declaration order, each under the camel-case form of its name (RequestId ->
// requestId, ID -> id, URLValue -> urlValue), always written, optional on read. What differs is
// said next to the record, keyed by member pointer:
//
//   template <> struct JsonForm<Thing> {
//       static constexpr auto Rules =
//           std::make_tuple(JsonRequired(&Thing::Id), JsonOmitWhenNull(&Thing::Text));
//   };
//   static_assert(IsValidJsonForm<Thing>());

#include "records/Record.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Brenvik {

struct JsonRules {
    bool Required = false;      // a read without this member fails, naming it
    bool OmitWhenNull = false;  // not written while absent (text, optional, record, collection)
    bool OmitWhenFalse = false; // not written while false (bool)
    std::string_view Name{};    // replaces the camel-case name when set
};

template <class R, class M> struct JsonMemberRule {
    M R::*Pointer;
    JsonRules Rules;
};

template <class R, class M> constexpr JsonMemberRule<R, M> JsonRequired(M R::*member) {
    return {member, {.Required = true}};
}
template <class R, class M> constexpr JsonMemberRule<R, M> JsonOmitWhenNull(M R::*member) {
    return {member, {.OmitWhenNull = true}};
}
template <class R, class M> constexpr JsonMemberRule<R, M> JsonOmitWhenFalse(M R::*member) {
    return {member, {.OmitWhenFalse = true}};
}
template <class R, class M>
constexpr JsonMemberRule<R, M> JsonName(M R::*member, std::string_view name) {
    return {member, {.Name = name}};
}

// The rules of a record whose form is not entirely derived; none by default.
template <class R> struct JsonForm { static constexpr std::tuple<> Rules{}; };

namespace json_form {

inline constexpr std::size_t MaxNameLength = 64;
inline constexpr std::size_t MaxMembers = 64;

constexpr bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr char AsciiLower(char c) {
    return IsAsciiUpper(c) ? char(c + ('a' - 'A')) : c;
}

// A name made at compile time, kept in a constant of its own so that views of it stay valid.
struct WireName {
    std::array<char, MaxNameLength> Chars{};
    std::size_t Size = 0;

    constexpr std::string_view View() const { return {Chars.data(), Size}; }
};

// A leading run of capitals is lowered, except its last letter when a lower-case letter follows.
constexpr WireName CamelCase(std::string_view member) {
    WireName name;
    name.Size = member.size() < MaxNameLength ? member.size() : MaxNameLength;
    for (std::size_t i = 0; i < name.Size; ++i)
        name.Chars[i] = member[i];
    for (std::size_t i = 0; i < name.Size && IsAsciiUpper(member[i]); ++i) {
        if (i > 0 && i + 1 < name.Size && !IsAsciiUpper(member[i + 1]))
            break;
        name.Chars[i] = AsciiLower(member[i]);
    }
    return name;
}

template <class R, std::size_t I>
inline constexpr WireName StoredName = CamelCase(std::get<I>(R::RecordMembers()).Name);

template <class R, std::size_t I>
inline constexpr WireName ComputedName = CamelCase(std::get<I>(R::ComputedMembers()).Name);

template <class R> constexpr std::size_t ComputedCount() {
    if constexpr (requires { R::ComputedMembers(); })
        return std::tuple_size_v<decltype(R::ComputedMembers())>;
    else
        return 0;
}

template <class R> constexpr std::size_t StoredCount() {
    return std::tuple_size_v<decltype(R::RecordMembers())>;
}

using detail::SameMember;

template <class R, class M, class Rule>
constexpr void MergeRule(JsonRules& merged, M R::*member, const Rule& rule) {
    if (!SameMember(rule.Pointer, member))
        return;
    merged.Required |= rule.Rules.Required;
    merged.OmitWhenNull |= rule.Rules.OmitWhenNull;
    merged.OmitWhenFalse |= rule.Rules.OmitWhenFalse;
    if (!rule.Rules.Name.empty())
        merged.Name = rule.Rules.Name;
}

// The rules of JsonForm<R> that name `member`, merged.
template <class R, class M> constexpr JsonRules RulesOf(M R::*member) {
    JsonRules merged;
    std::apply([&](const auto&... rule) { (MergeRule(merged, member, rule), ...); },
               JsonForm<R>::Rules);
    return merged;
}

template <class R, std::size_t I> constexpr std::string_view StoredWireName() {
    constexpr JsonRules rules = RulesOf<R>(std::get<I>(R::RecordMembers()).Pointer);
    if constexpr (!rules.Name.empty())
        return rules.Name;
    else
        return StoredName<R, I>.View();
}

template <class R, std::size_t... S, std::size_t... C>
constexpr auto WireNames(std::index_sequence<S...>, std::index_sequence<C...>) {
    return std::array<std::string_view, sizeof...(S) + sizeof...(C)>{StoredWireName<R, S>()...,
                                                                     ComputedName<R, C>.View()...};
}

template <class R> constexpr auto AllWireNames() {
    return WireNames<R>(std::make_index_sequence<StoredCount<R>()>{},
                        std::make_index_sequence<ComputedCount<R>()>{});
}

constexpr bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() >= MaxNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || IsAsciiUpper(c) || (c >= '0' && c <= '9') || c == '_'))
            return false;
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

template <class R> constexpr bool NamesPlainAndDistinct() {
    constexpr auto names = AllWireNames<R>();
    for (std::size_t a = 0; a < names.size(); ++a) {
        if (!IsPlainName(names[a]))
            return false;
        for (std::size_t b = a + 1; b < names.size(); ++b)
            if (EqualIgnoringCase(names[a], names[b]))
                return false;
    }
    return true;
}

template <class R, class M> constexpr bool IsStoredMember(M R::*member) {
    return std::apply(
        [&](const auto&... stored) { return (SameMember(stored.Pointer, member) || ...); },
        R::RecordMembers());
}

template <class M> constexpr bool CanBeNull() {
    return std::is_same_v<M, QString> || IsOptional<M> || IsRef<M> || IsShared<M>;
}

template <class R, class Rule> constexpr bool RuleFits(const Rule& rule) {
    using M = std::remove_cvref_t<decltype(std::declval<R>().*(rule.Pointer))>;
    return IsStoredMember(rule.Pointer) && (!rule.Rules.OmitWhenFalse || std::is_same_v<M, bool>)&&(
                                               !rule.Rules.OmitWhenNull || CanBeNull<M>());
}

template <class R> constexpr bool RulesFitTheirMembers() {
    return std::apply([](const auto&... rule) { return (RuleFits<R>(rule) && ...); },
                      JsonForm<R>::Rules);
}

} // namespace json_form

template <Record R> consteval bool IsValidJsonForm() {
    using namespace json_form;
    static_assert(StoredCount<R>() + ComputedCount<R>() <= MaxMembers,
                  "a record's JSON form holds at most 64 members");
    static_assert(RulesFitTheirMembers<R>(),
                  "a JSON rule must name a stored member whose kind the rule fits");
    static_assert(NamesPlainAndDistinct<R>(),
                  "JSON names of a record must be plain and differ ignoring case");
    return true;
}

} // namespace Brenvik
