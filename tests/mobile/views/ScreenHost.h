#pragma once

#include "app/ViewTemplates.h"
#include "controls/LinkTextController.h"
#include "viewmodels/QmlModule.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// A 420 x 860 window showing the screen that the view templates give a page view model.
class ScreenHost {
public:
    explicit ScreenHost(QObject* page) {
        Brenvik::PrepareQmlEngine(m_engine);
        m_window.resize(420, 860);
        const QUrl screen = Brenvik::ViewTemplates::ScreenFor(page);
        if (screen.isEmpty())
            qFatal("no screen for %s", page->metaObject()->className());
        QQmlComponent component(&m_engine, screen);
        m_screen.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("vm"), QVariant::fromValue(page)}})));
        if (!m_screen)
            qFatal("%s", qPrintable(component.errorString()));
        m_screen->setParentItem(m_window.contentItem());
        m_screen->setSize(m_window.size());
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            qFatal("window not exposed");
    }

    QQuickWindow& Window() { return m_window; }
    QQuickItem* Screen() const { return m_screen.get(); }
    QQuickItem* Item(const char* name) const {
        auto* item = m_screen->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("no item %s on the screen", name);
        return item;
    }
    void Click(const char* name) {
        QQuickItem* item = Item(name);
        ClickAt(item, {item->width() / 2, item->height() / 2});
    }
    void ClickAt(QQuickItem* item, QPointF at) {
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, item->mapToScene(at).toPoint());
    }
    // A click on the middle of the first link that a link text block shows; its query, or a
    // null text when the block shows no link.
    QString ClickFirstLink(QQuickItem* block) {
        const auto* controller =
            block->property("controller").value<Brenvik::LinkTextController*>();
        if (!controller || controller->Links()->isEmpty())
            return {};
        const Brenvik::DetectedLink link = *controller->Links()->first();
        QRectF first;
        QMetaObject::invokeMethod(block, "positionToRectangle", Q_RETURN_ARG(QRectF, first),
                                  Q_ARG(int, int(link.Start)));
        ClickAt(block, first.center() + QPointF(2, 0));
        return link.Query;
    }

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_screen;
};
