#pragma once

#include "records/ConnectionProfile.h"
#include "records/Record.h"
#include "records/UpdateManifest.h"
#include "support/HttpClient.h"
#include "updates/UpdateChecker.h"
#include "viewmodels/Command.h"
#include "viewmodels/ObservableObject.h"
#include "viewmodels/ViewModelBase.h"

#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace Brenvik {

class ApiClient;
class ConnectPageViewModel;

// The root view model: navigation (the current page over a back stack), the cached section
// pages, the connection (one ApiClient) and the update state, with the required-update gate that
// locks the app on the update notice.
//
// Pages are held as std::shared_ptr<ViewModelBase> made with MakeShared (Lifetime.h). Page
// constructors, in the order the pages' holders call them:
//   SearchViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api)
//   FeedPageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api)
//   BrowsePageViewModel(ShellViewModel* shell, std::shared_ptr<ApiClient> api, bool alternate)
//   ConnectPageViewModel(ShellViewModel* shell, Ref<ConnectionProfile> savedProfile)
// (each with an optional trailing QObject* parent). Pages navigate with NavigateTo and
// NavigateRoot. The section flags compare the current page with the section pages the shell
// holds, so the shell itself does not depend on the page classes; it makes them through
// SectionPages (ShellPages.cpp holds the real ones).
class ShellViewModel : public Brenvik::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the one shell.")
    Q_PROPERTY(QString AvailableVersion READ AvailableVersion WRITE setAvailableVersion NOTIFY
                   AvailableVersionChanged FINAL)
    Q_PROPERTY(bool HasUpdate READ HasUpdate NOTIFY HasUpdateChanged FINAL)
    Q_PROPERTY(QString UpdateText READ UpdateText NOTIFY UpdateTextChanged FINAL)
    Q_PROPERTY(QString UpdatePromptText READ UpdatePromptText NOTIFY UpdatePromptTextChanged FINAL)
    Q_PROPERTY(bool ShowUpdatePrompt READ ShowUpdatePrompt NOTIFY ShowUpdatePromptChanged FINAL)
    Q_PROPERTY(bool IsUpdateRequired READ IsUpdateRequired NOTIFY IsUpdateRequiredChanged FINAL)
    Q_PROPERTY(QString UpdateUrl READ UpdateUrl WRITE setUpdateUrl FINAL)
    Q_PROPERTY(Brenvik::ViewModelBase* CurrentPage READ CurrentPage NOTIFY CurrentPageChanged FINAL)
    Q_PROPERTY(QString Title READ Title NOTIFY TitleChanged FINAL)
    Q_PROPERTY(bool CanGoBack READ CanGoBack NOTIFY CanGoBackChanged FINAL)
    Q_PROPERTY(bool CanOpenAccount READ CanOpenAccount NOTIFY CanOpenAccountChanged FINAL)
    Q_PROPERTY(bool IsTopLevelPage READ IsTopLevelPage NOTIFY IsTopLevelPageChanged FINAL)
    Q_PROPERTY(bool IsSearchPage READ IsSearchPage NOTIFY IsSearchPageChanged FINAL)
    Q_PROPERTY(bool IsFeedPage READ IsFeedPage NOTIFY IsFeedPageChanged FINAL)
    Q_PROPERTY(bool IsBrowsePage READ IsBrowsePage NOTIFY IsBrowsePageChanged FINAL)
    Q_PROPERTY(bool IsAltBrowsePage READ IsAltBrowsePage NOTIFY IsAltBrowsePageChanged FINAL)
    Q_PROPERTY(bool IsStartPage READ IsStartPage NOTIFY IsStartPageChanged FINAL)
    Q_PROPERTY(Brenvik::Command* DismissUpdateCommand READ DismissUpdateCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowStartCommand READ ShowStartCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowSearchCommand READ ShowSearchCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowFeedCommand READ ShowFeedCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowBrowseCommand READ ShowBrowseCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ShowAltBrowseCommand READ ShowAltBrowseCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* GoBackCommand READ GoBackCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenAccountCommand READ OpenAccountCommand CONSTANT FINAL)
public:
    using PagePointer = std::shared_ptr<ViewModelBase>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Makes the section pages of a connection; a section left empty has no page and its tab
    // does nothing.
    struct SectionPages {
        std::function<PagePointer(ShellViewModel*, std::shared_ptr<ApiClient>)> Search;
        std::function<PagePointer(ShellViewModel*, std::shared_ptr<ApiClient>)> Feed;
        std::function<PagePointer(ShellViewModel*, std::shared_ptr<ApiClient>, bool alternate)>
            Browse;
    };

    // What the shell depends on from outside; tests give their own address and clock.
    struct Environment {
        QString DefaultAddress;
        Clock Now = [] { return std::chrono::steady_clock::now(); };
        SectionPages Pages;
    };

    static constexpr QStringView FallbackVersion = u"0.0.0";
    static constexpr QStringView UpdateTextLead = u"새 버전 ";
    static constexpr QStringView UpdateTextMiddle = u" 업데이트 가능 (현재 설치된 버전: ";
    static constexpr QStringView UpdatePromptMiddle =
        u" 업데이트가 있습니다. 지금 설치할까요? (현재 ";
    static constexpr QStringView UpdateTextEnd = u")";
    static constexpr QStringView DismissedVersionFileName = u"update-dismissed.state";
    static constexpr std::chrono::minutes UpdateCheckThrottle{2};
    static_assert(FallbackVersion.size() == 5 && UpdateTextLead.size() == 5 &&
                  UpdateTextMiddle.size() == 21 && UpdatePromptMiddle.size() == 27 &&
                  UpdateTextEnd.size() == 1 && DismissedVersionFileName.size() == 22);

    // The application's shell: the development server setting or the default address, the
    // steady clock, the real section pages (ShellPages.cpp). The parent is not defaulted so that
    // the QML type, which screens never create, needs no default constructor.
    explicit ShellViewModel(QObject* parent);
    explicit ShellViewModel(Environment environment, QObject* parent = nullptr);
    ~ShellViewModel() override;

    // The version of this build: its first three components, else FallbackVersion.
    static QString CurrentVersionText();
    static SectionPages RealSectionPages();

    const QString& AvailableVersion() const { return availableVersion_; }
    void setAvailableVersion(QString value);
    bool HasUpdate() const { return !availableVersion_.isNull() && !isUpdateRequired_; }
    QString UpdateText() const;
    QString UpdatePromptText() const;
    bool ShowUpdatePrompt() const { return showUpdatePrompt_; }
    bool IsUpdateRequired() const { return isUpdateRequired_; }
    const QString& UpdateUrl() const { return updateUrl_; }
    void setUpdateUrl(QString value) { updateUrl_ = std::move(value); }

    ViewModelBase* CurrentPage() const { return currentPage_.get(); }
    const PagePointer& CurrentPagePointer() const { return currentPage_; }
    QString Title() const;
    bool CanGoBack() const { return !backStack_.isEmpty() && !isUpdateRequired_; }
    bool CanOpenAccount() const;
    bool IsTopLevelPage() const;
    bool IsSearchPage() const;
    bool IsFeedPage() const;
    bool IsBrowsePage() const;
    bool IsAltBrowsePage() const;
    bool IsStartPage() const;

    const std::shared_ptr<ApiClient>& Connection() const { return connection_; }
    const QList<PagePointer>& BackStack() const { return backStack_; }
    UpdateChecker& Checker() { return checker_; }

    // The connection and its new search page; the cached feed and browse pages are forgotten.
    // The saved profile's connection opens once the profile is read, which may need the keychain.
    PagePointer OpenConnection(std::shared_ptr<ApiClient> client);
    void NavigateTo(PagePointer page);
    void NavigateRoot(PagePointer page);
    void GoBack();
    void ShowStart();
    void ShowSearch();
    void ShowFeed();
    void ShowBrowse();
    void ShowAltBrowse();
    void OpenAccount();

    // A pairing link handed to the app: shown on a fresh connect page for the user to confirm.
    // Connect pages show once the saved profile is read.
    void HandleLink(const QString& text);

    void ApplyUpdateManifest(const Ref<UpdateManifest>& manifest);
    void ShowUpdateNotice(const Ref<UpdateManifest>& manifest);
    void DismissUpdate();
    Q_INVOKABLE void HideUpdateBanner();
    // Checks for an update unless the last check is less than two minutes old.
    void CheckForUpdatesIfStale();

    static QString DismissedVersionPath();
    // Null when there is no file or it cannot be read.
    static QString ReadDismissedVersion();
    // Best effort: errors are ignored.
    static void WriteDismissedVersion(const QString& version);

    Command* DismissUpdateCommand();
    Command* ShowStartCommand();
    Command* ShowSearchCommand();
    Command* ShowFeedCommand();
    Command* ShowBrowseCommand();
    Command* ShowAltBrowseCommand();
    Command* GoBackCommand();
    Command* OpenAccountCommand();

signals:
    void AvailableVersionChanged();
    void HasUpdateChanged();
    void UpdateTextChanged();
    void UpdatePromptTextChanged();
    void ShowUpdatePromptChanged();
    void IsUpdateRequiredChanged();
    void CurrentPageChanged();
    void TitleChanged();
    void CanGoBackChanged();
    void CanOpenAccountChanged();
    void IsTopLevelPageChanged();
    void IsSearchPageChanged();
    void IsFeedPageChanged();
    void IsBrowsePageChanged();
    void IsAltBrowsePageChanged();
    void IsStartPageChanged();

private:
    void setShowUpdatePrompt(bool value);
    void setIsUpdateRequired(bool value);
    void setCurrentPage(PagePointer page);
    QCoro::Task<> OpenSavedConnectionAsync();
    void ShowSection(PagePointer ShellViewModel::*cached, std::function<PagePointer()> make);
    void ShowCachedSection(PagePointer ShellViewModel::*cached,
                           const std::function<PagePointer()>& make);
    // Shows a connect page with the profile saved now, once the store has read it; nothing when
    // the shell went meanwhile.
    QCoro::Task<>
    WithConnectPageAsync(std::function<void(std::shared_ptr<ConnectPageViewModel>)> show);
    // Whether the current page is this section's cached page.
    bool Showing(const PagePointer& section) const;

    HttpClient http_;
    UpdateChecker checker_;
    // Ends the update polling loop with the shell, so its suspended frame is not left behind.
    std::stop_source pollingStop_;
    Environment environment_;
    QList<PagePointer> backStack_;
    PagePointer searchPage_;
    PagePointer browsePage_;
    PagePointer altBrowsePage_;
    PagePointer feedPage_;
    PagePointer startPage_;
    std::shared_ptr<ApiClient> connection_;
    PagePointer currentPage_;
    QMetaObject::Connection currentTitle_;
    std::chrono::steady_clock::time_point lastUpdateCheck_;
    QString availableVersion_;
    QString updateUrl_;
    bool showUpdatePrompt_ = false;
    bool isUpdateRequired_ = false;
    Command* dismissUpdateCommand_ = nullptr;
    Command* showStartCommand_ = nullptr;
    Command* showSearchCommand_ = nullptr;
    Command* showFeedCommand_ = nullptr;
    Command* showBrowseCommand_ = nullptr;
    Command* showAltBrowseCommand_ = nullptr;
    Command* goBackCommand_ = nullptr;
    Command* openAccountCommand_ = nullptr;
};

} // namespace Brenvik
