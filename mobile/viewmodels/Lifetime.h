#pragma once

#include <QMetaObject>
#include <QObject>
#include <QQmlEngine>
#include <memory>
#include <utility>

// How view models live and how work outlives a call:
// - Pages are held by std::shared_ptr (shell caches, back stack, current page, an item page's
//   feed page) made with MakeShared, whose deleter is deleteLater: a screen that still shows the
//   page while it is dropped keeps a valid object until the event loop runs again.
// - Work that nobody awaits runs through StartDetached (support/DetachedTask.h).
// - A member coroutine keeps `QPointer self(this)` and, after every co_await, returns when
//   `!self`, applying nothing. It copies the std::shared_ptr of the ApiClient it calls into a
//   local first, so the client outlives the request even when the page does not.
// - A post is Post(object, action): a queued call on the UI thread, dropped when the object is
//   gone by then.
// - A page operation catches ServiceException and shows Message(); anything else shows
//   SharedTexts::UnexpectedFailure and goes to ReportEscapedException (OperationFailureText).
namespace Brenvik {

template <class T, class... Args> std::shared_ptr<T> MakeShared(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return std::shared_ptr<T>(object, [](T* doomed) { doomed->deleteLater(); });
}

template <class Action> void Post(QObject* context, Action&& action) {
    QMetaObject::invokeMethod(context, std::forward<Action>(action), Qt::QueuedConnection);
}

} // namespace Brenvik
