/*
 * Turns a feed item's raw counts and amount into labelled display rows. BuildDetailPairs picks the
 * rows and joins the fixed texts to the numbers. The main count goes straight to
 * FormatGroupedNumber, while the amount passes through FormatScaledAmount, which scales and rounds
 * it before using the same grouping. No state is kept between calls.
 */
#include "records/FeedItemText.h"

#include <array>
#include <cmath>

namespace Brenvik::FeedItemText {
namespace {

// "N<d>": digits grouped by thousands, d decimals.
constexpr QStringView NumberFormat = u"N0";
static_assert(NumberFormat.size() == 2 && NumberFormat[0] == u'N');
// Reads the digit after N, so N0 gives 0; FormatGroupedNumber does not compile with any other
// value.
constexpr int NumberDecimals = NumberFormat[1].unicode() - u'0';

constexpr QStringView CountLabel = u"전체수량";
constexpr QStringView CountPrefix = u"합계: ";
constexpr QStringView NumberSeparator = u"건 / ";
constexpr QStringView CountSuffix = u" 기준";
constexpr QStringView AmountLabel = u"추정 금액";
constexpr QStringView AmountPrefix = u"약 ";
constexpr QStringView AmountSuffix = u" (만 원 미만 반올림, 실제 금액과 다를 수 있음)";
constexpr QStringView SecondCountLabel = u"세부수량 현황";
constexpr QStringView SecondCountInfix = u"건 (";
constexpr QStringView SecondCountEnd = u")";
constexpr QStringView CountTextLabel = u"비고";
constexpr QStringView AmountUnit = u"만 원";
static_assert(CountLabel.size() == 4 && CountPrefix.size() == 4 && NumberSeparator.size() == 4);
static_assert(CountSuffix.size() == 3 && AmountLabel.size() == 5 && AmountPrefix.size() == 2);
static_assert(AmountSuffix.size() == 29 && SecondCountLabel.size() == 7);
static_assert(SecondCountInfix.size() == 3 && SecondCountEnd.size() == 1);
static_assert(CountTextLabel.size() == 2 && AmountUnit.size() == 3);

} // namespace

// Written by hand rather than through QLocale: feed rows format their counts on every read.
QString FormatGroupedNumber(std::int64_t value) {
    static_assert(NumberDecimals == 0, "whole numbers only");
    // Unsigned, so that the lowest value has a magnitude too.
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    // The longest result takes 26 characters: 19 digits, 6 commas and a sign.
    std::array<char16_t, 32> digits;
    char16_t* const end = digits.data() + digits.size();
    char16_t* first = end;
    // Fills the buffer backwards from its end, lowest digit first: 1234567 writes 7, 6, 5, a
    // comma, 4, 3, 2, a comma, then 1, and reads 1,234,567. The test for written == 0 lets zero
    // print one digit.
    for (int written = 0; written == 0 || magnitude != 0; ++written) {
        if (written != 0 && written % 3 == 0)
            *--first = u',';
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (value < 0)
        *--first = u'-';
    return QStringView(first, end).toString();
}

// Halves round away from zero: 15000 gives 2 and -15000 gives -2, while 4999 gives 0.
QString FormatScaledAmount(std::int64_t value) {
    // Rounded in double precision (amounts beyond 2^53 lose precision first). The result has at
    // most 15 digits, so it converts exactly, and a rounded -0.0 becomes 0, never "-0".
    const double units = std::round(static_cast<double>(value) / 10000.0);
    return FormatGroupedNumber(static_cast<std::int64_t>(units)) + AmountUnit;
}

QList<DetailPair> BuildDetailPairs(std::optional<int> count, std::optional<std::int64_t> amount,
                                   std::optional<int> secondCount, std::optional<int> thirdCount,
                                   const QString& unit, const QString& countText) {
    QList<DetailPair> pairs;
    // Without a count, the amount, secondCount and thirdCount are ignored, even when set.
    if (count) {
        pairs.append({CountLabel.toString(), CountPrefix + FormatGroupedNumber(*count) +
                                                 NumberSeparator + unit + CountSuffix});
        if (amount)
            pairs.append({AmountLabel.toString(),
                          AmountPrefix + FormatScaledAmount(*amount) + AmountSuffix});
        // This row appears with every count; a missing part shows as 0, and neither number is
        // grouped.
        pairs.append({SecondCountLabel.toString(), QString::number(secondCount.value_or(0)) +
                                                       NumberSeparator +
                                                       QString::number(thirdCount.value_or(0)) +
                                                       SecondCountInfix + unit + SecondCountEnd});
    }
    // Empty but non-null text still gets a row. Without a count it takes the count's label, so
    // that label appears at most once.
    if (!countText.isNull())
        pairs.append({(count ? CountTextLabel : CountLabel).toString(), countText});
    return pairs;
}

} // namespace Brenvik::FeedItemText
