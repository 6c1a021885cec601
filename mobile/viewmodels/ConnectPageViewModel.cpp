/*
 * Drives the connect page: submitted text, a scanned link and a confirmed account all lead to
 * ConnectAsync, which validates the profile, tests and saves it, and has the shell open the
 * connection. Submitted text is tried as a pairing link first and then as a code, which is
 * redeemed for a profile. Progress and results are written to the one status text. The busy flag
 * is shared too: submitting, scanning, using the offered account and connecting each return at
 * once while it is set.
 */
#include "viewmodels/ConnectPageViewModel.h"

#include "security/ConnectionPolicy.h"
#include "security/PairingLink.h"
#include "services/ApiClient.h"
#include "services/CodeScannerService.h"
#include "services/PairingClient.h"
#include "services/ProfileStore.h"
#include "services/ServerAddress.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/OperationFailure.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

namespace Brenvik {

namespace {

using C = ConnectPageViewModel;

QString FailureText(std::exception_ptr error) {
    return OperationFailureText(C::OperationName.toString(), std::move(error));
}

} // namespace

ConnectPageViewModel::ConnectPageViewModel(ShellViewModel* shell,
                                           Ref<ConnectionProfile> savedProfile, QObject* parent)
    : ViewModelBase(parent)
    , shell_(shell)
    , savedProfile_(std::move(savedProfile)) {}

void ConnectPageViewModel::setInputText(QString value) {
    SetProperty(inputText_, std::move(value),
                Notice(PropertyNames::InputText, &C::InputTextChanged));
}

void ConnectPageViewModel::setStatusText(QString value) {
    SetProperty(statusText_, std::move(value),
                Notice(PropertyNames::StatusText, &C::StatusTextChanged));
}

void ConnectPageViewModel::setIsBusy(bool value) {
    SetProperty(isBusy_, value, Notice(PropertyNames::IsBusy, &C::IsBusyChanged));
}

// The title, detail, scan visibility and saved line are computed from the account, so a change of
// it has to announce them as well.
void ConnectPageViewModel::setAccount(Ref<ConnectionProfile> value) {
    SetProperty(account_, std::move(value), Notice(PropertyNames::Account, &C::AccountChanged),
                {Notice(PropertyNames::HasAccount, &C::HasAccountChanged),
                 Notice(PropertyNames::ShowScan, &C::ShowScanChanged),
                 Notice(PropertyNames::AccountTitle, &C::AccountTitleChanged),
                 Notice(PropertyNames::AccountDetail, &C::AccountDetailChanged),
                 Notice(PropertyNames::SavedAccountLine, &C::SavedAccountLineChanged)});
}

QString ConnectPageViewModel::AccountTitle() const {
    const QString name = account_ ? Truncate60(account_->DisplayName) : QString();
    // A blank name comes back from Truncate60 as null, so a name of spaces shows the unnamed text
    // just as a missing one does.
    return AccountTitlePrefix + (name.isNull() ? UnnamedAccount.toString() : name);
}

QString ConnectPageViewModel::AccountDetail() const {
    if (!account_)
        return QStringLiteral("");
    // A profile with a blank base URL is described by its relay's host instead of a server's.
    if (IsBlank(account_->BaseUrl)) {
        const QString relay = account_->RelayUrl.isNull() ? QStringLiteral("") : account_->RelayUrl;
        return RelayDetailPrefix + ConnectionPolicy::HostOf(relay) + RelayDetailSuffix;
    }
    return DirectDetailPrefix + ConnectionPolicy::HostOf(account_->BaseUrl);
}

QString ConnectPageViewModel::SavedAccountLine() const {
    // The line compares the offered account with the saved one, so it is null unless both exist.
    if (!account_ || !savedProfile_)
        return {};
    const QString name = Truncate60(savedProfile_->DisplayName);
    return SavedLinePrefix + (name.isNull() ? UnnamedSaved.toString() : name) + SavedLineSuffix;
}

QString ConnectPageViewModel::SavedHint() const {
    if (!savedProfile_ || savedProfile_->DisplayName.isNull())
        return {};
    return SavedHintPrefix + savedProfile_->DisplayName;
}

bool ConnectPageViewModel::CanScan() const {
    return CodeScannerService::Current() != nullptr;
}

QString ConnectPageViewModel::WebsiteUrl() const {
    return ServerAddress::Current();
}

QString ConnectPageViewModel::Truncate60(const QString& text) {
    if (IsBlank(text))
        return {};
    // With a cut length of 60, a text of 60 is returned unchanged, while one of 61 keeps its first
    // 60 and gains the ellipsis.
    if (text.size() > SharedTexts::CutLength)
        return text.left(SharedTexts::CutLength) + SharedTexts::Ellipsis;
    return text;
}

void ConnectPageViewModel::ShowAccount(Ref<ConnectionProfile> profile) {
    // A message left by an earlier attempt would otherwise stand beside the newly offered account.
    setStatusText({});
    setAccount(std::move(profile));
}

QCoro::Task<> ConnectPageViewModel::SubmitAsync() {
    if (isBusy_)
        co_return;
    QString error;
    Ref<ConnectionProfile> linked = PairingLink::TryParsePairingLink(inputText_, error);
    if (linked) {
        co_await ConnectAsync(std::move(linked));
        co_return;
    }
    // No profile but an error text means a link that was turned down, and its reason is shown. No
    // profile and a null error lets the text go on to be tried as a code.
    if (!error.isNull()) {
        setStatusText(error);
        co_return;
    }
    const QString code = PairingClient::NormalizeCode(inputText_);
    if (code.isNull()) {
        setStatusText(NotACodeMessage.toString());
        co_return;
    }

    // Set only while the page lives: the redemption's step runs only then.
    Ref<ConnectionProfile> redeemed;
    // The last step writes to a local of this coroutine by reference, which holds because the
    // coroutine stays suspended until the operation has ended.
    QCoro::Task<> redemption = RunOperation(
        this, &C::setIsBusy,
        [this, code] {
            setStatusText(RedeemingText.toString());
            return PairingClient::RedeemAsync(code);
        },
        [&redeemed](ConnectionProfile profile) { redeemed = std::move(profile); });
    co_await std::move(redemption);
    // Stays null when the last step did not run, so the page's members are touched only after this
    // check.
    if (!redeemed)
        co_return;
    // The code has been redeemed by now, so the field is emptied before connecting and stays empty
    // even if the connection then fails.
    setInputText({});
    co_await ConnectAsync(std::move(redeemed));
}

QCoro::Task<> ConnectPageViewModel::ConnectAsync(Ref<ConnectionProfile> profile) {
    // These checks run before the operation starts, so a refused profile shows its reason without
    // a call to the server.
    if (isBusy_ || !profile)
        return NothingToRun();
    const QString refusal = ConnectionPolicy::ValidateProfile(*profile);
    if (!refusal.isNull()) {
        setStatusText(refusal);
        return NothingToRun();
    }
    std::shared_ptr<ApiClient> client = ApiClient::Create(*profile);
    // The first step takes its own copy of the profile, since the parameter is gone once this
    // function returns. Both steps share the client, so the one that passed the test is the one
    // the shell opens.
    return RunOperation(
        this, &C::setIsBusy,
        [this, client, tested = *profile] {
            setStatusText(TestingText.toString());
            return TestAndSaveAsync(client, tested);
        },
        [this, client](const ServerStatus& status) {
            setStatusText(status.DisplayName + ConnectedSuffix);
            // The shell is held by a guarded pointer and may have been destroyed during the test;
            // the profile is saved by then, and only the navigation is left out.
            if (shell_)
                shell_->NavigateRoot(shell_->OpenConnection(client));
        });
}

QCoro::Task<Ref<ServerStatus>>
ConnectPageViewModel::TestAndSaveAsync(std::shared_ptr<ApiClient> client,
                                       ConnectionProfile profile) {
    Ref<ServerStatus> status = co_await ForPage(this, client->GetStatusAsync());
    Required(status); // a reply that is none passes no test
    co_await ProfileStore::SaveAsync(std::move(profile));
    co_return status;
}

QCoro::Task<> ConnectPageViewModel::ScanAsync() {
    const std::shared_ptr<ICodeScanner> scanner = CodeScannerService::Current();
    if (!scanner || isBusy_)
        co_return;
    // Set only while the page lives: the scan's step runs only then.
    QString scanned;
    // The step holds the scanner by shared pointer, which keeps it alive for the whole scan.
    QCoro::Task<> scan = RunOperation(
        this, NotBusy, [scanner] { return scanner->ScanAsync(); },
        [&scanned](QString text) { scanned = std::move(text); });
    co_await std::move(scan);
    // A null text ends the scan without a message, whether the scanner returned it or the step
    // never ran.
    if (scanned.isNull())
        co_return;
    QString error;
    Ref<ConnectionProfile> linked = PairingLink::TryParsePairingLink(scanned, error);
    if (!linked) {
        // Unlike submitted text, a scan is not tried as a code: without an error from the parser
        // it gets the general message.
        setStatusText(error.isNull() ? ScannedNotALinkMessage.toString() : error);
        co_return;
    }
    co_await ConnectAsync(std::move(linked));
}

QCoro::Task<> ConnectPageViewModel::UseSavedAsync() {
    if (isBusy_ || !account_)
        co_return;
    // The local keeps the profile for the connection, because the next line drops the page's
    // reference. The offer is withdrawn even if connecting then fails.
    Ref<ConnectionProfile> profile = account_;
    setAccount(nullptr);
    co_await ConnectAsync(std::move(profile));
}

void ConnectPageViewModel::SignOut() {
    // Withdraws only the offered account; the saved profile and its store are left as they are.
    setAccount(nullptr);
    setStatusText(SignedOutText.toString());
}

void ConnectPageViewModel::ForgetSaved() {
    try {
        // The store is cleared first: if that throws, the saved profile and its hint stay and the
        // failure becomes the status text.
        ProfileStore::Clear();
    } catch (...) {
        setStatusText(FailureText(std::current_exception()));
        return;
    }
    savedProfile_ = nullptr;
    setStatusText(ForgottenText.toString());
    // The saved profile has no setter that would announce the hint computed from it, so this is
    // done by hand.
    RaisePropertyChanged(Notice(PropertyNames::SavedHint, &C::SavedHintChanged));
}

QCoro::Task<> ConnectPageViewModel::CopyServiceSiteAsync() {
    if (!CopyText)
        return NothingToRun();
    const QString address = ServerAddress::Current();
    // The copier and the address are captured by value, so the status names exactly the address
    // that was copied.
    return RunOperation(
        this, NotBusy, [copy = CopyText, address] { return copy(address); },
        [this, address] { setStatusText(address + CopiedSuffix); });
}

QCoro::Task<> ConnectPageViewModel::OpenServiceSiteAsync() {
    if (!OpenUri)
        co_return;
    // An address that is not accepted as content is not opened, and nothing is shown for it.
    if (const std::optional<QUrl> address =
            ExternalAddress::Accept(ServerAddress::Current(), ExternalAddress::Kind::Content))
        co_await OpenUri(*address);
}

Command* ConnectPageViewModel::OpenServiceSiteCommand() {
    return Command::Lazy(openServiceSiteCommand_, this, &C::OpenServiceSiteAsync);
}
Command* ConnectPageViewModel::CopyServiceSiteCommand() {
    return Command::Lazy(copyServiceSiteCommand_, this, &C::CopyServiceSiteAsync);
}
Command* ConnectPageViewModel::ScanCommand() {
    return Command::Lazy(scanCommand_, this, &C::ScanAsync);
}
Command* ConnectPageViewModel::SubmitCommand() {
    return Command::Lazy(submitCommand_, this, &C::SubmitAsync);
}
Command* ConnectPageViewModel::UseSavedCommand() {
    return Command::Lazy(useSavedCommand_, this, &C::UseSavedAsync);
}
// This command and the next wrap methods returning void, so they finish within the call and do not
// turn canExecute false.
Command* ConnectPageViewModel::SignOutCommand() {
    return Command::Lazy(signOutCommand_, this, &C::SignOut);
}
Command* ConnectPageViewModel::ForgetSavedCommand() {
    return Command::Lazy(forgetSavedCommand_, this, &C::ForgetSaved);
}

} // namespace Brenvik
