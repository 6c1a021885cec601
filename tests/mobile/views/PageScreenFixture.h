#pragma once

#include "mobile/viewmodels/PageFixture.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/ShellViewModel.h"

#include <QList>
#include <QUrl>
#include <memory>

namespace Brenvik::Testing {

// Records what the checked opener is asked to open, instead of opening it, while it lives.
struct OpenedAddresses {
    OpenedAddresses() {
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened.append(address); });
    }
    ~OpenedAddresses() { ExternalAddress::SetLauncher({}); }
    OpenedAddresses(const OpenedAddresses&) = delete;
    OpenedAddresses& operator=(const OpenedAddresses&) = delete;

    QList<QUrl> opened;
};

// What a page screen test runs in: the page fixture (app data, the service peer on loopback, its
// client), a shell to navigate whose update checks go to the peer, and the opened addresses.
struct PageScreenFixture {
    PageScreenFixture() {
        ShellViewModel::Environment environment;
        environment.DefaultAddress = pages.peer->BaseUrl().toString();
        shell = std::make_unique<ShellViewModel>(environment);
    }
    ~PageScreenFixture() {
        shell.reset();
        DeletePages();
    }

    PageFixture pages;
    std::unique_ptr<ShellViewModel> shell;
    OpenedAddresses addresses;
};

} // namespace Brenvik::Testing
