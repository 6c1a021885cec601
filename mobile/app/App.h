#pragma once

#include "viewmodels/ShellViewModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QQmlComponent;
class QQuickItem;
class QQuickWindow;

namespace Brenvik {

// Builds a new main view on the one shell; the caller owns the item.
using MainViewFactory = std::function<QQuickItem*()>;

// The surfaces a head can start the app with, tried in this order.
// A head that makes its views itself: it is handed the factory and calls it per view.
struct ViewFactoryLifetime {
    std::function<void(MainViewFactory)> SetFactory;
};
// A window of the head's: the app fills it with one main view.
struct HeadWindowLifetime {
    QQuickWindow* Window = nullptr;
};
// The app makes and shows its own 420 x 860 window.
struct DesktopLifetime {};
using Lifetime =
    std::variant<std::monostate, ViewFactoryLifetime, HeadWindowLifetime, DesktopLifetime>;

// The application object: creates the one shell of the process, puts the main view on the surface
// the head starts it with, and carries links and update-check requests from the head to the shell.
// Construct it on the UI thread after the QGuiApplication; at most one exists at a time. No
// Q_OBJECT: a meta type of App would tie every program that links the library to its default
// shell (AppDefaultShell.cpp).
class App : public QObject {
public:
    static constexpr int DesktopWidth = 420;
    static constexpr int DesktopHeight = 860;

    // The app with the application's own shell (AppDefaultShell.cpp).
    App();
    // The app with a shell of the given environment (tests: the server address, clock, pages).
    explicit App(ShellViewModel::Environment environment);
    ~App() override;

    // Creates the shell, then the surface of `lifetime`, subscribes to activations (file-open
    // events that carry an address) and hands over a link that arrived before.
    void OnFrameworkInitializationCompleted(Lifetime lifetime);

    // A new main view bound to the shell; null (with the QML errors logged) when it cannot be
    // built. Needs the shell.
    [[nodiscard]] QQuickItem* CreateMainView();

    [[nodiscard]] ShellViewModel* Shell() const { return shell_.get(); }
    [[nodiscard]] QQmlEngine& Engine() { return *engine_; }
    // The desktop window, when the app made one.
    [[nodiscard]] QQuickWindow* MainWindow() const { return window_.get(); }

    // Entry points for the head, safe from any thread. Before start-up a link waits (the last one
    // wins) and an update request is dropped; afterwards both are posted to the UI thread, to the
    // shell of the moment of the call, also when called there.
    static void HandleOpenUri(QString uri);
    static void RequestUpdateCheck();
    // The link waiting for start-up.
    [[nodiscard]] static std::optional<QString> PendingUri();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit App(std::function<std::unique_ptr<ShellViewModel>()> makeShell);

    void ShowSurface(Lifetime& lifetime);
    void ShowDesktopWindow();
    void FillWindow(QQuickWindow& window);

    std::function<std::unique_ptr<ShellViewModel>()> makeShell_;
    // Destroyed in reverse: window and engine go before the shell they show.
    std::unique_ptr<ShellViewModel> shell_;
    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQmlComponent> mainView_;
    std::unique_ptr<QQuickWindow> window_;
};

} // namespace Brenvik
