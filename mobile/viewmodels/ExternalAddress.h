#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// The one gate for addresses that the app opens in the system browser: content from the server
// may open http or https pages, an update only an https page; always with a host and never with
// user information. Anything else (file:, javascript:, intent:, relative or host-less addresses)
// is dropped.
namespace Brenvik::ExternalAddress {

enum class Kind { Content, Update };

[[nodiscard]] std::optional<QUrl> Accept(const QString& text, Kind kind);

// Hands `text` to the launcher when Accept takes it; true when it did.
bool Open(const QString& text, Kind kind);
bool Open(const QUrl& address, Kind kind);

// What opens an accepted address: the system browser (QDesktopServices) unless replaced; tests
// put a recorder here. An empty launcher restores the system browser.
using Launcher = std::function<void(const QUrl&)>;
void SetLauncher(Launcher launcher);

} // namespace Brenvik::ExternalAddress
