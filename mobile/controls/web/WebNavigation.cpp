/*
 * Decides what a web view may load from the request and the state passed in, leaving launches and
 * message handling to the callers. StartPage keeps web addresses to the server and one path
 * prefix; MapPage first intercepts the reserved host, whose addresses carry messages, then
 * compares origins.
 */
#include "controls/web/WebNavigation.h"

namespace Brenvik::WebNavigation {
namespace {

bool IsWebScheme(const QUrl& url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// Addresses that carry their content with them and stay in the view.
bool IsInlineScheme(const QUrl& url) {
    return url.scheme() == u"about" || url.scheme() == u"data" || url.scheme() == u"blob";
}

int PortOf(const QUrl& url) {
    // An explicit port wins over the default, so https with no port and https with :443 both give
    // 443.
    return url.port(url.scheme() == u"https" ? 443 : url.scheme() == u"http" ? 80 : -1);
}

Decision Refuse(const Request& request) {
    return request.mainFrame && request.userClicked ? Decision::CancelAndLaunch : Decision::Cancel;
}

} // namespace

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host() == b.host() && PortOf(a) == PortOf(b);
}

Decision StartPage(const Request& request, const QUrl& server) {
    const QUrl& target = request.target;
    if (target.isEmpty())
        return Decision::Proceed;
    if (!IsWebScheme(target))
        return IsInlineScheme(target) ? Decision::Proceed : Decision::Cancel;
    // Dot segments are resolved before the prefix test, so a path with "../" is judged by where it
    // leads.
    const QString path = target.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyDecoded);
    if (SameOrigin(target, server) && path.startsWith(StartPathPrefix))
        return Decision::Proceed;
    return Refuse(request);
}

MapDecision MapPage(const Request& request, const QUrl& server, bool pageLoaded,
                    bool showsServiceOrigin) {
    const QUrl& target = request.target;
    if (target.isEmpty())
        return {};
    // Must come before the checks below: until the page has loaded, they do not compare a web
    // address with the server.
    if (target.host() == ReservedHost) {
        MapDecision cancelled{Decision::Cancel, std::nullopt};
        if (request.mainFrame && showsServiceOrigin)
            cancelled.message = MessageOf(target);
        return cancelled;
    }
    if (!IsWebScheme(target))
        return {IsInlineScheme(target) ? Decision::Proceed : Decision::Cancel, std::nullopt};
    if (!pageLoaded || SameOrigin(target, server))
        return {};
    return {Refuse(request), std::nullopt};
}

QString MessageOf(const QUrl& reserved) {
    QByteArray query = reserved.query(QUrl::FullyEncoded).toUtf8();
    qsizetype start = 0;
    while (start < query.size() && query[start] == '?')
        ++start;
    return QUrl::fromPercentEncoding(query.mid(start));
}

} // namespace Brenvik::WebNavigation
