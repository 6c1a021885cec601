/*
 * Supplies the search screen's captions to QML as constant properties of a singleton, with the
 * followed mark taken from ScreenTexts.
 */
#pragma once

#include "views/ScreenTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the search screen.
class SearchViewTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString SearchPrompt READ SearchPrompt CONSTANT FINAL)
    Q_PROPERTY(QString FirstFilterLabel READ FirstFilterLabel CONSTANT FINAL)
    Q_PROPERTY(QString FollowedMark READ FollowedMark CONSTANT FINAL)
    Q_PROPERTY(QString AllCategoriesLabel READ AllCategoriesLabel CONSTANT FINAL)
    Q_PROPERTY(QString FormBadge READ FormBadge CONSTANT FINAL)

public:
    // Names the Enter key, so the wording must change together with the input's key handling.
    static constexpr QStringView Prompt = u"이름, 주소, 키워드 (Enter로 추가)";
    static constexpr QStringView FirstFilter = u"확인된 곳만";
    static constexpr QStringView AllCategories = u"전체";
    static constexpr QStringView Form = u"양식";
    // Holds the badge to two UTF-16 units; a longer word stops the build.
    static_assert(Form.size() == 2);

    using QObject::QObject;

    QString SearchPrompt() const { return Prompt.toString(); }
    QString FirstFilterLabel() const { return FirstFilter.toString(); }
    // The qualification is needed: inside this class the bare name FollowedMark means the getter
    // itself, not the shared view.
    QString FollowedMark() const { return ScreenTexts::FollowedMark.toString(); }
    QString AllCategoriesLabel() const { return AllCategories.toString(); }
    QString FormBadge() const { return Form.toString(); }
};

} // namespace Brenvik
