#pragma once

#include "pattern/Pattern.h"

#include <QStringView>

namespace Brenvik {

// A Korean road-name address anywhere in free text: an optional first-level division, unit
// names (city, county, district, town, neighbourhood), a road name ending in 로, 길 or 대로 and a
// building number, with an optional parenthesised note. Three branches, tried in order at each
// start: province-led, district-led, road-led. RoadNameGroup holds the road name of the
// province-led direct form and of the road-led branch only.
namespace RoadAddressPattern {

const Pattern& Instance();
inline constexpr QStringView RoadNameGroup = u"road";

// The pattern text built from PlaceVocabulary. Shortcuts (look-ahead gates before the branch
// heads, the run check of the road-led branch) only save work; without them the text matches
// the same, slower, and serves as the reference that tests compare with.
enum class Shortcuts { On, Off };
QString BuildText(Shortcuts shortcuts = Shortcuts::On);

} // namespace RoadAddressPattern

} // namespace Brenvik
