#include "json/JsonSourceRepairs.h"

#include <string_view>
#include <vector>

namespace Brenvik::json_detail {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The code unit of a \uXXXX escape at `at`, or -1.
int EscapedUnit(std::string_view json, std::size_t at) {
    if (at + 6 > json.size() || json[at] != '\\' || json[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (std::size_t i = at + 2; i < at + 6; ++i) {
        const int digit = HexValue(json[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsSurrogate(int unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

bool IsJsonWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Whether "-0" stands alone somewhere as a value would: after ':', ',' or '[' and not followed
// by more of a number. Texts such as "item-0" or "2024-03-01" do not count; a string that holds
// such a token costs only the exact pass.
bool MayHoldNegativeZeroInteger(std::string_view json) {
    for (std::size_t at = json.find("-0"); at != std::string_view::npos;
         at = json.find("-0", at + 2)) {
        if (at + 2 < json.size() && IsNumberCharacter(json[at + 2]))
            continue;
        std::size_t before = at;
        while (before > 0 && IsJsonWhitespace(json[before - 1]))
            --before;
        if (before == 0 || json[before - 1] == ':' || json[before - 1] == ',' ||
            json[before - 1] == '[')
            return true;
    }
    return false;
}

// The index after the closing quote of the string whose text starts at `from`.
std::size_t StringEnd(std::string_view json, std::size_t from) {
    for (std::size_t quote = json.find('"', from); quote != std::string_view::npos;
         quote = json.find('"', quote + 1)) {
        std::size_t backslashes = 0;
        while (quote - backslashes > from && json[quote - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return quote + 1;
    }
    return json.size();
}

// The document-order indexes, among all numbers outside strings, of the numbers spelled "-0".
std::vector<std::size_t> NegativeZeroIntegerIndexes(std::string_view json) {
    std::vector<std::size_t> indexes;
    std::size_t number = 0;
    for (std::size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            i = StringEnd(json, i + 1);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t start = i;
            while (i < json.size() && IsNumberCharacter(json[i]))
                ++i;
            if (json.substr(start, i - start) == "-0")
                indexes.push_back(number);
            ++number;
        } else {
            ++i;
        }
    }
    return indexes;
}

std::string_view View(QByteArrayView bytes) {
    return {bytes.data(), std::size_t(bytes.size())};
}

} // namespace

std::optional<QByteArray> WithLoneSurrogateEscapesReplaced(QByteArrayView bytes) {
    const std::string_view json = View(bytes);
    std::optional<QByteArray> repaired;
    for (std::size_t at = json.find('\\'); at != std::string_view::npos; at = json.find('\\', at)) {
        const int unit = EscapedUnit(json, at);
        if (!IsSurrogate(unit)) {
            at += 2; // any other escape, "\\" included
            continue;
        }
        const int next = EscapedUnit(json, at + 6);
        if (IsHighSurrogate(unit) && next >= 0xDC00 && next <= 0xDFFF) {
            at += 12;
            continue;
        }
        if (!repaired)
            repaired = bytes.toByteArray();
        repaired->replace(qsizetype(at + 2), 4, "fffd", 4);
        at += 6;
    }
    return repaired;
}

void MarkNegativeZeroIntegers(QByteArrayView bytes, simdjson::dom::parser& parser) {
    const std::string_view json = View(bytes);
    if (!MayHoldNegativeZeroInteger(json))
        return;
    const std::vector<std::size_t> indexes = NegativeZeroIntegerIndexes(json);
    if (indexes.empty())
        return;
    // The tape (simdjson's documented DOM layout): one word per value, the type in the top byte;
    // a number takes a second word with its value. Word 0 is the root, whose payload is the
    // index of the closing root word. Numbers come in document order.
    std::uint64_t* tape = parser.doc.tape.get();
    const std::size_t end = std::size_t(tape[0] & ((std::uint64_t{1} << 56) - 1));
    std::size_t number = 0;
    auto next = indexes.begin();
    for (std::size_t i = 1; i < end && next != indexes.end(); ++i) {
        const char type = char(tape[i] >> 56);
        if (type != 'l' && type != 'u' && type != 'd')
            continue;
        if (number++ == *next) {
            tape[i] = std::uint64_t('u') << 56;
            tape[i + 1] = 0;
            ++next;
        }
        ++i;
    }
}

} // namespace Brenvik::json_detail
