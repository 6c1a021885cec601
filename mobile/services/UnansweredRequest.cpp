/*
 * Maps an exchange's outcome to the exception its caller sees, first passing a transport error
 * through TransportReason to cut the request's address down to its host.
 */
#include "services/UnansweredRequest.h"

#include "security/ConnectionPolicy.h"
#include "services/ApiMessages.h"
#include "services/ServiceException.h"

namespace Brenvik::UnansweredRequest {

void Throw(const HttpResponse& response, const QUrl& url, std::chrono::milliseconds timeout,
           QStringView transportPrefix, QStringView transportSuffix) {
    switch (response.Result) {
    case HttpResponse::Outcome::TimedOut: {
        // Rounded up, so 1500 ms is shown as 2 seconds and 200 ms as 1, not 0.
        const auto seconds = qlonglong(std::chrono::ceil<std::chrono::seconds>(timeout).count());
        throw RequestCancelled(ApiMessages::TimedOutMessage.toString().arg(seconds));
    }
    case HttpResponse::Outcome::Cancelled:
        throw RequestCancelled(ApiMessages::CancelledMessage.toString());
    case HttpResponse::Outcome::TransportFailed:
    // Shares the failure path so that every outcome throws, as [[noreturn]] demands.
    case HttpResponse::Outcome::Received:
        break;
    }
    throw ApiException(transportPrefix + TransportReason(response.Error, url) + transportSuffix);
}

QString TransportReason(QString reason, const QUrl& url) {
    const QString host = ConnectionPolicy::HostOf(url.toString());
    // Whole addresses go first; replacing the bare path and query, such as "/a?id=7", earlier
    // would break them up and stop them matching.
    for (const QString& form :
         {url.toString(QUrl::FullyEncoded), url.toDisplayString(),
          url.toString(QUrl::FullyEncoded | QUrl::RemoveScheme | QUrl::RemoveAuthority)})
        if (!form.isEmpty())
            reason.replace(form, host);
    return reason;
}

} // namespace Brenvik::UnansweredRequest
