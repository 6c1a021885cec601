/*
 * Settles the service address once per process: Current keeps the first result of Resolve in a
 * static, so later changes to the variable have no effect.
 */
#include "services/ServerAddress.h"

#include "security/ConnectionPolicy.h"
#include "support/LogCategories.h"

#include <QUrl>

namespace Brenvik::ServerAddress {

QString Resolve(const QString& variableValue) {
    // An unset variable is the ordinary case and skips the warning.
    if (variableValue.isNull())
        return DefaultAddress;
    QUrl address;
    // Parsing comes first because it fills the address that the second check judges.
    if (ConnectionPolicy::TryParseServerUri(variableValue, address) &&
        ConnectionPolicy::IsAllowedServerUrl(address))
        return address.toString();
    qCWarning(SettingsLog, "%s is not an allowed server address; using the default",
              DevelopmentVariable);
    return DefaultAddress;
}

QString Current() {
    static const QString address = Resolve(qEnvironmentVariableIsSet(DevelopmentVariable)
                                               ? qEnvironmentVariable(DevelopmentVariable)
                                               : QString());
    return address;
}

} // namespace Brenvik::ServerAddress
