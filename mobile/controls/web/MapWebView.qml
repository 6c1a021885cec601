pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Universal
import QtWebEngine
import Brenvik.Mobile

// The browse page's map: the service's map page in a web view, made the first time the view has
// a page in map mode and kept from then on. The controller feeds the page and reads its messages.
Item {
    id: root

    required property BrowsePageViewModel vm
    // What makes the web view; tests replace it.
    property Component webViewComponent: defaultWebView
    property Item webView: null
    property string failure: ""
    readonly property MapViewController controller: mapController

    // Qt Quick clips to the bounding rectangle; the rounded border is drawn by the screen.
    clip: true
    // Set once all initial properties are, so that a replaced component is the one used.
    property bool completed: false
    onVmChanged: ensureWebView()
    onVisibleChanged: ensureWebView()
    Component.onCompleted: {
        completed = true;
        ensureWebView();
    }

    function ensureWebView() {
        if (!completed || webView !== null || vm === null || !vm.IsMapView)
            return;
        const made = webViewComponent.status === Component.Ready ? webViewComponent.createObject(root) : null;
        if (made === null) {
            failure = mapController.failureText(webViewComponent.errorString());
            return;
        }
        failure = "";
        webView = made;
        mapController.attach(made);
        made.url = mapController.address();
    }

    MapViewController {
        id: mapController
        vm: root.vm
        onMapModeChanged: root.ensureWebView()
    }

    Component {
        id: defaultWebView

        RestrictedWebView {
            anchors.fill: parent
            // The channel's client, in the page before its own scripts and the first navigation.
            Component.onCompleted: {
                const script = WebEngine.script();
                script.name = mapController.channelName;
                script.sourceUrl = mapController.channelScript;
                script.injectionPoint = WebEngineScript.DocumentCreation;
                script.worldId = WebEngineScript.MainWorld;
                script.runsOnSubFrames = false;
                userScripts.insert(script);
            }
            onNavigationRequested: function (request) {
                const clicked = request.navigationType === WebEngineNavigationRequest.LinkClickedNavigation;
                if (!mapController.allows(request.url, request.isMainFrame, clicked))
                    request.reject();
            }
            onNewWindowRequested: function (request) {
                if (mapController.allows(request.requestedUrl, true, request.userInitiated))
                    url = request.requestedUrl;
            }
            onLoadingChanged: function (loadingInfo) {
                if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
                    mapController.loadSucceeded();
            }
        }
    }

    Label {
        anchors.fill: parent
        anchors.margins: 12
        visible: root.failure !== ""
        text: root.failure
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
