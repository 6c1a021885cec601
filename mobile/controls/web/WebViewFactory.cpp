/*
 * Builds web view items from one QML component, loaded on the first call to create and kept for
 * later ones. create gets the component and CreateFrom makes an item of it; a null result leaves
 * the component's error text in errorString. A component loaded here that ends in error is
 * dropped, so the next create reads source again.
 */
#include "controls/web/WebViewFactory.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <memory>

namespace Brenvik {

void WebViewFactory::SetSource(const QUrl& source) {
    if (source == source_)
        return;
    source_ = source;
    emit sourceChanged();
}

void WebViewFactory::SetComponent(QQmlComponent* component) {
    if (component == component_)
        return;
    DropOwnComponent();
    component_ = component;
    emit componentChanged();
}

QQuickItem* WebViewFactory::create(QQuickItem* parent, const QVariantMap& properties) {
    QQmlEngine* engine = qmlEngine(this);
    if (!component_ && engine) {
        // The engine keeps a failed file's compilation while anything refers to it, and hands it
        // out again; by now nothing does.
        if (loadFailed_)
            engine->trimComponentCache();
        component_ = new QQmlComponent(engine, source_, QQmlComponent::PreferSynchronous, this);
        ownsComponent_ = true;
        emit componentChanged();
    }
    QQuickItem* made = component_ ? CreateFrom(*component_, parent, properties) : nullptr;
    if (made) {
        SetErrorString({});
        return made;
    }
    SetErrorString(component_ ? component_->errorString().trimmed() : QString());
    // Only a component loaded here can set loadFailed_; one set from outside stays in place after
    // a failure.
    loadFailed_ = ownsComponent_ && component_->isError();
    if (loadFailed_) {
        DropOwnComponent();
        emit componentChanged();
    }
    return nullptr;
}

QQuickItem* WebViewFactory::CreateFrom(QQmlComponent& component, QQuickItem* parent,
                                       const QVariantMap& properties) {
    if (!component.isReady())
        return nullptr;
    QQmlContext* context = parent ? qmlContext(parent) : nullptr;
    // The pointer owns the object until release, so each early return below destroys it.
    std::unique_ptr<QObject> object(component.beginCreate(context ? context : qmlContext(this)));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        // A begun creation has to be completed even when the root object turns out not to be an
        // item.
        if (object)
            component.completeCreate();
        return nullptr;
    }
    // Parents and initial properties are set before completeCreate, so that bindings and
    // completion handlers already see them.
    item->setParentItem(parent);
    item->setParent(parent);
    component.setInitialProperties(item, properties);
    component.completeCreate();
    if (component.isError())
        return nullptr;
    return qobject_cast<QQuickItem*>(object.release());
}

void WebViewFactory::SetErrorString(QString text) {
    if (text == errorString_)
        return;
    errorString_ = std::move(text);
    emit errorStringChanged();
}

void WebViewFactory::DropOwnComponent() {
    // A component from outside is only let go; its owner deletes it.
    if (ownsComponent_)
        delete component_;
    component_ = nullptr;
    ownsComponent_ = false;
}

} // namespace Brenvik
