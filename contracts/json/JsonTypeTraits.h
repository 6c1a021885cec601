#pragma once

// Classification of the value kinds the JSON layer reads and writes, their JSON-empty values and
// the metadata the context hands out per type.

#include "json/JsonContract.h"
#include "json/JsonTypeInfo.h"
#include <array>
#include <optional>
#include <string>
#include <type_traits>

namespace Brenvik::json_detail {

template <class T> struct IsOptionalValue : std::false_type {};
template <class T> struct IsOptionalValue<std::optional<T>> : std::true_type {};

template <class T> struct IsRefValue : std::false_type {};
template <class R> struct IsRefValue<Ref<R>> : std::true_type {};

template <class T> struct RefTarget;
template <class R> struct RefTarget<Ref<R>> { using Type = R; };

template <class T> struct IsSharedValue : std::false_type {};
template <class C, class Tag> struct IsSharedValue<Shared<C, Tag>> : std::true_type {};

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

class JsonPropertyNameTable {
public:
    // The one table of pre-encoded member names ("name":), one entry per distinct name of the
    // registered records, in the order the records first use them.
    static const JsonPropertyNameTable& Instance();

    std::string_view Find(std::string_view name) const;
    std::size_t Size() const { return encoded_.size(); }

    void Add(std::string_view name);

private:
    std::vector<std::string> encoded_;
};

std::string EncodeName(std::string_view name);

// Fills info.NameSlots from info.Members.
void IndexNames(JsonTypeInfo& info);

template <Record R> std::string_view StoredMemberName(std::size_t index) {
    std::string_view name;
    std::size_t i = 0;
    std::apply([&](const auto&... member) { ((name = i++ == index ? member.Name : name), ...); },
               R::RecordMembers());
    return name;
}

template <Record R> std::string_view ComputedMemberName(std::size_t index) {
    std::string_view name;
    if constexpr (requires { R::ComputedMembers(); }) {
        std::size_t i = 0;
        std::apply(
            [&](const auto&... member) { ((name = i++ == index ? member.Name : name), ...); },
            R::ComputedMembers());
    }
    return name;
}

template <JsonRecord R> JsonTypeInfo BuildRecordInfo(int index) {
    constexpr std::size_t count = FieldCount<R>;
    // Names of a record outside the shared table (records defined by tests) are encoded here.
    static std::array<std::string, count> localNames;
    JsonTypeInfo info;
    info.Index = index;
    info.Name = QString::fromLatin1(R::RecordName);
    info.Kind = JsonTypeKind::Record;
    info.Members.reserve(count);
    const auto& table = JsonPropertyNameTable::Instance();
    std::size_t position = 0;
    std::size_t computed = 0;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    JsonMemberInfo member;
                    member.JsonName = field.Name;
                    member.Required = HasRule(field, JsonRequired);
                    member.ExplicitName = HasRule(field, JsonExplicitName);
                    member.Omit = HasRule(field, JsonOmitWhenNull)    ? JsonOmit::WhenNull
                                  : HasRule(field, JsonOmitWhenFalse) ? JsonOmit::WhenFalse
                                                                      : JsonOmit::Never;
                    member.Computed = Field::IsComputed;
                    if constexpr (Field::IsComputed)
                        member.MemberName = ComputedMemberName<R>(computed++);
                    else
                        member.MemberName = StoredMemberName<R>(position - computed);
                    member.EncodedName = table.Find(field.Name);
                    if (member.EncodedName.empty()) {
                        localNames[position] = EncodeName(field.Name);
                        member.EncodedName = localNames[position];
                    }
                    if (member.Required)
                        info.RequiredMask |= std::uint64_t{1} << position;
                    info.Members.push_back(member);
                    ++position;
                }(),
                ...);
        },
        JsonContract<R>::Fields);
    IndexNames(info);
    return info;
}

} // namespace Brenvik::json_detail
