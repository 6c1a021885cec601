/*
 * Links one browse page to the web view that shows the map. Outward, loads, theme changes and new
 * results lead to PushState, which sends the configuration and markers through RunScript; inward,
 * channel posts and message navigations meet in HandleMessage, which opens a group. A web view
 * must be attached before its first navigation, and pageLoaded_ holds the state back until
 * loadSucceeded. Both directions depend on vm_ and webView_, guarded pointers that become null
 * when their objects are destroyed.
 */
#include "controls/web/MapViewController.h"

#include "controls/web/MapBridge.h"
#include "controls/web/PageMessage.h"
#include "controls/web/WebNavigation.h"
#include "services/ServerAddress.h"
#include "style/Theme.h"
#include "viewmodels/ExternalAddress.h"

#include <QQmlWebChannel>

namespace Brenvik {
namespace {

static_assert(ServerAddress::DefaultAddress.size() + MapViewController::PagePath.size() == 30);

// Strict parsing turns a malformed address into an invalid URL, which SameOrigin never matches.
QUrl ServiceAddress() {
    return QUrl(ServerAddress::Current(), QUrl::StrictMode);
}

} // namespace

MapPageChannel::MapPageChannel(Receiver receiver, QObject* parent)
    : QObject(parent)
    , receiver_(std::move(receiver)) {}

void MapPageChannel::post(const QJsonValue& message) {
    if (message.isString())
        receiver_(message.toString());
}

MapViewController::MapViewController(QObject* parent)
    : QObject(parent)
    , channelObject_(
          new MapPageChannel([this](const QString& text) { HandleMessage(text); }, this)) {
    connect(&Theme::Current(), &Theme::VariantChanged, this, &MapViewController::PushState);
}

MapViewController::~MapViewController() = default;

void MapViewController::setVm(BrowsePageViewModel* vm) {
    if (vm_ == vm)
        return;
    // Drops every connection from the old page, so its later results cannot trigger a push for the
    // new one.
    if (vm_)
        disconnect(vm_, nullptr, this, nullptr);
    vm_ = vm;
    if (vm_) {
        connect(vm_, &BrowsePageViewModel::IsMapViewChanged, this,
                &MapViewController::mapModeChanged);
        connect(vm_, &BrowsePageViewModel::LastResultsChanged, this, &MapViewController::PushState);
    }
    emit vmChanged();
}

QUrl MapViewController::address() const {
    return QUrl(ServerAddress::Current() + PagePath, QUrl::StrictMode);
}

QString MapViewController::failureText(const QString& message) const {
    return FailurePrefix + message + FailureSuffix;
}

void MapViewController::attach(QQuickItem* webView) {
    webView_ = webView;
    if (!webView_)
        return;
    gesture_.Watch(webView_);
    // The channel is made once and reused by later web views, so the object is registered a single
    // time.
    if (!channel_) {
        channel_ = new QQmlWebChannel(this);
        channel_->registerObject(ChannelObjectName.toString(), channelObject_);
    }
    webView_->setProperty("webChannel", QVariant::fromValue(channel_));
}

QString MapViewController::channelName() const {
    return ChannelObjectName.toString();
}

QUrl MapViewController::channelScript() const {
    return QUrl(ChannelScript.toString(), QUrl::StrictMode);
}

bool MapViewController::allows(const QUrl& target, bool mainFrame, bool userClicked) {
    // A reported click counts only with input in the last second; without it a foreign link is
    // cancelled, not launched.
    const WebNavigation::MapDecision result =
        WebNavigation::MapPage({target, mainFrame, userClicked && gesture_.IsRecent()},
                               ServiceAddress(), pageLoaded_, ShowsServiceOrigin());
    if (result.message)
        HandleMessage(*result.message);
    if (result.decision == WebNavigation::Decision::CancelAndLaunch)
        ExternalAddress::Open(target, ExternalAddress::Kind::Content);
    return result.decision == WebNavigation::Decision::Proceed;
}

void MapViewController::loadSucceeded() {
    // Set before PushState, which would otherwise return early. It is never reset, so later loads
    // emit no signal.
    if (!pageLoaded_) {
        pageLoaded_ = true;
        emit IsPageLoadedChanged();
    }
    RunScript(MapBridge::SetUpScript.toString());
    RunScript(MapBridge::LabelsScript());
    PushState();
}

void MapViewController::HandleMessage(const QString& text) {
    // Channel posts pass no navigation filter, so the origin of the page now shown is checked here
    // for both routes.
    if (!vm_ || !ShowsServiceOrigin())
        return;
    if (const std::optional<QString> id = PageMessage::OpenGroupId(text))
        vm_->OpenById(*id);
}

void MapViewController::PushState() {
    if (!pageLoaded_ || !vm_)
        return;
    const bool dark = Theme::Current().IsDark();
    RunScript(MapBridge::ConfigScript(dark, MapBridge::ThemeColors::FromTheme(dark)));
    RunScript(MapBridge::MarkersScript(*vm_->LastResults()));
}

void MapViewController::RunScript(const QString& script) {
    if (webView_)
        QMetaObject::invokeMethod(webView_, "runJavaScript", Q_ARG(QString, script));
}

bool MapViewController::ShowsServiceOrigin() const {
    return webView_ &&
           WebNavigation::SameOrigin(webView_->property("url").toUrl(), ServiceAddress());
}

} // namespace Brenvik
