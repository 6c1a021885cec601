/*
 * Decides which page the app shows and guards it with the update gate. Pages change through
 * NavigateTo, which remembers the page left, NavigateRoot, which forgets the history, and GoBack;
 * these end in setCurrentPage, which raises the notices that depend on the page. Section pages are
 * made on first use and kept until OpenConnection replaces the client; without a connection, a
 * section request leads to the connect page. Once isUpdateRequired_ is set, only the update notice
 * can be opened. Manifests arrive from the cache and the checker's signals, and drive both the
 * gate and the update prompt.
 */
#include "viewmodels/ShellViewModel.h"

#include "security/PairingLink.h"
#include "services/ApiClient.h"
#include "services/ProfileStore.h"
#include "support/DetachedTask.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/PageOperation.h"
#include "viewmodels/PropertyNames.h"
#include "viewmodels/StartPageViewModel.h"
#include "viewmodels/UpdateNoticeViewModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVersionNumber>

namespace Brenvik {

namespace {

using S = ShellViewModel;

// Everything that follows the current page.
std::initializer_list<PropertyNotice<S>> PageDependents() {
    // Static because an initializer_list does not own its elements: the returned copy points at
    // the array behind this one, which has to outlive the call.
    static const std::initializer_list<PropertyNotice<S>> dependents{
        Notice(PropertyNames::Title, &S::TitleChanged),
        Notice(PropertyNames::CanGoBack, &S::CanGoBackChanged),
        Notice(PropertyNames::CanOpenAccount, &S::CanOpenAccountChanged),
        Notice(PropertyNames::IsTopLevelPage, &S::IsTopLevelPageChanged),
        Notice(PropertyNames::IsSearchPage, &S::IsSearchPageChanged),
        Notice(PropertyNames::IsFeedPage, &S::IsFeedPageChanged),
        Notice(PropertyNames::IsBrowsePage, &S::IsBrowsePageChanged),
        Notice(PropertyNames::IsAltBrowsePage, &S::IsAltBrowsePageChanged),
        Notice(PropertyNames::IsStartPage, &S::IsStartPageChanged)};
    return dependents;
}

// A section without a page factory (an environment that leaves it out) has no page.
template <class Factory, class... Args>
ShellViewModel::PagePointer MakePage(const Factory& factory, Args&&... args) {
    return factory ? factory(std::forward<Args>(args)...) : nullptr;
}

// The shell's operations have no status line: a profile that cannot be read is no profile, and
// anything unexpected has been reported already (OperationFailureText).
const auto NoStatusLine = [](const QString&) {};

} // namespace

// Members are initialised in the order of their declaration, so http_ has to be declared before
// checker_, which takes it, and checker_ before environment_, whose initialiser moves from the
// parameter that checker_ reads.
ShellViewModel::ShellViewModel(Environment environment, QObject* parent)
    : ObservableObject(parent)
    , http_(UpdateChecker::HttpTimeout)
    , checker_(http_, environment.DefaultAddress, UpdateChecker::DefaultClientId.toString(),
               CurrentVersionText(), UpdateChecker::DefaultCachePath())
    , environment_(std::move(environment)) {
    // Start-up counts as a check, so CheckForUpdatesIfStale stays quiet until UpdateCheckThrottle
    // has passed.
    lastUpdateCheck_ = environment_.Now();
    const Ref<UpdateManifest> cached = checker_.LoadCachedManifest();
    // A cached manifest that requires an update closes the gate at once, without waiting for the
    // network. The saved connection is then not opened and no start page is made.
    if (cached && cached->Required) {
        ShowUpdateNotice(cached);
    } else {
        StartDetached(OpenSavedConnectionAsync(), QStringLiteral("saved connection"));
        startPage_ = MakeShared<StartPageViewModel>();
        setCurrentPage(startPage_);
    }
    // Runs after the gate is settled, because ApplyUpdateManifest shows no prompt while an update
    // is required.
    if (cached)
        ApplyUpdateManifest(cached);
    // Queued: the handlers run as posted steps on this thread, never inside the checker's signal.
    connect(
        &checker_, &UpdateChecker::RequiredUpdateFound, this,
        [this](const Ref<UpdateManifest>& manifest) { ShowUpdateNotice(manifest); },
        Qt::QueuedConnection);
    connect(
        &checker_, &UpdateChecker::ManifestRefreshed, this,
        [this](const Ref<UpdateManifest>& manifest) { ApplyUpdateManifest(manifest); },
        Qt::QueuedConnection);
    StartDetached(checker_.RunUpdatePollingAsync(pollingStop_.get_token()),
                  QStringLiteral("update polling"));
}

ShellViewModel::~ShellViewModel() {
    pollingStop_.request_stop();
}

QString ShellViewModel::CurrentVersionText() {
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(BRENVIK_VERSION));
    if (version.segmentCount() < 3)
        return FallbackVersion.toString();
    return QStringLiteral("%1.%2.%3")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion());
}

void ShellViewModel::setAvailableVersion(QString value) {
    SetProperty(availableVersion_, std::move(value),
                Notice(PropertyNames::AvailableVersion, &S::AvailableVersionChanged),
                {Notice(PropertyNames::HasUpdate, &S::HasUpdateChanged),
                 Notice(PropertyNames::UpdateText, &S::UpdateTextChanged),
                 Notice(PropertyNames::UpdatePromptText, &S::UpdatePromptTextChanged)});
}

void ShellViewModel::setShowUpdatePrompt(bool value) {
    SetProperty(showUpdatePrompt_, value,
                Notice(PropertyNames::ShowUpdatePrompt, &S::ShowUpdatePromptChanged));
}

void ShellViewModel::setIsUpdateRequired(bool value) {
    SetProperty(isUpdateRequired_, value,
                Notice(PropertyNames::IsUpdateRequired, &S::IsUpdateRequiredChanged),
                {Notice(PropertyNames::CanGoBack, &S::CanGoBackChanged),
                 Notice(PropertyNames::CanOpenAccount, &S::CanOpenAccountChanged),
                 Notice(PropertyNames::HasUpdate, &S::HasUpdateChanged)});
}

void ShellViewModel::setCurrentPage(PagePointer page) {
    // The page being left must no longer report its title as the shell's. It can live on in the
    // back stack or as a cached section, so its connection would not end by itself.
    QObject::disconnect(currentTitle_);
    SetProperty(currentPage_, std::move(page),
                Notice(PropertyNames::CurrentPage, &S::CurrentPageChanged), PageDependents());
    if (currentPage_) {
        currentTitle_ = connect(currentPage_.get(), &ViewModelBase::TitleChanged, this, [this] {
            RaisePropertyChanged(Notice(PropertyNames::Title, &S::TitleChanged));
        });
    }
}

QString ShellViewModel::UpdateText() const {
    return UpdateTextLead + availableVersion_ + UpdateTextMiddle + checker_.CurrentVersion() +
           UpdateTextEnd;
}

QString ShellViewModel::UpdatePromptText() const {
    return UpdateTextLead + availableVersion_ + UpdatePromptMiddle + checker_.CurrentVersion() +
           UpdateTextEnd;
}

QString ShellViewModel::Title() const {
    return currentPage_ ? currentPage_->Title() : QStringLiteral("");
}

// The null test matters: without it, a section not made yet would count as shown while there is no
// current page.
bool ShellViewModel::Showing(const PagePointer& section) const {
    return section && currentPage_ == section;
}

bool ShellViewModel::CanOpenAccount() const {
    return !isUpdateRequired_ && !qobject_cast<ConnectPageViewModel*>(currentPage_.get());
}

bool ShellViewModel::IsTopLevelPage() const {
    return !isUpdateRequired_ &&
           (IsSearchPage() || IsFeedPage() || IsBrowsePage() || IsAltBrowsePage() || IsStartPage());
}

// The connect page stands in for the search section until there is a connection.
bool ShellViewModel::IsSearchPage() const {
    return Showing(searchPage_) || qobject_cast<ConnectPageViewModel*>(currentPage_.get());
}

bool ShellViewModel::IsFeedPage() const {
    return Showing(feedPage_);
}

bool ShellViewModel::IsBrowsePage() const {
    return Showing(browsePage_);
}

bool ShellViewModel::IsAltBrowsePage() const {
    return Showing(altBrowsePage_);
}

bool ShellViewModel::IsStartPage() const {
    return Showing(startPage_);
}

// Opening the saved connection does not navigate. It only fills connection_ and the search page,
// so the page on screen stays until a section is chosen.
QCoro::Task<> ShellViewModel::OpenSavedConnectionAsync() {
    return RunOperation(
        this, NotBusy, [] { return ProfileStore::LoadAsync(); },
        [this](Ref<ConnectionProfile> profile) {
            // The gate may have closed, or the connect page connected, while the keychain
            // answered.
            if (profile && !connection_ && !isUpdateRequired_)
                OpenConnection(ApiClient::Create(*profile));
        },
        NoStatusLine);
}

// The browse and feed pages hold the earlier client, so they are dropped and made anew when next
// shown. The search page is made right away with the new client, passed directly because
// connection_ is set only afterwards. The result is null when the environment has no search
// factory.
ShellViewModel::PagePointer ShellViewModel::OpenConnection(std::shared_ptr<ApiClient> client) {
    searchPage_ = MakePage(environment_.Pages.Search, this, client);
    browsePage_ = nullptr;
    altBrowsePage_ = nullptr;
    feedPage_ = nullptr;
    connection_ = std::move(client);
    return searchPage_;
}

void ShellViewModel::NavigateTo(PagePointer page) {
    if (isUpdateRequired_ || !page)
        return;
    // The stack changes before the page, because setCurrentPage raises the CanGoBack notice and
    // its readers should find the new history.
    if (currentPage_)
        backStack_.append(currentPage_);
    setCurrentPage(std::move(page));
}

void ShellViewModel::NavigateRoot(PagePointer page) {
    if (!page)
        return;
    // While an update is required, only the notice page gets through, so a late section or link
    // request cannot replace it.
    if (isUpdateRequired_ && !qobject_cast<UpdateNoticeViewModel*>(page.get()))
        return;
    backStack_.clear();
    setCurrentPage(std::move(page));
}

void ShellViewModel::GoBack() {
    // takeLast needs a non-empty list, so this relies on CanGoBack being false when there is no
    // history.
    if (!CanGoBack())
        return;
    setCurrentPage(backStack_.takeLast());
}

// Loads the saved profile first and then gives `show` a new connect page built on it. The callers
// differ only in how they show that page.
QCoro::Task<> ShellViewModel::WithConnectPageAsync(
    std::function<void(std::shared_ptr<ConnectPageViewModel>)> show) {
    return RunOperation(
        this, NotBusy, [] { return ProfileStore::LoadAsync(); },
        [this, show = std::move(show)](Ref<ConnectionProfile> saved) {
            show(MakeShared<ConnectPageViewModel>(this, std::move(saved)));
        },
        NoStatusLine);
}

// `cached` names the field that holds the section's page, and `make` fills it if needed. With a
// connection the section shows at once. Otherwise the profile is loaded first, and connection_ is
// tested again after that wait.
void ShellViewModel::ShowSection(PagePointer ShellViewModel::*cached,
                                 std::function<PagePointer()> make) {
    if (connection_) {
        ShowCachedSection(cached, make);
        return;
    }
    StartDetached(WithConnectPageAsync([this, cached, make = std::move(make)](
                                           std::shared_ptr<ConnectPageViewModel> page) {
                      // Unless the saved profile's connection opened meanwhile: then the
                      // section shows.
                      if (connection_)
                          ShowCachedSection(cached, make);
                      else
                          NavigateRoot(std::move(page));
                  }),
                  QStringLiteral("section"));
}

void ShellViewModel::ShowCachedSection(PagePointer ShellViewModel::*cached,
                                       const std::function<PagePointer()>& make) {
    // A reference to the field, so a page made here is kept for the next visit. If the factory
    // gives null, NavigateRoot ignores it and the current page stays.
    PagePointer& page = this->*cached;
    if (!page)
        page = make();
    NavigateRoot(page);
}

void ShellViewModel::ShowSearch() {
    ShowSection(&S::searchPage_,
                [this] { return MakePage(environment_.Pages.Search, this, connection_); });
}

void ShellViewModel::ShowFeed() {
    ShowSection(&S::feedPage_,
                [this] { return MakePage(environment_.Pages.Feed, this, connection_); });
}

void ShellViewModel::ShowBrowse() {
    ShowSection(&S::browsePage_,
                [this] { return MakePage(environment_.Pages.Browse, this, connection_, false); });
}

void ShellViewModel::ShowAltBrowse() {
    ShowSection(&S::altBrowsePage_,
                [this] { return MakePage(environment_.Pages.Browse, this, connection_, true); });
}

void ShellViewModel::ShowStart() {
    // The start page needs no connection, but it can be missing here if the constructor went
    // straight to the update notice.
    if (!startPage_)
        startPage_ = MakeShared<StartPageViewModel>();
    NavigateRoot(startPage_);
}

void ShellViewModel::OpenAccount() {
    // Uses NavigateTo, unlike the section requests, so that going back returns to the page from
    // which the account was opened.
    StartDetached(WithConnectPageAsync([this](std::shared_ptr<ConnectPageViewModel> page) {
                      NavigateTo(std::move(page));
                  }),
                  QStringLiteral("account page"));
}

void ShellViewModel::HandleLink(const QString& text) {
    QString error;
    Ref<ConnectionProfile> profile = PairingLink::TryParsePairingLink(text, error);
    // Neither a profile nor an error means there is nothing to show, and the current page stays.
    if (!profile && error.isNull())
        return;
    StartDetached(
        WithConnectPageAsync([this, profile, error](std::shared_ptr<ConnectPageViewModel> page) {
            // The page is passed as a copy because it is used again below, once it is on screen,
            // to show the account or the error.
            NavigateRoot(page);
            if (profile)
                page->ShowAccount(profile);
            else
                page->setStatusText(error);
        }),
        QStringLiteral("pairing link"));
}

void ShellViewModel::ApplyUpdateManifest(const Ref<UpdateManifest>& manifest) {
    if (!manifest)
        return;
    updateUrl_ = manifest->StoreUrl.isNull() ? manifest->DownloadUrl : manifest->StoreUrl;
    // A null version stands for "no update" and hides the prompt below, which is why this is set
    // first. If LatestVersion is 1.5.0 and the dismissed version is also 1.5.0, the prompt stays
    // hidden, but a newer 1.6.0 brings it back.
    setAvailableVersion(checker_.IsNewer(manifest) ? manifest->LatestVersion : QString());
    const bool prompt = !availableVersion_.isNull() && !isUpdateRequired_ &&
                        availableVersion_ != ReadDismissedVersion();
    setShowUpdatePrompt(prompt);
}

void ShellViewModel::ShowUpdateNotice(const Ref<UpdateManifest>& manifest) {
    if (!manifest)
        return;
    // The flag has to be set before the page changes. IsTopLevelPage depends on it, yet
    // setIsUpdateRequired raises no notice for that property; the page change does.
    setIsUpdateRequired(true);
    NavigateRoot(MakeShared<UpdateNoticeViewModel>(manifest, checker_.CurrentVersion()));
}

void ShellViewModel::DismissUpdate() {
    // Written to disk so that this version stays dismissed after a restart. HideUpdateBanner skips
    // this step, so there the next manifest can show the prompt again.
    WriteDismissedVersion(availableVersion_);
    setShowUpdatePrompt(false);
}

void ShellViewModel::HideUpdateBanner() {
    setShowUpdatePrompt(false);
}

void ShellViewModel::CheckForUpdatesIfStale() {
    const auto now = environment_.Now();
    if (now - lastUpdateCheck_ < UpdateCheckThrottle)
        return;
    // Stamped before the check starts, so a check that fails also counts and calls in quick
    // succession start only one.
    lastUpdateCheck_ = now;
    StartDetached(checker_.CheckForUpdateAsync(), QStringLiteral("update check"));
}

QString ShellViewModel::DismissedVersionPath() {
    static const QString path =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' +
        DismissedVersionFileName;
    return path;
}

QString ShellViewModel::ReadDismissedVersion() {
    QFile file(DismissedVersionPath());
    // A file that is missing or cannot be opened reads as null, meaning nothing was dismissed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

void ShellViewModel::WriteDismissedVersion(const QString& version) {
    const QString path = DismissedVersionPath();
    // QSaveFile does not create folders, so the folder is made first. The text replaces the old
    // file only at commit, so an interrupted write leaves the earlier version readable.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(version.toUtf8());
    file.commit();
}

// Each accessor passes Lazy its own pointer field along with the method that the command runs.
Command* ShellViewModel::DismissUpdateCommand() {
    return Command::Lazy(dismissUpdateCommand_, this, &S::DismissUpdate);
}
Command* ShellViewModel::ShowStartCommand() {
    return Command::Lazy(showStartCommand_, this, &S::ShowStart);
}
Command* ShellViewModel::ShowSearchCommand() {
    return Command::Lazy(showSearchCommand_, this, &S::ShowSearch);
}
Command* ShellViewModel::ShowFeedCommand() {
    return Command::Lazy(showFeedCommand_, this, &S::ShowFeed);
}
Command* ShellViewModel::ShowBrowseCommand() {
    return Command::Lazy(showBrowseCommand_, this, &S::ShowBrowse);
}
Command* ShellViewModel::ShowAltBrowseCommand() {
    return Command::Lazy(showAltBrowseCommand_, this, &S::ShowAltBrowse);
}
Command* ShellViewModel::GoBackCommand() {
    return Command::Lazy(goBackCommand_, this, &S::GoBack);
}
Command* ShellViewModel::OpenAccountCommand() {
    return Command::Lazy(openAccountCommand_, this, &S::OpenAccount);
}

} // namespace Brenvik
