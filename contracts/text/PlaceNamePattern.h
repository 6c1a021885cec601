#pragma once

// Whether a short location item names a place: a region name standing alone, a city, district or
// county name, a three-character name with a place-like last syllable, or a facility word right
// after a letter or digit.

#include "pattern/Pattern.h"

namespace Brenvik {

namespace PlaceNamePattern {

const Pattern& Instance();

} // namespace PlaceNamePattern

} // namespace Brenvik
