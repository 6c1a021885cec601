/*
 * Converts UTF-16 text to percent-encoded UTF-8 in one pass. The helpers write through one output
 * pointer and advance it without a bounds check, so the buffer is sized for the worst case first
 * and cut to the written length at the end.
 */
#include "text/UriDataEscape.h"

namespace Brenvik {

namespace {

constexpr char16_t Hex[] = u"0123456789ABCDEF";

bool IsUnreserved(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

void AppendEscapedByte(QChar*& out, unsigned b) {
    *out++ = u'%';
    *out++ = QChar(Hex[b >> 4]);
    *out++ = QChar(Hex[b & 0x0F]);
}

// The lead byte marks the sequence length and each later byte carries six bits. U+AC00 takes the
// third branch: 0xEA, 0xB0, 0x80, written as %EA%B0%80.
void AppendEscapedCodePoint(QChar*& out, char32_t c) {
    if (c < 0x80) {
        AppendEscapedByte(out, c);
    } else if (c < 0x800) {
        AppendEscapedByte(out, 0xC0 | (c >> 6));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        AppendEscapedByte(out, 0xE0 | (c >> 12));
        AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    } else {
        AppendEscapedByte(out, 0xF0 | (c >> 18));
        AppendEscapedByte(out, 0x80 | ((c >> 12) & 0x3F));
        AppendEscapedByte(out, 0x80 | ((c >> 6) & 0x3F));
        AppendEscapedByte(out, 0x80 | (c & 0x3F));
    }
}

} // namespace

QString EscapeUriData(QStringView text) {
    // At most 9 characters per code unit: three escaped bytes of a BMP character.
    QString result(text.size() * 9, Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsUnreserved(c.unicode())) {
            *out++ = c;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A pair gives four bytes, so 12 characters, within the 18 reserved for its two code
            // units.
            AppendEscapedCodePoint(out, QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            // U+FFFD takes three bytes, so a lone surrogate also stays within its 9 characters.
            AppendEscapedCodePoint(out, c.isSurrogate() ? char32_t(QChar::ReplacementCharacter)
                                                        : char32_t(c.unicode()));
        }
    }
    result.truncate(out - result.constData());
    return result;
}

} // namespace Brenvik
