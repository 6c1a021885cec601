#pragma once

#include "app/ViewTemplates.h"
#include "controls/linktext/LinkTextController.h"
#include "mobile/views/Screenshots.h"
#include "mobile/views/WindowInput.h"
#include "viewmodels/QmlModule.h"

#include <QGuiApplication>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>
#include <memory>

// A 420 x 860 window showing the screen that the view templates give a page view model, on the
// page background and in the theme variant of the application palette, as the main view shows it.
class ScreenHost {
public:
    // `interceptor`, when given, sees every address the engine loads.
    explicit ScreenHost(QObject* page, QQmlAbstractUrlInterceptor* interceptor = nullptr) {
        Brenvik::PrepareQmlEngine(engine_);
        if (interceptor)
            engine_.addUrlInterceptor(interceptor);
        window_.resize(420, 860);
        QQmlComponent frame(&engine_);
        frame.setData("import QtQuick\nimport QtQuick.Controls.Universal\nimport Brenvik.Mobile\n"
                      "Rectangle { Universal.theme: Theme.IsDark ? Universal.Dark : "
                      "Universal.Light; color: Theme.PageBackgroundBrush }",
                      QUrl());
        frame_.reset(qobject_cast<QQuickItem*>(frame.create()));
        if (!frame_)
            qFatal("%s", qPrintable(frame.errorString()));
        frame_->setParentItem(window_.contentItem());
        frame_->setSize(window_.size());
        const QUrl screen = Brenvik::ViewTemplates::ScreenFor(page);
        if (screen.isEmpty())
            qFatal("no screen for %s", page->metaObject()->className());
        QQmlComponent component(&engine_, screen);
        screen_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("vm"), QVariant::fromValue(page)}})));
        if (!screen_)
            qFatal("%s", qPrintable(component.errorString()));
        screen_->setParentItem(frame_.get());
        screen_->setSize(window_.size());
        window_.show();
        if (!QTest::qWaitForWindowExposed(&window_))
            qFatal("window not exposed");
    }

    QQuickWindow& Window() { return window_; }
    QQuickItem* Screen() const { return screen_.get(); }
    QQuickItem* Item(const char* name) const {
        auto* item = screen_->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("no item %s on the screen", name);
        return item;
    }
    bool Shown(const char* name) const { return Item(name)->isVisible(); }
    bool Enabled(const char* name) const { return Item(name)->isEnabled(); }
    // The texts of every item in the screen's visual tree that has one.
    QStringList Texts() const {
        QStringList texts;
        QList<QQuickItem*> pending{screen_.get()};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeLast();
            const QVariant text = item->property("text");
            if (text.metaType() == QMetaType::fromType<QString>())
                texts << text.toString();
            pending << item->childItems();
        }
        return texts;
    }
    void Click(const char* name) { Click(Item(name)); }
    void Click(QQuickItem* item) { ClickAt(item, {item->width() / 2, item->height() / 2}); }
    void ClickAt(QQuickItem* item, QPointF at) { WindowInput::ClickAt(window_, item, at); }
    [[nodiscard]] bool LaidOut() { return WindowInput::LaidOut(window_); }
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

    // Types each character of `text` into the focused item, as a key press and release each.
    void Type(const QString& text) {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, &window_, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }

    enum class ScrollInput { Wheel, Drag };
    // A data table over the two ways a user scrolls.
    static void AddScrollInputRows() {
        QTest::addColumn<ScrollInput>("input");
        QTest::newRow("wheel") << ScrollInput::Wheel;
        QTest::newRow("drag") << ScrollInput::Drag;
    }

    // Scrolls `view` (a scroll view or a list) to its end as a user does, through the window at
    // the view's middle: wheel turns down, or a finger's drags upward, each followed until the
    // view stops, until two in a row move it no further. True when the view moved (it is taller
    // than its room) and came to rest.
    bool ScrollToEnd(QQuickItem* view, ScrollInput input) {
        const qreal start = ContentY(view);
        return Scroll(view, input, true, [] { return false; }) && ContentY(view) > start;
    }
    // Turns the wheel over `view` towards `item` until the item is wholly inside the window;
    // false when the view stops first.
    bool WheelTo(QQuickItem* view, const QQuickItem* item) {
        const bool down = item->mapToScene({0, 0}).y() > 0;
        const auto shown = [&] { return InWindow(item); };
        return Scroll(view, ScrollInput::Wheel, down, shown) && shown();
    }
    // A wheel turn a tenth of a second after the last input, as the view needs time between two
    // turns to take them as a scroll.
    void Wheel(QPointF at, int angle) {
        QWheelEvent wheel(at, window_.mapToGlobal(at), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QTest::lastMouseTimestamp += 100;
        wheel.setTimestamp(ulong(QTest::lastMouseTimestamp));
        QGuiApplication::sendEvent(&window_, &wheel);
    }
    // A finger's press, moves and release: a scroll view flicks only under a finger and leaves a
    // mouse's drags to its content.
    void Drag(QPointF from, QPointF to) {
        static QPointingDevice* const finger = QTest::createTouchDevice();
        QTest::touchEvent(&window_, finger).press(0, from.toPoint());
        constexpr int Steps = 20;
        for (int step = 1; step <= Steps; ++step)
            QTest::touchEvent(&window_, finger)
                .move(0, (from + (to - from) * step / Steps).toPoint());
        QTest::touchEvent(&window_, finger).release(0, to.toPoint());
    }
    // Whether `item` is shown and wholly inside the window.
    bool InWindow(const QQuickItem* item) const {
        return item->isVisible() && QRectF(QPointF(), window_.size())
                                        .contains(item->mapRectToScene(item->boundingRect()));
    }

    // Writes <folder>/<name>-light.png and <name>-dark.png.
    bool SaveScreenshots(const QString& folder, const QString& name) {
        return Screenshots::SaveLightAndDark(window_, folder, name);
    }

private:
    static QQuickItem* FlickableOf(QQuickItem* view) {
        return view->inherits("QQuickFlickable")
                   ? view
                   : view->property("contentItem").value<QQuickItem*>();
    }
    static qreal ContentY(QQuickItem* view) {
        return FlickableOf(view)->property("contentY").toReal();
    }
    // Scrolls `view` by one input after another, each followed until the view stops, until `done`
    // holds or two in a row move it no further. False when the view does not stop.
    template <class Done> bool Scroll(QQuickItem* view, ScrollInput input, bool down, Done done) {
        QQuickItem* flickable = FlickableOf(view);
        const QPointF middle = view->mapToScene({view->width() / 2, view->height() / 2});
        const QPointF stroke(0, down ? view->height() / 3 : -view->height() / 3);
        int still = 0;
        for (int turn = 0; turn < 500 && still < 2 && !done(); ++turn) {
            const qreal before = ContentY(view);
            if (input == ScrollInput::Wheel)
                Wheel(middle, down ? -120 : 120);
            else
                Drag(middle + stroke, middle - stroke);
            if (!QTest::qWaitFor([&] { return !flickable->property("moving").toBool(); }))
                return false;
            still = ContentY(view) == before ? still + 1 : 0;
        }
        return still == 2 || done();
    }

    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> frame_;
    std::unique_ptr<QQuickItem> screen_;
};

Q_DECLARE_METATYPE(ScreenHost::ScrollInput)
