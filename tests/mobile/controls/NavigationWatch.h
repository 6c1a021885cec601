#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QUrl>
#include <memory>

// The navigation requests that a web view has decided (fixtures/NavigationWatch.qml): a script's
// navigation reaches the view some time after the script ran, and a test waits for it before it
// gives the view any input.
class NavigationWatch {
public:
    NavigationWatch(QQmlEngine& engine, QQuickItem* view) {
        QQmlComponent component(&engine, QUrl::fromLocalFile(QStringLiteral(
                                             BRENVIK_FIXTURE_DIR "/NavigationWatch.qml")));
        watch_.reset(component.createWithInitialProperties(
            {{QStringLiteral("view"), QVariant::fromValue<QObject*>(view)}}));
        if (!watch_)
            qWarning().noquote() << component.errorString();
    }

    // Waits until the view has decided a navigation to `address`.
    bool WaitFor(const QUrl& address, int timeout) const {
        const QString line = address.toString() + u'\n';
        return watch_ &&
               QTest::qWaitFor(
                   [&] { return watch_->property("addresses").toString().contains(line); },
                   timeout);
    }

private:
    std::unique_ptr<QObject> watch_;
};
