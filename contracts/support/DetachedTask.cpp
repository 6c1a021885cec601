/*
 * Routes an exception that escaped a detached task to one process-wide handler, or to the log when
 * none is set, after reducing it to a text message.
 */
#include "support/DetachedTask.h"

#include "support/LogCategories.h"

#include <utility>

namespace Brenvik {

namespace {

EscapedExceptionHandler& CurrentHandler() {
    static EscapedExceptionHandler handler;
    return handler;
}

QString MessageOf(std::exception_ptr error) {
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered; anything not derived
        // from std::exception gets a fixed text.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace

void SetEscapedExceptionHandler(EscapedExceptionHandler handler) {
    CurrentHandler() = std::move(handler);
}

void ReportEscapedException(const QString& what, std::exception_ptr error) {
    const QString message = MessageOf(std::move(error));
    if (const auto& handler = CurrentHandler())
        handler(what, message);
    else
        qCWarning(TasksLog).noquote() << what << u"failed:" << message;
}

} // namespace Brenvik
