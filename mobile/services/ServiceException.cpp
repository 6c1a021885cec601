/*
 * Stores the message twice, so Message() needs no conversion back from UTF-8.
 */
#include "services/ServiceException.h"

namespace Brenvik {

ServiceException::ServiceException(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}

} // namespace Brenvik
