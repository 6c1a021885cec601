/*
 * Swaps the QML screen under an item whenever its page changes. Both setPage and componentComplete
 * lead to Rebuild, which drops the current screen, looks up the URL for the new page, takes the
 * component from a cache held by this host and creates the screen from it. Each path through
 * Rebuild ends in one screenChanged, and a failed one leaves the host without a screen.
 */
#include "app/PageHost.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlInfo>

namespace Brenvik {

PageHost::PageHost(QQuickItem* parent)
    : QQuickItem(parent) {}

PageHost::~PageHost() = default;

void PageHost::setPage(ViewModelBase* page) {
    if (page_ == page)
        return;
    page_ = page;
    emit pageChanged();
    // A page set while QML is still initialising the host waits for componentComplete, so the
    // first screen is built once.
    if (isComponentComplete())
        Rebuild();
}

void PageHost::componentComplete() {
    QQuickItem::componentComplete();
    Rebuild();
}

void PageHost::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (screen_)
        screen_->setSize(newGeometry.size());
}

void PageHost::Rebuild() {
    DropScreen();
    const QUrl url = ViewTemplates::ScreenFor(page_, rows_);
    QQmlComponent* component = url.isEmpty() ? nullptr : ComponentFor(url);
    if (!component) {
        emit screenChanged();
        return;
    }
    // `vm` is a required property of the screens, so it has to be given at creation and cannot be
    // set afterwards.
    QObject* built = component->createWithInitialProperties(
        {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(page_.data())}}, qmlContext(this));
    auto* screen = qobject_cast<QQuickItem*>(built);
    if (!screen) {
        qmlWarning(this) << "cannot show " << url.toString() << ": " << component->errors();
        delete built;
        emit screenChanged();
        return;
    }
    // With C++ ownership the QML garbage collector leaves the screen alone; DropScreen or the
    // host's destruction ends it.
    QQmlEngine::setObjectOwnership(screen, QQmlEngine::CppOwnership);
    screen->setParent(this);
    screen->setParentItem(this);
    screen->setSize(size());
    // A page may go before its dropped screen's deferred deletion: the screen goes with it then,
    // so that none of its bindings runs on a vanished page.
    connect(page_, &QObject::destroyed, screen, [screen] { delete screen; });
    screen_ = screen;
    emit screenChanged();
}

void PageHost::DropScreen() {
    QQuickItem* old = screen_;
    screen_ = nullptr;
    if (!old)
        return;
    // Deferred: the change may come from a handler inside the old screen.
    old->setVisible(false);
    old->setParentItem(nullptr);
    old->deleteLater();
}

QQmlComponent* PageHost::ComponentFor(const QUrl& url) {
    if (QQmlComponent* cached = components_.value(url))
        return cached;
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return nullptr;
    auto* component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
    // A component that failed to load is not cached, so the next page of that type tries to load
    // it again.
    if (component->isError()) {
        qmlWarning(this) << "cannot load " << url.toString() << ": " << component->errors();
        delete component;
        return nullptr;
    }
    components_.insert(url, component);
    return component;
}

} // namespace Brenvik
