#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration>

namespace Brenvik {

// Whether the user has just pressed a button or key in the window of an item. A web view reports
// script navigations as link clicks, so a navigation counts as the user's own only right after
// real input.
class UserGesture : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE Watch NOTIFY itemChanged FINAL)

public:
    // How long input keeps a navigation the user's own.
    static constexpr qint64 WindowMs = 1000;

    explicit UserGesture(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* item() const { return item_; }
    // Watches the window `item` is shown in, now and after it moves to another.
    void Watch(QQuickItem* item);
    [[nodiscard]] Q_INVOKABLE bool IsRecent() const;

signals:
    void itemChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QQuickWindow* window);

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QElapsedTimer sinceInput_;
};

} // namespace Brenvik
