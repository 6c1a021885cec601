#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// The one gate for addresses that the app opens in the system browser: content from the server
// may open http or https pages, an update only an https page; always with a host and never with
// user information. Anything else (file:, javascript:, intent:, relative or host-less addresses)
// is dropped.
namespace Brenvik::ExternalAddress {

enum class Kind { Content, Update };

[[nodiscard]] std::optional<QUrl> Accept(const QString& text, Kind kind);

} // namespace Brenvik::ExternalAddress
