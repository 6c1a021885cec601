#pragma once

#include <QString>
#include <QStringView>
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

// None, empty or white space only.
inline bool IsBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

// The parts that are not blank, joined with PartSeparator; the empty text when none is left.
inline QString JoinParts(std::initializer_list<QString> parts) {
    QString line = QStringLiteral("");
    for (const QString& part : parts) {
        if (IsBlank(part))
            continue;
        if (!line.isEmpty())
            line += PartSeparator;
        line += part;
    }
    return line;
}

} // namespace Brenvik::SharedTexts
