/*
 * Builds the pattern error, keeping the detail as UTF-8 for what().
 */
#include "pattern/PatternError.h"

namespace Brenvik {

PatternError::PatternError(Reason reason, const QString& detail)
    : std::runtime_error(detail.toStdString())
    , reason_(reason) {}

} // namespace Brenvik
