#pragma once

#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>

namespace Brenvik {

// What every text pattern shares: the process-wide match time-out and the pattern-text pieces of
// the classes that the pattern texts spell out instead of engine shorthands (whose meaning
// differs between engines and modes).
namespace RegexUtilities {

// Environment variable holding the match time-out: a time span [-]hh:mm:ss[.fffffff] or
// whole milliseconds. Read once, at the first use of any pattern. Absent, not a time-out, or
// the infinite value (-1 ms): no time-out, and no clock is ever read. Any other value outside
// 1 ms..MaxTimeout makes every pattern unusable: building one raises PatternError
// (InvalidTimeout).
inline constexpr QStringView TimeoutSetting = u"REGEX_DEFAULT_MATCH_TIMEOUT";
static_assert(TimeoutSetting.size() == 27);
inline constexpr std::chrono::milliseconds MaxTimeout{2'147'483'646};

struct TimeoutSettingValue {
    // Empty for no time-out.
    std::optional<std::chrono::milliseconds> Timeout{};
    bool Valid = true;
};
// How a value of the setting reads; a positive span below 1 ms counts as 1 ms.
TimeoutSettingValue ParseTimeoutSetting(QStringView value);

// The time-out of every match operation; empty when there is none.
[[nodiscard]] std::optional<std::chrono::milliseconds> DefaultTimeout();
inline bool HasTimeout() {
    return DefaultTimeout().has_value();
}
// False when the setting is a time-out outside the accepted range.
bool TimeoutSettingValid();

// Class members (for use inside [...]): the 25 Unicode white-space characters, the Hangul
// syllables U+AC00..U+D7A3.
inline constexpr QStringView WhitespaceMembers =
    u"\\t-\\r\\x{20}\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}"
    u"\\x{205F}\\x{3000}";
inline constexpr QStringView HangulSyllableMembers = u"\uAC00-\uD7A3";
// Whole items.
inline constexpr QStringView HangulSyllable = u"[\uAC00-\uD7A3]";
// A Unicode decimal digit (general category Nd), tested per UTF-16 code unit.
inline constexpr QStringView DecimalDigit = u"\\p{Nd}";
// End of text: the end of the input, or a line feed that is its last character.
inline constexpr QStringView EndOfText = u"(?=\\n?\\z)";

// The pattern text that matches `text` literally (ASCII punctuation escaped).
QString Literal(QStringView text);

} // namespace RegexUtilities

} // namespace Brenvik
