#pragma once

#include "records/ConnectionProfile.h"
#include "records/Record.h"
#include "records/ServerStatus.h"
#include "viewmodels/Command.h"
#include "viewmodels/ViewModelBase.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QtQmlIntegration>
#include <functional>
#include <memory>

namespace Brenvik {

class ApiClient;
class ShellViewModel;

// The page that connects the app to a server: by a pasted or typed pairing link or code, by a
// scanned link, or by confirming an account that arrived as an opened link. The profile is
// checked by the connection policy, tested with one status call, saved, and handed to the shell,
// which shows the search page. One attempt runs at a time.
//
// Not for QML: Account (it holds the tokens) and the two screen callbacks.
class ConnectPageViewModel : public Brenvik::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell.")
    Q_PROPERTY(QString InputText READ InputText WRITE setInputText NOTIFY InputTextChanged FINAL)
    Q_PROPERTY(
        QString StatusText READ StatusText WRITE setStatusText NOTIFY StatusTextChanged FINAL)
    Q_PROPERTY(bool IsBusy READ IsBusy WRITE setIsBusy NOTIFY IsBusyChanged FINAL)
    Q_PROPERTY(bool HasAccount READ HasAccount NOTIFY HasAccountChanged FINAL)
    Q_PROPERTY(bool ShowScan READ ShowScan NOTIFY ShowScanChanged FINAL)
    Q_PROPERTY(QString AccountTitle READ AccountTitle NOTIFY AccountTitleChanged FINAL)
    Q_PROPERTY(QString AccountDetail READ AccountDetail NOTIFY AccountDetailChanged FINAL)
    Q_PROPERTY(QString SavedAccountLine READ SavedAccountLine NOTIFY SavedAccountLineChanged FINAL)
    Q_PROPERTY(QString SavedHint READ SavedHint NOTIFY SavedHintChanged FINAL)
    Q_PROPERTY(bool CanScan READ CanScan CONSTANT FINAL)
    Q_PROPERTY(QString WebsiteUrl READ WebsiteUrl CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* OpenServiceSiteCommand READ OpenServiceSiteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* CopyServiceSiteCommand READ CopyServiceSiteCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ScanCommand READ ScanCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* SubmitCommand READ SubmitCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* UseSavedCommand READ UseSavedCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* SignOutCommand READ SignOutCommand CONSTANT FINAL)
    Q_PROPERTY(Brenvik::Command* ForgetSavedCommand READ ForgetSavedCommand CONSTANT FINAL)
public:
    // What an escaped failure of its operations is reported as.
    static constexpr QStringView OperationName = u"connect page";
    // Also the label of the main view's account button.
    static constexpr QStringView PageTitle = u"연결 설정";
    static constexpr QStringView SavedHintPrefix = u"최근 연결: ";
    static constexpr QStringView AccountTitlePrefix = u"연결 대상: ";
    static constexpr QStringView UnnamedAccount = u"이름없는 서버";
    static constexpr QStringView RelayDetailPrefix = u"릴레이 서버를 통해서 연결 (";
    static constexpr QStringView RelayDetailSuffix = u") 중계 전용.";
    static constexpr QStringView DirectDetailPrefix = u"서버: ";
    static constexpr QStringView SavedLinePrefix = u"저장된 계정: ";
    static constexpr QStringView UnnamedSaved = u"무명";
    static constexpr QStringView SavedLineSuffix = u" 대신 이 계정으로 연결합니다.";
    static constexpr QStringView NotACodeMessage =
        u"연결 링크 또는 8자리 연결 코드를 입력해 주세요. 코드는 영문자와 숫자 8개로 이뤄져 "
        u"있습니다.";
    static constexpr QStringView RedeemingText = u"연결 코드를 확인 중";
    static constexpr QStringView TestingText = u"서버 연결을 확인 중";
    static constexpr QStringView ConnectedSuffix = u" — 연결되었습니다";
    static constexpr QStringView ScannedNotALinkMessage =
        u"스캔한 코드는 연결 링크가 아닙니다. 서버의 연결 화면에 표시된 연결용 QR 코드를 다시 "
        u"스캔해 "
        u"주세요.";
    static constexpr QStringView SignedOutText = u"연결을 취소하였습니다";
    static constexpr QStringView ForgottenText = u"저장된 연결을 지웠습니다";
    static constexpr QStringView CopiedSuffix =
        u" 주소를 클립보드에 복사했습니다. 브라우저에 붙여 넣어서 열어 보세요.";
    static_assert(PageTitle.size() == 5 && SavedHintPrefix.size() == 7 &&
                  AccountTitlePrefix.size() == 7 && UnnamedAccount.size() == 7 &&
                  RelayDetailPrefix.size() == 16 && RelayDetailSuffix.size() == 8 &&
                  DirectDetailPrefix.size() == 4 && SavedLinePrefix.size() == 8 &&
                  UnnamedSaved.size() == 2 && SavedLineSuffix.size() == 17);
    static_assert(NotACodeMessage.size() == 54 && RedeemingText.size() == 11 &&
                  TestingText.size() == 11 && ConnectedSuffix.size() == 10 &&
                  ScannedNotALinkMessage.size() == 58 && SignedOutText.size() == 11 &&
                  ForgottenText.size() == 13 && CopiedSuffix.size() == 39);

    // Set by the screen: open an address in the system browser, put a text on the clipboard.
    using UriOpener = std::function<QCoro::Task<>(QUrl)>;
    using TextCopier = std::function<QCoro::Task<>(QString)>;

    ConnectPageViewModel(ShellViewModel* shell, Ref<ConnectionProfile> savedProfile,
                         QObject* parent = nullptr);

    QString Title() const override { return PageTitle.toString(); }

    UriOpener OpenUri;
    TextCopier CopyText;

    const QString& InputText() const { return inputText_; }
    void setInputText(QString value);
    const QString& StatusText() const { return statusText_; }
    void setStatusText(QString value);
    bool IsBusy() const { return isBusy_; }
    void setIsBusy(bool value);
    const Ref<ConnectionProfile>& Account() const { return account_; }
    void setAccount(Ref<ConnectionProfile> value);

    bool HasAccount() const { return bool(account_); }
    bool ShowScan() const { return CanScan() && !account_; }
    QString AccountTitle() const;
    QString AccountDetail() const;
    QString SavedAccountLine() const;
    QString SavedHint() const;
    bool CanScan() const;
    QString WebsiteUrl() const;

    // Null for a blank text; longer texts are cut after 60 characters and get the ellipsis.
    static QString Truncate60(const QString& text);

    // Offers the account of an opened link for confirmation.
    void ShowAccount(Ref<ConnectionProfile> profile);

    [[nodiscard]] QCoro::Task<> SubmitAsync();
    [[nodiscard]] QCoro::Task<> ScanAsync();
    [[nodiscard]] QCoro::Task<> UseSavedAsync();
    [[nodiscard]] QCoro::Task<> ConnectAsync(Ref<ConnectionProfile> profile);
    [[nodiscard]] QCoro::Task<> OpenServiceSiteAsync();
    [[nodiscard]] QCoro::Task<> CopyServiceSiteAsync();
    void SignOut();
    void ForgetSaved();

    Command* OpenServiceSiteCommand();
    Command* CopyServiceSiteCommand();
    Command* ScanCommand();
    Command* SubmitCommand();
    Command* UseSavedCommand();
    Command* SignOutCommand();
    Command* ForgetSavedCommand();

signals:
    void InputTextChanged();
    void StatusTextChanged();
    void IsBusyChanged();
    void AccountChanged();
    void HasAccountChanged();
    void ShowScanChanged();
    void AccountTitleChanged();
    void AccountDetailChanged();
    void SavedAccountLineChanged();
    void SavedHintChanged();

private:
    // The test call, then the save: a profile is saved only once its server answered, and not
    // when the page went meanwhile.
    [[nodiscard]] QCoro::Task<Ref<ServerStatus>> TestAndSaveAsync(std::shared_ptr<ApiClient> client,
                                                                  ConnectionProfile profile);

    QPointer<ShellViewModel> shell_;
    Ref<ConnectionProfile> savedProfile_;
    QString inputText_;
    QString statusText_;
    Ref<ConnectionProfile> account_;
    Command* openServiceSiteCommand_ = nullptr;
    Command* copyServiceSiteCommand_ = nullptr;
    Command* scanCommand_ = nullptr;
    Command* submitCommand_ = nullptr;
    Command* useSavedCommand_ = nullptr;
    Command* signOutCommand_ = nullptr;
    Command* forgetSavedCommand_ = nullptr;
    bool isBusy_ = false;
};

} // namespace Brenvik
