#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QtQmlIntegration>

namespace Brenvik {

// The start page's address and its navigation filter, for its web view.
class StartPageNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Appended to the service address, then the theme suffix.
    static constexpr QStringView PagePath = u"/app/welcome.html?mode=";
    static constexpr QStringView LightSuffix = u"light";
    static constexpr QStringView DarkSuffix = u"dark";
    static constexpr QStringView FailurePrefix = u"시작 페이지를 표시할 수 없습니다(오류: ";
    static constexpr QStringView FailureSuffix =
        u"). 잠시 후 다시 시도하거나 앱을 다시 시작해 주세요.";
    static_assert(PagePath.size() == 23 && LightSuffix.size() == 5 && DarkSuffix.size() == 4);
    static_assert(FailurePrefix.size() == 23 && FailureSuffix.size() == 31);

    using QObject::QObject;

    // The page for a theme variant, on the service address in force.
    Q_INVOKABLE QUrl address(bool dark) const;
    // Whether the view may load `target`; a refused link the user clicked in the main frame goes
    // to the system browser.
    Q_INVOKABLE bool allows(const QUrl& target, bool mainFrame, bool userClicked) const;
    Q_INVOKABLE QString failureText(const QString& message) const;
};

} // namespace Brenvik
