/*
 * Chooses the colours and the progress text of a group from its kind, countdown and marked flag.
 * Values that match no rule get the default colour.
 */
#include "viewmodels/GroupStyling.h"

#include "style/Palette.h"

namespace Brenvik::GroupStyling {

namespace {

// KindColors index (0-based) of each kind code, in KindCodes order.
constexpr std::array<std::size_t, 13> KindColorIndex{0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 2, 6, 9};

} // namespace

QColor BrushForKind(const QString& kind) {
    for (std::size_t i = 0; i < KindCodes.size(); ++i) {
        // Kinds can share a colour: "Outdoor" is code 10, whose entry is 2, the same as for
        // "Kids".
        if (kind == KindCodes[i])
            return Palette::ColorOf(Palette::KindColors[KindColorIndex[i]]);
    }
    return Palette::ColorOf(Palette::DefaultKindColor);
}

QColor BrushForLevel(std::optional<int> level) {
    // Levels 0 to 3 are near and 4 to 7 later; a negative, larger or missing level falls through
    // to the default.
    if (level && *level >= 0 && *level <= 3)
        return Palette::ColorOf(Palette::NearLevelColor);
    if (level && *level >= 4 && *level <= 7)
        return Palette::ColorOf(Palette::LaterLevelColor);
    return Palette::ColorOf(Palette::DefaultKindColor);
}

QString ProgressText(const GroupInfo& group) {
    // Marked wins over any countdown, even one with days left.
    if (group.IsMarked)
        return ClosedText.toString();
    if (const std::optional<int> level = group.Countdown) {
        // A passed countdown shows nothing, 0 the last-day text, and 3 gives "D-3".
        if (*level < 0)
            return QStringLiteral("");
        if (*level == 0)
            return LastDayText.toString();
        return DaysLeftPrefix + QString::number(*level);
    }
    // Reached only without a countdown, so an open-ended kind that has one still shows it.
    if (group.Kind == OpenEndedKind)
        return QStringLiteral("");
    return NoDeadlineText.toString();
}

} // namespace Brenvik::GroupStyling
