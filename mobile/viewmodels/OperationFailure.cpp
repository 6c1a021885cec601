/*
 * Sorts a caught exception by type by throwing it again into its own catch clauses; RunOperation
 * puts the returned text on the page or hands it to its failure step.
 */
#include "viewmodels/OperationFailure.h"

#include "services/ServiceException.h"
#include "support/DetachedTask.h"
#include "viewmodels/SharedTexts.h"

namespace Brenvik {

QString OperationFailureText(const QString& what, std::exception_ptr error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined, and RunOperation
        // calls this only with a captured failure.
        std::rethrow_exception(error);
    } catch (const ServiceException& failure) {
        return failure.Message();
    } catch (...) {
        ReportEscapedException(what, std::current_exception());
        return SharedTexts::UnexpectedFailure.toString();
    }
}

} // namespace Brenvik
