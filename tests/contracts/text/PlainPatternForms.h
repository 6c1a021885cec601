#pragma once

// The plain backtracking forms of the filter patterns whose library texts guard white-space runs
// and digit runs to stay linear; the guarded texts must find exactly what these find.

#include "pattern/Pattern.h"

#include <QString>
#include <QStringView>

namespace Brenvik::PlainPatternForms {

const Pattern& TailCut();
const Pattern& Vicinity();
const Pattern& FloorUnit();
const Pattern& UnitNumber();
// TrailingVicinityPattern::StripAll with the plain vicinity form.
QString StripVicinity(QString text);

} // namespace Brenvik::PlainPatternForms
