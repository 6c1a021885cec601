#pragma once

#include "records/EntityCategory.h"

#include <QColor>

// The colour that marks an entity category in result rows and on the entity page.
namespace Brenvik::CategoryBrushes {

QColor BrushFor(EntityCategory category);

} // namespace Brenvik::CategoryBrushes
