#pragma once

#include "records/Record.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>

// Texts that several view models show the same way. Page view models add their own texts next
// to their code; a text used by more than one of them belongs here.
namespace Brenvik::SharedTexts {

// Joins the parts of every meta and info line.
inline constexpr QStringView PartSeparator = u" · ";
// Joins keyword and tag lists.
inline constexpr QStringView ListSeparator = u", ";
// Opens the tag line of search rows and of the entity page.
inline constexpr QStringView TagPrefix = u"# ";
// Follows a text cut after 60 characters.
inline constexpr QStringView Ellipsis = u"…";
inline constexpr qsizetype CutLength = 60;
// The status text of an operation that failed in an unexpected way (not a service failure).
inline constexpr QStringView UnexpectedFailure = u"작업 중 예기치 않은 오류가 발생했습니다.";
// Stands for a group's missing region in rows and on the group page.
inline constexpr QStringView UnknownRegion = u"지역 정보 없음";

static_assert(PartSeparator.size() == 3 && ListSeparator.size() == 2 && TagPrefix.size() == 2 &&
              Ellipsis.size() == 1 && UnknownRegion.size() == 8);

// Follows a number of items: a page's total in the status line, a feed item's score.
inline constexpr QStringView CountSuffix = u"개";
// The entry of a category choice that stands for all categories (feed and browse pages).
inline constexpr QStringView AllCategoriesName = u"전체 분류";
// Sort orders that the search, browse and feed pages offer alike: newest first, by distance (search
// and browse), by name.
inline constexpr QStringView NewestSortLabel = u"최근 등록 순서";
inline constexpr QStringView DistanceSortLabel = u"거리순";
inline constexpr QStringView NameSortLabel = u"이름순";
// The location that distance sorting measures from: the device's, or <prefix><the typed place>.
inline constexpr QStringView NoLocationOverrideLabel = u"지정 위치 없음 (기기 위치)";
inline constexpr QStringView LocationOverridePrefix = u"기준: ";
static_assert(CountSuffix.size() == 1 && AllCategoriesName.size() == 5 &&
              NewestSortLabel.size() == 8 && DistanceSortLabel.size() == 3 &&
              NameSortLabel.size() == 3 && NoLocationOverrideLabel.size() == 16 &&
              LocationOverridePrefix.size() == 4);

// Titles of the section pages; the main view's tabs show the same texts.
inline constexpr QStringView SearchPageTitle = u"통합검색";
inline constexpr QStringView FeedPageTitle = u"소식";
inline constexpr QStringView BrowsePageTitle = u"모임목록 둘러보기";
inline constexpr QStringView AltBrowsePageTitle = u"행사";
static_assert(SearchPageTitle.size() == 4 && FeedPageTitle.size() == 2 &&
              BrowsePageTitle.size() == 9 && AltBrowsePageTitle.size() == 2);

// The parts that are not blank, joined with PartSeparator; the empty text when none is left.
// Rows build their lines on every read, so each part is tested once and the line written once.
inline QString JoinParts(std::initializer_list<QStringView> parts) {
    QVarLengthArray<QStringView, 8> shown;
    qsizetype size = -PartSeparator.size();
    for (const QStringView part : parts) {
        if (IsBlank(part))
            continue;
        shown.append(part);
        size += PartSeparator.size() + part.size();
    }
    if (shown.isEmpty())
        return QStringLiteral("");
    QString line(size, Qt::Uninitialized);
    QChar* out = std::copy(shown[0].begin(), shown[0].end(), line.data());
    for (qsizetype i = 1; i < shown.size(); ++i) {
        out = std::copy(PartSeparator.begin(), PartSeparator.end(), out);
        out = std::copy(shown[i].begin(), shown[i].end(), out);
    }
    return line;
}

} // namespace Brenvik::SharedTexts
