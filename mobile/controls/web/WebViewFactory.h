#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQmlIntegration>

namespace Brenvik {

// Makes a web view from the QML file `source`, which is loaded only when the first view is made:
// WebEngine's QML types load late, and a WebEngine that cannot load leaves an error text instead
// of failing the screen that holds the view. A file that failed to load is loaded anew at the
// next try; a component set from outside (tests set their own) is used as it is.
class WebViewFactory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ Source WRITE SetSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(
        QQmlComponent* component READ Component WRITE SetComponent NOTIFY componentChanged FINAL)
    Q_PROPERTY(QString errorString READ ErrorString NOTIFY errorStringChanged FINAL)

public:
    using QObject::QObject;

    const QUrl& Source() const { return source_; }
    void SetSource(const QUrl& source);
    QQmlComponent* Component() const { return component_; }
    void SetComponent(QQmlComponent* component);
    const QString& ErrorString() const { return errorString_; }

    // A new view inside `parent` with the initial `properties`, or null with `errorString` set.
    Q_INVOKABLE QQuickItem* create(QQuickItem* parent, const QVariantMap& properties = {});

signals:
    void sourceChanged();
    void componentChanged();
    void errorStringChanged();

private:
    [[nodiscard]] QQuickItem* CreateFrom(QQmlComponent& component, QQuickItem* parent,
                                         const QVariantMap& properties);
    void SetErrorString(QString text);
    void DropOwnComponent();

    QUrl source_;
    QPointer<QQmlComponent> component_;
    // Whether component_ was loaded here from `source`.
    bool ownsComponent_ = false;
    // Whether the last component loaded here failed to load.
    bool loadFailed_ = false;
    QString errorString_;
};

} // namespace Brenvik
