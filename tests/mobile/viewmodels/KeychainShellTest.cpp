/*
 * Runs the shell and its connect page against a real keychain that is slow, freshly reopened or
 * absent. The fixture installs a counting secret store as the current one, and the cases save and
 * load one connection profile through it. Stopping the keyring daemon stretches a keychain wait
 * for as long as a case needs, while a timer and an animated window show whether the UI thread
 * keeps running. The two test classes need opposite surroundings, a Secret Service for one and no
 * session bus for the other, and main passes both to KeychainTestMain.
 */
#include "mobile/viewmodels/ShellFixture.h"
#include "security/ConnectionPolicy.h"
#include "services/ApiClient.h"
#include "services/DefaultSecretStore.h"
#include "services/ProfileStore.h"
#include "services/SecretStore.h"
#include "support/KeychainTestMain.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/ShellViewModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <signal.h>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The default store, counting its waits for the keychain; `OnWait` runs as one begins.
class WatchedStore final : public ISecretStore {
public:
    // The count and the hook come before the inner store is asked, on the caller's stack. A hook
    // that wants to act during the wait must therefore queue its work.
    QCoro::Task<> PrepareAsync() override {
        ++Started;
        if (OnWait)
            OnWait();
        // The guard lives in the coroutine's frame, so Ended also rises when the inner wait
        // throws. Started minus Ended is the number of waits still open.
        const auto ended = qScopeGuard([this] { ++Ended; });
        co_await inner_.PrepareAsync();
    }
    QString Marker() const override { return inner_.Marker(); }
    QString Protect(const QString& key, const QString& value) override {
        return inner_.Protect(key, value);
    }
    QString Get(const QString& key, const QString& stored) override {
        return inner_.Get(key, stored);
    }
    void Remove(const QString& key) override { inner_.Remove(key); }

    int Started = 0;
    int Ended = 0;
    // Empty unless a case sets it. A hook that captures a case's locals by reference must not run
    // after that case has returned.
    std::function<void()> OnWait;

private:
    DefaultSecretStore inner_;
};

// The private session's keyring daemon (run-with-private-keyring.sh names it), paused until
// Resume or the end of the scope: every keychain reply waits meanwhile.
class PausedKeyring {
public:
    // An unset or non-numeric variable reads as 0, and kill with pid 0 would stop the whole
    // process group, this test included; hence the check for a positive pid.
    PausedKeyring()
        : pid_(qEnvironmentVariableIntValue("BRENVIK_KEYRING_PID")) {
        // kill returns before the daemon has actually stopped, so the constructor waits until the
        // kernel reports state T. A case must check IsPaused before it relies on the pause.
        if (pid_ > 0 && kill(pid_, SIGSTOP) == 0)
            paused_ = QTest::qWaitFor([this] { return State() == 'T'; });
    }
    ~PausedKeyring() { Resume(); }
    // A copy would wake the daemon at the end of its own scope, while the original still counts on
    // the pause.
    PausedKeyring(const PausedKeyring&) = delete;
    PausedKeyring& operator=(const PausedKeyring&) = delete;

    bool IsPaused() const { return paused_; }
    // Clearing the flag makes a second call harmless: after an explicit Resume the destructor
    // sends no signal.
    void Resume() {
        if (paused_)
            kill(pid_, SIGCONT);
        paused_ = false;
    }

private:
    // The state letter of /proc/<pid>/stat, after the parenthesised command name.
    char State() const {
        QFile stat(u"/proc/%1/stat"_s.arg(pid_));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        // The command name may itself contain ") ", so the search runs from the end. In "12 (a) b)
        // T 1" the last match is at 8 and the state letter T at 10. A file that cannot be read or
        // parsed gives 0, which does not equal T.
        const qsizetype at = text.lastIndexOf(") ");
        return at < 0 || at + 2 >= text.size() ? 0 : text[at + 2];
    }

    pid_t pid_;
    bool paused_ = false;
};

// A 16 ms timer on the UI thread and a window with a running animation: the ticks, the longest
// gap between two, and the frames drawn.
class UiPulse {
public:
    UiPulse() {
        engine_.loadData(R"(
            import QtQuick
            Window {
                width: 120; height: 120; visible: true
                Rectangle {
                    width: 60; height: 60; color: "teal"
                    RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
                }
            })");
        // If the QML fails to load there is no window, Frames stays 0, and the case fails at its
        // wait for a first frame.
        auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().value(0));
        if (window)
            QObject::connect(window, &QQuickWindow::frameSwapped, [this] { ++Frames; });
        timer_.setInterval(16ms);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The first tick has no earlier one to measure from and just starts the clock. Ticks
            // at 0, 16 and 300 ms leave a longest gap of 284 ms.
            if (Ticks > 0)
                LongestGap = std::max(LongestGap, std::chrono::milliseconds(sinceTick_.elapsed()));
            sinceTick_.start();
            ++Ticks;
        });
        timer_.start();
    }

    // The timer keeps running. With Ticks back at 0 the next tick skips its gap, so time from
    // before the restart is not counted.
    void Restart() {
        Ticks = 0;
        Frames = 0;
        LongestGap = {};
    }

    int Ticks = 0;
    int Frames = 0;
    std::chrono::milliseconds LongestGap{};

private:
    QQmlApplicationEngine engine_;
    QTimer timer_;
    QElapsedTimer sinceTick_;
};

} // namespace

// The shell and the connect page over the default store; each case starts with an empty app
// data folder, and with the keychain as the cases before left it.
class KeychainShellFixture : public QObject {
    Q_OBJECT
protected:
    void Setup() {
        fixture_ = std::make_unique<Testing::ShellFixture>();
        store_ = std::make_shared<WatchedStore>();
        SecretStore::SetCurrent(store_);
    }

    void TearDown() {
        SecretStore::SetCurrent(nullptr);
        store_.reset();
        // Objects from MakeShared are deleted through a DeferredDelete event, which is requested
        // here by type. This happens while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture_.reset();
    }

    // Fills in the peer's link but does not submit it. The returned pointer owns the page
    // alongside the shell, so a case that wants the page to die must drop its own copy too.
    std::shared_ptr<ConnectPageViewModel> ShowConnectPage(ShellViewModel& shell) {
        auto page = MakeShared<ConnectPageViewModel>(&shell, nullptr);
        shell.NavigateRoot(page);
        page->setInputText(Testing::PairingPeer::AppLink(fixture_->PeerProfile()));
        return page;
    }

    std::unique_ptr<Testing::ShellFixture> fixture_;
    std::shared_ptr<WatchedStore> store_;
};

// Against a real Secret Service that the cases pause: run by run-with-private-keyring.sh.
class RealKeychainShellTest : public KeychainShellFixture {
    Q_OBJECT
private slots:
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void start_whileTheKeychainWaits();
    void connectPageReplaced_whileItsSaveWaits();
    void savedConnection_loadsAfterRestart();
};

// Where no session bus answers.
class NoKeychainShellTest : public KeychainShellFixture {
    Q_OBJECT
private slots:
    void init() { Setup(); }
    void cleanup() { TearDown(); }
    void connect_failsWithTheKeychainMessage();
};

void RealKeychainShellTest::start_whileTheKeychainWaits() {
    // The profile is on disk before the shell exists, so that the shell's start has something to
    // load.
    Testing::Await(ProfileStore::SaveAsync(fixture_->PeerProfile()));
    store_ = std::make_shared<WatchedStore>(); // reads the master key again, as after a restart
    SecretStore::SetCurrent(store_);
    UiPulse pulse;
    QTRY_VERIFY(pulse.Frames > 0);
    // The daemon must be stopped before the shell is made; otherwise the load could finish before
    // the checks below.
    PausedKeyring keyring;
    QVERIFY(keyring.IsPaused());

    auto shell = fixture_->MakeShell();
    QVERIFY(shell->IsStartPage());
    // The new store counts from zero, so this one wait belongs to the shell's start and not to the
    // save above.
    QCOMPARE(store_->Started, 1);
    pulse.Restart();
    // Thirty ticks of 16 ms take about half a second. A UI thread blocked on the keychain would
    // deliver neither ticks nor new frames.
    QTRY_VERIFY(pulse.Ticks >= 30 && pulse.Frames >= 10);

    QCOMPARE(store_->Ended, 0); // all that time the keychain did not answer
    QVERIFY(!shell->Connection());
    QVERIFY2(pulse.LongestGap < 250ms * BRENVIK_TIMING_FACTOR,
             qPrintable(QString::number(pulse.LongestGap.count())));
    keyring.Resume();
    QTRY_VERIFY(shell->Connection());
    QCOMPARE(shell->Connection()->Profile(), fixture_->PeerProfile());
}

// A page may be dropped while its save is suspended. The save must still finish, but the page that
// is gone must not open a connection.
void RealKeychainShellTest::connectPageReplaced_whileItsSaveWaits() {
    auto shell = fixture_->MakeShell();
    std::shared_ptr<ConnectPageViewModel> page = ShowConnectPage(*shell);
    // Watches the page without owning it, so it turns null once the last owner lets go and the
    // deletion has run.
    const QPointer<ConnectPageViewModel> old(page.get());
    ConnectionProfile refused = fixture_->PeerProfile();
    refused.RelayUrl = u"https://relay.example.org"_s;
    PausedKeyring keyring;
    QVERIFY(keyring.IsPaused());
    // While the save waits, a pairing link replaces the page; once it is gone, the keychain
    // answers.
    store_->OnWait = [&] {
        // The hook runs inside the page's own submit call. Posting lets that call reach its
        // suspension first, so the link is handled from the event loop.
        Post(shell.get(), [&] { shell->HandleLink(Testing::PairingPeer::AppLink(refused)); });
    };
    // The keychain can answer only after the page is destroyed, which fixes the order this case is
    // about.
    connect(old, &QObject::destroyed, this, [&] { keyring.Resume(); });

    page->SubmitCommand()->execute();
    page.reset();
    QTRY_VERIFY(!old);
    QTRY_COMPARE(store_->Ended, 1);

    QVERIFY(QFile::exists(ProfileStore::FilePath())); // the save went on
    auto* shown = qobject_cast<ConnectPageViewModel*>(shell->CurrentPage());
    QVERIFY(shown);
    // The refused relay address gives the new page a status of its own, which proves that the link
    // was handled and that this is not the old page.
    QVERIFY(shown->StatusText().startsWith(ConnectionPolicy::RefusedRelayUrlPrefix));
    QVERIFY(!shell->Connection());
}

void RealKeychainShellTest::savedConnection_loadsAfterRestart() {
    auto shell = fixture_->MakeShell();
    std::shared_ptr<ConnectPageViewModel> page = ShowConnectPage(*shell);
    // Awaiting the submit itself, not the command, means that the connection and the status text
    // are final on the next line.
    QCoro::waitFor(page->SubmitAsync());
    QVERIFY2(shell->Connection(), qPrintable(page->StatusText()));
    page.reset();
    shell.reset();

    // A fresh store has nothing from the first run in memory, so the profile can be read back only
    // with what the keychain kept.
    SecretStore::SetCurrent(std::make_shared<DefaultSecretStore>());
    auto restarted = fixture_->MakeShell();
    QTRY_VERIFY(restarted->Connection());
    QCOMPARE(restarted->Connection()->Profile(), fixture_->PeerProfile());
}

// Without a keychain the submit must fail cleanly: no profile file is left behind, no connection
// opens, and the same page stays shown and can be used again.
void NoKeychainShellTest::connect_failsWithTheKeychainMessage() {
    auto shell = fixture_->MakeShell();
    std::shared_ptr<ConnectPageViewModel> page = ShowConnectPage(*shell);

    QCoro::waitFor(page->SubmitAsync());

    QCOMPARE(page->StatusText(), DefaultSecretStore::KeychainUnavailableMessage.toString());
    QVERIFY(!page->IsBusy());
    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
    QVERIFY(!shell->Connection());
    QCOMPARE(shell->CurrentPagePointer(), std::static_pointer_cast<ViewModelBase>(page));
}

int main(int argc, char** argv) {
    return Testing::KeychainTestMain<QGuiApplication, RealKeychainShellTest, NoKeychainShellTest>(
        argc, argv);
}

#include "KeychainShellTest.moc"
