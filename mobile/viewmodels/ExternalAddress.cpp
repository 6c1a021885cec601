/*
 * Parses address text, checks its scheme for the given kind and passes what is left to a
 * replaceable launcher or the system browser. Both Open overloads end in Accept, so a ready QUrl
 * gets the same checks as text.
 */
#include "viewmodels/ExternalAddress.h"

#include "security/ConnectionPolicy.h"

#include <QDesktopServices>

namespace Brenvik::ExternalAddress {
namespace {

// A function-local static is built on first use, so it exists whenever SetLauncher is called.
Launcher& CurrentLauncher() {
    static Launcher launcher;
    return launcher;
}

} // namespace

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

bool Open(const QString& text, Kind kind) {
    const std::optional<QUrl> address = Accept(text, kind);
    if (!address)
        return false;
    if (const Launcher& launcher = CurrentLauncher())
        launcher(*address);
    else
        QDesktopServices::openUrl(*address);
    // True means accepted and handed over; openUrl's own result is not reported.
    return true;
}

bool Open(const QUrl& address, Kind kind) {
    // Full encoding keeps percent escapes intact for the second parse.
    return Open(address.toString(QUrl::FullyEncoded), kind);
}

void SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

} // namespace Brenvik::ExternalAddress
