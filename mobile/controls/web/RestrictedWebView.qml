pragma ComponentBehavior: Bound
import QtWebEngine

// A web view for the service's own pages: no file or clipboard access, no windows opened by
// script, every permission request (location, camera, notifications) denied.
WebEngineView {
    id: view

    settings.localContentCanAccessFileUrls: false
    settings.localContentCanAccessRemoteUrls: false
    settings.javascriptCanOpenWindows: false
    settings.javascriptCanAccessClipboard: false
    onFeaturePermissionRequested: function (securityOrigin, feature) {
        view.grantFeaturePermission(securityOrigin, feature, false);
    }
}
