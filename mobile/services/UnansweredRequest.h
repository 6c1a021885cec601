#pragma once

#include "support/HttpClient.h"

#include <QString>
#include <QStringView>
#include <QUrl>
#include <chrono>

// What the services throw for an exchange that got no reply: RequestCancelled for a passed
// deadline or a cancellation, ApiException for a transport failure, whose message holds the
// transport's reason between the service's own prefix and suffix.
namespace Brenvik::UnansweredRequest {

// `timeout` is the deadline of the client that sent the request, named in the message.
[[noreturn]] void Throw(const HttpResponse& response, const QUrl& url,
                        std::chrono::milliseconds timeout, QStringView transportPrefix,
                        QStringView transportSuffix);

// The transport's reason without the address it names: a path or query may carry ids the user
// did not mean to show, so only the host stays.
[[nodiscard]] QString TransportReason(QString reason, const QUrl& url);

} // namespace Brenvik::UnansweredRequest
