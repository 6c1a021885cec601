#pragma once

#include <QString>
#include <exception>

namespace Brenvik {

// The status text of a page operation that failed with `error`: a service failure's own message;
// for anything else the shared failure text, after reporting the exception as `what`.
QString OperationFailureText(const QString& what, std::exception_ptr error);

} // namespace Brenvik
