/*
 * Turns the time-out setting into one process-wide value and escapes text for use in patterns. The
 * raw environment text is parsed to signed 100 ns ticks first, so that time spans and plain
 * milliseconds share one range check, and only then rounded to milliseconds. The result is cached
 * on first use; DefaultTimeout and TimeoutSettingValid both read that one cached value.
 */
#include "pattern/RegexUtilities.h"

#include <QtGlobal>
#include <algorithm>

namespace Brenvik {

namespace {

using TimeoutSettingValue = RegexUtilities::TimeoutSettingValue;

constexpr qint64 TicksPerMillisecond = 10'000;
// The infinite time-out, as a setting may write it: -1 ms.
constexpr qint64 InfiniteTicks = -TicksPerMillisecond;

// Gives -1 for anything but ASCII 0 to 9, so decimal digits of other scripts are refused.
int AsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1;
}

// Two decimal digits at `at`, at most `max`.
bool ReadTwoDigits(QStringView text, qsizetype at, int max, qint64& out) {
    // The length test must come first, since the indexing after it needs both positions to exist.
    if (at + 2 > text.size() || AsciiDigit(text[at]) < 0 || AsciiDigit(text[at + 1]) < 0)
        return false;
    out = AsciiDigit(text[at]) * 10 + AsciiDigit(text[at + 1]);
    return out <= max;
}

// hh:mm:ss with an optional fraction of 1 to 7 digits, in 100 ns ticks.
std::optional<qint64> ParseTimeSpanTicks(QStringView text) {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
    if (text.size() < 8 || !ReadTwoDigits(text, 0, 23, hours) || text[2] != u':' ||
        !ReadTwoDigits(text, 3, 59, minutes) || text[5] != u':' ||
        !ReadTwoDigits(text, 6, 59, seconds))
        return std::nullopt;
    qint64 ticks = ((hours * 60 + minutes) * 60 + seconds) * 1000 * TicksPerMillisecond;
    if (text.size() == 8)
        return ticks;
    const QStringView fraction = text.sliced(9);
    if (text[8] != u'.' || fraction.isEmpty() || fraction.size() > 7)
        return std::nullopt;
    // The first fraction digit is worth a tenth of a second, 1,000,000 ticks, and each further one
    // a tenth of that: ".25" adds 2,000,000 + 500,000. Seven digits reach a scale of 1, hence the
    // limit.
    qint64 scale = 1'000'000;
    for (const QChar c : fraction) {
        if (AsciiDigit(c) < 0)
            return std::nullopt;
        ticks += AsciiDigit(c) * scale;
        scale /= 10;
    }
    return ticks;
}

// A time span or whole milliseconds, in ticks; none when the text is neither (or overflows).
std::optional<qint64> ParseTicks(QStringView text) {
    if (text.contains(u':')) {
        // The sign is taken off here because the span parser expects a digit at position 0.
        const bool negative = text.startsWith(u'-');
        const std::optional<qint64> ticks = ParseTimeSpanTicks(negative ? text.sliced(1) : text);
        if (!ticks)
            return std::nullopt;
        return negative ? -*ticks : *ticks;
    }
    bool isNumber = false;
    const qlonglong ms = text.toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Clamped to values just outside the accepted range, so that no product overflows.
    return std::clamp<qint64>(ms, -2, RegexUtilities::MaxTimeout.count() + 1) * TicksPerMillisecond;
}

TimeoutSettingValue ReadTimeoutSetting() {
    const QByteArray name = RegexUtilities::TimeoutSetting.toLatin1();
    if (!qEnvironmentVariableIsSet(name.constData()))
        return {};
    return RegexUtilities::ParseTimeoutSetting(qEnvironmentVariable(name.constData()));
}

// The function-local static is initialised once even when threads race, so later changes to the
// environment have no effect.
const TimeoutSettingValue& TimeoutSettingOnce() {
    static const TimeoutSettingValue value = ReadTimeoutSetting();
    return value;
}

} // namespace

RegexUtilities::TimeoutSettingValue RegexUtilities::ParseTimeoutSetting(QStringView value) {
    const std::optional<qint64> ticks = ParseTicks(value.trimmed());
    // Compared in ticks before any rounding, so "-1" and "-00:00:00.001" both mean no time-out,
    // while "-2" goes on to be rejected below.
    if (!ticks || *ticks == InfiniteTicks)
        return {};
    // Rounds up, so a positive span never becomes 0 ms: 1 tick gives 1 ms and 15,000 ticks give 2
    // ms.
    const qint64 ms = (*ticks + TicksPerMillisecond - 1) / TicksPerMillisecond;
    if (*ticks <= 0 || ms > MaxTimeout.count())
        return {.Timeout = std::nullopt, .Valid = false};
    return {.Timeout = std::chrono::milliseconds(ms), .Valid = true};
}

std::optional<std::chrono::milliseconds> RegexUtilities::DefaultTimeout() {
    return TimeoutSettingOnce().Timeout;
}

bool RegexUtilities::TimeoutSettingValid() {
    return TimeoutSettingOnce().Valid;
}

QString RegexUtilities::Literal(QStringView text) {
    // The space and # matter only in extended mode, and the hyphen only inside a class; escaping
    // them keeps a literal usable in each place. For example, "a-b" becomes "a\-b".
    static constexpr QStringView metacharacters = u"\\^$.[]|()?*+{}#- ";
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (metacharacters.contains(c))
            out += u'\\';
        out += c;
    }
    return out;
}

} // namespace Brenvik
