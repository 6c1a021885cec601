/*
 * Looks an entity category up in the palette's colour table by its numeric value; a negative or
 * too large value gets the fallback colour.
 */
#include "viewmodels/CategoryBrushes.h"

#include "style/Palette.h"

namespace Brenvik::CategoryBrushes {

QColor BrushFor(EntityCategory category) {
    const auto value = static_cast<std::int32_t>(category);
    if (value < 0 || value >= std::int32_t(Palette::CategoryColors.size()))
        return Palette::ColorOf(Palette::OtherCategoryColor);
    return Palette::ColorOf(Palette::CategoryColors[std::size_t(value)]);
}

} // namespace Brenvik::CategoryBrushes
