/*
 * Sets the environment variable that switches off Qt WebEngine's sandbox, but only when the
 * effective user is root.
 */
#include "app/WebSandbox.h"

#include <QByteArray>
#include <unistd.h>

namespace Brenvik::WebSandbox {

bool TurnOffWhenRoot() {
    if (geteuid() != 0)
        return false;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    return true;
}

} // namespace Brenvik::WebSandbox
