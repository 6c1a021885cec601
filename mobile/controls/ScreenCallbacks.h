#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>

namespace Brenvik {

// Placed in a screen whose view model opens addresses (and, on the connect screen, copies text):
// whenever `viewModel` becomes a view model of such a type, it is handed the screen's callbacks
// directly, without notification. A view model handed them before keeps its own. The callbacks
// hold the screen weakly and do nothing once it is gone or while it is in no window.
class ScreenCallbacks : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged FINAL)

public:
    explicit ScreenCallbacks(QQuickItem* parent = nullptr);

    [[nodiscard]] QObject* viewModel() const { return m_viewModel; }
    void setViewModel(QObject* viewModel);

    // The callbacks themselves, on a screen held weakly.
    [[nodiscard]] static QCoro::Task<> OpenUriAsync(QPointer<QQuickItem> screen, QUrl address);
    [[nodiscard]] static QCoro::Task<> CopyTextAsync(QPointer<QQuickItem> screen, QString text);

signals:
    void viewModelChanged();

private:
    QPointer<QObject> m_viewModel;
};

} // namespace Brenvik
