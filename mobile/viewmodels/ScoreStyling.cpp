#include "viewmodels/ScoreStyling.h"

#include "viewmodels/Palette.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik::ScoreStyling {

QColor BrushForScore(int score) {
    return Palette::ColorOf(score > 0 ? Palette::PositiveScoreColor : Palette::OtherScoreColor);
}

QString ScoreText(const FeedItem& item) {
    if (item.Score <= 0)
        return NoScoreText.toString();
    return ScorePrefix + QString::number(item.Score) + SharedTexts::CountSuffix;
}

} // namespace Brenvik::ScoreStyling
