pragma ComponentBehavior: Bound
import QtWebEngine
import Brenvik.Mobile

// The start page's web view: the start page's navigation filter decides every navigation, and
// refused links the user clicked go to the checked opener.
RestrictedWebView {
    id: view

    anchors.fill: parent
    onNavigationRequested: function (request) {
        // Script navigations arrive as link clicks too; only recent input makes one the user's.
        const clicked = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation && gesture.IsRecent();
        if (!StartPageNavigation.allows(request.url, request.isMainFrame, clicked))
            request.reject();
    }
    onNewWindowRequested: function (request) {
        if (StartPageNavigation.allows(request.requestedUrl, true, request.userInitiated && gesture.IsRecent()))
            view.url = request.requestedUrl;
    }

    UserGesture {
        id: gesture
        item: view
    }
}
