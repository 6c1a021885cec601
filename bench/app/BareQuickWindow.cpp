// The references of FirstFrameBench: a bare Qt Quick program, one window with one rectangle, that
// prints the time from main() to its first frame and exits; with --controls the rectangle holds
// one button of the Universal style, the controls library the app is built on.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication application(argc, argv);
    const bool controls = argc > 1 && std::strcmp(argv[1], "--controls") == 0;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(controls ? "import QtQuick\n"
                                 "import QtQuick.Controls.Universal\n"
                                 "Window { width: 420; height: 860; visible: true\n"
                                 "    Rectangle { anchors.fill: parent; color: \"#F4F5F7\"\n"
                                 "        Button { text: \"OK\" } } }\n"
                               : "import QtQuick\n"
                                 "Window { width: 420; height: 860; visible: true\n"
                                 "    Rectangle { anchors.fill: parent; color: \"#F4F5F7\" } }\n",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fputs(qPrintable(component.errorString()), stderr);
        return 1;
    }
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [&sinceStart] {
            std::printf("first frame after %.3f ms\n", double(sinceStart.nsecsElapsed()) / 1e6);
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    return application.exec();
}
