/*
 * Judges a start of the desktop app from its log and its first frame and turns the verdict into
 * the event loop's exit code. The message handler sets a process-wide flag, which the frame
 * handler and the web page poll read later. Verdicts meet in Finish, where the first one wins.
 */
#include "SelfTest.h"

#include "app/App.h"
#include "viewmodels/StartPageViewModel.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <utility>

namespace Brenvik {
namespace {

std::atomic_bool warned = false;
QtMessageHandler previousHandler = nullptr;

// QML reports its warnings and errors under these categories; anything critical counts too. Not
// "js" by itself: web pages log their console there, and the pages are the service's.
bool IsQmlProblem(QtMsgType type, const QMessageLogContext& context) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    if (type != QtWarningMsg)
        return false;
    // A warning under "js" raised in a .qml file still counts through its file name; one from a
    // page's .js script does not.
    const QByteArrayView category(context.category ? context.category : "");
    const QByteArrayView file(context.file ? context.file : "");
    return category == "qml" || category.startsWith("qt.qml") || file.endsWith(".qml");
}

// Runs on the thread that logs, hence the atomic flag; the message still reaches the earlier
// handler.
void RecordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsQmlProblem(type, context))
        warned = true;
    previousHandler(type, context, message);
}

long PeakResidentKib() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0;
}

// A web view of the window (WebEngine's type, found by name: the head does not build on it) that
// has ended its first load.
bool HasLoadedWebView(const QQuickWindow& window) {
    // findChildren follows QObject parents, not visual ones, so App::FillWindow has to set both
    // for this to reach the view.
    const QList<QQuickItem*> items = window.contentItem()->findChildren<QQuickItem*>();
    return std::any_of(items.begin(), items.end(), [](const QQuickItem* item) {
        // loading is also false before a load begins; the progress of 100 rules that case out.
        return item->inherits("QQuickWebEngineView") && !item->property("loading").toBool() &&
               item->property("loadProgress").toInt() == 100;
    });
}

} // namespace

SelfTest::SelfTest() {
    previousHandler = qInstallMessageHandler(RecordMessage);
}

SelfTest::~SelfTest() {
    qInstallMessageHandler(previousHandler);
}

void SelfTest::Watch(App& app, QElapsedTimer sinceStart) {
    sinceStart_ = sinceStart;
    QQuickWindow* window = app.MainWindow();
    if (!window) {
        Finish(1);
        return;
    }
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            qint64 none = -1;
            // Succeeds only while the value is -1, so later frames keep the first figures.
            if (firstFrameNs_.compare_exchange_strong(none, sinceStart_.nsecsElapsed()))
                firstFramePeakKib_ = PeakResidentKib();
        },
        Qt::DirectConnection);
    const bool onStartPage = qobject_cast<StartPageViewModel*>(app.Shell()->CurrentPage());
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, window, onStartPage] {
            // Queued after the direct handler, so the first frame's figures are stored before
            // Finish prints them.
            if (std::exchange(framed_, true))
                return;
            if (warned || !onStartPage)
                Finish(warned ? 1 : 0);
            else
                AwaitWebPage(*window);
        },
        Qt::QueuedConnection);
    QTimer::singleShot(DeadlineMs, this, [this] {
        std::fputs("self-test: no frame or no web page in time\n", stderr);
        Finish(1);
    });
}

void SelfTest::AwaitWebPage(QQuickWindow& window) {
    auto* poll = new QTimer(this);
    poll->setInterval(20);
    connect(poll, &QTimer::timeout, this, [this, &window] {
        // Checked first, so a warning raised while the page loads still fails the run.
        if (warned)
            Finish(1);
        else if (HasLoadedWebView(window))
            Finish(0);
    });
    poll->start();
}

void SelfTest::Finish(int code) {
    if (std::exchange(finished_, true))
        return;
    // 412500000 ns prints as 412.500 ms.
    if (code == 0)
        std::printf("first frame after %.3f ms, peak resident %ld KiB\n",
                    double(firstFrameNs_.load()) / 1e6, firstFramePeakKib_.load());
    QCoreApplication::exit(code);
}

} // namespace Brenvik
