#include "viewmodels/ScoreStyling.h"

#include "style/Palette.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik::ScoreStyling {

// Each text is parsed once; callers get their own copy of the colour value.
QColor BrushForScore(int score) {
    static const QColor positive = Palette::ColorOf(Palette::PositiveScoreColor);
    static const QColor other = Palette::ColorOf(Palette::OtherScoreColor);
    return score > 0 ? positive : other;
}

QString ScoreText(const FeedItem& item) {
    if (item.Score <= 0)
        return NoScoreText.toString();
    return ScorePrefix + QString::number(item.Score) + SharedTexts::CountSuffix;
}

} // namespace Brenvik::ScoreStyling
