/*
 * Supplies the feed screen's captions to QML as constant properties of a singleton, each getter
 * turning a fixed view into a QString.
 */
#pragma once

#include "views/ScreenTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the feed screen.
class FeedPageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString SearchWatermark READ SearchWatermark CONSTANT FINAL)
    Q_PROPERTY(QString IncludeLabel READ IncludeLabel CONSTANT FINAL)
    Q_PROPERTY(QString DownvotedBadge READ DownvotedBadge CONSTANT FINAL)
    Q_PROPERTY(QString BodyBadge READ BodyBadge CONSTANT FINAL)
    Q_PROPERTY(QString UpvotedMarker READ UpvotedMarker CONSTANT FINAL)

public:
    static constexpr QStringView SearchHint = u"피드 항목의 이름이나 태그로 검색하기";
    static constexpr QStringView Include = u"진행 포함";
    static constexpr QStringView Downvoted = u"비추";
    static constexpr QStringView Body = u"메모";
    // Sizes count UTF-16 units, one for each Hangul syllable or space here: 진행 포함 is 2 + 1 + 2 =
    // 5. Editing a caption without its count stops the build.
    static_assert(SearchHint.size() == 20 && Include.size() == 5 && Downvoted.size() == 2 &&
                  Body.size() == 2);

    using QObject::QObject;

    QString SearchWatermark() const { return SearchHint.toString(); }
    QString IncludeLabel() const { return Include.toString(); }
    QString DownvotedBadge() const { return Downvoted.toString(); }
    QString BodyBadge() const { return Body.toString(); }
    // Comes from ScreenTexts, so changing the star there changes the search screen's followed mark
    // too.
    QString UpvotedMarker() const { return ScreenTexts::FollowedMark.toString(); }
};

} // namespace Brenvik
