/*
 * Gives view models functions that open an address or copy text on behalf of one screen.
 * setViewModel tries the known page types in turn through HandOpener, and the lambdas stored there
 * later call the static coroutines, which check IsShown before they act. The lambdas capture a
 * weak pointer to the screen and not this object, so a view model may outlive both.
 */
#include "controls/ScreenCallbacks.h"

#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Brenvik {
namespace {

bool IsShown(const QPointer<QQuickItem>& screen) {
    return screen && screen->window();
}

// Gives a page of type Page the screen's opener; false for an object of another type.
template <class Page> bool HandOpener(QObject* viewModel, const QPointer<QQuickItem>& screen) {
    auto* page = qobject_cast<Page*>(viewModel);
    if (page)
        page->OpenUri = [screen](QUrl address) {
            return ScreenCallbacks::OpenUriAsync(screen, address);
        };
    return page;
}

} // namespace

ScreenCallbacks::ScreenCallbacks(QObject* screen)
    : QObject(screen)
    , screen_(qobject_cast<QQuickItem*>(screen)) {}

// For null or an unknown type every cast fails, so nothing is handed over, but the change is still
// signalled.
void ScreenCallbacks::setViewModel(QObject* viewModel) {
    if (viewModel_ == viewModel)
        return;
    viewModel_ = viewModel;
    const QPointer<QQuickItem> screen = screen_;
    // True means that the qobject_cast succeeded, so the static_cast below needs no check of its
    // own.
    if (HandOpener<ConnectPageViewModel>(viewModel, screen))
        static_cast<ConnectPageViewModel*>(viewModel)->CopyText = [screen](QString text) {
            return CopyTextAsync(screen, text);
        };
    else if (!HandOpener<ItemDetailViewModel>(viewModel, screen) &&
             !HandOpener<GroupDetailViewModel>(viewModel, screen))
        HandOpener<EntityDetailViewModel>(viewModel, screen);
    emit viewModelChanged();
}

QCoro::Task<> ScreenCallbacks::OpenUriAsync(QPointer<QQuickItem> screen, QUrl address) {
    if (IsShown(screen))
        ExternalAddress::Open(address, ExternalAddress::Kind::Content);
    // This makes the function a coroutine; it awaits nothing, so its task finishes without
    // suspending.
    co_return;
}

QCoro::Task<> ScreenCallbacks::CopyTextAsync(QPointer<QQuickItem> screen, QString text) {
    if (IsShown(screen))
        QGuiApplication::clipboard()->setText(text);
    co_return;
}

} // namespace Brenvik
