#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <atomic>

class QQuickWindow;

namespace Brenvik {

// The desktop head's --self-test: passes when the window shows its first frame with no QML
// warning or error (and nothing critical) before it; fails on such a message or when no frame
// comes in time.
class SelfTest : public QObject {
    Q_OBJECT

public:
    static constexpr int FrameDeadlineMs = 20000;

    // Starts watching the log; call before the QML is loaded.
    SelfTest();
    ~SelfTest() override;

    // Watches the window for its first frame and ends the event loop with the verdict; prints the
    // time since `sinceStart` at the frame.
    void Watch(QQuickWindow* window, QElapsedTimer sinceStart);

private:
    void Finish(int code);

    QElapsedTimer m_sinceStart;
    // When the first frame was swapped; taken in the signal itself, since its queued handlers may
    // run after work that the frame set going.
    std::atomic<qint64> m_firstFrameNs = -1;
};

} // namespace Brenvik
