/*
 * Supplies the non-template parts of record defaults, hashing and text. The hash functions must
 * agree with the ValueEquals overloads: values that compare equal have to hash alike.
 */
#include "records/Record.h"

#include <QHash>
#include <array>
#include <bit>
#include <charconv>

namespace Brenvik {

DateTimeOffset DefaultDateTimeOffset() {
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::OffsetFromUTC, 0);
}

// The function-local static gives every caller the same collection, which identity comparison
// relies on.
const TextArray& EmptyTextArray() {
    static const TextArray empty = TextArray::New();
    return empty;
}

namespace detail {

std::uint32_t ValueHash(const QString& value) {
    if (value.isNull())
        return 0;
    return static_cast<std::uint32_t>(qHash(QStringView(value), size_t{0}));
}

std::uint32_t ValueHash(double value) {
    // ValueEquals treats all NaNs as equal whatever their bits, so they share one hash.
    if (std::isnan(value))
        return 0x7ff80000u;
    if (value == 0.0)
        return 0; // +0.0 and -0.0 are equal, so they hash alike
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

std::uint32_t ValueHash(const QDateTime& value) {
    if (!value.isValid())
        return 0;
    // Hashes the instant without the offset, as equality does: 09:00 at +09:00 and 00:00 at +00:00
    // on the same date match.
    return ValueHash(static_cast<std::int64_t>(value.toMSecsSinceEpoch()));
}

QString NumberText(std::int64_t value) {
    return QString::number(value);
}

QString NumberText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // at most 24 characters.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString DateTimeText(const QDateTime& value) {
    return value.toString(Qt::ISODateWithMs);
}

} // namespace detail
} // namespace Brenvik
