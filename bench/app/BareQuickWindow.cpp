// The references of FirstFrameBench: a bare Qt Quick program, one window with one rectangle, that
// prints the time from main() to its first frame and the peak resident memory by then, and exits.
// With --controls the rectangle holds one button of the Universal style, the controls library the
// app is built on; with --text, instead, one line of Korean text in a label of that style, in the
// app's font family: what a user would call the smallest window of the app's kind.
#include "app/AppFont.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

const char* SourceOf(const char* mode) {
    if (std::strcmp(mode, "--controls") == 0)
        return "import QtQuick\n"
               "import QtQuick.Controls.Universal\n"
               "Window { width: 420; height: 860; visible: true\n"
               "    Rectangle { anchors.fill: parent; color: \"#F4F5F7\"\n"
               "        Button { text: \"OK\" } } }\n";
    if (std::strcmp(mode, "--text") == 0)
        return "import QtQuick\n"
               "import QtQuick.Controls.Universal\n"
               "Window { width: 420; height: 860; visible: true\n"
               "    Rectangle { anchors.fill: parent; color: \"#F4F5F7\"\n"
               "        Label { text: \"동네 소식과 모임을 한곳에서 봅니다\" } } }\n";
    return "import QtQuick\n"
           "Window { width: 420; height: 860; visible: true\n"
           "    Rectangle { anchors.fill: parent; color: \"#F4F5F7\" } }\n";
}

} // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication application(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--text") == 0)
        Brenvik::AppFont::Apply();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(SourceOf(mode), QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        std::fputs(qPrintable(component.errorString()), stderr);
        return 1;
    }
    // Taken in the signal itself, as the app's self-test takes them.
    std::atomic_bool framed = false;
    qint64 firstFrameNs = 0;
    long peakKib = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &application,
        [&] {
            if (framed.exchange(true))
                return;
            firstFrameNs = sinceStart.nsecsElapsed();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            peakKib = usage.ru_maxrss;
            QMetaObject::invokeMethod(
                &application,
                [&] {
                    std::printf("first frame after %.3f ms, peak resident %ld KiB\n",
                                double(firstFrameNs) / 1e6, peakKib);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return application.exec();
}
