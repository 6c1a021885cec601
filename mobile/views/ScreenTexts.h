#pragma once

#include <QStringView>

// Captions that several screens show alike; each screen's texts class hands them to QML.
namespace Brenvik::ScreenTexts {

// The refresh button of the search, feed and browse screens.
inline constexpr QStringView RefreshToolTip = u"새로고침";
// Below the result lists of the search, feed and browse screens.
inline constexpr QStringView LoadMore = u"더 보기";
// The location-override boxes of the search and browse screens.
inline constexpr QStringView LocationPrompt = u"기준 위치 (주소나 장소 이름 입력)";
inline constexpr QStringView ApplyLocation = u"위치 적용하기";
inline constexpr QStringView ClearLocation = u"기기 위치 사용";
// The server action beside the status line of the search and browse screens.
inline constexpr QStringView ServerAction = u"서버 목록 새로고침";
// The second filter's caption and the mark of followed results and groups (search and browse).
inline constexpr QStringView FollowedMark = u"★";
static_assert(RefreshToolTip.size() == 4 && LoadMore.size() == 4 && LocationPrompt.size() == 20 &&
              ApplyLocation.size() == 7 && ClearLocation.size() == 8 && ServerAction.size() == 10 &&
              FollowedMark.size() == 1);
// The website button and the follow toggle of the entity and group detail screens.
inline constexpr QStringView Website = u"웹 사이트";
inline constexpr QStringView Follow = u"관심 등록";
static_assert(Website.size() == 5 && Follow.size() == 5);

} // namespace Brenvik::ScreenTexts
