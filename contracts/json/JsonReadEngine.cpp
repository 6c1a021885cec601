/*
 * Turns JSON text into typed values in two stages. ParseDocument has simdjson validate the text
 * into a DOM owned by the calling thread's parser; then the Read functions each convert one
 * element, called from the header's templates, which pick record members through FindMember. A
 * failed read returns false with its message in ReadState, and the callers add path segments while
 * they unwind, so Message can tell where it happened. Elements and the string views taken from
 * them point into the thread's parser, so values have to be copied out before ReleaseGrownParser
 * or the next parse on that thread.
 */
#include "json/JsonReadEngine.h"

#include "json/JsonParse.h"
#include "json/JsonSourceRepairs.h"
#include <QStringList>
#include <QTimeZone>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Brenvik::json_detail {

namespace {

constexpr std::size_t InitialParserCapacity = 64 * 1024;
// A parser that grew beyond this for one large document gives its memory back once that
// document has been read: for a dense document its buffers are many times the document's size,
// and a thread would otherwise keep them until its next read.
constexpr std::size_t RetainedParserCapacity = 8 * 1024 * 1024;

// One per thread, so concurrent reads share no parser and need no lock. Allocated records that
// Parser was sized with the depth limit, and must go back to false whenever Parser is replaced.
struct ThreadParser {
    simdjson::dom::parser Parser;
    bool Allocated = false;
};

ThreadParser& ThisThreadParser() {
    thread_local ThreadParser state;
    return state;
}

simdjson::dom::parser& ReadyParser() {
    ThreadParser& state = ThisThreadParser();
    // A failed allocation leaves the flag false, so the next call tries again.
    if (!state.Allocated)
        state.Allocated =
            state.Parser.allocate(InitialParserCapacity,
                                  std::size_t(DefaultJsonOptions.MaxDepth)) == simdjson::SUCCESS;
    return state.Parser;
}

// Number of bytes of `word` whose top bit is set, given only top bits may be set (no popcount
// instruction is assumed).
qsizetype HighBitCount(std::uint64_t word) {
    // The shift leaves 0 or 1 in each byte, and the multiplication adds all eight bytes into the
    // top one. The sum is at most 8, so nothing carries: three set bits give 3.
    return qsizetype(((word >> 7) * 0x0101010101010101u) >> 56);
}

// UTF-16 code units of valid UTF-8: one per byte that is not a continuation byte (10xxxxxx),
// one more for each lead byte of a four-byte sequence (11110xxx); eight bytes at a time.
qsizetype Utf16Length(const unsigned char* in, const unsigned char* end) {
    constexpr std::uint64_t High = 0x8080808080808080u;
    // Starts from one unit per byte and corrects from there. A four-byte sequence has three
    // continuation bytes and one lead, so it counts 4 - 3 + 1 = 2, the surrogate pair it needs.
    qsizetype units = end - in;
    for (; end - in >= 8; in += 8) {
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        // Shifting left moves a lower bit of each byte under its top bit. Bits that spill into the
        // neighbouring byte land in its low bits, which High masks away. Byte order does not
        // matter, since bytes are counted and not located.
        const std::uint64_t continuation = word & ~(word << 1) & High;
        const std::uint64_t fourByteLead = word & (word << 1) & (word << 2) & (word << 3) & High;
        units += HighBitCount(fourByteLead) - HighBitCount(continuation);
    }
    // The last bytes, at most seven, are counted singly by the same rule.
    for (; in != end; ++in)
        units += qsizetype(*in >= 0xF0) - qsizetype((*in & 0xC0) == 0x80);
    return units;
}

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// An optional sign and digits, nothing else (the form a number takes inside a JSON string).
bool ParseIntegerText(std::string_view text, std::int64_t& out) {
    // from_chars accepts a minus but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (text.front() == '-' && text.size() == 1))
        return false;
    // Comparing end with the end of the text refuses trailing characters, as in 12a; a value
    // beyond 64 bits comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The JSON number grammar with an optional leading '+', as a finite double.
bool ParseNumberText(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // The shape is checked by hand because from_chars alone would also take forms such as inf,
    // nan, .5 or 1. that are not JSON numbers.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    if (!digits())
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    if (i != text.size())
        return false;
    // A number too large for a double, such as 1e999, fails here although its shape is right.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Standard alphabet, padded to a multiple of four, no white space.
bool DecodeBase64(std::string_view text, QByteArray& out) {
    if (text.size() % 4 != 0)
        return false;
    // Counts one or two trailing = signs, which both shortens the output and limits where the loop
    // below accepts =.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // The exact size is known up front: TQ== gives 4 / 4 * 3 - 2 = 1 byte. The buffer is
    // uninitialized, so its content has meaning only when the function returns true.
    out = QByteArray(qsizetype(text.size() / 4 * 3 - padding), Qt::Uninitialized);
    char* target = out.data();
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t quad = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int bits = Base64Value(c);
            if (bits < 0) {
                // An = is accepted only in the last group and within its counted padding. In T=Q=
                // the padding is 1, so the = at index 1 is refused.
                if (!(c == '=' && last && j >= 4 - padding))
                    return false;
                bits = 0;
            }
            // Four 6-bit values build 24 bits, which are then cut into bytes from the top. For
            // TQ== the values 19, 16, 0, 0 give 77 as the first byte, and the other two are
            // dropped as padding.
            quad = (quad << 6) | std::uint32_t(bits);
        }
        const std::size_t bytes = last ? 3 - padding : 3;
        for (std::size_t j = 0; j < bytes; ++j)
            target[written++] = char((quad >> (16 - 8 * j)) & 0xFF);
    }
    return true;
}

bool TwoDigits(std::string_view text, std::size_t at, int& out) {
    // The length test comes first, so callers may pass a position at or past the end of the text.
    // On failure out is left unchanged.
    if (at + 2 > text.size() || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' ||
        text[at + 1] > '9')
        return false;
    out = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

// The instant itself must lie in the years 1 to 9999, whatever its offset.
bool InstantInRange(const DateTimeOffset& value, int year) {
    if (!value.isValid())
        return false;
    // An offset is less than a day, so it can carry the instant out of range only from the first
    // or last year. 9999-12-31T23:00-02:00 falls in the year 10000 in UTC and is refused.
    if (year > 1 && year < 9999)
        return true;
    const int utcYear = value.toUTC().date().year();
    return utcYear >= 1 && utcYear <= 9999;
}

// A local time at the offset the system zone gives it; a time that a daylight-saving change
// skips takes the zone's standard offset.
DateTimeOffset LocalDateTime(QDate date, QTime time) {
    const QDateTime local(date, time, Qt::LocalTime);
    if (local.isValid())
        return local.toOffsetFromUtc(local.offsetFromUtc());
    // The zone lookup needs an instant, so the wall-clock time is passed as if it were UTC; the
    // result serves just as the offset below.
    const int standard =
        QTimeZone::systemTimeZone().standardTimeOffset(QDateTime(date, time, Qt::UTC));
    return QDateTime(date, time, Qt::OffsetFromUTC, standard);
}

// yyyy-MM-dd at the start of the text, in the years 1 to 9999.
bool ParseDate(std::string_view text, QDate& out) {
    int year = 0;
    int century = 0;
    int month = 0;
    int day = 0;
    // The size test has to stand before the direct accesses to text[4] and text[7]; the TwoDigits
    // calls check their own bounds. The year is read in two halves: 2024 is century 20 and year
    // 24.
    if (!TwoDigits(text, 0, century) || !TwoDigits(text, 2, year) || text.size() < 10 ||
        text[4] != '-' || !TwoDigits(text, 5, month) || text[7] != '-' || !TwoDigits(text, 8, day))
        return false;
    year += century * 100;
    out = QDate(year, month, day);
    // QDate rejects days that do not exist, such as 2023-02-29.
    return year >= 1 && out.isValid();
}

// 1 to 16 digits after the dot at `i`, of which milliseconds are kept; `i` ends after them.
bool ParseFraction(std::string_view text, std::size_t& i, int& millisecond) {
    // Steps over the dot, so that start marks the first digit and a dot without digits can be told
    // by i == start.
    const std::size_t start = ++i;
    // The scale runs 100, 10, 1 and then 0, so digits after the third are read but add nothing.
    // The fraction is cut, not rounded: .1239 gives 100 + 20 + 3 = 123 ms, and .5 gives 500.
    int scale = 100;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        millisecond += (text[i] - '0') * scale;
        scale /= 10;
        ++i;
    }
    return i != start && i - start <= 16;
}

// Midnight at the end of the text, else THH:mm, then optionally :ss and a fraction, from `i` on;
// `i` ends after what was read.
bool ParseTime(std::string_view text, std::size_t& i, QTime& out) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    // Once a character follows the date it must be T, so an offset straight after the date, as in
    // 2024-03-05Z, is refused.
    if (i < text.size()) {
        if (text[i] != 'T' || !TwoDigits(text, i + 1, hour) || i + 3 >= text.size() ||
            text[i + 3] != ':' || !TwoDigits(text, i + 4, minute))
            return false;
        // Passes THH:mm, six characters. In 2024-03-05T10:20Z, i goes from 10 to 16 and stops at
        // the Z for ParseOffset.
        i += 6;
        if (i < text.size() && text[i] == ':') {
            if (!TwoDigits(text, i + 1, second))
                return false;
            i += 3;
            if (i < text.size() && text[i] == '.' && !ParseFraction(text, i, millisecond))
                return false;
        }
    }
    // TwoDigits accepts up to 99, so the ranges are left to QTime, which refuses hour 24 and
    // second 60.
    out = QTime(hour, minute, second, millisecond);
    return out.isValid();
}

// Z, +HH:mm, -HH:mm, +HH or -HH, all of `text`, as seconds east of UTC, at most 14 hours.
bool ParseOffset(std::string_view text, int& seconds) {
    seconds = 0;
    if (text == "Z")
        return true;
    if (text.empty() || (text[0] != '+' && text[0] != '-'))
        return false;
    int hours = 0;
    int minutes = 0;
    if (!TwoDigits(text, 1, hours))
        return false;
    // Three characters are a sign and hours; six add a colon and minutes. Any other length fails,
    // which also rules out trailing text.
    if (text.size() != 3 && (text.size() != 6 || text[3] != ':' || !TwoDigits(text, 4, minutes)))
        return false;
    // Both tests are needed: +13:75 has too many minutes, while +14:30 comes to 870 minutes, over
    // the limit of 840.
    if (minutes > 59 || hours * 60 + minutes > 14 * 60)
        return false;
    // The sign covers hours and minutes together: -05:30 gives -(18000 + 1800) = -19800.
    seconds = (hours * 3600 + minutes * 60) * (text[0] == '-' ? -1 : 1);
    return true;
}

// ISO 8601 extended forms: yyyy-MM-dd, then optionally THH:mm, :ss and a fraction of 1 to 16
// digits, then optionally Z, +HH:mm, -HH:mm, +HH or -HH. Without an offset the time is local time.
bool ParseDateTime(std::string_view text, DateTimeOffset& out) {
    QDate date;
    QTime time;
    // The date takes the first 10 characters. ParseTime moves end past the time, and what remains
    // must be an offset or nothing.
    std::size_t end = 10;
    if (!ParseDate(text, date) || !ParseTime(text, end, time))
        return false;
    int offset = 0;
    if (end == text.size())
        out = LocalDateTime(date, time);
    else if (ParseOffset(text.substr(end), offset))
        out = QDateTime(date, time, Qt::OffsetFromUTC, offset);
    else
        return false;
    // The check comes last because it needs the offset, which can move the UTC year away from the
    // written one.
    return InstantInRange(out, date.year());
}

} // namespace

QString Utf8Text(std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = in + text.size();
    // The exact length is counted first because the loops below write through target without
    // bounds checks. Both steps rely on valid UTF-8; a truncated sequence would read past the end
    // of the input.
    QString out(Utf16Length(in, end), Qt::Uninitialized);
    char16_t* target = reinterpret_cast<char16_t*>(out.data());
    // Runs of one sequence length are decoded in inner loops: text is mostly runs of ASCII or
    // of three-byte characters (Hangul), and staying in one loop keeps the branches predictable.
    while (in != end) {
        const unsigned char lead = *in;
        if (lead < 0x80) {
            do
                *target++ = *in++;
            while (in != end && *in < 0x80);
        } else if ((lead & 0xF0) == 0xE0) {
            do {
                *target++ =
                    char16_t(((in[0] & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F));
                in += 3;
            } while (in != end && (*in & 0xF0) == 0xE0);
        } else if (lead < 0xE0) {
            *target++ = char16_t(((lead & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
        } else {
            // Code points above U+FFFF become a surrogate pair. F0 9F 98 80 is 0x1F600; less
            // 0x10000 that is 0xF600, whose upper ten bits give D83D and lower ten DE00.
            const char32_t point = ((lead & 0x07) << 18) | ((in[1] & 0x3F) << 12) |
                                   ((in[2] & 0x3F) << 6) | (in[3] & 0x3F);
            *target++ = char16_t(0xD800 + ((point - 0x10000) >> 10));
            *target++ = char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
            in += 4;
        }
    }
    return out;
}

const char* KindName(element value) {
    switch (value.type()) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
        return "an integer";
    case element_type::DOUBLE:
        return "a number with a fraction or exponent";
    case element_type::STRING:
        return "a string";
    case element_type::BOOL:
        return "a boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    return "a value";
}

bool ReadState::FailKind(const char* expected, element value) {
    return Fail(u"expected " + QLatin1StringView(expected) + u", got " +
                QLatin1StringView(KindName(value)));
}

// Called as the reads return, so the innermost segment arrives first. It returns false so that a
// caller can add its segment and pass the failure on in one statement.
bool ReadState::AtMember(std::string_view name) {
    reversedPath_.push_back('.' + std::string(name));
    return false;
}

bool ReadState::AtIndex(std::size_t index) {
    reversedPath_.push_back('[' + std::to_string(index) + ']');
    return false;
}

QString ReadState::Message() const {
    // A failure at the root has no segments, so the message stands alone. Otherwise they are
    // joined backwards: [2] followed by .items becomes $.items[2].
    if (reversedPath_.empty())
        return message_;
    std::string path = "$";
    for (auto segment = reversedPath_.rbegin(); segment != reversedPath_.rend(); ++segment)
        path += *segment;
    return message_ + u" at " + QString::fromUtf8(path.data(), qsizetype(path.size()));
}

bool KeyMatches(std::string_view key, std::string_view name) {
    return EqualIgnoringCase(key, name);
}

int FindMember(const JsonTypeInfo& info, std::string_view key, std::size_t expected) {
    const std::size_t count = info.Members.size();
    // The guess counts only on an exact match; a name in other letter case goes through the hash
    // table.
    if (expected < count && key == info.Members[expected].JsonName)
        return int(expected);
    // Masking needs a power-of-two size for NameSlots, and the probe stops at a match or at a
    // negative slot, so at least one slot must stay free or an unknown key would loop forever.
    // LowerNameHash ignores letter case, so Name and name start at the same slot.
    const std::size_t mask = info.NameSlots.size() - 1;
    for (std::size_t slot = LowerNameHash(key) & mask; info.NameSlots[slot] >= 0;
         slot = (slot + 1) & mask) {
        const int index = info.NameSlots[slot];
        const std::string_view name = info.Members[std::size_t(index)].JsonName;
        if (key == name || EqualIgnoringCase(key, name))
            return index;
    }
    return -1;
}

QString MissingMembersMessage(const JsonTypeInfo& info, std::uint64_t missing) {
    QStringList names;
    // Bit i stands for info.Members[i], the same numbering ReadRecord uses for its seen mask; 64
    // bits limit a record to 64 members.
    for (std::size_t i = 0; i < info.Members.size(); ++i)
        if (missing & (std::uint64_t{1} << i))
            names.append(u'\'' + Latin1(info.Members[i].JsonName) + u'\'');
    return info.Name +
           (names.size() == 1 ? u" is missing the required member "
                              : u" is missing the required members ") +
           names.join(u", ");
}

bool ReadBool(element value, bool& out, ReadState& state) {
    // A null fails here too and is not taken for false; ValueReader for std::optional handles null
    // before it gets this far.
    if (value.get_bool().get(out) != simdjson::SUCCESS)
        return state.FailKind("true or false", value);
    return true;
}

bool ReadText(element value, QString& out, ReadState& state) {
    // Null is accepted and gives a null QString instead of a failure.
    if (value.is_null()) {
        out = QString();
        return true;
    }
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        return state.FailKind("a string", value);
    out = Utf8Text(text);
    return true;
}

bool ReadInt64(element value, std::int64_t min, std::int64_t max, std::int64_t& out,
               ReadState& state) {
    switch (value.type()) {
    case element_type::INT64:
        out = value.get_int64().value_unsafe();
        break;
    // simdjson reports UINT64 for integers above the signed 64-bit maximum, so they are out of
    // range for every caller. The exception is an element that IsNegativeZeroInteger recognises,
    // which reads as 0.
    case element_type::UINT64:
        if (IsNegativeZeroInteger(value)) {
            out = 0;
            break;
        }
        return state.Fail(QStringLiteral("the number is out of range"));
    case element_type::STRING:
        // A number in a string counts only when the option allows it. It leaves the switch like a
        // plain number, so the range check below applies to both.
        if (DefaultJsonOptions.NumbersFromStrings &&
            ParseIntegerText(value.get_string().value_unsafe(), out))
            break;
        return state.Fail(QStringLiteral("expected an integer, got a string that holds none"));
    default:
        return state.FailKind("an integer", value);
    }
    // out already holds the value when this fails, so callers pass a local and copy it after
    // success.
    if (out < min || out > max)
        return state.Fail(QStringLiteral("the number is out of range"));
    return true;
}

bool ReadEnumNumber(element value, std::int32_t& out, ReadState& state) {
    std::int64_t number = 0;
    // The enum names were tried before this call, so a string that is no integer here is an
    // unknown name and gets its own message. The parsed number is discarded; ReadInt64 parses it
    // again and applies the 32-bit range.
    if (value.is_string() && !ParseIntegerText(value.get_string().value_unsafe(), number))
        return state.Fail(
            QStringLiteral("expected a member name or a number, got an unknown name"));
    if (!value.is_string() && !value.is_number())
        return state.FailKind("a member name or a number", value);
    if (!ReadInt64(value, std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::int32_t>::max(), number, state))
        return false;
    out = std::int32_t(number);
    return true;
}

bool ReadDouble(element value, double& out, ReadState& state) {
    switch (value.type()) {
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        // Integers are converted to double, so those beyond 2^53 may be rounded. Negative zero is
        // handled apart because an integer cannot carry its sign.
        out = IsNegativeZeroInteger(value) ? -0.0 : value.get_double().value_unsafe();
        return true;
    case element_type::STRING:
        if (DefaultJsonOptions.NumbersFromStrings &&
            ParseNumberText(value.get_string().value_unsafe(), out))
            return true;
        return state.Fail(QStringLiteral("expected a number, got a string that holds none"));
    default:
        return state.FailKind("a number", value);
    }
}

bool ReadDateTime(element value, DateTimeOffset& out, ReadState& state) {
    std::string_view text;
    // Null fails here as any other kind does, so a date-time that may be null has to be read as a
    // std::optional.
    if (value.get_string().get(text) != simdjson::SUCCESS)
        return state.FailKind("a date-time string", value);
    if (!ParseDateTime(text, out))
        return state.Fail(QStringLiteral("expected an ISO 8601 date-time, got another string"));
    return true;
}

bool ReadBase64(element value, ByteArray& out, ReadState& state) {
    if (value.is_null()) {
        // Null gives a null ByteArray, while an empty string goes on below to one made from zero
        // bytes.
        out = nullptr;
        return true;
    }
    std::string_view text;
    if (value.get_string().get(text) != simdjson::SUCCESS)
        return state.FailKind("a base64 string", value);
    QByteArray bytes("", 0);
    if (!text.empty() && !DecodeBase64(text, bytes))
        return state.Fail(QStringLiteral("the string is not valid base64"));
    out = ByteArray(std::move(bytes));
    return true;
}

bool ParseDocument(QByteArrayView utf8, element& root, QString& error) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // The mark is not part of the JSON grammar, so it is cut off before the parser sees the text.
    if (utf8.startsWith(QByteArrayView(ByteOrderMark.data(), qsizetype(ByteOrderMark.size()))))
        utf8 = utf8.sliced(qsizetype(ByteOrderMark.size()));
    simdjson::dom::parser& parser = ReadyParser();
    const auto parse = [&](QByteArrayView json) {
        // An empty view may hold a null pointer, so the parser gets a valid one and reports the
        // empty text as an ordinary error.
        const char* data = json.isEmpty() ? "" : json.data();
        return parser.parse(data, std::size_t(json.size())).get(root);
    };
    simdjson::error_code code = parse(utf8);
    // Lone surrogate escapes read as U+FFFD; a document with one is parsed a second time.
    std::optional<QByteArray> repaired;
    // A second parse is tried only after a string error and when there is something to replace. If
    // it fails as well, code still holds the first error, which is the one reported. The DOM keeps
    // its own copy of the strings, so repaired may be destroyed on return while root stays usable.
    if (code == simdjson::STRING_ERROR && (repaired = WithLoneSurrogateEscapesReplaced(utf8)) &&
        parse(*repaired) == simdjson::SUCCESS) {
        code = simdjson::SUCCESS;
    }
    if (code == simdjson::SUCCESS) {
        // Needs a finished parse and must come before any value is read, since ReadInt64 and
        // ReadDouble ask IsNegativeZeroInteger about their elements.
        MarkNegativeZeroIntegers(utf8, parser);
        return true;
    }
    error = u"not valid JSON: " + QString::fromLatin1(simdjson::error_message(code));
    return false;
}

void ReleaseGrownParser() {
    ThreadParser& state = ThisThreadParser();
    if (state.Parser.capacity() <= RetainedParserCapacity)
        return;
    // Replacing the parser frees its DOM, so elements and string views from the last parse are
    // invalid afterwards. ReadDocument therefore runs this from a scope guard, after the values
    // have been copied out.
    state.Parser = simdjson::dom::parser();
    // Without this reset, ReadyParser would skip the allocation that sets the depth limit on the
    // new parser.
    state.Allocated = false;
}

} // namespace Brenvik::json_detail

namespace Brenvik {

QString JsonParseError(QByteArrayView utf8) {
    json_detail::element root;
    QString error;
    // The result can be ignored because error stays null on success and is filled on failure. It
    // is a QString of its own, so it outlives the release of the parser.
    json_detail::ParseDocument(utf8, root, error);
    json_detail::ReleaseGrownParser();
    return error;
}

} // namespace Brenvik
