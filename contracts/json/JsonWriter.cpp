/*
 * Builds compact JSON text in one growing byte buffer. The writing methods reserve room for their
 * worst case, write through a raw pointer, and commit the end they reached, so the buffer is
 * larger than the text until Take cuts it. A single flag, needsComma_, carries the separator state
 * between calls: a finished value sets it, and an opening bracket or a member name clears it. The
 * writer does not check nesting or that a name is followed by a value; the caller must keep the
 * calls in a valid order.
 */
#include "json/JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Brenvik {

namespace {

constexpr qsizetype InitialCapacity = 1024;
constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr char Base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// ASCII characters written as they are; everything else is escaped.
constexpr std::array<bool, 128> PassThrough = [] {
    std::array<bool, 128> table{};
    // The range stops before 0x7F, so the delete character is escaped along with the control
    // characters below 0x20.
    for (int c = 0x20; c < 0x7F; ++c)
        table[c] = true;
    for (char c : {'"', '\\', '<', '>', '&', '\'', '+', '`'})
        table[static_cast<unsigned char>(c)] = false;
    return table;
}();

char* EscapeUnit(char* out, char16_t unit) {
    *out++ = '\\';
    switch (unit) {
    case u'\n':
        *out++ = 'n';
        return out;
    case u'\r':
        *out++ = 'r';
        return out;
    case u'\t':
        *out++ = 't';
        return out;
    case u'\b':
        *out++ = 'b';
        return out;
    case u'\f':
        *out++ = 'f';
        return out;
    case u'\\':
        *out++ = '\\';
        return out;
    default:
        break;
    }
    *out++ = 'u';
    *out++ = HexDigits[(unit >> 12) & 0xF];
    *out++ = HexDigits[(unit >> 8) & 0xF];
    *out++ = HexDigits[(unit >> 4) & 0xF];
    *out++ = HexDigits[unit & 0xF];
    return out;
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

JsonWriter::JsonWriter()
    : buffer_(InitialCapacity, Qt::Uninitialized) {}

// Makes room for `bytes` more characters and returns the place to write them. Doubling keeps
// repeated growth cheap: with 1000 of 1024 bytes used, asking for 100 grows the buffer to 2048.
// The pointer is good only until the next Reserve, which may move the buffer, and nothing counts
// as written before Commit.
char* JsonWriter::Reserve(qsizetype bytes) {
    if (size_ + bytes > buffer_.size())
        buffer_.resize(std::max(buffer_.size() * 2, size_ + bytes));
    return buffer_.data() + size_;
}

void JsonWriter::Put(char c) {
    char* out = Reserve(1);
    *out++ = c;
    Commit(out);
}

void JsonWriter::Separate() {
    if (needsComma_)
        Put(',');
}

void JsonWriter::BeginObject() {
    Separate();
    Put('{');
    needsComma_ = false;
}

void JsonWriter::EndObject() {
    Put('}');
    // The closed object is itself a finished value, so whatever follows it in the parent needs a
    // comma.
    needsComma_ = true;
}

void JsonWriter::BeginArray() {
    Separate();
    Put('[');
    needsComma_ = false;
}

void JsonWriter::EndArray() {
    Put(']');
    needsComma_ = true;
}

void JsonWriter::Name(std::string_view encoded) {
    char* out = Reserve(qsizetype(encoded.size()) + 1);
    if (needsComma_)
        *out++ = ',';
    std::memcpy(out, encoded.data(), encoded.size());
    Commit(out + encoded.size());
    // The value belongs directly after the colon, so the comma owed is cleared here and set again
    // by the value.
    needsComma_ = false;
}

void JsonWriter::Key(QStringView key) {
    // Six characters is the longest escape of one code unit; the other four are the comma, two
    // quotes and the colon.
    char* out = Reserve(key.size() * 6 + 4);
    if (needsComma_)
        *out++ = ',';
    *out++ = '"';
    out = Escape(out, key);
    *out++ = '"';
    *out++ = ':';
    Commit(out);
    needsComma_ = false;
}

void JsonWriter::Null() {
    AsciiValue("null");
}

void JsonWriter::Bool(bool value) {
    AsciiValue(value ? "true" : "false");
}

void JsonWriter::Int(std::int64_t value) {
    // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code is not looked at.
    char* out = Reserve(24);
    if (needsComma_)
        *out++ = ',';
    out = std::to_chars(out, out + 21, value).ptr;
    Commit(out);
    needsComma_ = true;
}

bool JsonWriter::Double(double value) {
    if (!std::isfinite(value))
        return Fail(QStringLiteral("cannot write a number that is not finite"));
    char* out = Reserve(40);
    if (needsComma_)
        *out++ = ',';
    out = std::to_chars(out, out + 32, value).ptr;
    Commit(out);
    needsComma_ = true;
    return true;
}

void JsonWriter::String(QStringView text) {
    char* out = Reserve(text.size() * 6 + 3);
    if (needsComma_)
        *out++ = ',';
    *out++ = '"';
    out = Escape(out, text);
    *out++ = '"';
    Commit(out);
    needsComma_ = true;
}

void JsonWriter::Base64(QByteArrayView bytes) {
    // Every started group of three bytes gives four characters; the extra three are the comma and
    // the quotes.
    char* out = Reserve((bytes.size() + 2) / 3 * 4 + 3);
    if (needsComma_)
        *out++ = ',';
    *out++ = '"';
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t triple = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        *out++ = Base64Alphabet[(triple >> 18) & 0x3F];
        *out++ = Base64Alphabet[(triple >> 12) & 0x3F];
        *out++ = Base64Alphabet[(triple >> 6) & 0x3F];
        *out++ = Base64Alphabet[triple & 0x3F];
    }
    // One or two bytes left over are padded to a full group of four. The single byte 0x4D gives
    // the indexes 19 and 16, so it is written as TQ==.
    if (const qsizetype rest = bytes.size() - i; rest > 0) {
        const std::uint32_t triple = (in[i] << 16) | (rest == 2 ? in[i + 1] << 8 : 0);
        *out++ = Base64Alphabet[(triple >> 18) & 0x3F];
        *out++ = Base64Alphabet[(triple >> 12) & 0x3F];
        *out++ = rest == 2 ? Base64Alphabet[(triple >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    *out++ = '"';
    Commit(out);
    needsComma_ = true;
}

void JsonWriter::AsciiValue(std::string_view text) {
    char* out = Reserve(qsizetype(text.size()) + 1);
    if (needsComma_)
        *out++ = ',';
    std::memcpy(out, text.data(), text.size());
    Commit(out + text.size());
    needsComma_ = true;
}

// Keeps the first error, which is nearest to the cause, and returns false so that a caller can
// fail and return in one statement.
bool JsonWriter::Fail(QString error) {
    if (error_.isEmpty())
        error_ = std::move(error);
    return false;
}

// Cuts off the reserved but unwritten tail and hands the buffer over. Size and comma state start
// again from zero, but a recorded error stays.
QByteArray JsonWriter::Take() {
    buffer_.truncate(size_);
    size_ = 0;
    needsComma_ = false;
    return std::move(buffer_);
}

char* JsonWriter::Escape(char* out, QStringView text) {
    const char16_t* unit = text.utf16();
    const char16_t* end = unit + text.size();
    for (; unit != end; ++unit) {
        const char16_t c = *unit;
        if (c < 0x80 && PassThrough[c]) {
            *out++ = char(c);
        } else if (IsHighSurrogate(c) && unit + 1 != end && IsLowSurrogate(unit[1])) {
            out = EscapeUnit(out, c);
            out = EscapeUnit(out, *++unit);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            out = EscapeUnit(out, u'\uFFFD'); // a lone surrogate is no character
        } else {
            out = EscapeUnit(out, c);
        }
    }
    return out;
}

void JsonWriter::AppendEscaped(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Grows to the worst case first because Escape does no bounds checks, then trims to the end it
    // reports.
    out.resize(start + text.size() * 6);
    char* end = Escape(out.data() + start, text);
    out.truncate(end - out.data());
}

} // namespace Brenvik
