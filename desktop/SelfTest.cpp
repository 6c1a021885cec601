#include "SelfTest.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>

namespace Brenvik {
namespace {

std::atomic_bool warned = false;
QtMessageHandler previousHandler = nullptr;

// QML reports its warnings and errors under these categories; anything critical counts too.
bool IsQmlProblem(QtMsgType type, const QMessageLogContext& context) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    if (type != QtWarningMsg)
        return false;
    const QByteArrayView category(context.category ? context.category : "");
    const QByteArrayView file(context.file ? context.file : "");
    return category == "qml" || category == "js" || category.startsWith("qt.qml") ||
           file.endsWith(".qml");
}

void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsQmlProblem(type, context))
        warned = true;
    previousHandler(type, context, message);
}

} // namespace

SelfTest::SelfTest() {
    previousHandler = qInstallMessageHandler(RecordMessage);
}

SelfTest::~SelfTest() {
    qInstallMessageHandler(previousHandler);
}

void SelfTest::Watch(QQuickWindow* window, QElapsedTimer sinceStart) {
    m_sinceStart = sinceStart;
    if (!window) {
        Finish(1);
        return;
    }
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            qint64 none = -1;
            m_firstFrameNs.compare_exchange_strong(none, m_sinceStart.nsecsElapsed());
        },
        Qt::DirectConnection);
    connect(
        window, &QQuickWindow::frameSwapped, this, [this] { Finish(warned ? 1 : 0); },
        Qt::QueuedConnection);
    QTimer::singleShot(FrameDeadlineMs, this, [this] {
        std::fputs("self-test: no frame in time\n", stderr);
        Finish(1);
    });
}

void SelfTest::Finish(int code) {
    if (code == 0)
        std::printf("first frame after %.3f ms\n", double(m_firstFrameNs.load()) / 1e6);
    QCoreApplication::exit(code);
}

} // namespace Brenvik
