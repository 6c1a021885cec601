#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration>

namespace Brenvik {

// The code-behind of a screen whose view model opens addresses (and, on the connect screen,
// copies text), attached to the screen (`ScreenCallbacks.viewModel: vm`): being no item, it can
// take no room in a layout nor become a scroll view's content. Whenever `viewModel` becomes a view
// model of such a type, it is handed the screen's callbacks directly, without notification. A view
// model handed them before keeps its own. The callbacks hold the screen weakly and do nothing once
// it is gone or while it is in no window.
class ScreenCallbacks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Attached to a screen: ScreenCallbacks.viewModel.")
    QML_ATTACHED(Brenvik::ScreenCallbacks)
    Q_PROPERTY(QObject* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)

public:
    explicit ScreenCallbacks(QObject* screen);

    static ScreenCallbacks* qmlAttachedProperties(QObject* screen) {
        return new ScreenCallbacks(screen);
    }

    [[nodiscard]] QObject* viewModel() const { return viewModel_; }
    void setViewModel(QObject* viewModel);

    // The callbacks themselves, on a screen held weakly.
    [[nodiscard]] static QCoro::Task<> OpenUriAsync(QPointer<QQuickItem> screen, QUrl address);
    [[nodiscard]] static QCoro::Task<> CopyTextAsync(QPointer<QQuickItem> screen, QString text);

signals:
    void viewModelChanged();

private:
    QPointer<QQuickItem> screen_;
    QPointer<QObject> viewModel_;
};

} // namespace Brenvik
