#include "json/JsonWriteEngine.h"

namespace Brenvik::json_detail {

namespace {

char* Digits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char('0' + value % 10);
    return out + width;
}

} // namespace

// yyyy-MM-ddTHH:mm:ss, a fraction only when it is not zero (no trailing zeros), then the offset
// as +HH:mm (never Z). A default-constructed date-time is the zero date-time.
bool WriteDateTime(JsonWriter& writer, const DateTimeOffset& value) {
    DateTimeOffset moment = value.isValid() ? value : DefaultDateTimeOffset();
    // The wire offset is whole minutes; a local time with a seconds offset (old local mean time)
    // is written at its offset cut to the minute, the same instant.
    const int offset = moment.offsetFromUtc() / 60 * 60;
    if (offset != moment.offsetFromUtc())
        moment = moment.toOffsetFromUtc(offset);
    const QDate date = moment.date();
    const QTime time = moment.time();
    if (date.year() < 1 || date.year() > 9999)
        return writer.Fail(QStringLiteral("the date-time lies outside the years 1 to 9999"));
    char text[40];
    char* out = text;
    *out++ = '"';
    out = Digits(out, date.year(), 4);
    *out++ = '-';
    out = Digits(out, date.month(), 2);
    *out++ = '-';
    out = Digits(out, date.day(), 2);
    *out++ = 'T';
    out = Digits(out, time.hour(), 2);
    *out++ = ':';
    out = Digits(out, time.minute(), 2);
    *out++ = ':';
    out = Digits(out, time.second(), 2);
    if (int fraction = time.msec(); fraction != 0) {
        int width = 3;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        *out++ = '.';
        out = Digits(out, fraction, width);
    }
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    *out++ = offset < 0 ? '-' : '+';
    out = Digits(out, minutes / 60, 2);
    *out++ = ':';
    out = Digits(out, minutes % 60, 2);
    *out++ = '"';
    writer.AsciiValue(std::string_view(text, std::size_t(out - text)));
    return true;
}

} // namespace Brenvik::json_detail
