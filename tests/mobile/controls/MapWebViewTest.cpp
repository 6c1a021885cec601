/*
 * Runs the map web view in a real window against a local test server and checks what the loaded
 * page receives, what its clicks do and what it draws. The server holds the groups, a view model
 * loads them, the view pushes them into the page, and the page records each call in
 * `mapBridge.calls`, which the tests read back by script. ShowMap is the usual way in: it fills
 * the server, builds the view model and view, and waits for the page's first four calls. Fixture,
 * shell and window are new for each test and are taken down in a fixed order.
 */
#include "controls/web/MapBridge.h"
#include "controls/web/MapViewController.h"
#include "mobile/controls/NavigationWatch.h"
#include "mobile/viewmodels/PageFixture.h"
#include "peer/WebPages.h"
#include "support/PageScript.h"
#include "support/PeerSetUp.h"
#include "support/WebTestMain.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/QmlModule.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

const QUrl ViewUrl(u"qrc:/Brenvik/Mobile/controls/web/MapWebView.qml"_s);
constexpr QByteArrayView MapPath = "/app/map.html";
// Milliseconds. It bounds page loads and also waits for script results, clicks and drawing, so a
// slow web engine start doesn't fail a test.
constexpr int LoadTimeout = 30000;

// Map page requests recorded before the current test. The server's record runs on across tests, so
// init() takes this baseline and MapPageRequests() subtracts it.
qsizetype RequestsBefore = 0;

// A map page that defines none of the functions the app calls.
constexpr char BarePage[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>bare</title></head><body>bare</body></html>
)";

// Map page loads since the current test began.
qsizetype MapPageRequests() {
    // Counting starts below zero by the baseline. With 3 loads from earlier tests and 1 in this
    // one, it goes from -3 to 1.
    qsizetype count = -RequestsBefore;
    for (const RecordedRequest& request : WebTestSetUp::Pages().Requests())
        count += request.Path == MapPath ? 1 : 0;
    return count;
}

// Latitude and longitude may be empty; such a group is in the results but gets no marker. The
// fixed kind is one that has a palette key.
GroupInfo Group(QString id, QString title, std::optional<double> latitude,
                std::optional<double> longitude) {
    return GroupInfo{.Id = std::move(id),
                     .Kind = u"Festival"_s,
                     .GroupName = u"동네 모임"_s,
                     .Title = std::move(title),
                     .Latitude = latitude,
                     .Longitude = longitude};
}

// Wraps each group in a detail with nothing else set, which is the form the test server takes its
// content in. The order of the groups is kept.
ServiceContent ContentOf(const QList<GroupInfo>& groups) {
    ServiceContent content;
    for (const GroupInfo& group : groups)
        content.Groups.append(GroupDetail{.Group = group});
    return content;
}

// Titles that would break a script built by pasting text, all on the map; one group without
// coordinates stays off it.
QList<GroupInfo> HostileGroups() {
    // Other tests rely on this order: the five groups with coordinates come first, so `first(5)`
    // gives those on the map and the screenshots can assign kinds by index. The click test looks
    // for g4, the channel test for g2. Title g5 starts with half of a surrogate pair, which has no
    // valid UTF-8 form.
    return {Group(u"g1"_s, u"</script><b>굵게</b>"_s, 37.5665, 126.978),
            Group(u"g2"_s, u"\"큰\" '작은' `역`"_s, 37.57, 126.99),
            Group(u"g3"_s, u"줄\u2028바꿈"_s, 37.55, 126.96),
            Group(u"g4"_s, u");alert(1)//"_s, 37.58, 126.95),
            Group(u"g5"_s, QString(QChar(0xD800)) + u"x"_s, 37.54, 127.0),
            Group(u"g6"_s, u"좌표 없음"_s, std::nullopt, std::nullopt)};
}

// The groups of the development server's sample content.
QList<GroupInfo> SampleGroups() {
    QString error;
    const std::optional<ServiceContent> sample = ServiceContent::Load(SampleContentFolder(), error);
    // qFatal ends the whole run, so below this point `sample` holds a value and can be
    // dereferenced.
    if (!sample)
        qFatal("sample content: %s", qPrintable(error));
    QList<GroupInfo> groups;
    for (const Ref<GroupDetail>& detail : sample->Groups)
        groups << *detail->Group;
    return groups;
}

// The contrast ratio of two colours as the web's accessibility guidelines define it, 1 to 21.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is turned from its stored, gamma-coded value into linear
    // light, then weighted by how bright the eye sees it. The weights add up to 1, so white gives
    // 1 and black 0.
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
               0.0722 * linear(color.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Larger over smaller makes the order of the arguments irrelevant. Black and white give 1.05 /
    // 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Missing members read as 0, and a value that is no object gives an empty rectangle. The caller
// therefore checks for an object first, since an empty rectangle intersects nothing and would pass
// an overlap check.
QRectF BoxOf(const QJsonValue& box) {
    const QJsonObject object = box.toObject();
    return {object.value(u"x"_s).toDouble(), object.value(u"y"_s).toDouble(),
            object.value(u"w"_s).toDouble(), object.value(u"h"_s).toDouble()};
}

// A recorded call is an array with the function's name first and its arguments after it.
QStringList NamesOf(const QJsonArray& calls) {
    QStringList names;
    for (const QJsonValue& call : calls)
        names << call.toArray().at(0).toString();
    return names;
}

// Takes one whole recorded call, not the list of calls. Its element 0 is the name and element 1
// the array of markers.
QStringList MarkerIds(const QJsonValue& placesCall) {
    QStringList ids;
    for (const QJsonValue& marker : placesCall.toArray().at(1).toArray())
        ids << marker.toObject().value(u"id"_s).toString();
    return ids;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and around every row of its data,
// so a data-driven test gets a new shell, window and page load for each row.
class MapWebViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // The launcher set in initTestCase() captures `this`, so it is dropped before the test object
    // goes away.
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }
    void init();
    void cleanup();

    void noWebViewBeforeMapMode();
    void loadSendsSetUpLabelsConfigMarkersInOrder();
    void resultsAndThemePushWithoutReload();
    void markerClickOpensGroup_data();
    void markerClickOpensGroup();
    void foreignLinksLeaveOnlyByClick();
    void channelMessages_data();
    void channelMessages();
    void replacedViewModelPushesNothingMore();
    void pageWithoutBridgeFailsSilently();
    void failedCreationShowsTextAndRetries();
    void screenshots();
    void sampleGroupsSpreadAndStandOut();

private:
    // Gives a view model that has finished loading, or null if it doesn't settle in time. With
    // `map` it is also switched to map mode and has results there.
    std::shared_ptr<BrowsePageViewModel> MakePage(const QList<GroupInfo>& groups, bool map);
    // `webView` replaces the component that the view makes its web view from; null keeps the
    // view's own.
    QQuickItem* MakeView(BrowsePageViewModel* vm, QQmlComponent* webView = nullptr);
    void Show();
    // A page in map mode over `groups`, shown in a map view whose page has loaded and taken its
    // first four calls; null when any step fails.
    std::shared_ptr<BrowsePageViewModel> ShowMap(const QList<GroupInfo>& groups);
    // Null until the view has made its web view, which tests use to check when that happens.
    QQuickItem* WebView() const { return view_->property("webView").value<QQuickItem*>(); }
    MapViewController* Controller() const {
        return view_->property("controller").value<MapViewController*>();
    }
    bool WaitLoaded() {
        // The web view is tested first, so the controller is asked only once a web view exists.
        return QTest::qWaitFor([&] { return WebView() && Controller()->IsPageLoaded(); },
                               LoadTimeout);
    }
    QString Eval(const QString& script);
    QJsonArray Calls();
    // Waits until the page has recorded `count` calls.
    bool WaitCalls(qsizetype count) {
        // The wait ends at `count` or more, and the second check then wants exactly `count`. A
        // page that got 7 calls where 6 were expected ends the wait but fails the comparison.
        return QTest::qWaitFor([&] { return Calls().size() >= count; }, LoadTimeout) &&
               Calls().size() == count;
    }
    ViewModelBase* CurrentPage() const { return shell_->CurrentPage(); }

    // Declared before the other members, so it is destroyed after them; `script_` is built on it.
    QQmlEngine engine_;
    PageScript script_{engine_};
    std::unique_ptr<PageFixture> fixture_;
    std::unique_ptr<ShellViewModel> shell_;
    std::unique_ptr<QQuickWindow> window_;
    // Keeps each view model alive until cleanup(), even when a test drops the pointer it was
    // given, because the view works on a plain pointer.
    QList<std::shared_ptr<BrowsePageViewModel>> pages_;
    // Owned by the test. Its parent item is only a visual parent, so the window doesn't delete it.
    QQuickItem* view_ = nullptr;
    // Addresses handed to the launcher during the current test, in order.
    QList<QUrl> opened_;
};

void MapWebViewTest::initTestCase() {
    PrepareQmlEngine(engine_);
    // Records external addresses instead of opening them, so tests can check both that a link left
    // the app and that none did.
    ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    SetDarkPalette(false);
}

void MapWebViewTest::init() {
    opened_.clear();
    // The baseline must be zero while the total is read, or the old baseline would be subtracted
    // from the new one.
    RequestsBefore = 0;
    RequestsBefore = MapPageRequests();
    fixture_ = std::make_unique<PageFixture>();
    shell_ = std::make_unique<ShellViewModel>(
        ShellViewModel::Environment{.DefaultAddress = fixture_->peer->BaseUrl().toString(),
                                    .Now = [] { return std::chrono::steady_clock::now(); },
                                    .Pages = {}});
    window_ = std::make_unique<QQuickWindow>();
    window_->resize(420, 860);
}

void MapWebViewTest::cleanup() {
    // The order matters. The view goes first because it shows a view model and sits in the window,
    // then the view models go before the shell they were made with, and the fixture with the
    // server and client goes last. Deleting a null view is harmless, so this also works after a
    // test that failed early.
    delete view_;
    view_ = nullptr;
    window_.reset();
    pages_.clear();
    shell_.reset();
    DeletePages();
    fixture_.reset();
    // One test routes the map path to a bare page and several switch to the dark palette. Setting
    // both again here keeps the next test independent of them.
    ServeWebPages(WebTestSetUp::Pages());
    SetDarkPalette(false);
}

std::shared_ptr<BrowsePageViewModel> MapWebViewTest::MakePage(const QList<GroupInfo>& groups,
                                                              bool map) {
    // The content is in place before the view model exists, so its first load already finds these
    // groups.
    fixture_->peer->SetContent(ContentOf(groups));
    auto page = MakeShared<BrowsePageViewModel>(shell_.get(), fixture_->Client(), false);
    pages_ << page;
    // Waits for items, not just for the end of loading, as a view model may not be busy yet when
    // first asked. An empty list of groups would therefore time out and give null.
    bool settled = QTest::qWaitFor([&] { return !page->IsBusy() && page->Items().Count(); }, 5000);
    if (settled && map) {
        // Map mode is entered only after the list has settled, then the results are awaited in the
        // same way.
        page->ShowOnMap();
        settled =
            QTest::qWaitFor([&] { return !page->IsBusy() && page->LastResults()->size(); }, 5000);
    }
    return settled ? page : nullptr;
}

// Passes its values as initial properties, so the view has its view model, and the replacement
// component if there is one, before its creation completes. Gives null and prints the QML errors
// when the view can't be made.
QQuickItem* MapWebViewTest::MakeView(BrowsePageViewModel* vm, QQmlComponent* webView) {
    QQmlComponent component(&engine_, ViewUrl);
    QVariantMap properties{{u"vm"_s, QVariant::fromValue(vm)}};
    if (webView)
        properties.insert(u"webViewComponent"_s, QVariant::fromValue(webView));
    auto* view = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
    if (!view)
        qWarning().noquote() << component.errorString();
    return view;
}

void MapWebViewTest::Show() {
    // Sets the visual parent only; the view stays owned by the test. With its origin at the
    // window's and the same size, positions in the view are window positions too, which the mouse
    // clicks rely on.
    view_->setParentItem(window_->contentItem());
    view_->setSize(window_->size());
    window_->show();
}

std::shared_ptr<BrowsePageViewModel> MapWebViewTest::ShowMap(const QList<GroupInfo>& groups) {
    auto page = MakePage(groups, true);
    if (!page)
        return nullptr;
    // Overwrites `view_` without deleting it. A test that calls ShowMap more than once must delete
    // the earlier view itself.
    view_ = MakeView(page.get());
    if (!view_)
        return nullptr;
    Show();
    return WaitLoaded() && WaitCalls(4) ? page : nullptr;
}

// Runs the script in the current web view and waits for its result, which comes back as text.
// Callers therefore wrap values in `String(...)` or `JSON.stringify(...)`.
QString MapWebViewTest::Eval(const QString& script) {
    return script_.Run(WebView(), script, LoadTimeout);
}

// A page without `mapBridge` gives an empty list instead of a script error, so this can be polled
// while the page is still loading.
QJsonArray MapWebViewTest::Calls() {
    const QString calls = Eval(u"JSON.stringify(window.mapBridge ? mapBridge.calls : [])"_s);
    return QJsonDocument::fromJson(calls.toUtf8()).array();
}

void MapWebViewTest::noWebViewBeforeMapMode() {
    const auto page = MakePage(HostileGroups(), false);
    QVERIFY(page);
    view_ = MakeView(page.get());
    QVERIFY(view_);
    Show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Hiding and showing the view is a visibility change outside map mode, which must not make a
    // web view either.
    view_->setVisible(false);
    view_->setVisible(true);
    // Leaves time for a late creation or request to show up before the test claims there was none.
    QTest::qWait(300);
    QVERIFY(!WebView());
    QCOMPARE(MapPageRequests(), 0);

    page->ShowOnMap();
    // No wait here: the web view must exist as soon as ShowOnMap() returns. Only the page load
    // that follows takes time.
    QVERIFY(WebView());
    QVERIFY(WaitLoaded());
    QCOMPARE(WebView()->property("url").toUrl(), MapViewController().address());
    QCOMPARE(MapPageRequests(), 1);
}

void MapWebViewTest::loadSendsSetUpLabelsConfigMarkersInOrder() {
    const auto page = ShowMap(HostileGroups());
    QVERIFY(page);
    const QJsonArray calls = Calls();
    QCOMPARE(NamesOf(calls), (QStringList{u"init"_s, u"texts"_s, u"skin"_s, u"places"_s}));
    QCOMPARE(calls[0].toArray().at(1).toString(), u"native"_s);
    QCOMPARE(calls[1].toArray().at(1).toObject().value(u"firstLabel"_s).toString(),
             MapBridge::FirstLabel.toString());
    // The default is true, so a missing `isDark` fails here instead of passing as light.
    QCOMPARE(calls[2].toArray().at(1).toObject().value(u"isDark"_s).toBool(true), false);

    QStringList titles;
    for (const QJsonValue& marker : calls[3].toArray().at(1).toArray())
        titles << marker.toObject().value(u"title"_s).toString();
    QStringList expected;
    // The sixth group has no coordinates and must not be sent. The lone surrogate in g5 is
    // expected as the replacement character, while the other titles must arrive unchanged, quotes,
    // tags and line separator included.
    for (const GroupInfo& group : HostileGroups().first(5))
        expected << QString(group.Title).replace(QChar(0xD800), QChar(0xFFFD));
    QCOMPARE(titles, expected);
    QCOMPARE(calls[3].toArray().at(2).toBool(), true);
}

void MapWebViewTest::resultsAndThemePushWithoutReload() {
    const auto page = ShowMap(HostileGroups());
    QVERIFY(page);
    // Kept to show at the end that the same web view is still in use, not a new one that happens
    // to look alike.
    QQuickItem* const web = WebView();

    fixture_->peer->SetContent(ContentOf({Group(u"n1"_s, u"새 모임"_s, 35.1, 129.0)}));
    QCoro::waitFor(page->RefreshAsync());
    // Four calls came from the load, and a refresh adds a `skin` and a `places` call: 4 + 2 = 6.
    // The theme change below adds the same pair again, which makes 8.
    QVERIFY(WaitCalls(6));
    QJsonArray calls = Calls();
    QCOMPARE(NamesOf(calls).mid(4), (QStringList{u"skin"_s, u"places"_s}));
    QCOMPARE(MarkerIds(calls[5]), QStringList{u"n1"_s});

    SetDarkPalette(true);
    QVERIFY(WaitCalls(8));
    calls = Calls();
    QCOMPARE(NamesOf(calls).mid(6), (QStringList{u"skin"_s, u"places"_s}));
    QCOMPARE(calls[6].toArray().at(1).toObject().value(u"isDark"_s).toBool(), true);
    QCOMPARE(MarkerIds(calls[7]), QStringList{u"n1"_s});

    // Leaving map mode keeps the page as it is.
    page->ShowList();
    // Time for an unwanted call or reload to arrive before the counts are compared.
    QTest::qWait(300);
    QCOMPARE(WebView(), web);
    QCOMPARE(MapPageRequests(), 1);
    QCOMPARE(Calls().size(), 8);
}

void MapWebViewTest::markerClickOpensGroup_data() {
    // The value is written to `mapBridge.route` and selects the way in which the page reports a
    // marker click. Both ways must end in the same state.
    QTest::addColumn<QString>("route");
    QTest::newRow("web channel") << u"channel"_s;
    QTest::newRow("reserved-host navigation") << u"navigation"_s;
}

void MapWebViewTest::markerClickOpensGroup() {
    QFETCH(QString, route);
    const auto page = ShowMap(HostileGroups());
    QVERIFY(page);
    // The channel becomes ready some time after the page has loaded, so the click waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(Eval(u"String(mapBridge.channelReady())"_s), u"true"_s, LoadTimeout);
    Eval(u"mapBridge.route = '%1'"_s.arg(route));
    const QJsonObject at =
        QJsonDocument::fromJson(Eval(u"JSON.stringify(mapBridge.positionOf('g4'))"_s).toUtf8())
            .object();
    QVERIFY(!at.isEmpty());
    // The page's position is used directly as a window position, because the view fills the window
    // from its top left corner.
    const QPoint point(qRound(at.value(u"x"_s).toDouble()), qRound(at.value(u"y"_s).toDouble()));
    QTest::mouseClick(window_.get(), Qt::LeftButton, {}, point);

    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GroupDetailViewModel*>(CurrentPage()), LoadTimeout);
    QCOMPARE(qobject_cast<GroupDetailViewModel*>(CurrentPage())->Group()->Id, u"g4"_s);
    // One entry means that the click opened one page; a click reported twice would leave more.
    QCOMPARE(shell_->BackStack().size(), 1);
    // A navigation that wrongly went through would change the address a little later than the
    // click, so the test waits before it checks that the map page is still there.
    QTest::qWait(200);
    QCOMPARE(WebView()->property("url").toUrl(), MapViewController().address());
    QCOMPARE(MapPageRequests(), 1);
    QVERIFY(opened_.isEmpty());
}

void MapWebViewTest::foreignLinksLeaveOnlyByClick() {
    const auto page = ShowMap(HostileGroups());
    QVERIFY(page);
    // Made before the script runs, so the request can't be decided unseen.
    const NavigationWatch navigations(engine_, WebView());
    Eval(u"location.href = 'https://example.org/by-script'"_s);
    // Without this wait, the empty list below would prove nothing: the request might not have
    // reached the view yet.
    QVERIFY(navigations.WaitFor(QUrl(u"https://example.org/by-script"_s), LoadTimeout));
    QVERIFY(opened_.isEmpty());

    // The link covers the top left 60 by 60 pixels of the page, so the click at (20, 20) falls on
    // it.
    Eval(uR"((function () {
        const link = document.createElement("a");
        link.href = "https://example.org/clicked";
        link.style = "position: fixed; left: 0; top: 0; width: 60px; height: 60px; display: block";
        document.body.appendChild(link);
    })())"_s);
    // The new link may not take input at once, so each retry clicks again until an address
    // arrives. Several clicks may count, which is why the check below goes over every recorded
    // address instead of expecting exactly one.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseClick(window_.get(), Qt::LeftButton, {}, QPoint(20, 20));
            return !opened_.isEmpty();
        }(),
        LoadTimeout);
    for (const QUrl& opened : opened_)
        QCOMPARE(opened, QUrl(u"https://example.org/clicked"_s));
    QCOMPARE(WebView()->property("url").toUrl(), MapViewController().address());
    QCOMPARE(MapPageRequests(), 1);
}

void MapWebViewTest::channelMessages_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened");
    // Empty means that the message must not change the current page.
    const QString none;
    // The first column is a JavaScript expression pasted into a script, not the message itself.
    // The inner single quotes make it a string; the rows without them send an object and a number.
    QTest::newRow("valid") << uR"('{"type":"open","gid":"g2"}')"_s << u"g2"_s;
    QTest::newRow("wrong kind") << uR"('{"type":"close","gid":"g2"}')"_s << none;
    QTest::newRow("no id") << uR"('{"type":"open"}')"_s << none;
    QTest::newRow("numeric id") << uR"('{"type":"open","gid":2}')"_s << none;
    QTest::newRow("array root") << uR"('[{"type":"open","gid":"g2"}]')"_s << none;
    QTest::newRow("not JSON") << uR"('open g2')"_s << none;
    QTest::newRow("object, not text") << uR"({type: "open", gid: "g2"})"_s << none;
    QTest::newRow("number, not text") << u"2"_s << none;
    // Trailing spaces leave the JSON valid, so only the length sets this row apart from the valid
    // one: 26 characters plus 65536 spaces, 65562 in all.
    QTest::newRow("too long") << uR"('{"type":"open","gid":"g2"}' + ' '.repeat(%1))"_s.arg(64 *
                                                                                           1024)
                              << none;
    // A well-formed message whose id belongs to none of the groups shown.
    QTest::newRow("unknown id") << uR"('{"type":"open","gid":"g9"}')"_s << none;
}

void MapWebViewTest::channelMessages() {
    QFETCH(QString, message);
    QFETCH(QString, opened);
    const auto page = ShowMap(HostileGroups());
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(Eval(u"String(mapBridge.channelReady())"_s), u"true"_s, LoadTimeout);
    // Compared by pointer below, so even a new page of the same kind would count as a change.
    ViewModelBase* const start = CurrentPage();
    // The channel's answer comes after the app has handled the message.
    Eval(u"mapBridge.acked = false; mapBridge.channel().post(%1, () => mapBridge.acked = true)"_s
             .arg(message));
    // Only after the answer does an unchanged page mean that the message was turned down, not that
    // it is still on its way.
    QTRY_COMPARE_WITH_TIMEOUT(Eval(u"String(mapBridge.acked)"_s), u"true"_s, LoadTimeout);
    auto* group = qobject_cast<GroupDetailViewModel*>(CurrentPage());
    if (opened.isEmpty()) {
        QCOMPARE(CurrentPage(), start);
    } else {
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, opened);
        QCOMPARE(shell_->BackStack().size(), 1);
    }
}

void MapWebViewTest::replacedViewModelPushesNothingMore() {
    const auto first = ShowMap(HostileGroups());
    QVERIFY(first);
    // Made and fully loaded before the view gets it, so none of its own loading can be taken for a
    // push caused by the exchange.
    const auto second = MakePage({Group(u"s1"_s, u"둘째"_s, 33.5, 126.5)}, true);
    QVERIFY(second);
    view_->setProperty("vm", QVariant::fromValue(second.get()));
    QTest::qWait(200);
    // The exchange itself sends nothing: the page still has the four calls from its load.
    QCOMPARE(Calls().size(), 4);

    fixture_->peer->SetContent(ContentOf({Group(u"x1"_s, u"첫째"_s, 36.0, 128.0)}));
    // The old view model is still alive and gets new results, but the view must no longer listen
    // to it.
    QCoro::waitFor(first->RefreshAsync());
    QTest::qWait(300);
    QCOMPARE(Calls().size(), 4);

    fixture_->peer->SetContent(ContentOf({Group(u"s2"_s, u"둘째 새"_s, 33.4, 126.4)}));
    QCoro::waitFor(second->RefreshAsync());
    // Shows that the view now follows the new view model. The refresh adds `skin` and `places`, so
    // the markers are in the sixth call, index 5.
    QVERIFY(WaitCalls(6));
    QCOMPARE(MarkerIds(Calls()[5]), QStringList{u"s2"_s});
}

void MapWebViewTest::pageWithoutBridgeFailsSilently() {
    TestReply bare;
    bare.Body = BarePage;
    bare.ContentType = "text/html; charset=utf-8";
    // ShowMap can't be used with this page, as it waits for four recorded calls and this page
    // records none. The test goes through the steps by hand.
    WebTestSetUp::Pages().Route("GET", MapPath.toByteArray(), bare);
    const auto page = MakePage(HostileGroups(), true);
    QVERIFY(page);
    view_ = MakeView(page.get());
    Show();
    // The pattern matches any message that isn't empty, so a script error reported as a warning
    // from here on fails the test.
    QTest::failOnWarning(QRegularExpression(u"."_s));
    QVERIFY(WaitLoaded());
    // The theme change and the refresh each give the view a reason to push, to a page with nothing
    // to call.
    SetDarkPalette(true);
    QCoro::waitFor(page->RefreshAsync());
    QTest::qWait(300);
    QCOMPARE(Eval(u"document.title"_s), u"bare"_s);
    QCOMPARE(view_->property("failure").toString(), QString());
    QCOMPARE(MapPageRequests(), 1);
}

void MapWebViewTest::failedCreationShowsTextAndRetries() {
    QQmlComponent broken(&engine_);
    // An unknown type puts the component into its error state, so creating an object from it
    // fails.
    broken.setData("import QtQuick\nNoSuchType {}\n", QUrl(u"qrc:/broken.qml"_s));
    const auto page = MakePage(HostileGroups(), true);
    QVERIFY(page);
    view_ = MakeView(page.get(), &broken);
    QVERIFY(view_);
    const QString failure = view_->property("failure").toString();
    QVERIFY(failure.startsWith(MapViewController::FailurePrefix));
    QVERIFY(failure.endsWith(MapViewController::FailureSuffix));
    // The text between the prefix and the suffix must carry the QML error, which names the unknown
    // type.
    QVERIFY(failure.contains(u"NoSuchType"_s));
    QVERIFY(!WebView());

    QQmlComponent working(&engine_);
    // A plain item with just the properties that a web view needs here, so the retry is tested
    // without a web engine or a page load.
    working.setData("import QtQuick\nItem { property url url; property QtObject controller }\n",
                    QUrl(u"qrc:/working.qml"_s));
    view_->setProperty("webViewComponent", QVariant::fromValue(&working));
    // A change of visibility, here to hidden, comes before the check. Afterwards a web view must
    // exist and the earlier failure text must be gone.
    view_->setVisible(false);
    QVERIFY(WebView());
    QCOMPARE(view_->property("failure").toString(), QString());
    QCOMPARE(WebView()->property("url").toUrl(), MapViewController().address());
}

// A marker of a kind with a palette key is drawn in that key's main colour of the theme (the map
// page colours other kinds its own way); the pictures are taken once the page shows that.
void MapWebViewTest::screenshots() {
    const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    QList<GroupInfo> groups = HostileGroups();
    // The first four have palette keys, the last has none.
    const QStringList kinds{u"News"_s, u"Hobby"_s, u"Festival"_s, u"Shop"_s, u"Kids"_s};
    // The first five groups are the ones with coordinates, so every kind set here belongs to a
    // marker on the map.
    for (qsizetype i = 0; i < kinds.size(); ++i)
        groups[i].Kind = kinds[i];
    for (const bool dark : {false, true}) {
        // Set before the view is made, so the page gets this theme with its first calls and
        // ShowMap still counts four.
        SetDarkPalette(dark);
        const auto page = ShowMap(groups);
        QVERIFY(page);
        const MapBridge::MapConfigPayload config =
            MapBridge::Config(dark, MapBridge::ThemeColors::FromTheme(dark));
        QList<std::pair<QPoint, QColor>> markers;
        for (qsizetype i = 0; i < kinds.size(); ++i) {
            const QJsonObject at =
                QJsonDocument::fromJson(
                    Eval(u"JSON.stringify(mapBridge.positionOf('%1'))"_s.arg(groups[i].Id))
                        .toUtf8())
                    .object();
            QVERIFY(!at.isEmpty());
            // The search leaves out the last entry of PaletteKinds, so `end() - 1` stands for not
            // found. The check below makes sure that this holds for Kids and for no other kind.
            const auto key = std::find(MapBridge::PaletteKinds.begin(),
                                       MapBridge::PaletteKinds.end() - 1, kinds[i]);
            QCOMPARE(key != MapBridge::PaletteKinds.end() - 1, kinds[i] != u"Kids");
            if (kinds[i] == u"Kids")
                continue;
            // Palette and PaletteKinds share one order, so the position of the kind is also the
            // index of its colour.
            const std::size_t entry = std::size_t(key - MapBridge::PaletteKinds.begin());
            markers.append(
                {QPoint(qRound(at.value(u"x"_s).toDouble()), qRound(at.value(u"y"_s).toDouble())),
                 QColor::fromString(config.Palette[entry].MainColor)});
        }
        // Declared outside the wait so that the picture saved below is the very frame in which
        // every marker had its colour.
        QImage image;
        const bool drawn = QTest::qWaitFor(
            [&] {
                image = window_->grabWindow();
                return std::all_of(markers.begin(), markers.end(), [&](const auto& marker) {
                    // The colours must match exactly, so a frame taken before the map has finished
                    // drawing is turned down and grabbed again.
                    return image.pixelColor(marker.first) == marker.second;
                });
            },
            LoadTimeout);
        QVERIFY2(drawn, dark ? "dark" : "light");
        const QString name = dark ? u"map-dark.png"_s : u"map-light.png"_s;
        QVERIFY(image.save(QDir(folder).filePath(name)));
        // Clears the way for the next ShowMap. If a check fails first and the function returns,
        // cleanup() deletes the view.
        delete view_;
        view_ = nullptr;
    }
}

// The sample map draws every sample group apart from the others, each with its title where no
// other title or marker is, in a colour that stands out from the map in either theme.
void MapWebViewTest::sampleGroupsSpreadAndStandOut() {
    const QList<GroupInfo> groups = SampleGroups();
    QStringList ids;
    for (const GroupInfo& group : groups) {
        // Only groups with both coordinates get a marker; the rest would have no position to ask
        // for.
        if (group.Latitude && group.Longitude)
            ids << group.Id;
    }
    // With only a few groups, the spacing and label checks below would pass too easily to mean
    // anything.
    QVERIFY(ids.size() > 10);
    for (const bool dark : {false, true}) {
        SetDarkPalette(dark);
        // The returned view model isn't stored, but `pages_` keeps it alive while the view uses
        // it.
        QVERIFY(ShowMap(groups));
        QList<QPointF> markers;
        for (const QString& id : ids) {
            const QJsonObject at =
                QJsonDocument::fromJson(
                    Eval(u"JSON.stringify(mapBridge.positionOf('%1'))"_s.arg(id)).toUtf8())
                    .object();
            QVERIFY2(!at.isEmpty(), qPrintable(id));
            markers << QPointF(at.value(u"x"_s).toDouble(), at.value(u"y"_s).toDouble());
        }
        for (qsizetype i = 0; i < markers.size(); ++i) {
            // Looks at each pair once. A marker counts as a 20 by 20 square below, so two of them
            // 24 apart on one row, at x 100 and 124, take 90 to 110 and 114 to 134 and leave 4
            // pixels between them.
            for (qsizetype j = 0; j < i; ++j)
                QVERIFY2(QLineF(markers[i], markers[j]).length() >= 24,
                         qPrintable(ids[i] + u" on "_s + ids[j]));
        }

        const QJsonArray drawn =
            QJsonDocument::fromJson(Eval(u"JSON.stringify(mapBridge.drawn())"_s).toUtf8()).array();
        QCOMPARE(drawn.size(), ids.size());
        const QColor surface = Theme::ColorOf(Theme::Key::SurfaceBrush, dark);
        QList<QRectF> taken;
        // All markers are entered before any label, so a label may cover neither another group's
        // marker nor its own.
        for (const QPointF& marker : markers)
            taken << QRectF(marker - QPointF(10, 10), QSizeF(20, 20));
        for (const QJsonValue& value : drawn) {
            const QJsonObject marker = value.toObject();
            const QString id = marker.value(u"id"_s).toString();
            const QColor color(marker.value(u"color"_s).toString());
            QVERIFY2(Contrast(color, surface) >= 2.5, qPrintable(id + u' ' + color.name()));
            // Must come before BoxOf(), which would turn a missing label into an empty rectangle
            // that overlaps nothing.
            QVERIFY2(marker.value(u"label"_s).isObject(), qPrintable(id));
            const QRectF label = BoxOf(marker.value(u"label"_s));
            for (const QRectF& other : taken)
                QVERIFY2(!label.intersects(other), qPrintable(id));
            // Added only after its own check, so a label isn't compared with itself, while each
            // later label is compared with it.
            taken << label;
        }
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(window_->grabWindow().save(
            QDir(folder).filePath(dark ? u"sample-map-dark.png"_s : u"sample-map-light.png"_s)));
        delete view_;
        view_ = nullptr;
    }
}

BRENVIK_WEB_TEST_MAIN(MapWebViewTest)

#include "MapWebViewTest.moc"
