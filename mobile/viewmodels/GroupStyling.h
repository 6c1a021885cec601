#pragma once

#include "records/GroupInfo.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// Badge colour, level colour and progress text of a group, for rows, the group page and the map.
namespace Brenvik::GroupStyling {

// The kind codes the server sends in GroupInfo::Kind, compared exactly.
inline constexpr std::array<QStringView, 13> KindCodes{
    u"Art",   u"Info",  u"Kids",   u"News",    u"Shop",     u"Hobby",     u"Local",
    u"Games", u"Party", u"Market", u"Outdoor", u"Festival", u"Exhibition"};
// Groups of this kind have no end, so a missing level gives no progress text.
inline constexpr QStringView OpenEndedKind = KindCodes[12];

inline constexpr QStringView ClosedText = u"마감";
inline constexpr QStringView LastDayText = u"오늘 마감";
inline constexpr QStringView DaysLeftPrefix = u"D-";
inline constexpr QStringView NoDeadlineText = u"상시";

static_assert(KindCodes[0].size() == 3 && KindCodes[4].size() == 4 && KindCodes[8].size() == 5 &&
              KindCodes[9].size() == 6 && KindCodes[10].size() == 7 && KindCodes[11].size() == 8 &&
              OpenEndedKind.size() == 10);
static_assert(ClosedText.size() == 2 && LastDayText.size() == 5 && DaysLeftPrefix.size() == 2 &&
              NoDeadlineText.size() == 2);

QColor BrushForKind(const QString& kind);
QColor BrushForLevel(std::optional<int> level);
// Never null.
QString ProgressText(const GroupInfo& group);

} // namespace Brenvik::GroupStyling
