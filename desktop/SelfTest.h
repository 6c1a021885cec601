#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <atomic>

class QQuickWindow;

namespace Brenvik {

class App;

// The desktop head's --self-test: passes when the window shows its first frame with no QML
// warning or error (and nothing critical) before it, and, when the app opens on the start page,
// that page's web view has ended its first load (failing to reach the server counts: the web
// engine ran); fails on such a message or when this does not happen in time.
class SelfTest : public QObject {
    Q_OBJECT

public:
    static constexpr int DeadlineMs = 20000;

    // Starts watching the log; call before the QML is loaded.
    SelfTest();
    ~SelfTest() override;

    // Watches the app's window and ends the event loop with the verdict; prints the time since
    // `sinceStart` at the first frame and the peak resident memory by then.
    void Watch(App& app, QElapsedTimer sinceStart);

private:
    void AwaitWebPage(QQuickWindow& window);
    void Finish(int code);

    QElapsedTimer sinceStart_;
    // Taken in the frame's signal itself, since its queued handlers may run after work that the
    // frame set going.
    std::atomic<qint64> firstFrameNs_ = -1;
    std::atomic<long> firstFramePeakKib_ = 0;
    bool framed_ = false;
    bool finished_ = false;
};

} // namespace Brenvik
