/*
 * Runs the start page view in shown windows and checks when it makes its web view, what that loads
 * and what survives a new window, a theme change or a failure. A case makes a view, parents it to
 * a window's content item and polls the view's `webView` and `failure` properties, since creation
 * and loading happen later. Page requests are read from the test server's record, and launched
 * addresses from opened_. Cases about creation alone pass in a plain Item component in place of
 * the web view.
 */
#include "app/ViewTemplates.h"
#include "controls/web/StartPageNavigation.h"
#include "mobile/controls/NavigationWatch.h"
#include "peer/TestHttpServer.h"
#include "style/Theme.h"
#include "support/PageScript.h"
#include "support/WebTestMain.h"
#include "support/WithoutWebEngine.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/QmlModule.h"
#include "viewmodels/StartPageViewModel.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

const QUrl ViewUrl(u"qrc:/Brenvik/Mobile/views/StartPageView.qml"_s);
// In milliseconds. It is the upper bound for one wait, so a case with several waits can take
// longer.
constexpr int LoadTimeout = 30000;

// Waits for `count` more frames of a shown window.
bool RendersFrames(QQuickWindow& window, int count) {
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    for (int i = 0; i < count; ++i) {
        // The spy exists before the update is asked for, so the swap cannot be missed. The update
        // is needed because an idle window draws no frames of its own.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        if (!swapped.wait(5000))
            return false;
    }
    return true;
}

// Nothing here clears the server's record between cases, so callers compare with an earlier count
// or ask for at least one. The mode has to end the target, as in "/app/welcome.html?mode=dark".
qsizetype StartPageRequests(QByteArrayView mode) {
    qsizetype count = 0;
    for (const RecordedRequest& request : WebTestSetUp::Pages().Requests()) {
        if (request.Path == "/app/welcome.html" &&
            request.Target.endsWith(QByteArray(QByteArray("mode=") + mode)))
            ++count;
    }
    return count;
}

} // namespace

class StartPageViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }
    void init();
    void cleanup();
    void startPageTemplate();
    void loadsThemedPageAfterFirstFrame();
    void foreignAddressLeavesOnlyByClickAndPageStays();
    void secondAttachChangesNothing();
    void themeSwitchKeepsPageNewViewTakesNewTheme();
    void failedCreationShowsTextAndRetriesAtNextAttach();
    void welcomePageInBothThemes();
    void failedLoadIsLoadedAgainAtNextAttach();
    void windowLeftBeforeFirstFrame_data();
    void windowLeftBeforeFirstFrame();

private:
    // The caller owns the returned view, which is in no window yet. A given `webView` component
    // replaces the one the view would use by itself.
    QQuickItem* MakeView(QQmlComponent* webView = nullptr);
    // Null until the view has made its web view, and after a failed creation.
    QQuickItem* WebView() const { return view_->property("webView").value<QQuickItem*>(); }
    // `loading` is also false before a load has begun, so the progress has to be 100 as well.
    bool Loaded() const;
    // Where the page's link to another site is, in the window; null when it cannot be found.
    QPoint LinkCentre();

    // Declared before script_, which is built from it, and before window_, so it is destroyed
    // after both.
    QQmlEngine engine_;
    PageScript script_{engine_};
    std::unique_ptr<QQuickWindow> window_;
    StartPageViewModel vm_;
    QQuickItem* view_ = nullptr;
    QList<QUrl> opened_;
};

void StartPageViewTest::initTestCase() {
    PrepareQmlEngine(engine_);
    ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    SetDarkPalette(false);
}

void StartPageViewTest::init() {
    opened_.clear();
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(420, 860);
}

void StartPageViewTest::cleanup() {
    // The view goes before the window it is shown in. A case may have deleted it already and left
    // null here, which delete accepts. The palette goes back to light because most cases compare
    // with the light address.
    delete view_;
    view_ = nullptr;
    window_.reset();
    SetDarkPalette(false);
}

QQuickItem* StartPageViewTest::MakeView(QQmlComponent* webView) {
    QQmlComponent component(&engine_, ViewUrl);
    QVariantMap properties{{u"vm"_s, QVariant::fromValue(&vm_)}};
    if (webView)
        properties.insert(u"webViewComponent"_s, QVariant::fromValue(webView));
    // The properties are set during creation, so the view's bindings see `vm` from the start. The
    // view stays valid when the local component is destroyed.
    auto* view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!view)
        qWarning().noquote() << component.errorString();
    return view;
}

bool StartPageViewTest::Loaded() const {
    QQuickItem* web = WebView();
    return web && !web->property("loading").toBool() &&
           web->property("loadProgress").toInt() == 100;
}

QPoint StartPageViewTest::LinkCentre() {
    // The script returns the centre as text, such as "210 400", which splits into two numbers. Any
    // other number of parts gives the null point that the caller checks for. The numbers are the
    // page's viewport coordinates and are mapped as the view's own, so the web view has to start
    // at the view's top left corner.
    const QStringList centre =
        script_
            .Run(
                WebView(),
                u"(function () { const r = document.getElementById('away').getBoundingClientRect();"
                " return (r.left + r.width / 2) + ' ' + (r.top + r.height / 2); })()"_s,
                LoadTimeout)
            .split(u' ');
    if (centre.size() != 2)
        return {};
    return view_->mapToScene({centre[0].toDouble(), centre[1].toDouble()}).toPoint();
}

void StartPageViewTest::startPageTemplate() {
    QCOMPARE(ViewTemplates::ScreenFor(&vm_), ViewUrl);
}

void StartPageViewTest::loadsThemedPageAfterFirstFrame() {
    view_ = MakeView();
    QVERIFY(view_);
    // Creation alone makes no web view; that waits until the view is in a window that draws.
    QVERIFY(!WebView());
    view_->setParentItem(window_->contentItem());
    view_->setSize(window_->size());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    QVERIFY(StartPageRequests("light") >= 1);
    QCOMPARE(view_->property("failure").toString(), QString());
}

// A script's navigation arrives as a link click; only the user's own click reaches the launcher.
void StartPageViewTest::foreignAddressLeavesOnlyByClickAndPageStays() {
    view_ = MakeView();
    view_->setParentItem(window_->contentItem());
    view_->setSize(window_->size());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    const NavigationWatch navigations(engine_, WebView());
    QVERIFY(QMetaObject::invokeMethod(
        WebView(), "runJavaScript",
        Q_ARG(QString, u"location.href = 'http://127.0.0.1:9/by-script'"_s)));
    // Waits until the navigation has really been attempted. Without this the check for an empty
    // list could pass before the script had run.
    QVERIFY(navigations.WaitFor(QUrl(u"http://127.0.0.1:9/by-script"_s), LoadTimeout));
    QVERIFY(opened_.isEmpty());

    const QPoint link = LinkCentre();
    QVERIFY(!link.isNull());
    // The click is repeated at each poll until an address arrives, because the page may not react
    // to the first one. Several launches are therefore possible, and the loop below checks each
    // address but not their number.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, link);
            return !opened_.isEmpty();
        }(),
        LoadTimeout);
    // Leaves time for launches from the last clicks, and for the page to change its address if it
    // wrongly followed the link.
    QTest::qWait(300);
    for (const QUrl& opened : opened_)
        QCOMPARE(opened, QUrl(u"https://example.com/brenvik/guide"_s));
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
}

void StartPageViewTest::secondAttachChangesNothing() {
    view_ = MakeView();
    view_->setParentItem(window_->contentItem());
    view_->setSize(window_->size());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    QQuickItem* first = WebView();
    // Taken after the load, so any further request for the page shows up as a higher count.
    const qsizetype requests = StartPageRequests("light");

    QQuickWindow other;
    other.resize(420, 860);
    other.show();
    view_->setParentItem(other.contentItem());
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Nothing is expected to happen, so there is no signal to wait for; the pause gives an
    // unwanted reload time to reach the server.
    QTest::qWait(300);
    // Moves the view back before `other` goes out of scope, so the view has been through two
    // changes of window.
    view_->setParentItem(window_->contentItem());
    QTest::qWait(300);
    QCOMPARE(WebView(), first);
    QCOMPARE(StartPageRequests("light"), requests);
}

void StartPageViewTest::themeSwitchKeepsPageNewViewTakesNewTheme() {
    view_ = MakeView();
    view_->setParentItem(window_->contentItem());
    view_->setSize(window_->size());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    const qsizetype requests = StartPageRequests("light");

    SetDarkPalette(true);
    QTest::qWait(300);
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    QCOMPARE(StartPageRequests("light"), requests);

    // Made while the palette is dark, beside the first view, which still shows the light page.
    // Cleanup knows only view_, so this one is deleted by hand below.
    QQuickItem* second = MakeView();
    second->setParentItem(window_->contentItem());
    second->setSize(window_->size());
    QTRY_VERIFY_WITH_TIMEOUT(second->property("webView").value<QQuickItem*>(), LoadTimeout);
    QCOMPARE(second->property("webView").value<QQuickItem*>()->property("url").toUrl(),
             StartPageNavigation().address(true));
    // The address is set before the server sees the request, so the request needs a wait of its
    // own.
    QTRY_VERIFY_WITH_TIMEOUT(StartPageRequests("dark") >= 1, LoadTimeout);
    delete second;
}

void StartPageViewTest::failedCreationShowsTextAndRetriesAtNextAttach() {
    QQmlComponent broken(&engine_);
    // The unknown type makes the component fail to compile, and its name has to turn up in the
    // failure text checked below.
    broken.setData("import QtQuick\nNoSuchType {}\n", QUrl(u"qrc:/broken.qml"_s));
    view_ = MakeView(&broken);
    QVERIFY(view_);
    view_->setParentItem(window_->contentItem());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(!view_->property("failure").toString().isEmpty(), LoadTimeout);
    const QString failure = view_->property("failure").toString();
    QVERIFY(failure.startsWith(StartPageNavigation::FailurePrefix));
    QVERIFY(failure.endsWith(StartPageNavigation::FailureSuffix));
    QVERIFY(failure.contains(u"NoSuchType"_s));
    QVERIFY(!WebView());

    QQmlComponent working(&engine_);
    // The view assigns `url` to whatever it creates, so this plain Item needs that property. It
    // can be read back without loading a page.
    working.setData("import QtQuick\nItem { property url url }\n", QUrl(u"qrc:/working.qml"_s));
    view_->setProperty("webViewComponent", QVariant::fromValue(&working));
    // Setting the same parent again would change nothing. Going through null makes the next call a
    // new attachment, which is what starts the retry.
    view_->setParentItem(nullptr);
    view_->setParentItem(window_->contentItem());
    QTRY_VERIFY_WITH_TIMEOUT(WebView(), LoadTimeout);
    QCOMPARE(view_->property("failure").toString(), QString());
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
}

// The service's welcome page takes the theme the view asks for and fits the window's width.
void StartPageViewTest::welcomePageInBothThemes() {
    const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        SetDarkPalette(dark);
        view_ = MakeView();
        view_->setParentItem(window_->contentItem());
        view_->setSize(window_->size());
        window_->show();
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
        const QColor page = Theme::ColorOf(Theme::Key::PageBackgroundBrush, dark);
        // Samples a point near the bottom left corner, at x 3 and y 857 for a height of 860, where
        // the page's background is expected. The grab is repeated because a loaded page may not be
        // painted yet.
        QTRY_COMPARE_WITH_TIMEOUT(window_->grabWindow().pixelColor(3, window_->height() - 3), page,
                                  LoadTimeout);
        // The page has no sideways scrolling when its content is no wider than the viewport.
        // String() turns the result into the text that is compared.
        QCOMPARE(script_.Run(WebView(),
                             u"String(document.documentElement.scrollWidth <= innerWidth)"_s,
                             LoadTimeout),
                 u"true"_s);
        QVERIFY(window_->grabWindow().save(
            QDir(folder).filePath(dark ? u"welcome-dark.png"_s : u"welcome-light.png"_s)));
        // The next pass needs a new view, since an existing one keeps the theme it was loaded
        // with.
        delete view_;
        view_ = nullptr;
    }
}

// The web view's file failed to load while WebEngine could not: the next attachment loads it
// again, and now it loads.
void StartPageViewTest::failedLoadIsLoadedAgainAtNextAttach() {
    // Declared before the engine, which keeps only a pointer to its interceptor, so it is
    // destroyed after it.
    WithoutWebEngine withoutWebEngine;
    // An engine of its own: the other's cache holds the web view's file, loaded.
    QQmlEngine engine;
    PrepareQmlEngine(engine);
    engine.addUrlInterceptor(&withoutWebEngine);
    QQmlComponent component(&engine, ViewUrl);
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{u"vm"_s, QVariant::fromValue(&vm_)}})));
    QVERIFY2(view, qPrintable(component.errorString()));
    view->setParentItem(window_->contentItem());
    window_->show();
    QTRY_VERIFY_WITH_TIMEOUT(!view->property("failure").toString().isEmpty(), LoadTimeout);
    QVERIFY(view->property("failure").toString().contains(u"StartPageWebView.qml"_s));
    QVERIFY(!view->property("webView").value<QQuickItem*>());

    // From here on the same engine can load the file. The view still shows its failure until it is
    // attached again.
    withoutWebEngine.enabled = false;
    view->setParentItem(nullptr);
    view->setParentItem(window_->contentItem());
    QTRY_VERIFY_WITH_TIMEOUT(view->property("webView").value<QQuickItem*>(), LoadTimeout);
    QCOMPARE(view->property("failure").toString(), QString());
    QCOMPARE(view->property("webView").value<QQuickItem*>()->property("url").toUrl(),
             StartPageNavigation().address(false));
}

void StartPageViewTest::windowLeftBeforeFirstFrame_data() {
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<bool>("madeInOther");
    QTest::newRow("view destroyed") << u"destroy"_s << false;
    QTest::newRow("view detached") << u"detach"_s << false;
    QTest::newRow("view moved to another window") << u"move"_s << true;
}

// The first window's frames, which come after the view has left it, reach nothing: no script
// error, and a web view only where the view went.
void StartPageViewTest::windowLeftBeforeFirstFrame() {
    QFETCH(QString, leaving);
    QFETCH(bool, madeInOther);
    // The pattern matches any warning with text in it, so a script error from a late frame fails
    // the case even when no view is left to inspect.
    QTest::failOnWarning(QRegularExpression(u"."_s));
    QQmlComponent stand(&engine_);
    stand.setData("import QtQuick\nItem { objectName: \"made\"; property url url }\n",
                  QUrl(u"qrc:/stand.qml"_s));
    view_ = MakeView(&stand);
    QVERIFY(view_);
    view_->setParentItem(window_->contentItem());
    QQuickWindow other;
    other.resize(420, 860);
    // The view leaves before either window is shown, so the first window has not drawn a frame
    // while holding it.
    if (leaving == u"destroy") {
        delete view_;
        view_ = nullptr;
    } else {
        view_->setParentItem(leaving == u"move" ? other.contentItem() : nullptr);
    }
    window_->show();
    other.show();
    // The first window draws both before and after the other one, so a handler left behind on it
    // would get its chance in either order.
    QVERIFY(RendersFrames(*window_, 3));
    QVERIFY(RendersFrames(other, 3));
    QVERIFY(RendersFrames(*window_, 3));
    QCoreApplication::processEvents();
    // For the destroyed view the whole check is that no warning came up.
    if (!view_)
        return;
    // Counts the created items by object name, so a second one made by mistake is caught too,
    // which the `webView` property alone would not show.
    QCOMPARE(view_->findChildren<QQuickItem*>(u"made"_s).size(), madeInOther ? 1 : 0);
    if (madeInOther)
        QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    // Takes the view out of `other`, which is destroyed at the end of this function, while the
    // view lives until cleanup().
    view_->setParentItem(nullptr);
}

BRENVIK_WEB_TEST_MAIN(StartPageViewTest)
#include "StartPageViewTest.moc"
