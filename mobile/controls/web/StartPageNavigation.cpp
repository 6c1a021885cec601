/*
 * Builds the start page's address and carries out WebNavigation's decision on each navigation,
 * reading the server address anew on every call, so a changed address needs no notice here.
 */
#include "controls/web/StartPageNavigation.h"

#include "controls/web/WebNavigation.h"
#include "services/ServerAddress.h"
#include "viewmodels/ExternalAddress.h"

namespace Brenvik {

static_assert(ServerAddress::DefaultAddress.size() + StartPageNavigation::PagePath.size() == 40);

QUrl StartPageNavigation::address(bool dark) const {
    return QUrl(ServerAddress::Current() + PagePath + (dark ? DarkSuffix : LightSuffix),
                QUrl::StrictMode);
}

bool StartPageNavigation::allows(const QUrl& target, bool mainFrame, bool userClicked) const {
    const WebNavigation::Decision decision = WebNavigation::StartPage(
        {target, mainFrame, userClicked}, QUrl(ServerAddress::Current(), QUrl::StrictMode));
    // The view still gets false after a launch, so a link handed to the system browser does not
    // also load here.
    if (decision == WebNavigation::Decision::CancelAndLaunch)
        ExternalAddress::Open(target, ExternalAddress::Kind::Content);
    return decision == WebNavigation::Decision::Proceed;
}

QString StartPageNavigation::failureText(const QString& message) const {
    return FailurePrefix + message + FailureSuffix;
}

} // namespace Brenvik
