pragma ComponentBehavior: Bound
import QtQuick
import Brenvik.Mobile

// The start page: the service's page for the theme in force when it is first shown. Its web view
// is made once, after the first frame of the window the view is attached to; a view that cannot
// be made leaves a failure text, and the next attachment tries again.
Item {
    id: root

    required property StartPageViewModel vm
    // What makes the web view; tests replace it. By default the start page's web view, loaded only
    // when it is made: WebEngine's QML types are not needed before the first frame.
    property alias webViewComponent: factory.component
    property Item webView: null
    property string failure: ""
    // The window whose next frame makes the web view; only ever one, and none once the view goes,
    // so that no frame of a former window reaches this item.
    property var awaitedWindow: null
    // The signal's own argument: the attached Window.window may not have followed yet.
    onWindowChanged: function (window) {
        root.awaitFirstFrame(root.webView === null ? window : null);
    }
    Component.onDestruction: root.awaitFirstFrame(null)

    function awaitFirstFrame(window: var) {
        if (awaitedWindow !== null)
            awaitedWindow.frameSwapped.disconnect(root.attachAfterFrame);
        awaitedWindow = window;
        if (window !== null)
            window.frameSwapped.connect(root.attachAfterFrame);
    }

    // Later, not inside the frame's signal: the render loop that sent it is not kept waiting.
    function attachAfterFrame() {
        awaitFirstFrame(null);
        Qt.callLater(root.createWebView);
    }

    function createWebView() {
        const made = factory.create(root);
        if (made === null) {
            failure = StartPageNavigation.failureText(factory.errorString);
            return;
        }
        failure = "";
        webView = made;
        made.url = StartPageNavigation.address(Theme.IsDark);
    }

    WebViewFactory {
        id: factory
        source: Qt.resolvedUrl("../controls/web/StartPageWebView.qml")
    }

    BodyText {
        anchors.fill: parent
        anchors.margins: 12
        visible: root.failure !== ""
        text: root.failure
    }
}
