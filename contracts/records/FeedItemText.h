#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace Brenvik::FeedItemText {

using DetailPair = std::pair<QString, QString>; // label, value

// A whole number grouped by thousands with ',' whatever the process locale.
QString FormatGroupedNumber(std::int64_t value);

// An amount held in ten-thousandths of its display unit, rounded to a whole number of display
// units and grouped by thousands, followed by the unit.
QString FormatScaledAmount(std::int64_t value);

// The first detail rows of a feed item (label, value), from its count members; a new list on
// every call.
QList<DetailPair> BuildDetailPairs(std::optional<int> count, std::optional<std::int64_t> amount,
                                   std::optional<int> secondCount, std::optional<int> thirdCount,
                                   const QString& unit, const QString& countText);

} // namespace Brenvik::FeedItemText
