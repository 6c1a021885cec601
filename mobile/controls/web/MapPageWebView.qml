pragma ComponentBehavior: Bound
import QtQml
import QtWebEngine
import Brenvik.Mobile

// The map page's web view: its controller decides every navigation and hears of every load.
RestrictedWebView {
    id: view

    required property MapViewController controller

    anchors.fill: parent
    // The channel's client, in the page before its own scripts and the first navigation.
    Component.onCompleted: {
        const script = WebEngine.script();
        script.name = view.controller.channelName;
        script.sourceUrl = view.controller.channelScript;
        script.injectionPoint = WebEngineScript.DocumentCreation;
        script.worldId = WebEngineScript.MainWorld;
        script.runsOnSubFrames = false;
        view.userScripts.insert(script);
    }
    onNavigationRequested: function (request) {
        const clicked = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation;
        if (!view.controller.allows(request.url, request.isMainFrame, clicked))
            request.reject();
    }
    onNewWindowRequested: function (request) {
        if (view.controller.allows(request.requestedUrl, true, request.userInitiated))
            view.url = request.requestedUrl;
    }
    onLoadingChanged: function (loadingInfo) {
        if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
            view.controller.loadSucceeded();
    }
}
