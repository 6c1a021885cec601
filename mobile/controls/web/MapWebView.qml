pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The browse page's map: the service's map page in a web view, made the first time the view has
// a page in map mode and kept from then on. The controller feeds the page and reads its messages.
// A web view that cannot be made leaves a failure text in the map's place and is tried again the
// next time the view is shown.
Item {
    id: root

    required property BrowsePageViewModel vm
    // What makes the web view; tests replace it. By default the map page's web view, loaded only
    // when it is made, so that a WebEngine that cannot load fails the map alone.
    property alias webViewComponent: factory.component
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
        const made = factory.create(root, {
            controller: mapController
        });
        if (made === null) {
            failure = mapController.failureText(factory.errorString);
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

    WebViewFactory {
        id: factory
        source: Qt.resolvedUrl("MapPageWebView.qml")
    }

    BodyText {
        anchors.fill: parent
        anchors.margins: 12
        visible: root.failure !== ""
        text: root.failure
    }
}
