/*
 * Passes an update address to the opener while the given screen is in a window, and otherwise does
 * nothing.
 */
#include "controls/AddressOpener.h"

#include "viewmodels/ExternalAddress.h"

#include <QQuickItem>

namespace Brenvik {

void AddressOpener::openUpdate(QQuickItem* screen, const QString& address) const {
    if (screen && screen->window())
        ExternalAddress::Open(address, ExternalAddress::Kind::Update);
}

} // namespace Brenvik
