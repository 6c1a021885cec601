#include "NavigationWatch.h"
#include "PageScript.h"
#include "TestHttpServer.h"
#include "WebTestMain.h"
#include "WithoutWebEngine.h"
#include "app/Theme.h"
#include "app/ViewTemplates.h"
#include "controls/web/StartPageNavigation.h"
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
constexpr int LoadTimeout = 30000;

// Waits for `count` more frames of a shown window.
bool RendersFrames(QQuickWindow& window, int count) {
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    for (int i = 0; i < count; ++i) {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        if (!swapped.wait(5000))
            return false;
    }
    return true;
}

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
    QQuickItem* MakeView(QQmlComponent* webView = nullptr);
    QQuickItem* WebView() const { return m_view->property("webView").value<QQuickItem*>(); }
    bool Loaded() const;
    // Where the page's link to another site is, in the window; null when it cannot be found.
    QPoint LinkCentre();

    QQmlEngine m_engine;
    PageScript m_script{m_engine};
    std::unique_ptr<QQuickWindow> m_window;
    StartPageViewModel m_vm;
    QQuickItem* m_view = nullptr;
    QList<QUrl> m_opened;
};

void StartPageViewTest::initTestCase() {
    PrepareQmlEngine(m_engine);
    ExternalAddress::SetLauncher([this](const QUrl& address) { m_opened.append(address); });
    SetDarkPalette(false);
}

void StartPageViewTest::init() {
    m_opened.clear();
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(420, 860);
}

void StartPageViewTest::cleanup() {
    delete m_view;
    m_view = nullptr;
    m_window.reset();
    SetDarkPalette(false);
}

QQuickItem* StartPageViewTest::MakeView(QQmlComponent* webView) {
    QQmlComponent component(&m_engine, ViewUrl);
    QVariantMap properties{{u"vm"_s, QVariant::fromValue(&m_vm)}};
    if (webView)
        properties.insert(u"webViewComponent"_s, QVariant::fromValue(webView));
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
    const QStringList centre =
        m_script
            .Run(
                WebView(),
                u"(function () { const r = document.getElementById('away').getBoundingClientRect();"
                " return (r.left + r.width / 2) + ' ' + (r.top + r.height / 2); })()"_s,
                LoadTimeout)
            .split(u' ');
    if (centre.size() != 2)
        return {};
    return m_view->mapToScene({centre[0].toDouble(), centre[1].toDouble()}).toPoint();
}

void StartPageViewTest::startPageTemplate() {
    QCOMPARE(ViewTemplates::ScreenFor(&m_vm), ViewUrl);
}

void StartPageViewTest::loadsThemedPageAfterFirstFrame() {
    m_view = MakeView();
    QVERIFY(m_view);
    QVERIFY(!WebView());
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(m_window->size());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    QVERIFY(StartPageRequests("light") >= 1);
    QCOMPARE(m_view->property("failure").toString(), QString());
}

// A script's navigation arrives as a link click; only the user's own click reaches the launcher.
void StartPageViewTest::foreignAddressLeavesOnlyByClickAndPageStays() {
    m_view = MakeView();
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(m_window->size());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    const NavigationWatch navigations(m_engine, WebView());
    QVERIFY(QMetaObject::invokeMethod(
        WebView(), "runJavaScript",
        Q_ARG(QString, u"location.href = 'http://127.0.0.1:9/by-script'"_s)));
    QVERIFY(navigations.WaitFor(QUrl(u"http://127.0.0.1:9/by-script"_s), LoadTimeout));
    QVERIFY(m_opened.isEmpty());

    const QPoint link = LinkCentre();
    QVERIFY(!link.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, link);
            return !m_opened.isEmpty();
        }(),
        LoadTimeout);
    QTest::qWait(300);
    for (const QUrl& opened : m_opened)
        QCOMPARE(opened, QUrl(u"https://example.com/brenvik/guide"_s));
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
}

void StartPageViewTest::secondAttachChangesNothing() {
    m_view = MakeView();
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(m_window->size());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    QQuickItem* first = WebView();
    const qsizetype requests = StartPageRequests("light");

    QQuickWindow other;
    other.resize(420, 860);
    other.show();
    m_view->setParentItem(other.contentItem());
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::qWait(300);
    m_view->setParentItem(m_window->contentItem());
    QTest::qWait(300);
    QCOMPARE(WebView(), first);
    QCOMPARE(StartPageRequests("light"), requests);
}

void StartPageViewTest::themeSwitchKeepsPageNewViewTakesNewTheme() {
    m_view = MakeView();
    m_view->setParentItem(m_window->contentItem());
    m_view->setSize(m_window->size());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
    const qsizetype requests = StartPageRequests("light");

    SetDarkPalette(true);
    QTest::qWait(300);
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    QCOMPARE(StartPageRequests("light"), requests);

    QQuickItem* second = MakeView();
    second->setParentItem(m_window->contentItem());
    second->setSize(m_window->size());
    QTRY_VERIFY_WITH_TIMEOUT(second->property("webView").value<QQuickItem*>(), LoadTimeout);
    QCOMPARE(second->property("webView").value<QQuickItem*>()->property("url").toUrl(),
             StartPageNavigation().address(true));
    QTRY_VERIFY_WITH_TIMEOUT(StartPageRequests("dark") >= 1, LoadTimeout);
    delete second;
}

void StartPageViewTest::failedCreationShowsTextAndRetriesAtNextAttach() {
    QQmlComponent broken(&m_engine);
    broken.setData("import QtQuick\nNoSuchType {}\n", QUrl(u"qrc:/broken.qml"_s));
    m_view = MakeView(&broken);
    QVERIFY(m_view);
    m_view->setParentItem(m_window->contentItem());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("failure").toString().isEmpty(), LoadTimeout);
    const QString failure = m_view->property("failure").toString();
    QVERIFY(failure.startsWith(StartPageNavigation::FailurePrefix));
    QVERIFY(failure.endsWith(StartPageNavigation::FailureSuffix));
    QVERIFY(failure.contains(u"NoSuchType"_s));
    QVERIFY(!WebView());

    QQmlComponent working(&m_engine);
    working.setData("import QtQuick\nItem { property url url }\n", QUrl(u"qrc:/working.qml"_s));
    m_view->setProperty("webViewComponent", QVariant::fromValue(&working));
    m_view->setParentItem(nullptr);
    m_view->setParentItem(m_window->contentItem());
    QTRY_VERIFY_WITH_TIMEOUT(WebView(), LoadTimeout);
    QCOMPARE(m_view->property("failure").toString(), QString());
    QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
}

// The service's welcome page takes the theme the view asks for and fits the window's width.
void StartPageViewTest::welcomePageInBothThemes() {
    const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        SetDarkPalette(dark);
        m_view = MakeView();
        m_view->setParentItem(m_window->contentItem());
        m_view->setSize(m_window->size());
        m_window->show();
        QTRY_VERIFY_WITH_TIMEOUT(Loaded(), LoadTimeout);
        const QColor page = Theme::ColorOf(Theme::Key::PageBackgroundBrush, dark);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->grabWindow().pixelColor(3, m_window->height() - 3),
                                  page, LoadTimeout);
        QCOMPARE(m_script.Run(WebView(),
                              u"String(document.documentElement.scrollWidth <= innerWidth)"_s,
                              LoadTimeout),
                 u"true"_s);
        QVERIFY(m_window->grabWindow().save(
            QDir(folder).filePath(dark ? u"welcome-dark.png"_s : u"welcome-light.png"_s)));
        delete m_view;
        m_view = nullptr;
    }
}

// The web view's file failed to load while WebEngine could not: the next attachment loads it
// again, and now it loads.
void StartPageViewTest::failedLoadIsLoadedAgainAtNextAttach() {
    WithoutWebEngine withoutWebEngine;
    // An engine of its own: the other's cache holds the web view's file, loaded.
    QQmlEngine engine;
    PrepareQmlEngine(engine);
    engine.addUrlInterceptor(&withoutWebEngine);
    QQmlComponent component(&engine, ViewUrl);
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{u"vm"_s, QVariant::fromValue(&m_vm)}})));
    QVERIFY2(view, qPrintable(component.errorString()));
    view->setParentItem(m_window->contentItem());
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(!view->property("failure").toString().isEmpty(), LoadTimeout);
    QVERIFY(view->property("failure").toString().contains(u"StartPageWebView.qml"_s));
    QVERIFY(!view->property("webView").value<QQuickItem*>());

    withoutWebEngine.enabled = false;
    view->setParentItem(nullptr);
    view->setParentItem(m_window->contentItem());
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
    QTest::failOnWarning(QRegularExpression(u"."_s));
    QQmlComponent stand(&m_engine);
    stand.setData("import QtQuick\nItem { objectName: \"made\"; property url url }\n",
                  QUrl(u"qrc:/stand.qml"_s));
    m_view = MakeView(&stand);
    QVERIFY(m_view);
    m_view->setParentItem(m_window->contentItem());
    QQuickWindow other;
    other.resize(420, 860);
    if (leaving == u"destroy") {
        delete m_view;
        m_view = nullptr;
    } else {
        m_view->setParentItem(leaving == u"move" ? other.contentItem() : nullptr);
    }
    m_window->show();
    other.show();
    QVERIFY(RendersFrames(*m_window, 3));
    QVERIFY(RendersFrames(other, 3));
    QVERIFY(RendersFrames(*m_window, 3));
    QCoreApplication::processEvents();
    if (!m_view)
        return;
    QCOMPARE(m_view->findChildren<QQuickItem*>(u"made"_s).size(), madeInOther ? 1 : 0);
    if (madeInOther)
        QCOMPARE(WebView()->property("url").toUrl(), StartPageNavigation().address(false));
    m_view->setParentItem(nullptr);
}

BRENVIK_WEB_TEST_MAIN(StartPageViewTest)
#include "StartPageViewTest.moc"
