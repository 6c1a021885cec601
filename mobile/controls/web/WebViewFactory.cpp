#include "WebViewFactory.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <memory>

namespace Brenvik {

void WebViewFactory::SetSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

void WebViewFactory::SetComponent(QQmlComponent* component) {
    if (component == m_component)
        return;
    DropOwnComponent();
    m_component = component;
    emit componentChanged();
}

QQuickItem* WebViewFactory::create(QQuickItem* parent, const QVariantMap& properties) {
    QQmlEngine* engine = qmlEngine(this);
    if (!m_component && engine) {
        // The engine keeps a failed file's compilation while anything refers to it, and hands it
        // out again; by now nothing does.
        if (m_loadFailed)
            engine->trimComponentCache();
        m_component = new QQmlComponent(engine, m_source, QQmlComponent::PreferSynchronous, this);
        m_ownsComponent = true;
        emit componentChanged();
    }
    QQuickItem* made = m_component ? CreateFrom(*m_component, parent, properties) : nullptr;
    if (made) {
        SetErrorString({});
        return made;
    }
    SetErrorString(m_component ? m_component->errorString().trimmed() : QString());
    m_loadFailed = m_ownsComponent && m_component->isError();
    if (m_loadFailed) {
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
    std::unique_ptr<QObject> object(component.beginCreate(context ? context : qmlContext(this)));
    auto* item = qobject_cast<QQuickItem*>(object.get());
    if (!item) {
        if (object)
            component.completeCreate();
        return nullptr;
    }
    item->setParentItem(parent);
    item->setParent(parent);
    component.setInitialProperties(item, properties);
    component.completeCreate();
    if (component.isError())
        return nullptr;
    return qobject_cast<QQuickItem*>(object.release());
}

void WebViewFactory::SetErrorString(QString text) {
    if (text == m_errorString)
        return;
    m_errorString = std::move(text);
    emit errorStringChanged();
}

void WebViewFactory::DropOwnComponent() {
    if (m_ownsComponent)
        delete m_component;
    m_component = nullptr;
    m_ownsComponent = false;
}

} // namespace Brenvik
