#pragma once

#include <QString>
#include <stdexcept>

namespace Brenvik {

// A failure of the service layer whose message is shown to the user as it stands; what() is that
// message in UTF-8. Pages catch this base and show Message().
class ServiceException : public std::runtime_error {
public:
    explicit ServiceException(const QString& message);

    QString Message() const { return message_; }

private:
    QString message_;
};

// The service layer's application exception: a request that failed or a reply that was refused.
class ApiException : public ServiceException {
public:
    using ServiceException::ServiceException;
};

// A request that ran past its deadline or whose caller cancelled it. It is never retried on
// another route.
class RequestCancelled : public ServiceException {
public:
    using ServiceException::ServiceException;
};

// The relay's discovery reply could not be read as JSON. Unlike other discovery failures it is
// not passed over in favour of the profile's own address.
class DiscoveryReplyUnreadable : public ServiceException {
public:
    using ServiceException::ServiceException;
};

} // namespace Brenvik
