/*
 * Defines the logging categories under the names that filter rules match.
 */
#include "support/LogCategories.h"

namespace Brenvik {

Q_LOGGING_CATEGORY(TasksLog, "brenvik.tasks")
Q_LOGGING_CATEGORY(SettingsLog, "brenvik.settings")
Q_LOGGING_CATEGORY(AppLog, "brenvik.app")

} // namespace Brenvik
