/*
 * Drives the shell view model without any QML and checks its navigation, its cached section pages
 * and its handling of update manifests and app links. A ShellFixture made anew for every test
 * supplies the peer, the clock, the page factories and the request counters the tests compare
 * against. Saved profiles and cached manifests are written before the shell is made, because the
 * tests expect the new shell to show their effect at once. Requests travel through the event loop,
 * so the tests wait for them with QTRY macros, and wait a short fixed time where no request may
 * come.
 */
#include "viewmodels/ShellViewModel.h"

#include "mobile/viewmodels/ShellFixture.h"
#include "records/UpdateManifest.h"
#include "security/ConnectionPolicy.h"
#include "services/ProfileStore.h"
#include "support/NotificationRecorder.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/StartPageViewModel.h"
#include "viewmodels/UpdateNoticeViewModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The minimum follows the flag: 9.0.0 when required, 0.0.1 when not. The tests rely on the build's
// version being below 7.0.0, which must count as newer, and not below 0.0.1, which must not.
Ref<UpdateManifest> Manifest(bool required, QString latest) {
    return UpdateManifest{.Required = required,
                          .MinimumVersion = required ? u"9.0.0"_s : u"0.0.1"_s,
                          .LatestVersion = std::move(latest),
                          .DownloadUrl = u"https://example.org/app.apk"_s};
}

// Saves through an UpdateChecker at the default cache path, so the file has the form and place
// that the shell's own checker uses. Only the save is called here. The HttpClient is declared
// first because the writer is built on it and must be destroyed before it.
void CacheManifest(const Ref<UpdateManifest>& manifest) {
    HttpClient http(1s);
    UpdateChecker writer(http, u"http://127.0.0.1:9"_s, UpdateChecker::DefaultClientId.toString(),
                         ShellViewModel::CurrentVersionText(), UpdateChecker::DefaultCachePath());
    writer.SaveCachedManifest(manifest);
}

void WriteText(const QString& path, const QByteArray& text) {
    // QFile creates a missing file but not a missing folder, so the folder has to exist before the
    // open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure this returns from the helper only; the calling test is marked as failed but runs
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A section tab's command and the flag that checks the tab.
struct Section {
    void (ShellViewModel::*show)();
    bool (ShellViewModel::*shown)() const;
};
// The position in this table is the "section" number in the data rows of
// realPages_eachSectionRaisesOnlyItsFlag, from 0 for start to 4 for alternate browse. A reordered
// or inserted entry needs the same change there.
constexpr Section Sections[] = {{&ShellViewModel::ShowStart, &ShellViewModel::IsStartPage},
                                {&ShellViewModel::ShowSearch, &ShellViewModel::IsSearchPage},
                                {&ShellViewModel::ShowFeed, &ShellViewModel::IsFeedPage},
                                {&ShellViewModel::ShowBrowse, &ShellViewModel::IsBrowsePage},
                                {&ShellViewModel::ShowAltBrowse, &ShellViewModel::IsAltBrowsePage}};

} // namespace

class ShellViewModelTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The tests compare total request and page counts, so
    // a fixture kept from the row before would spoil them.
    void init() { fixture = std::make_unique<Testing::ShellFixture>(); }
    void cleanup() {
        // Objects given to deleteLater wait for an event loop that may not run again between
        // tests. Delivering these events now destroys them while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture.reset();
    }

    void version_isTheBuildsVersion();
    void requiredCachedManifest_locksOnTheNotice();
    void noProfile_searchTabOpensConnectPage();
    void savedProfile_opensConnection_andCachesSections();
    void sectionWithoutPages_staysPut();
    void realPages_sectionFlags();
    void realPages_eachSectionRaisesOnlyItsFlag_data();
    void realPages_eachSectionRaisesOnlyItsFlag();
    void openAccount_thenGoBack();
    void handleLink_data();
    void handleLink();
    void dismissedVersion_hidesOnlyThePrompt();
    void throttle_twoMinutes();
    void requiredFromPolling_appliedAfterThePost();
    void pageTitleChange_reannounced();

private:
    std::unique_ptr<Testing::ShellFixture> fixture;
};

// Two dots mean a version of three parts. The check against the fallback comes first, since
// otherwise a shell that had fallen back could pass the last comparison by chance.
void ShellViewModelTest::version_isTheBuildsVersion() {
    const QString version = QStringLiteral(BRENVIK_PROJECT_VERSION);
    QCOMPARE(version.count(u'.'), 2);
    QVERIFY(version != ShellViewModel::FallbackVersion);
    QCOMPARE(ShellViewModel::CurrentVersionText(), version);
}

// A profile is saved as well, which by itself would open a connection, so the test shows that the
// required update takes precedence over it.
void ShellViewModelTest::requiredCachedManifest_locksOnTheNotice() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    CacheManifest(Manifest(true, u"9.1.0"_s));

    auto shell = fixture->MakeShell();

    QVERIFY(qobject_cast<UpdateNoticeViewModel*>(shell->CurrentPage()));
    QVERIFY(shell->IsUpdateRequired());
    QVERIFY(!shell->Connection());
    QVERIFY(!shell->IsTopLevelPage() && !shell->CanGoBack() && !shell->CanOpenAccount());
    // A required update is not offered as an optional one too: both the update flag and the
    // dismissible prompt stay off.
    QVERIFY(!shell->HasUpdate() && !shell->ShowUpdatePrompt());
    // Every way of leaving is tried below, including a direct NavigateTo. Comparing the pointer
    // also catches a notice that was replaced by another of the same kind.
    ViewModelBase* notice = shell->CurrentPage();
    shell->ShowStart();
    shell->ShowSearch();
    shell->ShowFeed();
    shell->ShowBrowse();
    shell->ShowAltBrowse();
    shell->OpenAccount();
    shell->NavigateTo(MakeShared<StartPageViewModel>());
    QCOMPARE(shell->CurrentPage(), notice);
    QVERIFY(shell->BackStack().isEmpty());
    QTRY_COMPARE(fixture->ManifestRequests(), 1); // polling still runs
    QCOMPARE(fixture->ApiRequests(), 0);
    QVERIFY(fixture->madePages.isEmpty());
}

void ShellViewModelTest::noProfile_searchTabOpensConnectPage() {
    auto shell = fixture->MakeShell();
    QVERIFY(shell->IsStartPage());
    QVERIFY(shell->IsTopLevelPage());
    QVERIFY(!shell->Connection());
    QCOMPARE(shell->Title(), StartPageViewModel::PageTitle.toString());

    // Attached after construction, so that it records only what the tab command causes.
    Testing::NotificationRecorder recorder(shell.get());
    shell->ShowSearchCommand()->execute();

    QVERIFY(qobject_cast<ConnectPageViewModel*>(shell->CurrentPage()));
    QVERIFY(shell->IsSearchPage() && !shell->IsStartPage() && !shell->CanOpenAccount());
    // Ten properties depend on the current page, and all ten "changing" entries must come before
    // the first "changed" one. The order is fixed, with CurrentPage first and IsStartPage last;
    // the entries after these ten are not compared.
    QCOMPARE(recorder.Entries().mid(0, 10),
             (QStringList{u"changing CurrentPage"_s, u"changing Title"_s, u"changing CanGoBack"_s,
                          u"changing CanOpenAccount"_s, u"changing IsTopLevelPage"_s,
                          u"changing IsSearchPage"_s, u"changing IsFeedPage"_s,
                          u"changing IsBrowsePage"_s, u"changing IsAltBrowsePage"_s,
                          u"changing IsStartPage"_s}));
    ViewModelBase* first = shell->CurrentPage();
    shell->ShowFeed();
    QVERIFY(shell->CurrentPage() != first); // connect pages are never cached
    QVERIFY(fixture->madePages.isEmpty());
}

void ShellViewModelTest::savedProfile_opensConnection_andCachesSections() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto shell = fixture->MakeShell();
    QVERIFY(shell->Connection());
    QVERIFY(shell->IsStartPage());
    QCOMPARE(fixture->madePages.size(), 1); // the search page of the connection

    shell->ShowFeed();
    ViewModelBase* feed = shell->CurrentPage();
    // Going to search and back to feed must give the same feed object, which shows that the
    // section was kept and not rebuilt.
    shell->ShowSearch();
    shell->ShowFeed();
    QCOMPARE(shell->CurrentPage(), feed);
    shell->ShowBrowse();
    shell->ShowAltBrowse();
    // Four pages: the search page made with the connection, then feed, browse and alternate
    // browse. The repeated visits to search and feed added none.
    QCOMPARE(fixture->madePages.size(), 4);

    // Opening a connection drops the cached sections even when it is the same connection. The next
    // feed is therefore a new object, and the search section shows the very page that this call
    // returned.
    const auto search = shell->OpenConnection(shell->Connection());
    shell->ShowFeed();
    QVERIFY(shell->CurrentPage() != feed);
    shell->ShowSearch();
    QCOMPARE(shell->CurrentPagePointer(), search);
    shell->ShowStart();
    QVERIFY(shell->IsStartPage());
}

void ShellViewModelTest::sectionWithoutPages_staysPut() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    // Feed and browse get empty factories. Their commands must then leave the start page in place
    // instead of calling an empty function.
    ShellViewModel shell(ShellViewModel::Environment{
        .DefaultAddress = fixture->peer->BaseUrl().toString(),
        .Pages = {.Search = fixture->TestPages().Search, .Feed = {}, .Browse = {}}});
    QVERIFY(shell.Connection());
    shell.ShowFeed();
    shell.ShowBrowse();
    QVERIFY(shell.IsStartPage());
    shell.ShowSearch();
    // Search is the only section with a factory here, so the last page made has to be the search
    // page.
    QCOMPARE(shell.CurrentPagePointer(), fixture->madePages.last().lock());
}

void ShellViewModelTest::realPages_sectionFlags() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto shell = fixture->MakeShellWith(ShellViewModel::RealSectionPages());
    shell->ShowSearch();
    QVERIFY(qobject_cast<SearchViewModel*>(shell->CurrentPage()));
    QVERIFY(shell->IsSearchPage() && shell->IsTopLevelPage() && !shell->IsFeedPage());
    QCOMPARE(shell->Title(), shell->CurrentPage()->Title());
    shell->ShowFeed();
    QVERIFY(qobject_cast<FeedPageViewModel*>(shell->CurrentPage()));
    QVERIFY(shell->IsFeedPage() && shell->IsTopLevelPage() && !shell->IsSearchPage());
    QVERIFY(!shell->IsBrowsePage() && !shell->IsAltBrowsePage() && !shell->IsStartPage());
    QTRY_VERIFY(fixture->ApiRequests() > 0); // the new pages load
}

void ShellViewModelTest::realPages_eachSectionRaisesOnlyItsFlag_data() {
    // Each number is an index into Sections.
    QTest::addColumn<int>("section");
    QTest::newRow("start") << 0;
    QTest::newRow("search") << 1;
    QTest::newRow("feed") << 2;
    QTest::newRow("browse") << 3;
    QTest::newRow("alternate browse") << 4;
}

void ShellViewModelTest::realPages_eachSectionRaisesOnlyItsFlag() {
    QFETCH(int, section);
    const Section& chosen = Sections[section];
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto shell = fixture->MakeShellWith(ShellViewModel::RealSectionPages());
    // Reads all five flags in table order, so one comparison covers both the raised flag and the
    // four that must be down.
    const auto flags = [&shell] {
        QList<bool> raised;
        for (const Section& each : Sections)
            raised << (shell.get()->*each.shown)();
        return raised;
    };
    QList<bool> only(std::size(Sections), false);
    only[section] = true;

    // Visits every section first, so that a flag left over from an earlier page would show. For
    // feed (2) the loop ends on alternate browse, ShowFeed follows, and the flags must read false,
    // false, true, false, false. For alternate browse (4) the last call repeats the section
    // already shown.
    for (const Section& each : Sections)
        (shell.get()->*each.show)();
    (shell.get()->*chosen.show)();
    QCOMPARE(flags(), only);
    QVERIFY(shell->IsTopLevelPage());

    // A page opened on top of a section belongs to none: all flags fall and the shell is no longer
    // at top level. Going back must raise the same single flag again.
    shell->NavigateTo(MakeShared<Testing::SectionPage>(u"세부"_s));
    QCOMPARE(flags(), QList<bool>(std::size(Sections), false));
    QVERIFY(!shell->IsTopLevelPage());
    shell->GoBack();
    QCOMPARE(flags(), only);
}

void ShellViewModelTest::openAccount_thenGoBack() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto shell = fixture->MakeShell();
    shell->ShowFeed();
    const auto feed = shell->CurrentPagePointer();

    shell->OpenAccountCommand()->execute();
    auto* connect = qobject_cast<ConnectPageViewModel*>(shell->CurrentPage());
    QVERIFY(connect);
    QVERIFY(!connect->SavedHint().isNull()); // the saved profile, loaded now
    QVERIFY(shell->CanGoBack());

    shell->GoBackCommand()->execute();
    QCOMPARE(shell->CurrentPagePointer(), feed);
    QVERIFY(!shell->CanGoBack());
    // With an empty back stack GoBack does nothing and keeps the page.
    shell->GoBack(); // nothing left
    QCOMPARE(shell->CurrentPagePointer(), feed);
}

void ShellViewModelTest::handleLink_data() {
    QTest::addColumn<int>("kind"); // 0 no link, 1 refused, 2 valid
    QTest::newRow("not a link") << 0;
    QTest::newRow("refused relay") << 1;
    QTest::newRow("valid") << 2;
}

void ShellViewModelTest::handleLink() {
    QFETCH(int, kind);
    auto shell = fixture->MakeShell();
    // Without this entry the later check for an empty back stack would prove nothing. It also
    // makes the current page a connect page, which is why the test must check that the link
    // brought a different one.
    shell->OpenAccount(); // something on the back stack
    ViewModelBase* before = shell->CurrentPage();
    ConnectionProfile profile = fixture->PeerProfile();
    // Only the relay address differs from the valid case, so the refusal can come from nothing
    // else in the link.
    if (kind == 1)
        profile.RelayUrl = u"https://relay.example.org"_s;
    const QString text =
        kind == 0 ? u"https://example.org/hello"_s : Testing::PairingPeer::AppLink(profile);

    shell->HandleLink(text);

    auto* page = qobject_cast<ConnectPageViewModel*>(shell->CurrentPage());
    if (kind == 0) {
        QCOMPARE(shell->CurrentPage(), before);
        return;
    }
    // Both refused and valid links open a new connect page as the root; only what the page holds
    // differs.
    QVERIFY(page && page != before);
    QVERIFY(shell->BackStack().isEmpty());
    if (kind == 1) {
        QVERIFY(!page->HasAccount());
        QVERIFY(page->StatusText().startsWith(ConnectionPolicy::RefusedRelayUrlPrefix));
    } else {
        QCOMPARE(page->Account(), Ref<ConnectionProfile>(profile));
        QVERIFY(page->StatusText().isNull());
    }
    // Even a valid link only fills the page: no profile is written, no API request is sent and no
    // connection is opened.
    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
    QCOMPARE(fixture->ApiRequests(), 0);
    QVERIFY(!shell->Connection());
}

void ShellViewModelTest::dismissedVersion_hidesOnlyThePrompt() {
    auto shell = fixture->MakeShell();
    // The space and the line break must be trimmed for the text to match 7.0.0. The file is
    // written after the shell is made, so the dismissed version has to be read when the manifest
    // is applied.
    WriteText(ShellViewModel::DismissedVersionPath(), " 7.0.0\n");

    shell->ApplyUpdateManifest(Manifest(false, u"7.0.0"_s));
    QCOMPARE(shell->AvailableVersion(), u"7.0.0"_s);
    QVERIFY(shell->HasUpdate());
    QVERIFY(!shell->ShowUpdatePrompt());
    QCOMPARE(shell->UpdateUrl(), u"https://example.org/app.apk"_s);
    QCOMPARE(shell->UpdateText(), u"새 버전 7.0.0 업데이트 가능 (현재 설치된 버전: "_s +
                                      ShellViewModel::CurrentVersionText() + u")"_s);

    // A dismissal holds for one version. 7.1.0 is not the stored 7.0.0, so the prompt returns, and
    // dismissing it replaces the stored version.
    shell->ApplyUpdateManifest(Manifest(false, u"7.1.0"_s));
    QVERIFY(shell->ShowUpdatePrompt());
    shell->DismissUpdateCommand()->execute();
    QVERIFY(!shell->ShowUpdatePrompt());
    QCOMPARE(ShellViewModel::ReadDismissedVersion(), u"7.1.0"_s);

    // A manifest with nothing newer must also clear the 7.1.0 left by the one before.
    shell->ApplyUpdateManifest(Manifest(false, u"0.0.1"_s)); // not newer
    QVERIFY(shell->AvailableVersion().isNull());
    QVERIFY(!shell->HasUpdate());
}

void ShellViewModelTest::throttle_twoMinutes() {
    auto shell = fixture->MakeShell();
    QTRY_COMPARE(fixture->ManifestRequests(), 1); // the first poll

    // The two steps add up to exactly two minutes. At 1 ms short no request may go out; at the
    // full two minutes one must, so the limit itself counts as stale.
    fixture->now += 2min - 1ms;
    shell->CheckForUpdatesIfStale();
    // A request that must not come can only be shown by giving it time to arrive.
    QTest::qWait(50);
    QCOMPARE(fixture->ManifestRequests(), 1);

    fixture->now += 1ms;
    shell->CheckForUpdatesIfStale();
    QTRY_COMPARE(fixture->ManifestRequests(), 2);
    shell->CheckForUpdatesIfStale(); // the timer starts again
    QTest::qWait(50);
    QCOMPARE(fixture->ManifestRequests(), 2);
}

void ShellViewModelTest::requiredFromPolling_appliedAfterThePost() {
    Testing::ServiceContent content = fixture->peer->Content();
    content.Manifest = Manifest(true, u"9.1.0"_s);
    // Set before the shell exists, because its first poll already has to receive the required
    // manifest.
    fixture->peer->SetContent(content);
    auto shell = fixture->MakeShell();
    // Starts as true so that the test also fails if the signal is never emitted. The lambda runs
    // inside the emit and must still see the shell unlocked, since the lock is applied later from
    // the event loop.
    bool appliedInsideSignal = true;
    connect(&shell->Checker(), &UpdateChecker::RequiredUpdateFound, this,
            [&] { appliedInsideSignal = shell->IsUpdateRequired(); });

    QTRY_VERIFY(shell->IsUpdateRequired());
    QVERIFY(!appliedInsideSignal);
    QVERIFY(qobject_cast<UpdateNoticeViewModel*>(shell->CurrentPage()));
    QVERIFY(!shell->ShowUpdatePrompt());
}

void ShellViewModelTest::pageTitleChange_reannounced() {
    auto shell = fixture->MakeShell();
    Testing::NotificationRecorder recorder(shell.get());
    // The page's title has already changed when its signal arrives, so the shell announces
    // "changed" and "notify" with no "changing" before them.
    emit shell->CurrentPage()->TitleChanged();
    QCOMPARE(recorder.Entries(), (QStringList{u"changed Title"_s, u"notify Title"_s}));
}

QTEST_GUILESS_MAIN(ShellViewModelTest)
#include "ShellViewModelTest.moc"
