/*
 * Supplies the group screen's captions to QML as constant properties of a singleton, combining
 * headings kept here with the button captions shared through ScreenTexts.
 */
#pragma once

#include "views/ScreenTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the group screen.
class GroupDetailViewTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString WebsiteLabel READ WebsiteLabel CONSTANT FINAL)
    Q_PROPERTY(QString FollowLabel READ FollowLabel CONSTANT FINAL)
    Q_PROPERTY(QString EntriesHeading READ EntriesHeading CONSTANT FINAL)
    Q_PROPERTY(QString HighlightsHeading READ HighlightsHeading CONSTANT FINAL)
    Q_PROPERTY(QString DocumentHeading READ DocumentHeading CONSTANT FINAL)

public:
    static constexpr QStringView Entries = u"모임 항목";
    static constexpr QStringView Highlights = u"항목 요약 모아 보기";
    static constexpr QStringView Document = u"자세한 문서 내용 보기";
    // Pins the wording by length, spaces included: 항목 요약 모아 보기 is 2 + 1 + 2 + 1 + 2 + 1 + 2 = 11.
    // A changed heading needs its count changed with it.
    static_assert(Entries.size() == 5 && Highlights.size() == 11 && Document.size() == 12);

    using QObject::QObject;

    QString WebsiteLabel() const { return ScreenTexts::Website.toString(); }
    // Shared with the entity screen, so rewording it in ScreenTexts alters both.
    QString FollowLabel() const { return ScreenTexts::Follow.toString(); }
    QString EntriesHeading() const { return Entries.toString(); }
    QString HighlightsHeading() const { return Highlights.toString(); }
    QString DocumentHeading() const { return Document.toString(); }
};

} // namespace Brenvik
