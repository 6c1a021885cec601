#include "viewmodels/ExternalAddress.h"

#include "security/ConnectionPolicy.h"

namespace Brenvik::ExternalAddress {

std::optional<QUrl> Accept(const QString& text, Kind kind) {
    QUrl address;
    if (!ConnectionPolicy::TryParseServerUri(text, address))
        return std::nullopt;
    const QString scheme = address.scheme().toLower();
    const bool allowed = scheme == u"https" || (kind == Kind::Content && scheme == u"http");
    if (!allowed)
        return std::nullopt;
    return address;
}

} // namespace Brenvik::ExternalAddress
