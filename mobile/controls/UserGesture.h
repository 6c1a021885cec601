#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace Brenvik {

// Whether the user has just pressed a button or key in the window of an item. A web view reports
// script navigations as link clicks, so a navigation counts as the user's own only right after
// real input.
class UserGesture : public QObject {
    Q_OBJECT

public:
    // How long input keeps a navigation the user's own.
    static constexpr qint64 WindowMs = 1000;

    explicit UserGesture(QObject* parent = nullptr);

    // Watches the window `item` is shown in, now and after it moves to another.
    void Watch(QQuickItem* item);
    [[nodiscard]] bool IsRecent() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
    QElapsedTimer sinceInput_;
};

} // namespace Brenvik
