/*
 * Drives the connect page's view model and its QML screen together: a test sets the page's state,
 * builds a ScreenHost on it, then reads visibility, enabled state and text back from named items.
 * Clicks and typing go through the host, and their results are read from the page, the clipboard
 * or the fixture's servers. The fixture and shell are rebuilt around each run. A page points at
 * the shell and a host points at its page, so tests declare the host after the page and let both
 * go before cleanup.
 */
#include "mobile/viewmodels/ShellFixture.h"
#include "mobile/views/PageScreenFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "services/CodeScannerService.h"
#include "viewmodels/ConnectPageViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// A device's scanner that nobody presses in these tests.
class IdleScanner final : public ICodeScanner {
public:
    // Finishes at once with an empty text. The tests install it for its presence, which makes the
    // scan button appear.
    QCoro::Task<QString> ScanAsync() override { co_return QString(); }
};

// A relayed, sealed account as a pairing link carries it.
ConnectionProfile LinkedAccount() {
    // The access token, relay token and key are long and differ from each other, so finding one of
    // them in a screen text can't be chance.
    return ConnectionProfile{.BaseUrl = u"https://home.brvk.link/base"_s,
                             .AccessToken = u"access-7f3a9c2e41b84d0aa1f6"_s,
                             .RelayUrl = u"https://relay.brenvik.cloud/r"_s,
                             .RouteId = u"route4242"_s,
                             .RelayToken = u"relay-0d9e8f7a6b5c4d3e2f1a"_s,
                             .DisplayName = u"우리 집 서버"_s,
                             .Key = u"c2VhbGVkLWNoYW5uZWwta2V5LWZvci10ZXN0cy0wMTI"_s};
}

// The state test walks this list, not the words in its rows. An element named only in a row is
// never looked up, so a new one has to be added here too.
const char* const Elements[] = {
    "picture",       "accountCard", "savedAccountLine", "useSavedButton",
    "signOutButton", "introCard",   "openSiteButton",   "copySiteButton",
    "scanButton",    "inputCard",   "CodeBox",          "submitButton",
    "busyBar",       "status",      "savedConnection",  "forgetButton"};

} // namespace

class ConnectPageViewTest : public QObject {
    Q_OBJECT

private:
    std::optional<ShellFixture> fixture_;
    std::unique_ptr<ShellViewModel> shell_;
    std::optional<OpenedAddresses> addresses_;

    // The page gets a raw pointer to the shell and must not outlive it. A null `saved` gives a
    // page with no saved connection.
    std::shared_ptr<ConnectPageViewModel> Page(Ref<ConnectionProfile> saved = {}) {
        return MakeShared<ConnectPageViewModel>(shell_.get(), std::move(saved));
    }

private slots:
    void init() {
        // The pattern matches any warning with text in it, so a QML binding error fails the test.
        // Qt drops this setting after each test function, which is why it is made here.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        addresses_.emplace();
        fixture_.emplace();
        shell_ = fixture_->MakeShell();
    }
    void cleanup() {
        // The current scanner is set through a static call and would otherwise stay in place for
        // the next row or test.
        CodeScannerService::SetCurrent(nullptr);
        shell_.reset();
        // Carries out pending deleteLater() calls while the fixture still exists, after the
        // shell's own destruction may have queued some.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture_.reset();
        addresses_.reset();
    }

    void statesShowAndEnableTheirElements_data() {
        // The first four columns are the state to set up. `shown` names every visible element, so
        // one left out must be hidden; `disabled` names the shown ones that must not react.
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("scanner");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("disabled");
        const QString entry = u"picture introCard openSiteButton copySiteButton inputCard CodeBox "
                              "submitButton status"_s;
        const QString account = u"picture accountCard useSavedButton signOutButton status"_s;
        // Starts with a space because it is appended to another list: "status" and
        // "savedConnection" must stay two words when split.
        const QString saved = u" savedConnection forgetButton"_s;
        QTest::newRow("first start") << false << false << false << false << entry << "";
        QTest::newRow("saved connection") << false << true << false << false << entry + saved << "";
        QTest::newRow("scanner") << false << false << true << false << entry + u" scanButton"_s
                                 << "";
        // Only submitting and scanning stop while busy. The site buttons and the forget button are
        // shown but not listed as disabled, so they must stay enabled.
        QTest::newRow("busy") << false << true << true << true
                              << entry + saved + u" scanButton busyBar"_s
                              << "submitButton scanButton";
        // A scanner is set here too, yet no scan button is expected, because the account card
        // takes the place of the input card.
        QTest::newRow("account") << true << false << true << false << account << "";
        QTest::newRow("account beside a saved one")
            << true << true << false << false << account + u" savedAccountLine"_s + saved << "";
        QTest::newRow("busy with an account")
            << true << true << false << true << account + u" savedAccountLine busyBar"_s + saved
            << "useSavedButton signOutButton";
    }
    void statesShowAndEnableTheirElements() {
        QFETCH(bool, account);
        QFETCH(bool, saved);
        QFETCH(bool, scanner);
        QFETCH(bool, busy);
        QFETCH(QString, shown);
        QFETCH(QString, disabled);
        if (scanner)
            CodeScannerService::SetCurrent(std::make_shared<IdleScanner>());
        const auto page =
            Page(saved ? Ref<ConnectionProfile>(fixture_->PeerProfile(u"지난 서버"_s)) : nullptr);
        if (account)
            page->ShowAccount(LinkedAccount());
        // Sets the flag with no work behind it, so the busy state holds still while it is checked.
        page->setIsBusy(busy);
        ScreenHost host(page.get());

        const QStringList expectShown = shown.split(u' ');
        const QStringList expectDisabled = disabled.split(u' ', Qt::SkipEmptyParts);
        for (const char* name : Elements) {
            QVERIFY2(host.Shown(name) == expectShown.contains(QLatin1String(name)), name);
            // The two sides must differ. In the "busy" row submitButton is listed, so enabled must
            // be false; CodeBox is not listed, so it must be true. Hidden elements are skipped.
            if (host.Shown(name))
                QVERIFY2(host.Enabled(name) != expectDisabled.contains(QLatin1String(name)), name);
        }
        if (saved)
            QCOMPARE(host.Item("savedHint")->property("text").toString(), page->SavedHint());
        if (account) {
            QCOMPARE(host.Item("accountTitle")->property("text").toString(), page->AccountTitle());
            QCOMPARE(host.Item("accountDetail")->property("text").toString(),
                     page->AccountDetail());
        }
    }

    void anAccountsSecretsAppearInNoText() {
        const ConnectionProfile account = LinkedAccount();
        // Goes through the shell's link handling instead of Page(), so the page under test is the
        // one the shell made and owns.
        shell_->HandleLink(PairingPeer::AppLink(account));
        auto* page = qobject_cast<ConnectPageViewModel*>(shell_->CurrentPage());
        QVERIFY(page);
        QVERIFY2(page->HasAccount(), qPrintable(page->StatusText()));
        // Shows that the page really holds the tokens; without this, their absence from the screen
        // would prove nothing.
        QCOMPARE(page->Account()->AccessToken, account.AccessToken);
        QCOMPARE(page->Account()->RelayToken, account.RelayToken);
        ScreenHost host(page);
        QVERIFY(host.Shown("accountCard"));
        const QStringList texts = host.Texts();
        // Guards the search below in the same way: an empty or partial list of texts would pass it
        // unnoticed.
        QVERIFY(texts.contains(page->AccountTitle()) && texts.contains(page->AccountDetail()));
        for (const QString& secret : {account.AccessToken, account.RelayToken, account.Key})
            for (const QString& text : texts)
                QVERIFY2(!text.contains(secret), qPrintable(text));
    }

    void signOutBringsTheInputBackAndForgetHidesTheSavedLine() {
        const auto page = Page(fixture_->PeerProfile(u"지난 서버"_s));
        page->ShowAccount(LinkedAccount());
        ScreenHost host(page.get());
        host.Click("signOutButton");
        // Sign-out is expected to show at once, while forgetting below is given time to finish.
        QVERIFY(host.Shown("inputCard") && host.Shown("introCard") && !host.Shown("accountCard"));
        host.Click("forgetButton");
        QTRY_VERIFY(!host.Shown("savedConnection"));
    }

    void scrollsByHandToTheForgetButton_data() { ScreenHost::AddScrollInputRows(); }
    void scrollsByHandToTheForgetButton() {
        QFETCH(ScreenHost::ScrollInput, input);
        // The scan button, the saved connection and the twelve-line status make the page tall,
        // with the forget button to be reached by scrolling.
        CodeScannerService::SetCurrent(std::make_shared<IdleScanner>());
        const auto page = Page(fixture_->PeerProfile(u"지난 서버"_s));
        // A long failure message, as a refused link may bring.
        page->setStatusText(
            QStringList(12, u"연결할 수 없습니다. 주소를 확인해 주세요."_s).join(u'\n'));
        ScreenHost host(page.get());
        QVERIFY(host.ScrollToEnd(host.Screen(), input));
        QVERIFY(host.InWindow(host.Item("forgetButton")));
        host.Click("forgetButton");
        QTRY_VERIFY(!host.Shown("savedConnection"));
    }

    void codeBoxIsSensitiveAndEnterSubmitsNothing() {
        const auto page = Page();
        ScreenHost host(page.get());
        QQuickItem* box = host.Item("CodeBox");
        const int hints = box->property("inputMethodHints").toInt();
        QVERIFY(hints & Qt::ImhSensitiveData);
        QVERIFY(hints & Qt::ImhNoPredictiveText);
        box->forceActiveFocus();
        host.Type(u"k7q2"_s);
        QCOMPARE(page->InputText(), u"k7q2"_s);
        // The second burst must land after the first, "k7q2" then "m9xa" giving "k7q2m9xa". It
        // would not if the view model's update reset the box or moved its cursor.
        host.Type(u"m9xa"_s);
        QCOMPARE(page->InputText(), u"k7q2m9xa"_s);
        QTest::keyClick(&host.Window(), Qt::Key_Return);
        QTest::keyClick(&host.Window(), Qt::Key_Enter);
        // Gives a wrongly started request time to reach the server before the count is read.
        QTest::qWait(100);
        QCOMPARE(fixture_->pairingServer.RequestCount(), 0);
        QVERIFY(!page->IsBusy());
        QCOMPARE(page->StatusText(), QString());
        // Typing must not have cut the box off from the view model: a later change there still has
        // to show.
        page->setInputText(u"다른 값"_s);
        QCOMPARE(box->property("text").toString(), u"다른 값"_s);
        // A view-model change is shown, never written back (a null text would come back empty).
        page->setInputText({});
        QCOMPARE(box->property("text").toString(), QString());
        // QString treats null and empty as equal, so only isNull() reveals an empty text written
        // back by the box.
        QVERIFY(page->InputText().isNull());
        page->setInputText(u"다른 값"_s);
        // The same text that is no code now brings the message, so the button submits where the
        // Enter keys did not.
        host.Click("submitButton");
        QTRY_COMPARE(page->StatusText(), ConnectPageViewModel::NotACodeMessage.toString());
    }

    void aShownCodeIsSubmittedAsItIs() {
        const auto page = Page();
        page->setInputText(TextRoundTrip::Awkward());
        ScreenHost host(page.get());
        host.Click("submitButton");
        QTRY_COMPARE(page->StatusText(), ConnectPageViewModel::NotACodeMessage.toString());
        // Had the box written its own version of the text back, any character it changed would
        // show up here.
        QCOMPARE(page->InputText(), TextRoundTrip::Awkward());
    }

    void siteButtonsOpenAndCopyTheServiceAddress() {
        const auto page = Page();
        // Both site buttons have to work while the page is busy.
        page->setIsBusy(true);
        ScreenHost host(page.get());
        // Leaves nothing behind from an earlier copy that could satisfy the check below.
        QGuiApplication::clipboard()->clear();
        host.Click("copySiteButton");
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), page->WebsiteUrl());
        QVERIFY(page->StatusText().endsWith(ConnectPageViewModel::CopiedSuffix));
        QCOMPARE(host.Item("status")->property("text").toString(), page->StatusText());
        host.Click("openSiteButton");
        // Exactly one address is expected, which also shows that copying opened nothing.
        QTRY_COMPARE(addresses_->opened, QList<QUrl>{QUrl(page->WebsiteUrl())});
    }

    void serverTextShowsLiterally() {
        // The image address points at the fixture's own peer, so a text item that rendered the
        // markup would leave a request there.
        const QString probe = fixture_->peer->BaseUrl().toString() + u"/probe.png"_s;
        const QString markup = u"<b>굵게</b> &lt; <img src=\""_s + probe + u"\">"_s;
        ConnectionProfile account = LinkedAccount();
        account.DisplayName = markup;
        // The markup reaches the screen by three ways: the saved server's name, the account's name
        // and the status text.
        const auto page = Page(fixture_->PeerProfile(markup));
        page->ShowAccount(account);
        page->setStatusText(markup);
        ScreenHost host(page.get());
        QCOMPARE(VisualTree::RichTextItems(host.Screen()), QStringList());
        QVERIFY(host.Item("accountTitle")->property("text").toString().contains(markup));
        QCOMPARE(host.Item("status")->property("text").toString(), markup);
        // Image loading is asynchronous, so a request would not be recorded right away.
        QTest::qWait(100);
        for (const RecordedRequest& request : fixture_->peer->Server().Requests())
            QVERIFY2(!request.Path.contains("probe"), request.Target.constData());
    }

    void screenshots() {
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        const auto entry = Page(fixture_->PeerProfile(u"우리 동네 소식 서버"_s));
        entry->setInputText(u"K7Q2-M9XA"_s);
        {
            // The inner block closes this screen before the account screen is built.
            ScreenHost host(entry.get());
            QCOMPARE(host.Item("CodeBox")->property("text").toString(), u"K7Q2-M9XA"_s);
            QVERIFY(!host.Shown("accountTitle"));
            QVERIFY(host.SaveScreenshots(folder, u"connect"_s));
        }
        const auto account = Page(fixture_->PeerProfile(u"우리 동네 소식 서버"_s));
        account->ShowAccount(LinkedAccount());
        ScreenHost host(account.get());
        QVERIFY(host.Shown("accountTitle"));
        QVERIFY(host.Item("accountTitle")->property("text").toString().contains(u"우리 집 서버"_s));
        QVERIFY(host.SaveScreenshots(folder, u"connect-account"_s));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included at the end,
// after the class.
QTEST_MAIN(ConnectPageViewTest)
#include "ConnectPageViewTest.moc"
