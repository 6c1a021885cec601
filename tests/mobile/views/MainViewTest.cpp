/*
 * Drives the mobile main view through a real application object and checks what is visible,
 * clickable, painted and writable. Each test starts the app against a loopback peer that serves a
 * chosen update manifest, then acts by mouse clicks or by direct calls on the shell view model.
 * Results are read from items found by object name, from the shell, and from the list that a
 * replaced address launcher fills. The app is dropped after each test, while the fixture stays
 * until the next start or the end of the run, so the app never outlives the peer it talks to.
 */
#include "app/App.h"
#include "mobile/viewmodels/ShellFixture.h"
#include "mobile/views/Screenshots.h"
#include "mobile/views/WindowInput.h"
#include "style/Theme.h"
#include "support/WebTestMain.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/Lifetime.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// Serves as the offered version, the stored dismissed version and the minimum of a required
// update, so these match exactly wherever they meet.
const QString NewerVersion = QStringLiteral("9.9.9");
const QString UpdatePage = QStringLiteral("https://example.org/brenvik/update");
// The top bar keeps its height whichever of its buttons are shown.
constexpr qreal TopBarHeight = 52;

// Dismissed is served the same manifest as Newer; the two differ only in the version that Start
// stores before the app exists.
enum class Manifest { Current, Newer, Dismissed, Required };

using Screenshots::UsePalette;

Ref<UpdateManifest> ManifestOf(Manifest kind, const QString& address) {
    // A minimum of 0.0.0 rules out no running version, and a latest version equal to the running
    // one offers nothing.
    UpdateManifest manifest{.MinimumVersion = QStringLiteral("0.0.0"),
                            .LatestVersion = ShellViewModel::CurrentVersionText()};
    if (kind != Manifest::Current) {
        manifest.LatestVersion = NewerVersion;
        manifest.DownloadUrl = address;
    }
    // Replaces the whole manifest, so the flag and a minimum above the running version arrive
    // together.
    if (kind == Manifest::Required)
        manifest = UpdateManifest{.Required = true,
                                  .MinimumVersion = NewerVersion,
                                  .LatestVersion = NewerVersion,
                                  .DownloadUrl = address};
    return manifest;
}

} // namespace

// The main view on the real shell, its update state from the service peer on loopback.
class MainViewTest : public QObject {
    Q_OBJECT

private:
    // Optional so that it can be destroyed and built anew in place. Declared before the app, so
    // that member destruction also takes the app first.
    std::optional<ShellFixture> fixture_;
    std::unique_ptr<App> app_;
    // Filled by the launcher set in initTestCase and emptied before each test and data row.
    QList<QUrl> opened_;

    // Valid only while an app exists, that is from its start until cleanup.
    ShellViewModel& Shell() { return *app_->Shell(); }
    QQuickWindow& Window() { return *app_->MainWindow(); }
    // Searches the object tree anew on each call, so items made later are found. A missing name
    // ends the whole run, so callers need no null check.
    QQuickItem* Item(const char* name) {
        auto* item = Window().contentItem()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("the main view has no %s", name);
        return item;
    }
    // Visibility in Qt Quick includes the ancestors: an item inside a hidden parent counts as not
    // shown.
    bool Shown(const char* name) { return Item(name)->isVisible(); }
    void Click(const char* name) { WindowInput::Click(Window(), Item(name)); }
    // The point is in the item's own coordinates. Each call renders the window again, so the
    // colour reflects the current state.
    QColor Pixel(const char* name, QPointF at) {
        return Window().grabWindow().pixelColor(Item(name)->mapToScene(at).toPoint());
    }

    // The app on a fresh fixture whose peer serves `manifest`; returns once it is applied.
    void Start(Manifest manifest, const QString& address = UpdatePage) {
        // The app goes first because it was given the peer's address and the fixture's pages.
        app_.reset();
        fixture_.reset();
        fixture_.emplace();
        // Changes only the manifest in a copy, so the peer's other content stays as the fixture
        // set it up.
        ServiceContent content = fixture_->peer->Content();
        content.Manifest = ManifestOf(manifest, address);
        fixture_->peer->SetContent(content);
        // Written after the fresh fixture is built and before the app is, so the shell can know of
        // the dismissal when the manifest arrives.
        if (manifest == Manifest::Dismissed)
            ShellViewModel::WriteDismissedVersion(NewerVersion);
        app_ = std::make_unique<App>(
            ShellViewModel::Environment{.DefaultAddress = fixture_->peer->BaseUrl().toString(),
                                        .Pages = fixture_->TestPages()});
        app_->OnFrameworkInitializationCompleted(DesktopLifetime{});
        QVERIFY(QTest::qWaitForWindowExposed(&Window()));
        // Each kind has its own sign of arrival. A current manifest changes nothing in the shell
        // that could be awaited, so the peer's request count stands in; a dismissed version still
        // becomes the available version, though no prompt follows.
        if (manifest == Manifest::Current)
            QTRY_COMPARE(fixture_->ManifestRequests(), 1);
        else if (manifest == Manifest::Required)
            QTRY_VERIFY(Shell().IsUpdateRequired());
        else
            QTRY_COMPARE(Shell().AvailableVersion(), NewerVersion);
        QCoreApplication::processEvents();
    }

    // The start page's web view comes after the first frame; its page loads from the service
    // pages on loopback.
    void WaitForStartPage() {
        QQuickItem* screen = Item("pageHost")->property("screen").value<QQuickItem*>();
        QVERIFY(screen);
        // Polls because the property is null until the view is made; ten seconds replaces the
        // default five.
        QTRY_VERIFY_WITH_TIMEOUT(screen->property("webView").value<QQuickItem*>(), 10000);
        auto* web = screen->property("webView").value<QQuickItem*>();
        // Not loading is also true before a load begins, so full progress is required as well.
        QTRY_VERIFY_WITH_TIMEOUT(!web->property("loading").toBool() &&
                                     web->property("loadProgress").toInt() == 100,
                                 10000);
        QTest::qWait(100); // the loaded page's first paint
    }

    void SaveScreenshot(const QString& name) {
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        // The theme suffix keeps the two variants apart: "start" becomes start-light.png or
        // start-dark.png.
        const QString theme = Theme::Current().IsDark() ? u"-dark.png"_s : u"-light.png"_s;
        QVERIFY(Screenshots::Save(Window().grabWindow(), folder + u'/' + name + theme));
    }

private slots:
    void initTestCase() {
        UsePalette(false);
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    }
    // Runs before each data row too. The pattern matches any warning with text in it, so a QML
    // binding warning fails the test that caused it.
    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        opened_.clear();
    }
    // Runs after a failed check as well, so neither a live app nor a dark palette reaches the next
    // test.
    void cleanup() {
        app_.reset();
        UsePalette(false);
    }
    void cleanupTestCase() {
        fixture_.reset();
        // The launcher holds a pointer to this object and must not remain set once the object is
        // gone.
        ExternalAddress::SetLauncher({});
    }

    // Six states in two themes give twelve rows. The shown column names every visible item among
    // the six that the test checks; an empty checkedTab means no tab is checked, and an empty
    // screenshot means none is saved.
    void statesShowTheirElements_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("manifest");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("checkedTab");
        QTest::addColumn<QString>("screenshot");
        const int current = int(Manifest::Current);
        for (bool dark : {false, true}) {
            const char* theme = dark ? "dark" : "light";
            QTest::addRow("start page, %s", theme) << dark << current << ""
                                                   << "accountButton sectionTabs pageHost"
                                                   << "startTab"
                                                   << "start";
            QTest::addRow("connect page as root, %s", theme) << dark << current << "link"
                                                             << "sectionTabs pageHost"
                                                             << "searchTab"
                                                             << "connect-root";
            QTest::addRow("pushed detail, %s", theme) << dark << current << "push"
                                                      << "backButton accountButton pageHost"
                                                      << ""
                                                      << "";
            // The page host is absent here because the prompt takes its place; in the dismissed
            // rows it is back while the banner stays.
            QTest::addRow("newer version, %s", theme)
                << dark << int(Manifest::Newer) << ""
                << "accountButton updateBanner sectionTabs updatePrompt"
                << "startTab"
                << "update-prompt";
            QTest::addRow("dismissed version, %s", theme)
                << dark << int(Manifest::Dismissed) << ""
                << "accountButton updateBanner sectionTabs pageHost"
                << "startTab"
                << "";
            QTest::addRow("required update, %s", theme) << dark << int(Manifest::Required) << ""
                                                        << "pageHost"
                                                        << ""
                                                        << "required-update";
        }
    }
    void statesShowTheirElements() {
        QFETCH(bool, dark);
        QFETCH(int, manifest);
        QFETCH(QString, step);
        QFETCH(QString, shown);
        QFETCH(QString, checkedTab);
        QFETCH(QString, screenshot);
        // Set before the start, so the view is built in the row's theme.
        UsePalette(dark);
        Start(Manifest(manifest));
        if (step == u"link")
            Shell().HandleLink(PairingPeer::AppLink(fixture_->PeerProfile()));
        if (step == u"push")
            Shell().NavigateTo(MakeShared<SectionPage>(QStringLiteral("세부")));
        QCoreApplication::processEvents();

        // Skipping empty parts keeps stray spaces from becoming names. The comparison works both
        // ways: an item that shows without being listed fails like a listed one that is hidden.
        const QStringList expected = shown.split(u' ', Qt::SkipEmptyParts);
        for (const char* name : {"backButton", "accountButton", "updateBanner", "sectionTabs",
                                 "pageHost", "updatePrompt"})
            QVERIFY2(Shown(name) == expected.contains(QString::fromLatin1(name)), name);
        QVERIFY(Shown("pageTitle"));
        QCOMPARE(Item("pageTitle")->property("text").toString(), Shell().Title());
        // With "searchTab" expected, that tab must be checked and the other four not; with an
        // empty name all five must be unchecked.
        for (const char* tab : {"startTab", "searchTab", "feedTab", "browseTab", "altBrowseTab"})
            QVERIFY2(Item(tab)->property("checked").toBool() == (checkedTab == QLatin1String(tab)),
                     tab);
        QCOMPARE(Item("topBar")->height(), TopBarHeight);
        // Only the start page has web content to wait for before the grab.
        if (screenshot == u"start")
            WaitForStartPage();
        if (!screenshot.isEmpty())
            SaveScreenshot(screenshot);
    }

    void bannerAndDownloadOpenOnlyAnAcceptedAddress_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        // Two buttons with four addresses each give eight rows, of which only the https ones open.
        for (const char* button : {"updateBanner", "downloadButton"}) {
            QTest::addRow("%s, https", button) << button << UpdatePage << true;
            QTest::addRow("%s, relative", button) << button << "/download/app" << false;
            QTest::addRow("%s, http", button) << button << "http://example.org/app" << false;
            QTest::addRow("%s, file", button) << button << "file:///tmp/app" << false;
        }
    }
    void bannerAndDownloadOpenOnlyAnAcceptedAddress() {
        QFETCH(QString, button);
        QFETCH(QString, address);
        QFETCH(bool, opens);
        Start(Manifest::Newer, address);
        QVERIFY(Shown("updatePrompt"));
        if (button == u"updateBanner") { // under the prompt until it is hidden
            Shell().HideUpdateBanner();
            QVERIFY(!Shown("updatePrompt"));
        }
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid throughout the click.
        Click(button.toLatin1().constData());
        // The prompt closes even when the address is refused. In the banner rows it is already
        // hidden, so this passes at once.
        QTRY_VERIFY(!Shown("updatePrompt"));
        QVERIFY(Shown("updateBanner") && Shown("pageHost"));
        // Comparing the whole list also catches an address opened twice.
        QCOMPARE(opened_, opens ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
        // Following the download is not a dismissal, so no version may be stored.
        QVERIFY(ShellViewModel::ReadDismissedVersion().isNull());
    }

    // Dismissing removes the prompt and remembers the version, but leaves the banner and opens
    // nothing.
    void dismissStoresTheVersion() {
        Start(Manifest::Newer);
        Click("dismissButton");
        QTRY_VERIFY(!Shown("updatePrompt"));
        QCOMPARE(ShellViewModel::ReadDismissedVersion(), NewerVersion);
        QVERIFY(Shown("updateBanner"));
        QVERIFY(opened_.isEmpty());
    }

    // The checked state has to follow the shell's section, not the press: a tab whose section was
    // not reached must end up unchecked.
    void aPressedTabNeverStaysCheckedAgainstItsFlag() {
        Start(Manifest::Current);
        Click("startTab");
        QTRY_VERIFY(Shell().IsStartPage());
        QVERIFY(Item("startTab")->property("checked").toBool());
        Click("feedTab"); // no connection yet: the connect page, shown as the search section
        QTRY_VERIFY(Shell().IsSearchPage());
        QVERIFY(!Item("feedTab")->property("checked").toBool());
        QVERIFY(Item("searchTab")->property("checked").toBool());
        QVERIFY(!Item("startTab")->property("checked").toBool());
    }

    void tabsShareTheWidthByWeight() {
        Start(Manifest::Current);
        const qreal total = Item("sectionTabs")->width();
        // The window is 420 wide and the tab row 16 narrower, which leaves 404.
        QCOMPARE(total, 420 - 16);
        const char* tabs[] = {"startTab", "searchTab", "feedTab", "browseTab", "altBrowseTab"};
        const qreal weights[] = {1, 1.05, 0.8, 1.05, 0.8};
        for (int i = 0; i < 5; ++i) {
            // Every tab after the first counts the gap of 5 before it as part of its share. The
            // weights add up to 4.7, so startTab is 404 / 4.7 = 85.96 wide, and searchTab has a
            // share of 90.26 and a width of 85.26.
            const qreal share = Item(tabs[i])->width() + (i > 0 ? 5 : 0);
            QVERIFY2(qAbs(share - total * weights[i] / 4.7) < 0.01, tabs[i]);
        }
    }

    void fixedColoursInBothThemes() {
        Start(Manifest::Newer);
        for (bool dark : {false, true}) {
            UsePalette(dark);
            // The previous pass hid the prompt, so the manifest is applied again to bring it back.
            Shell().ApplyUpdateManifest(ManifestOf(Manifest::Newer, UpdatePage));
            QTRY_VERIFY(Shown("updatePrompt"));
            QCOMPARE(Pixel("downloadButton", {3, 3}), QColor(0x1D4ED8));
            // The prompt covers the banner, so the banner's pixel can be read only once the prompt
            // is gone.
            Shell().HideUpdateBanner();
            QTRY_VERIFY(!Shown("updatePrompt"));
            QCOMPARE(Pixel("updateBanner", {3, 3}), QColor(0x1D4ED8));
            QCOMPARE(Pixel("topBar", {2, 2}), QColor(0x111827));
        }
    }

    void readOnlyPropertiesRefuseWritesFromQml_data() {
        QTest::addColumn<QString>("write");
        QTest::newRow("ShowUpdatePrompt") << "vm.ShowUpdatePrompt = true";
        QTest::newRow("CurrentPage") << "vm.CurrentPage = null";
        QTest::newRow("IsUpdateRequired") << "vm.IsUpdateRequired = true";
    }
    void readOnlyPropertiesRefuseWritesFromQml() {
        QFETCH(QString, write);
        Start(Manifest::Current);
        // The first child of the content item is the main view, whose context resolves the name vm
        // used in the expressions.
        QQuickItem* view = Window().contentItem()->childItems().value(0);
        QVERIFY(view);
        ViewModelBase* page = Shell().CurrentPage();
        QQmlExpression expression(qmlContext(view), view, write);
        expression.evaluate();
        // An error alone would not prove the value unchanged, so the shell's state is compared as
        // well.
        QVERIFY(expression.hasError());
        QVERIFY(!Shell().ShowUpdatePrompt() && !Shell().IsUpdateRequired());
        QCOMPARE(Shell().CurrentPage(), page);
    }

    void manifestTextShowsLiterally() {
        // Counts requests for the image named in the version text; a label that read the text as
        // markup would fetch it.
        TestHttpServer imageHost;
        const QString version =
            u"9.9.9<b>x</b><img src=\"" + imageHost.BaseUrl().toString() + u"/probe.png\">";
        // Repeats the steps of Start because the version text is made here. No app exists at this
        // point, since cleanup dropped the last one.
        fixture_.reset();
        fixture_.emplace();
        ServiceContent content = fixture_->peer->Content();
        content.Manifest =
            UpdateManifest{.MinimumVersion = QStringLiteral("0.0.0"), .LatestVersion = version};
        fixture_->peer->SetContent(content);
        app_ = std::make_unique<App>(
            ShellViewModel::Environment{.DefaultAddress = fixture_->peer->BaseUrl().toString(),
                                        .Pages = fixture_->TestPages()});
        app_->OnFrameworkInitializationCompleted(DesktopLifetime{});
        QTRY_COMPARE(Shell().AvailableVersion(), version);
        QTRY_VERIFY(Shown("updatePrompt"));
        for (const char* name : {"promptText", "updateBanner"}) {
            QQuickItem* item = Item(name);
            // The banner is made when first shown, inside an item of that name.
            if (auto* made = item->property("item").value<QQuickItem*>())
                item = made;
            // A control keeps its label in contentItem; an item without one carries the text
            // itself.
            auto* label = item->property("contentItem").value<QQuickItem*>();
            QQuickItem* text = label ? label : item;
            QVERIFY2(text->property("text").toString().contains(u"<b>x</b><img"), name);
            QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        }
        // Rendering and a short wait give an image request time to reach the server before the
        // count is read.
        Window().grabWindow();
        QTest::qWait(200);
        QCOMPARE(imageHost.RequestCount(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
BRENVIK_WEB_TEST_MAIN(MainViewTest)
#include "MainViewTest.moc"
