/*
 * Tests the browse screen's map mode with a real web view that loads the map page from a local
 * test server. Each test builds its own screen, fills it with groups and switches modes by clicks
 * or through the page's view model, then checks that the visible parts and the view model agree.
 * The server's request log shows how often the map page was loaded. Loading runs asynchronously in
 * the web engine, so the tests wait for the controller to report the page before they use the web
 * view or take a picture.
 */
#include "controls/web/MapViewController.h"
#include "mobile/views/BrowseScreen.h"
#include "support/WebTestMain.h"

#include <QRegularExpression>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int LoadTimeout = 30000;

// Map page loads since the process began.
qsizetype MapPageLoads() {
    // The log is shared by all tests in the process, so callers take the count before their action
    // and compare the difference.
    qsizetype count = 0;
    for (const RecordedRequest& request : WebTestSetUp::Pages().Requests())
        count += request.Path == MapViewController::PagePath.toUtf8() ? 1 : 0;
    return count;
}

} // namespace

// The browse screen's map presentation, with the real map view over the service's map page.
class BrowsePageMapTest : public QObject {
    Q_OBJECT

private:
    std::optional<BrowseScreen> screen;

    QQuickItem* WebView() const {
        return screen->Item("mapView")->property("webView").value<QQuickItem*>();
    }
    bool PageLoaded() const {
        // The web view is checked first because it is null until the map has been shown once.
        return WebView() && screen->Item("mapView")
                                ->property("controller")
                                .value<MapViewController*>()
                                ->IsPageLoaded();
    }
    bool ShowsMap(bool map) const {
        // All five signs must agree: the map's frame, the list, both toggles and the view model's
        // flag. A state with both or neither part visible fails for either argument.
        return screen->Shown("mapBorder") == map && screen->Shown("groupList") == !map &&
               screen->Checked("mapToggle") == map && screen->Checked("listToggle") == !map &&
               screen->page->IsMapView() == map;
    }

private slots:
    void init() {
        // The pattern matches any message with at least one character, so every warning, such as a
        // QML binding error, fails the test.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        SetDarkPalette(false);
        screen.emplace();
    }
    void cleanup() { screen.reset(); }

    void togglesShowTheFlagAndTheMapStays() {
        QVERIFY(screen->Show(SampleContent()));
        QVERIFY(ShowsMap(false));
        QCOMPARE(screen->Item("mapView")->property("vm").value<QObject*>(), screen->page.get());
        // Nothing of the web view may exist while only the list has been shown.
        QVERIFY(!WebView());
        screen->Click("listToggle");
        QVERIFY(ShowsMap(false));

        const qsizetype loads = MapPageLoads();
        screen->Click("mapToggle");
        QVERIFY(ShowsMap(true));
        QVERIFY(screen->Settle(2));
        QVERIFY(QTest::qWaitFor([&] { return PageLoaded(); }, LoadTimeout));
        QQuickItem* const web = WebView();
        // The frame and the web view have different parents, so both rectangles are mapped to the
        // scene before they are compared.
        const QRectF border = screen->Item("mapBorder")
                                  ->mapRectToScene({0, 0, screen->Item("mapBorder")->width(),
                                                    screen->Item("mapBorder")->height()});
        QCOMPARE(web->mapRectToScene({0, 0, web->width(), web->height()}), border);
        // A second press of the shown mode changes nothing.
        screen->Click("mapToggle");
        QVERIFY(ShowsMap(true));

        screen->page->setIsMapView(false);
        QVERIFY(ShowsMap(false));
        screen->Click("mapToggle");
        QVERIFY(ShowsMap(true));
        screen->Click("listToggle");
        QVERIFY(ShowsMap(false));
        // After several switches the web view is still the same item and the page was loaded just
        // once, so the map is hidden and not rebuilt.
        QCOMPARE(WebView(), web);
        QCOMPARE(MapPageLoads(), loads + 1);
    }

    void loadMoreInBothModes_data() {
        QTest::addColumn<bool>("map");
        QTest::newRow("list") << false;
        QTest::newRow("map") << true;
    }
    void loadMoreInBothModes() {
        QFETCH(bool, map);
        // The first load brings 50 of the 60 groups, so the button shows. The second asks from
        // offset 50, brings the last 10, and the button goes away.
        QVERIFY(screen->Show(BrowseContent(60)));
        if (map) {
            screen->Click("mapToggle");
            QVERIFY(screen->Settle(2));
        }
        QVERIFY(screen->Shown("loadMoreButton"));
        screen->Click("loadMoreButton");
        // Load-more leaves the busy flag alone: wait for its rows.
        QTRY_COMPARE(screen->page->Items().Count(), 60);
        QVERIFY(screen->GroupTargets().last().contains("offset=50"));
        QVERIFY(!screen->Shown("loadMoreButton"));
        QCOMPARE(ShowsMap(map), true);
    }

    void screenshots() {
        QVERIFY(screen->Show(SampleContent()));
        screen->Click("mapToggle");
        QVERIFY(screen->Settle(2));
        // The picture would be taken of an empty view if the page had not loaded yet.
        QVERIFY(QTest::qWaitFor([&] { return PageLoaded(); }, LoadTimeout));
        // The map page has drawn its ground in the theme's surface colour: a point near the
        // map's corner, off the grid lines and the markers.
        QQuickItem* map = screen->Item("mapView");
        const QPoint ground = map->mapToScene({24, 24}).toPoint();
        QVERIFY(screen->SaveScreenshot(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"browse-map"_s,
                                       [&](const QImage& grab, bool dark) {
                                           // The palette is passed in, so one point can be checked
                                           // against the surface colour of both the light and the
                                           // dark theme.
                                           return grab.pixelColor(ground) ==
                                                  Theme::ColorOf(Theme::Key::SurfaceBrush, dark);
                                       }));
    }
};

BRENVIK_WEB_TEST_MAIN(BrowsePageMapTest)
#include "BrowsePageMapTest.moc"
