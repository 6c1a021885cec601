#pragma once

#include "viewmodels/ExternalAddress.h"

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

} // namespace Brenvik
