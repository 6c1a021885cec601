#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <optional>

// What the embedded web pages may load. A page stays on the service's origin; addresses of other
// schemes never leave the view, and only a link the user clicked in the main frame is handed to
// the system browser.
namespace Brenvik::WebNavigation {

enum class Decision { Proceed, Cancel, CancelAndLaunch };

struct Request {
    QUrl target;
    bool mainFrame = true;
    bool userClicked = false;
};

// Page messages travel as navigations to this host; it never resolves.
inline constexpr QStringView ReservedHost = u"app.invalid";
// The start page's addresses lie under this path of the service.
inline constexpr QStringView StartPathPrefix = u"/app/";
static_assert(ReservedHost.size() == 11 && StartPathPrefix.size() == 5);

// Scheme, host and port alike (a missing port is the scheme's default).
[[nodiscard]] bool SameOrigin(const QUrl& a, const QUrl& b);

// The start page: the service's origin under StartPathPrefix (case-sensitive, after removing dot
// segments); about:, data: and blob: addresses.
[[nodiscard]] Decision StartPage(const Request& request, const QUrl& server);

struct MapDecision {
    Decision decision = Decision::Proceed;
    // The text of a page message, when the navigation carried one.
    std::optional<QString> message;
};

// The map page: any address of the service's origin once the page has loaded; a navigation to
// the reserved host is always cancelled and is a message only from the main frame of a view that
// shows the service's origin.
[[nodiscard]] MapDecision MapPage(const Request& request, const QUrl& server, bool pageLoaded,
                                  bool showsServiceOrigin);

// The query of a reserved-host address: every leading '?' removed, percent-decoded ('+' kept).
[[nodiscard]] QString MessageOf(const QUrl& reserved);

} // namespace Brenvik::WebNavigation
