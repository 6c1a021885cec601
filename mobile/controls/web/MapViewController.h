#pragma once

#include "controls/web/UserGesture.h"
#include "viewmodels/BrowsePageViewModel.h"

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QtQmlIntegration>
#include <functional>

class QQmlWebChannel;

namespace Brenvik {

// The one object the map page reaches through the web channel. It offers nothing but `post`,
// so a page can only hand over message texts; every other member stays out of its reach.
class MapPageChannel : public QObject {
    Q_OBJECT

public:
    using Receiver = std::function<void(const QString&)>;

    explicit MapPageChannel(Receiver receiver, QObject* parent = nullptr);

    // Anything but a text is dropped here: the channel would otherwise turn numbers into texts.
    Q_INVOKABLE void post(const QJsonValue& message);

private:
    Receiver receiver_;
};

// What the map view does besides showing its web view: it follows one browse page at a time,
// loads the map page, sets it up after every load and sends it the theme and the page's groups,
// filters its navigations and turns its messages into group pages. Scripts run without waiting;
// their results and failures are dropped.
class MapViewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Brenvik::BrowsePageViewModel* vm READ vm WRITE setVm NOTIFY vmChanged FINAL)
    Q_PROPERTY(bool IsPageLoaded READ IsPageLoaded NOTIFY IsPageLoadedChanged FINAL)
    Q_PROPERTY(QString channelName READ channelName CONSTANT FINAL)
    Q_PROPERTY(QUrl channelScript READ channelScript CONSTANT FINAL)

public:
    // Appended to the service address.
    static constexpr QStringView PagePath = u"/app/map.html";
    static constexpr QStringView FailurePrefix = u"지도 페이지를 열 수 없습니다 (오류: ";
    static constexpr QStringView FailureSuffix = u").";
    static_assert(FailurePrefix.size() == 22 && FailureSuffix.size() == 2);
    // The page's name for the channel object.
    static constexpr QStringView ChannelObjectName = u"bridge";
    // Qt's own channel client, so that the page can build its side of the channel.
    static constexpr QStringView ChannelScript = u"qrc:///qtwebchannel/qwebchannel.js";

    explicit MapViewController(QObject* parent = nullptr);
    ~MapViewController() override;

    BrowsePageViewModel* vm() const { return vm_; }
    void setVm(BrowsePageViewModel* vm);
    bool IsPageLoaded() const { return pageLoaded_; }
    // The web view inserts the channel client under this name before its first navigation; the
    // script is the web engine's type, made in QML, so that the app starts without the engine.
    QString channelName() const;
    QUrl channelScript() const;

    // The map page on the service address in force.
    Q_INVOKABLE QUrl address() const;
    Q_INVOKABLE QString failureText(const QString& message) const;
    // Wires a new web view to the channel object. Before its first navigation.
    Q_INVOKABLE void attach(QQuickItem* webView);
    // Whether the view may load `target`; a message carried by the address is handled, a refused
    // link the user clicked in the main frame goes to the system browser (a link navigation
    // without input just before it is the page's script, and is only refused).
    Q_INVOKABLE bool allows(const QUrl& target, bool mainFrame, bool userClicked);
    // After every successful load: the set-up script, the labels, then the state.
    Q_INVOKABLE void loadSucceeded();

    // One message from the page, by either route.
    void HandleMessage(const QString& text);

signals:
    void vmChanged();
    // The page's IsMapView changed.
    void mapModeChanged();
    void IsPageLoadedChanged();

private:
    void PushState();
    void RunScript(const QString& script);
    bool ShowsServiceOrigin() const;

    QPointer<BrowsePageViewModel> vm_;
    QPointer<QQuickItem> webView_;
    bool pageLoaded_ = false;
    MapPageChannel* channelObject_;
    QQmlWebChannel* channel_ = nullptr;
    UserGesture gesture_;
};

} // namespace Brenvik
