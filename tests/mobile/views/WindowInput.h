#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

// A user acts on what the window shows. A layout that has not run yet still holds its items where
// they were, so clicks and measurements first let the window lay out its pending changes.
namespace WindowInput {

[[nodiscard]] inline bool LaidOut(QQuickWindow& window) {
    return QQuickTest::qWaitForPolish(&window);
}

inline void ClickAt(QQuickWindow& window, QQuickItem* item, QPointF at) {
    QVERIFY2(LaidOut(window), "the window did not lay out its items");
    QTest::mouseClick(&window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
}

inline void Click(QQuickWindow& window, QQuickItem* item) {
    ClickAt(window, item, {item->width() / 2, item->height() / 2});
}

} // namespace WindowInput
