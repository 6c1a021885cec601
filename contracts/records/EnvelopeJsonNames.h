#pragma once

// The sealed envelopes travel under one-character names; a peer must use the same ones.

#include <string_view>

namespace Brenvik::EnvelopeJsonNames {

inline constexpr std::string_view Method = "m";
inline constexpr std::string_view Path = "p";
inline constexpr std::string_view Headers = "h";
inline constexpr std::string_view Body = "b";
inline constexpr std::string_view SentAt = "t";
inline constexpr std::string_view RequestId = "i";
inline constexpr std::string_view Status = "s";

} // namespace Brenvik::EnvelopeJsonNames
