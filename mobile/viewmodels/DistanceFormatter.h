#pragma once

#include <QString>
#include <QStringView>

// A distance as shown in rows and on pages: one decimal below 10, a whole number from 10 on, in
// the current locale's digits and decimal mark, followed by the unit.
namespace Brenvik::DistanceFormatter {

inline constexpr QStringView Unit = u"km";
static_assert(Unit.size() == 2);

QString FormatDistance(double distance);

} // namespace Brenvik::DistanceFormatter
