#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Brenvik {

// The options the one context is built with. They are fixed: there is no way to read or write
// with other options, so the fast writers are always the ones in use.
struct JsonOptions {
    bool CamelCaseNames = true;
    bool CaseInsensitiveNames = true;
    bool NumbersFromStrings = true;
    bool AllowTrailingCommas = false; // the one option set explicitly to its zero value
    bool Indented = false;
    int MaxDepth = 64;
};

inline constexpr JsonOptions DefaultJsonOptions{};

enum class JsonTypeKind { Value, OptionalValue, Enum, Record, Collection };

enum class JsonOmit { Never, WhenNull, WhenFalse };

struct JsonMemberInfo {
    std::string_view MemberName;  // the record member
    std::string_view JsonName;    // the name on the wire
    std::string_view EncodedName; // "name": as written, from the shared name table
    bool Required = false;
    bool Computed = false; // written from the record, skipped on read
    bool ExplicitName = false;
    JsonOmit Omit = JsonOmit::Never;
};

// What the context knows of one registered type; built once, on first use.
struct JsonTypeInfo {
    int Index = -1; // registration order
    QString Name{};
    JsonTypeKind Kind = JsonTypeKind::Value;
    std::vector<JsonMemberInfo> Members{}; // records only, in wire order
    std::uint64_t RequiredMask = 0;
    // Open-addressing index of Members by the lower-cased name hash (-1 marks a free slot).
    std::vector<std::int8_t> NameSlots{};
};

} // namespace Brenvik
