/*
 * Supplies the entity screen's captions to QML through a singleton whose constant properties each
 * call a getter. A getter copies a compile-time UTF-16 view into a new QString; the views belong
 * to this class or, for the two captions shared with the group screen, to ScreenTexts. The
 * properties carry no change signal, so a caption must not vary while the program runs.
 */
#pragma once

#include "views/ScreenTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the entity screen.
class EntityDetailViewTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString WebsiteLabel READ WebsiteLabel CONSTANT FINAL)
    Q_PROPERTY(QString ActionLabel READ ActionLabel CONSTANT FINAL)
    Q_PROPERTY(QString FollowLabel READ FollowLabel CONSTANT FINAL)
    Q_PROPERTY(QString DetailsTab READ DetailsTab CONSTANT FINAL)
    Q_PROPERTY(QString FormTab READ FormTab CONSTANT FINAL)
    Q_PROPERTY(QString FormNote READ FormNote CONSTANT FINAL)
    Q_PROPERTY(QString ResetLabel READ ResetLabel CONSTANT FINAL)
    Q_PROPERTY(QString SaveLabel READ SaveLabel CONSTANT FINAL)

public:
    static constexpr QStringView Action = u"정보 확인 요청";
    static constexpr QStringView Details = u"상세 정보";
    static constexpr QStringView Form = u"입력 양식";
    // Tells the user that nothing reaches the server before save is pressed, so the wording must
    // change if the form ever saves by itself.
    static constexpr QStringView Note = u"서버가 정한 양식입니다. 저장을 눌러야 서버에 보내집니다.";
    static constexpr QStringView Reset = u"처음 상태로";
    static constexpr QStringView Save = u"양식 저장";

    using QObject::QObject;

    QString WebsiteLabel() const { return ScreenTexts::Website.toString(); }
    QString ActionLabel() const { return Action.toString(); }
    QString FollowLabel() const { return ScreenTexts::Follow.toString(); }
    QString DetailsTab() const { return Details.toString(); }
    QString FormTab() const { return Form.toString(); }
    QString FormNote() const { return Note.toString(); }
    QString ResetLabel() const { return Reset.toString(); }
    QString SaveLabel() const { return Save.toString(); }
};

} // namespace Brenvik
