/*
 * Drives the connect page through a shell, the profile store and the pairing client against the
 * fixture's peer and pairing server. A connection starts from typed text, a scanned link or an
 * offered account. On success the tests expect the profile on disk, a connection in the shell and
 * another page in place of this one; on a refusal or failure they expect the page to stay, with a
 * text that tells why. Request counts show which server was asked, and how often. The scanner, the
 * pairing timeout and the exception handler are set globally, so a test that changes one relies on
 * it being put back.
 */
#include "viewmodels/ConnectPageViewModel.h"

#include "mobile/viewmodels/ShellFixture.h"
#include "security/ConnectionPolicy.h"
#include "services/CodeScannerService.h"
#include "services/PairingClient.h"
#include "services/ProfileStore.h"
#include "support/DetachedTask.h"
#include "support/NotificationRecorder.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"
#include "wire/PairingProtocol.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QPointer>
#include <QTest>
#include <stdexcept>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A code in its normal form: eight characters, capitals and digits, no spaces.
constexpr auto Code = "K7Q2M9XA";

// The scanner hook of a device: hands back what the test chose, at every scan.
class ScriptedScanner final : public ICodeScanner {
public:
    explicit ScriptedScanner(QString result)
        : result_(std::move(result)) {}
    // A copy: co_return of the member itself would move it out of the scanner.
    QCoro::Task<QString> ScanAsync() override { co_return QString(result_); }

private:
    QString result_;
};

// A scanner hook that fails in its own way, not as a service failure.
class BrokenScanner final : public ICodeScanner {
public:
    QCoro::Task<QString> ScanAsync() override {
        throw std::runtime_error("camera gone");
        // Never reached, but a co_return makes this function a coroutine. The exception is then
        // kept in the task and thrown where the task is awaited, not at the call to ScanAsync.
        co_return QString();
    }
};

// Every text the page shows, for the check that none holds a secret.
QStringList ShownTexts(const QObject& page) {
    // Walks the meta object from index 0, which includes inherited properties, so a new QString
    // property is checked without a change here. InputText is left out because it holds what the
    // user typed. Properties of another type are not read.
    QStringList texts;
    const QMetaObject* type = page.metaObject();
    for (int i = 0; i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        if (property.metaType() == QMetaType::fromType<QString>() &&
            QByteArrayView(property.name()) != "InputText")
            texts << property.read(&page).toString();
    }
    return texts;
}

} // namespace

class ConnectPageViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<Testing::ShellFixture>();
        shell = fixture->MakeShell();
        // redemptionFailure_keepsInput shortens the timeout to 300 ms. Setting it here, not at the
        // end of that test, also covers a check that fails and returns early.
        PairingClient::SetTimeout(PairingClient::DefaultTimeout);
    }
    void cleanup() {
        CodeScannerService::SetCurrent(nullptr);
        // The shell was made by the fixture, so it goes first. Deletions queued with deleteLater
        // are then carried out by hand, while the fixture still exists, as they would otherwise
        // wait for an event loop.
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture.reset();
    }

    void validLink_connectsWithoutPairing();
    void code_isNormalisedAndRedeemed();
    void submit_refusals_data();
    void submit_refusals();
    void redemptionFailure_keepsInput_data();
    void redemptionFailure_keepsInput();
    void failingTestCall_savesNothing();
    void submitCommand_notExecutableWhileHeld();
    void releasedWhileHeld_appliesNothing();
    void offeredAccount_confirmAndDecline();
    void forgetSaved();
    void forgetSaved_failureKeepsTheSavedProfile();
    void scanner_data();
    void scanner();
    void scannerFailure_showsTheFixedTextAndIsReported();
    void accountTexts_data();
    void accountTexts();
    void serviceSite_copyAndOpen();

private:
    // Reads the stored profile before the page is made, so a test that needs a saved one must save
    // it before this call. The returned pointer shares ownership with the shell.
    std::shared_ptr<ConnectPageViewModel> ShowConnectPage() {
        auto page = MakeShared<ConnectPageViewModel>(shell.get(),
                                                     Testing::Await(ProfileStore::LoadAsync()));
        shell->NavigateRoot(page);
        return page;
    }

    // Reads the profile back from the store, so it proves what was written and not just what the
    // page holds. The current page must be the one the fixture made last, and the empty back stack
    // shows that the user cannot return to the connect page.
    void VerifyConnectedTo(const ConnectionProfile& profile) {
        QCOMPARE(Testing::Await(ProfileStore::LoadAsync()), Ref<ConnectionProfile>(profile));
        QVERIFY(shell->Connection());
        QVERIFY(!fixture->madePages.isEmpty());
        QCOMPARE(shell->CurrentPagePointer(), fixture->madePages.last().lock());
        QVERIFY(shell->BackStack().isEmpty());
    }

    // Declared before the shell, so that it is destroyed after it if cleanup has not already
    // released both.
    std::unique_ptr<Testing::ShellFixture> fixture;
    std::unique_ptr<ShellViewModel> shell;
};

void ConnectPageViewModelTest::validLink_connectsWithoutPairing() {
    const ConnectionProfile profile = fixture->PeerProfile();
    auto page = ShowConnectPage();
    page->setInputText(Testing::PairingPeer::AppLink(profile));

    QCoro::waitFor(page->SubmitAsync());

    VerifyConnectedTo(profile);
    // The link carries the whole profile, so there is nothing to redeem and the pairing server
    // must stay unasked.
    QCOMPARE(fixture->pairingServer.RequestCount(), 0);
    QCOMPARE(page->StatusText(), u"테스트 서버"_s + ConnectPageViewModel::ConnectedSuffix);
    QVERIFY(!page->IsBusy());
}

void ConnectPageViewModelTest::code_isNormalisedAndRedeemed() {
    const ConnectionProfile profile = fixture->PeerProfile();
    fixture->pairing.AddCode(QString::fromLatin1(Code), Testing::PairingPeer::AppLink(profile));
    auto page = ShowConnectPage();
    // Dropping the three spaces and raising the letters gives K7Q2M9XA, the code registered above.
    // Any other result would find no entry on the pairing server.
    page->setInputText(u" k7q2 m9xa "_s);

    QCoro::waitFor(page->SubmitAsync());

    VerifyConnectedTo(profile);
    QCOMPARE(fixture->pairingServer.RequestCount(), 1);
    // A redeemed code is used up, so the input is cleared; the failure tests expect it to stay.
    QVERIFY(page->InputText().isNull());
}

void ConnectPageViewModelTest::submit_refusals_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("status");
    // Has a direct address as well as a relay, so the row shows that a refused relay is enough to
    // turn the whole link down. The expected text names only the host, relay.example.org, without
    // the scheme.
    ConnectionProfile relayed{.BaseUrl = u"https://home.brvk.link"_s,
                              .AccessToken = u"t"_s,
                              .RelayUrl = u"https://relay.example.org"_s};
    // One character short of the eight in Code, and no link either.
    QTest::newRow("7 characters") << u"K7Q2M9X"_s
                                  << ConnectPageViewModel::NotACodeMessage.toString();
    QTest::newRow("refused relay link")
        << Testing::PairingPeer::AppLink(relayed)
        << ConnectionPolicy::RefusedRelayUrlPrefix + u"relay.example.org"_s +
               ConnectionPolicy::RefusedRelayUrlSuffix;
}

void ConnectPageViewModelTest::submit_refusals() {
    QFETCH(QString, input);
    QFETCH(QString, status);
    auto page = ShowConnectPage();
    page->setInputText(input);

    QCoro::waitFor(page->SubmitAsync());

    QCOMPARE(page->StatusText(), status);
    QCOMPARE(page->InputText(), input);
    // A refusal is decided on the device: neither server gets a request and no profile file
    // appears.
    QCOMPARE(fixture->pairingServer.RequestCount(), 0);
    QCOMPARE(fixture->ApiRequests(), 0);
    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
}

void ConnectPageViewModelTest::redemptionFailure_keepsInput_data() {
    QTest::addColumn<bool>("stall");
    QTest::newRow("429") << false;
    QTest::newRow("stall past the deadline") << true;
}

void ConnectPageViewModelTest::redemptionFailure_keepsInput() {
    QFETCH(bool, stall);
    const QByteArray path = PairingProtocol::SealedRedeemPath.toString().toUtf8();
    if (stall) {
        // Short enough to keep the test quick, since the stalled route never answers and only the
        // deadline can end the attempt.
        PairingClient::SetTimeout(300ms);
        fixture->pairingServer.Route("POST", path, Testing::TestReply::Stall());
    } else {
        fixture->pairingServer.Route("POST", path, Testing::TestReply::Json("{}", 429));
    }
    auto page = ShowConnectPage();
    page->setInputText(QString::fromLatin1(Code));

    QCoro::waitFor(page->SubmitAsync());

    QCOMPARE(page->InputText(), QString::fromLatin1(Code));
    QVERIFY(!page->IsBusy());
    QVERIFY(!page->StatusText().isEmpty());
    // The progress text must have given way to a failure text. The exact words are compared only
    // for the 429 reply.
    QVERIFY(page->StatusText() != ConnectPageViewModel::RedeemingText);
    if (!stall)
        QCOMPARE(page->StatusText(), PairingClient::TooManyAttemptsMessage.toString());
    QVERIFY(!shell->Connection());
}

void ConnectPageViewModelTest::failingTestCall_savesNothing() {
    // The peer turns the test call down with a message of its own, which the page has to show
    // unchanged.
    fixture->peer->Script(
        Testing::ServiceOperation::GetStatus,
        Testing::TestReply::Json(R"({"success":false,"message":"점검 중"})", 409));
    auto page = ShowConnectPage();
    page->setInputText(Testing::PairingPeer::AppLink(fixture->PeerProfile()));

    QCoro::waitFor(page->SubmitAsync());

    QCOMPARE(page->StatusText(), u"점검 중"_s);
    QVERIFY(!page->IsBusy());
    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
    // The cast gives both sides the same pointer type, which QCOMPARE needs. The page is still
    // current, so a failed test call does not navigate.
    QCOMPARE(shell->CurrentPagePointer(), std::static_pointer_cast<ViewModelBase>(page));
    QVERIFY(!shell->Connection());
}

void ConnectPageViewModelTest::submitCommand_notExecutableWhileHeld() {
    fixture->peer->Hold(Testing::ServiceOperation::GetStatus);
    auto page = ShowConnectPage();
    page->setInputText(Testing::PairingPeer::AppLink(fixture->PeerProfile()));
    Command* submit = page->SubmitCommand();

    submit->execute();
    // execute returns while the attempt is still running. A held count of 1 shows that the request
    // has reached the peer, so the checks below see the page in the middle of its test call.
    QTRY_COMPARE(fixture->peer->HeldCount(Testing::ServiceOperation::GetStatus), 1);
    QVERIFY(!submit->canExecute());
    QVERIFY(page->IsBusy());
    QCOMPARE(page->StatusText(), ConnectPageViewModel::TestingText.toString());
    // One attempt at a time: neither an offered account nor a typed code starts another.
    page->ShowAccount(fixture->PeerProfile(u"다른 서버"_s));
    // waitFor can return here only because the call gives up at once while the first attempt is
    // held. The offered account stays, so the user can still take it later.
    QCoro::waitFor(page->UseSavedAsync());
    QVERIFY(page->HasAccount());
    page->setInputText(QString::fromLatin1(Code));
    QCoro::waitFor(page->SubmitAsync());
    QCOMPARE(fixture->pairingServer.RequestCount(), 0);

    fixture->peer->Release(Testing::ServiceOperation::GetStatus);
    QTRY_VERIFY(submit->canExecute());
    QVERIFY(!page->IsBusy());
    VerifyConnectedTo(fixture->PeerProfile());
    // The held call is the only one: the two attempts made in between sent nothing, and the
    // released reply completes the first attempt with its own profile, not with the account
    // offered meanwhile.
    QCOMPARE(fixture->ApiRequests(), 1);
}

void ConnectPageViewModelTest::releasedWhileHeld_appliesNothing() {
    fixture->peer->Hold(Testing::ServiceOperation::GetStatus);
    std::shared_ptr<ConnectPageViewModel> page = ShowConnectPage();
    // Watches the page without owning it and turns null once the page is destroyed.
    QPointer<ConnectPageViewModel> watch(page.get());
    page->setInputText(Testing::PairingPeer::AppLink(fixture->PeerProfile()));
    page->SubmitCommand()->execute();
    QTRY_COMPARE(fixture->peer->HeldCount(Testing::ServiceOperation::GetStatus), 1);

    // The test's own pointer has to go too, or it would keep the page alive. The check on watch
    // then also proves that the waiting attempt does not own the page.
    page.reset();
    shell->ShowStart(); // the user leaves: nothing holds the page any more
    QTRY_VERIFY(!watch);
    fixture->peer->Release(Testing::ServiceOperation::GetStatus);
    // A count of 0 tells only that the peer has let go of the reply, not that it has arrived,
    // hence the wait below with the event loop running.
    QTRY_VERIFY(fixture->peer->HeldCount(Testing::ServiceOperation::GetStatus) == 0);
    QTest::qWait(100); // the reply arrives and is dropped

    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
    QVERIFY(!shell->Connection());
    QVERIFY(shell->IsStartPage());
}

void ConnectPageViewModelTest::offeredAccount_confirmAndDecline() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile(u"예전 서버"_s)));
    auto page = ShowConnectPage();
    QCOMPARE(page->SavedHint(), ConnectPageViewModel::SavedHintPrefix + u"예전 서버"_s);
    QVERIFY(page->SavedAccountLine().isNull());
    // Gives ShowAccount a status to clear, which is why the recorded list starts with three
    // entries for StatusText.
    page->setStatusText(u"이전 상태"_s);
    const ConnectionProfile offered = fixture->PeerProfile(u"새 서버"_s);

    Testing::NotificationRecorder recorder(page.get());
    page->ShowAccount(offered);
    // The order is part of the check. StatusText changes on its own first. Then Account and the
    // five properties that depend on it all announce "changing" before the first "changed", and
    // after that each sends "changed" and "notify" in the same sequence. With the status that
    // makes 3 + 6 + 12 = 21 entries.
    QCOMPARE(recorder.Take(), (QStringList{u"changing StatusText"_s,
                                           u"changed StatusText"_s,
                                           u"notify StatusText"_s,
                                           u"changing Account"_s,
                                           u"changing HasAccount"_s,
                                           u"changing ShowScan"_s,
                                           u"changing AccountTitle"_s,
                                           u"changing AccountDetail"_s,
                                           u"changing SavedAccountLine"_s,
                                           u"changed Account"_s,
                                           u"notify Account"_s,
                                           u"changed HasAccount"_s,
                                           u"notify HasAccount"_s,
                                           u"changed ShowScan"_s,
                                           u"notify ShowScan"_s,
                                           u"changed AccountTitle"_s,
                                           u"notify AccountTitle"_s,
                                           u"changed AccountDetail"_s,
                                           u"notify AccountDetail"_s,
                                           u"changed SavedAccountLine"_s,
                                           u"notify SavedAccountLine"_s}));
    // A separate object with the same values: equality is judged by content, so nothing is
    // announced.
    page->ShowAccount(fixture->PeerProfile(u"새 서버"_s)); // an equal profile
    QCOMPARE(recorder.Take(), QStringList{});
    QVERIFY(page->HasAccount() && !page->ShowScan());
    // The line was null while no account was offered; it appears only now that an offer stands
    // beside the saved profile.
    QCOMPARE(page->SavedAccountLine(), ConnectPageViewModel::SavedLinePrefix + u"예전 서버"_s +
                                           ConnectPageViewModel::SavedLineSuffix);

    // Declining is a local step: it drops the offer and sets a text, without a call to the
    // service.
    page->SignOutCommand()->execute();
    QVERIFY(!page->HasAccount());
    QCOMPARE(page->StatusText(), ConnectPageViewModel::SignedOutText.toString());
    QCOMPARE(fixture->ApiRequests(), 0);

    page->ShowAccount(offered);
    QCoro::waitFor(page->UseSavedAsync());
    // The offered profile has replaced the one saved at the start.
    VerifyConnectedTo(offered);
}

void ConnectPageViewModelTest::forgetSaved() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto page = ShowConnectPage();
    Testing::NotificationRecorder recorder(page.get());

    page->ForgetSavedCommand()->execute();

    QVERIFY(page->SavedHint().isNull());
    QVERIFY(!QFile::exists(ProfileStore::FilePath()));
    QCOMPARE(page->StatusText(), ConnectPageViewModel::ForgottenText.toString());
    QVERIFY(recorder.Entries().contains(u"notify SavedHint"_s));
    // SavedHint sends its notify signal without the "changing" step that Account goes through, so
    // a listener must not wait for that step.
    QVERIFY(!recorder.Entries().contains(u"changing SavedHint"_s));
}

void ConnectPageViewModelTest::forgetSaved_failureKeepsTheSavedProfile() {
    Testing::Await(ProfileStore::SaveAsync(fixture->PeerProfile()));
    auto page = ShowConnectPage();
    const QString hint = page->SavedHint();
    const QString file = ProfileStore::FilePath();
    // The file has to go before a folder can take its path. The inner folder keeps the outer one
    // from being empty, so removing it as a file or as an empty folder fails.
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file + u"/held"_s)); // a folder that cannot be removed as a file

    page->ForgetSaved();

    QCOMPARE(page->StatusText(), ProfileStore::ClearFailedMessage.toString());
    // The hint must match what is still stored, so it may not vanish when clearing failed.
    QCOMPARE(page->SavedHint(), hint);
    // Leaves nothing at the profile's path once the test is done.
    QVERIFY(QDir(file).removeRecursively());
}

void ConnectPageViewModelTest::scanner_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("scanned");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("connects");
    QTest::newRow("no scanner") << false << QString() << QString() << false;
    // Differs from the row above only in having a scanner: a null result means the user backed
    // out, which is no error and shows no text.
    QTest::newRow("cancelled") << true << QString() << QString() << false;
    // The same code would be accepted when typed, but a scan must yield a link.
    QTest::newRow("not a link") << true << QString::fromLatin1(Code)
                                << ConnectPageViewModel::ScannedNotALinkMessage.toString() << false;
    // A placeholder that the test swaps for a real link, because init runs for each row after this
    // function, so no fixture exists yet.
    QTest::newRow("a link") << true << u"<link>"_s << QString() << true;
}

void ConnectPageViewModelTest::scanner() {
    QFETCH(bool, installed);
    QFETCH(QString, scanned);
    QFETCH(QString, status);
    QFETCH(bool, connects);
    if (scanned == u"<link>")
        scanned = Testing::PairingPeer::AppLink(fixture->PeerProfile());
    // Installed before the page is made, so that CanScan and ShowScan are checked on a page that
    // starts out with the scanner.
    if (installed)
        CodeScannerService::SetCurrent(std::make_shared<ScriptedScanner>(scanned));
    auto page = ShowConnectPage();
    QCOMPARE(page->CanScan(), installed);
    QCOMPARE(page->ShowScan(), installed);

    QCoro::waitFor(page->ScanAsync());

    if (connects) {
        VerifyConnectedTo(fixture->PeerProfile());
    } else {
        QCOMPARE(page->StatusText(), status);
        // Every scan asks the scanner again.
        page->setStatusText(u"다시"_s);
        QCoro::waitFor(page->ScanAsync());
        // A null status means the scan leaves the text alone, so the one set just above stays.
        // Otherwise the refusal text must replace it a second time.
        QCOMPARE(page->StatusText(), status.isNull() ? u"다시"_s : status);
        QCOMPARE(fixture->ApiRequests(), 0);
        QCOMPARE(fixture->pairingServer.RequestCount(), 0);
    }
}

void ConnectPageViewModelTest::scannerFailure_showsTheFixedTextAndIsReported() {
    QStringList reported;
    // The handler refers to the local list, so it is removed right after the scan, before a
    // failing check could return and leave it with a dead reference.
    SetEscapedExceptionHandler([&reported](const QString& what, const QString& message) {
        reported << what + u": "_s + message;
    });
    CodeScannerService::SetCurrent(std::make_shared<BrokenScanner>());
    auto page = ShowConnectPage();

    QCoro::waitFor(page->ScanAsync());
    SetEscapedExceptionHandler({});

    // The user sees the fixed text, while the exception's own words go only to the handler, after
    // the name of the place that reports them.
    QCOMPARE(page->StatusText(), SharedTexts::UnexpectedFailure.toString());
    QCOMPARE(reported, QStringList{u"connect page: camera gone"_s});
    QVERIFY(!page->IsBusy());
}

void ConnectPageViewModelTest::accountTexts_data() {
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("relayUrl");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    // One character over the limit: the title keeps the first 60 and adds the ellipsis.
    const QString longName = QString(61, u'가');
    // With a direct address the detail names its host only; the scheme and the path /base are
    // dropped.
    QTest::newRow("direct") << u"https://home.brvk.link/base"_s << QString() << u"집"_s
                            << ConnectPageViewModel::AccountTitlePrefix + u"집"_s
                            << ConnectPageViewModel::DirectDetailPrefix + u"home.brvk.link"_s;
    // A base address of one space counts as none, so the detail falls back to the relay's host,
    // again without its path.
    QTest::newRow("relay only, 61 characters")
        << u" "_s << u"https://relay.brenvik.cloud/r"_s << longName
        << ConnectPageViewModel::AccountTitlePrefix + longName.left(60) + SharedTexts::Ellipsis
        << ConnectPageViewModel::RelayDetailPrefix + u"relay.brenvik.cloud"_s +
               ConnectPageViewModel::RelayDetailSuffix;
    // A name of blanks gives the text for an unnamed account. With no address at all the relay
    // form is used, with nothing between prefix and suffix.
    QTest::newRow("blank name, no addresses")
        << QString() << QString() << u"  "_s
        << ConnectPageViewModel::AccountTitlePrefix + ConnectPageViewModel::UnnamedAccount
        << ConnectPageViewModel::RelayDetailPrefix + ConnectPageViewModel::RelayDetailSuffix;
}

void ConnectPageViewModelTest::accountTexts() {
    QFETCH(QString, baseUrl);
    QFETCH(QString, relayUrl);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    // Distinctive values, so that finding one in a shown text cannot be a coincidence.
    const QString token = u"secret-access-token-4711"_s;
    const QString key = u"c2VjcmV0LWNoYW5uZWwta2V5LTEyMzQ1Njc4OTAxMjM0NTY"_s;
    auto page = ShowConnectPage();
    page->ShowAccount(ConnectionProfile{.BaseUrl = baseUrl,
                                        .AccessToken = token,
                                        .RelayUrl = relayUrl,
                                        .RouteId = u"route"_s,
                                        .RelayToken = u"relay-token-0815"_s,
                                        .DisplayName = name,
                                        .Key = key});

    QCOMPARE(page->AccountTitle(), title);
    QCOMPARE(page->AccountDetail(), detail);
    // Checks all the page's QString properties but the input, not just the two account texts,
    // since a status or hint could carry a token as well.
    for (const QString& text : ShownTexts(*page)) {
        QVERIFY(!text.contains(token));
        QVERIFY(!text.contains(key));
        QVERIFY(!text.contains(u"relay-token-0815"_s));
    }
}

void ConnectPageViewModelTest::serviceSite_copyAndOpen() {
    auto page = ShowConnectPage();
    QCoro::waitFor(page->CopyServiceSiteAsync()); // no callback: nothing
    QVERIFY(page->StatusText().isNull());
    QStringList copied;
    QList<QUrl> opened;
    // The text is taken by value, so the coroutine keeps its own copy. The lambda itself lives in
    // the page's member, which keeps its captured reference usable while the task runs.
    page->CopyText = [&copied](QString text) -> QCoro::Task<> {
        copied << text;
        co_return;
    };
    page->OpenUri = [&opened](QUrl address) -> QCoro::Task<> {
        opened << address;
        co_return;
    };

    QCoro::waitFor(page->CopyServiceSiteAsync());
    QCoro::waitFor(page->OpenServiceSiteAsync());

    QCOMPARE(copied, QStringList{page->WebsiteUrl()});
    // Compared after the site was opened as well, so opening must leave the text of the copy in
    // place.
    QCOMPARE(page->StatusText(), page->WebsiteUrl() + ConnectPageViewModel::CopiedSuffix);
    // StrictMode parses the address without repairing mistakes in it.
    QCOMPARE(opened, QList<QUrl>{QUrl(page->WebsiteUrl(), QUrl::StrictMode)});
}

QTEST_GUILESS_MAIN(ConnectPageViewModelTest)
#include "ConnectPageViewModelTest.moc"
