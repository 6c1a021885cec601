#pragma once

#include "pattern/Pattern.h"

#include <QStringView>

namespace Brenvik {

// The whole input is 8 to 64 ASCII letters and digits, optionally followed by one final line
// feed: the form of a relay route id. \Z is "end, or before a final line feed" under the line
// feed convention that every pattern is compiled with.
namespace AlnumTokenPattern {

inline constexpr QStringView Text = u"\\A[0-9A-Za-z]{8,64}\\Z";
static_assert(Text.size() == 21);

// Built and compiled at first use; the match time-out is the patterns' shared one.
const Pattern& Instance();

} // namespace AlnumTokenPattern

} // namespace Brenvik
