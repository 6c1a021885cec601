#pragma once

#include "records/FeedItem.h"

#include <QColor>
#include <QString>
#include <QStringView>

// The score caption and colour that feed rows and the item page share.
namespace Brenvik::ScoreStyling {

// Shown instead of a score of zero or below.
inline constexpr QStringView NoScoreText = u"추천 수 없음";
inline constexpr QStringView ScorePrefix = u"추천 수 ";
static_assert(NoScoreText.size() == 7 && ScorePrefix.size() == 5);

// A fresh colour: the positive colour above zero, the other colour at zero and below.
QColor BrushForScore(int score);

// The prefix, the score and the count suffix; the fixed text when the score is not positive.
QString ScoreText(const FeedItem& item);

} // namespace Brenvik::ScoreStyling
