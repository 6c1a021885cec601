/*
 * Builds the shell and the QML main view and brings links and update requests from other threads
 * to the shell. Callers go through one mutex-guarded gate: with a shell published they post to its
 * thread, without one a link waits in the gate. OnFrameworkInitializationCompleted publishes the
 * shell, shows the view on the surface that the lifetime names and then handles the waiting link.
 */
#include "app/App.h"

#include "app/AppFont.h"
#include "app/AppTexts.h"
#include "style/Theme.h"
#include "support/LogCategories.h"
#include "viewmodels/QmlModule.h"

#include <QFileOpenEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <mutex>

namespace Brenvik {
namespace {

const QUrl MainViewUrl(QStringLiteral("qrc:/Brenvik/Mobile/views/MainView.qml"));

// What the head's threads share with the UI thread. The shell is published once it exists and
// withdrawn before it is destroyed, so a caller holding the lock may post to it.
struct EntryGate {
    std::mutex lock;
    ShellViewModel* shell = nullptr;
    std::optional<QString> pendingUri;
};

EntryGate& Gate() {
    static EntryGate gate;
    return gate;
}

} // namespace

App::App(ShellViewModel::Environment environment)
    : App([environment = std::move(environment)] {
        return std::make_unique<ShellViewModel>(environment);
    }) {}

App::App(std::function<std::unique_ptr<ShellViewModel>()> makeShell)
    : makeShell_(std::move(makeShell))
    , engine_(std::make_unique<QQmlEngine>()) {
    QGuiApplication::setApplicationDisplayName(AppTexts::ApplicationName.toString());
    AppFont::Apply();
    PrepareQmlEngine(*engine_);
    Theme::Current();
}

App::~App() {
    qApp->removeEventFilter(this);
    // Cleared before the members go, so a caller either posts while the shell is alive or finds
    // null; Qt drops calls still queued for a destroyed object.
    std::lock_guard guard(Gate().lock);
    Gate().shell = nullptr;
}

void App::OnFrameworkInitializationCompleted(Lifetime lifetime) {
    shell_ = makeShell_();
    {
        std::lock_guard guard(Gate().lock);
        Gate().shell = shell_.get();
    }
    ShowSurface(lifetime);
    qApp->installEventFilter(this);

    std::optional<QString> pending;
    {
        std::lock_guard guard(Gate().lock);
        // With the shell published, new links are posted instead of stored, so this swap misses
        // none. The link is handled after unlocking, since the mutex is not recursive.
        pending.swap(Gate().pendingUri);
    }
    if (pending)
        shell_->HandleLink(*pending);
}

void App::ShowSurface(Lifetime& lifetime) {
    if (auto* factory = std::get_if<ViewFactoryLifetime>(&lifetime)) {
        // Each call makes a new view. The lambda captures this, so the factory must not be called
        // after the App is gone.
        if (factory->SetFactory)
            factory->SetFactory([this] { return CreateMainView(); });
    } else if (auto* head = std::get_if<HeadWindowLifetime>(&lifetime)) {
        if (head->Window)
            FillWindow(*head->Window);
    } else if (std::holds_alternative<DesktopLifetime>(lifetime)) {
        ShowDesktopWindow();
    }
}

void App::ShowDesktopWindow() {
    window_ = std::make_unique<QQuickWindow>();
    window_->setWidth(DesktopWidth);
    window_->setHeight(DesktopHeight);
    window_->setTitle(AppTexts::ApplicationName.toString());
    FillWindow(*window_);
    window_->show();
}

void App::FillWindow(QQuickWindow& window) {
    QQuickItem* view = CreateMainView();
    if (!view)
        return;
    // The QObject parent deletes the view, the parent item displays it; neither resizes it, hence
    // the two connections.
    view->setParent(window.contentItem());
    view->setParentItem(window.contentItem());
    view->setSize(window.size());
    connect(&window, &QWindow::widthChanged, view, [view](int width) { view->setWidth(width); });
    connect(&window, &QWindow::heightChanged, view,
            [view](int height) { view->setHeight(height); });
}

QQuickItem* App::CreateMainView() {
    if (!mainView_)
        mainView_ = std::make_unique<QQmlComponent>(engine_.get(), MainViewUrl,
                                                    QQmlComponent::PreferSynchronous);
    // vm is set before the bindings are first evaluated, so shell_ must exist by now.
    QObject* view = mainView_->createWithInitialProperties(
        {{QStringLiteral("vm"), QVariant::fromValue<QObject*>(shell_.get())}});
    if (!view) {
        qCCritical(AppLog).noquote()
            << "The main view cannot be built:" << mainView_->errorString();
        return nullptr;
    }
    // Keeps the QML engine from collecting the view; the caller must own it.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    return qobject_cast<QQuickItem*>(view);
}

bool App::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::FileOpen) {
        const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
        // File URLs are ignored; others keep their escapes, so %20 stays %20.
        if (!url.isEmpty() && !url.isLocalFile())
            HandleOpenUri(url.toString(QUrl::FullyEncoded));
    }
    return QObject::eventFilter(watched, event);
}

void App::HandleOpenUri(QString uri) {
    // The lock is held while posting, so the App cannot withdraw and destroy the shell in between.
    std::lock_guard guard(Gate().lock);
    if (ShellViewModel* shell = Gate().shell) {
        QMetaObject::invokeMethod(
            shell, [shell, uri = std::move(uri)] { shell->HandleLink(uri); }, Qt::QueuedConnection);
        return;
    }
    // A second link before the shell exists replaces the first.
    Gate().pendingUri = std::move(uri);
}

void App::RequestUpdateCheck() {
    std::lock_guard guard(Gate().lock);
    // Unlike a link, a request without a shell is dropped.
    if (ShellViewModel* shell = Gate().shell)
        QMetaObject::invokeMethod(
            shell, [shell] { shell->CheckForUpdatesIfStale(); }, Qt::QueuedConnection);
}

std::optional<QString> App::PendingUri() {
    std::lock_guard guard(Gate().lock);
    return Gate().pendingUri;
}

} // namespace Brenvik
