/*
 * Supplies the browse screen's fixed wording to QML through a singleton. Each getter copies a
 * compile-time view into a new QString, and since the properties are CONSTANT a binding reads a
 * text that never changes. The constants are named apart from their getters (TagPanel,
 * TagPanelLabel) because a class cannot give a data member and a function the same name.
 */
#pragma once

#include "views/ScreenTexts.h"

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the browse screen.
class BrowsePageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString FollowedMark READ FollowedMark CONSTANT FINAL)
    Q_PROPERTY(QString TagPanelLabel READ TagPanelLabel CONSTANT FINAL)
    Q_PROPERTY(QString ListLabel READ ListLabel CONSTANT FINAL)
    Q_PROPERTY(QString MapLabel READ MapLabel CONSTANT FINAL)
    Q_PROPERTY(QString TagPanelNote READ TagPanelNote CONSTANT FINAL)

public:
    static constexpr QStringView TagPanel = u"관심 주제";
    static constexpr QStringView List = u"목록";
    static constexpr QStringView Map = u"지도";
    // The sentence mentions the 내 주제 보기 view by name, so renaming that view means changing this
    // text too.
    static constexpr QStringView TagNote =
        u"관심 있는 주제를 골라 두면 내 주제 보기를 켰을 때 그 주제의 모임만 나옵니다.";
    static_assert(TagPanel.size() == 5 && List.size() == 2 && Map.size() == 2 &&
                  TagNote.size() == 45);

    using QObject::QObject;

    // The one text taken from ScreenTexts, so the length check above does not cover it.
    QString FollowedMark() const { return ScreenTexts::FollowedMark.toString(); }
    QString TagPanelLabel() const { return TagPanel.toString(); }
    QString ListLabel() const { return List.toString(); }
    QString MapLabel() const { return Map.toString(); }
    QString TagPanelNote() const { return TagNote.toString(); }
};

} // namespace Brenvik
