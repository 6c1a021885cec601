#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Brenvik {

// The options the one context is built with, fixed for the process. Beyond these, names are
// written in camel case and matched ignoring letter case on read, a trailing comma is refused and
// the output is compact.
struct JsonOptions {
    bool NumbersFromStrings = true; // a number may also arrive as a JSON string
    int MaxDepth = 64;
};

inline constexpr JsonOptions DefaultJsonOptions{};

enum class JsonTypeKind { Value, OptionalValue, Enum, Record, Collection };

struct JsonMemberInfo {
    std::string_view JsonName;    // the name on the wire
    std::string_view EncodedName; // "name": as written, from the shared name table
    bool Required = false;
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
