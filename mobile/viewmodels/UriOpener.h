#pragma once

#include "text/AddressLinkifier.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/SharedTexts.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace Brenvik {

// What a screen installs on a page to open an address outside the app.
using UriOpener = std::function<QCoro::Task<>(QUrl)>;

// Hands a content address from the server to `opener` when the opener is installed and the
// address passes ExternalAddress; otherwise opens nothing. The opener's failure propagates.
[[nodiscard]] inline QCoro::Task<> OpenContentAsync(UriOpener opener, QString text) {
    if (!opener)
        co_return;
    const std::optional<QUrl> address =
        ExternalAddress::Accept(text, ExternalAddress::Kind::Content);
    if (address)
        co_await opener(*address);
}

// Opens a place or address mention as a map search; a blank mention opens nothing.
[[nodiscard]] inline QCoro::Task<> OpenMapSearchAsync(UriOpener opener, QString mention) {
    if (IsBlank(mention))
        co_return;
    co_await OpenContentAsync(std::move(opener), AddressLinkifier::BuildMapSearchUrl(mention));
}

} // namespace Brenvik
