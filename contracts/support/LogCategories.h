#pragma once

#include <QLoggingCategory>

// Every logging category of the app, so that one list shows what QT_LOGGING_RULES can name.
namespace Brenvik {

// "brenvik.tasks": a detached task ended by an exception that nothing awaited.
Q_DECLARE_LOGGING_CATEGORY(TasksLog)
// "brenvik.settings": a setting from the environment that is refused.
Q_DECLARE_LOGGING_CATEGORY(SettingsLog)
// "brenvik.app": the app's start-up.
Q_DECLARE_LOGGING_CATEGORY(AppLog)

} // namespace Brenvik
