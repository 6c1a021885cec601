/*
 * Times the last press, release, touch or key seen by the window that holds the watched item.
 * Watch tracks the item, Follow moves the event filter from window to window, and the filter
 * restarts the timer that IsRecent reads.
 */
#include "controls/web/UserGesture.h"

#include <QEvent>

namespace Brenvik {

UserGesture::UserGesture(QObject* parent)
    : QObject(parent) {}

void UserGesture::Watch(QQuickItem* item) {
    if (item_ == item)
        return;
    if (item_)
        disconnect(item_, &QQuickItem::windowChanged, this, &UserGesture::Follow);
    item_ = item;
    Follow(item_ ? item_->window() : nullptr);
    if (item_)
        connect(item_, &QQuickItem::windowChanged, this, &UserGesture::Follow);
    emit itemChanged();
}

bool UserGesture::IsRecent() const {
    // The timer is invalid until the first input, so nothing is recent before it; 1000 ms still
    // counts, 1001 does not.
    return sinceInput_.isValid() && sinceInput_.elapsed() <= WindowMs;
}

bool UserGesture::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
        sinceInput_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void UserGesture::Follow(QQuickWindow* window) {
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window_)
        window_->installEventFilter(this);
}

} // namespace Brenvik
