#pragma once

#include <QStringView>

// Captions that several screens show alike; each screen's texts class hands them to QML.
namespace Brenvik::ScreenTexts {

// The second filter's caption and the mark of followed results and groups (search and browse).
inline constexpr QStringView FollowedMark = u"★";
static_assert(FollowedMark.size() == 1);
// The website button and the follow toggle of the entity and group detail screens.
inline constexpr QStringView Website = u"웹 사이트";
inline constexpr QStringView Follow = u"관심 등록";
static_assert(Website.size() == 5 && Follow.size() == 5);

} // namespace Brenvik::ScreenTexts
