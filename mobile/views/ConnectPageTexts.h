/*
 * Supplies the connect screen's fixed wording to QML: the account confirmation, the introduction
 * with its two steps, and the input box with its hints. Each text is a compile-time view that a
 * CONSTANT property's getter copies into a QString. Constants and getters have different names, as
 * C++ requires within one class, and some pairs are not obvious: Title feeds Heading, Placeholder
 * feeds InputWatermark and CodeRules feeds InputHint. To add a text, add the constant, its length
 * check, the getter and the property together.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the connect screen.
class ConnectPageTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString Heading READ Heading CONSTANT FINAL)
    Q_PROPERTY(QString AccountHeading READ AccountHeading CONSTANT FINAL)
    Q_PROPERTY(QString AccountNote READ AccountNote CONSTANT FINAL)
    Q_PROPERTY(QString UseLabel READ UseLabel CONSTANT FINAL)
    Q_PROPERTY(QString SignOutLabel READ SignOutLabel CONSTANT FINAL)
    Q_PROPERTY(QString Introduction READ Introduction CONSTANT FINAL)
    Q_PROPERTY(QString OpenSiteLabel READ OpenSiteLabel CONSTANT FINAL)
    Q_PROPERTY(QString CopySiteLabel READ CopySiteLabel CONSTANT FINAL)
    Q_PROPERTY(QString FirstStep READ FirstStep CONSTANT FINAL)
    Q_PROPERTY(QString SecondStep READ SecondStep CONSTANT FINAL)
    Q_PROPERTY(QString ScanLabel READ ScanLabel CONSTANT FINAL)
    Q_PROPERTY(QString InputHeading READ InputHeading CONSTANT FINAL)
    Q_PROPERTY(QString InputWatermark READ InputWatermark CONSTANT FINAL)
    Q_PROPERTY(QString SubmitLabel READ SubmitLabel CONSTANT FINAL)
    Q_PROPERTY(QString InputHint READ InputHint CONSTANT FINAL)
    Q_PROPERTY(QString ForgetLabel READ ForgetLabel CONSTANT FINAL)

public:
    static constexpr QStringView Title = u"내 서버에 연결하여 시작하기";
    static constexpr QStringView Account = u"이 계정으로 연결할까요?";
    // The compiler joins the two literals into one text, so the space that ends the first is what
    // separates the sentences' words. The text tells the user to press 취소, which is the wording of
    // SignOut below; change the two together.
    static constexpr QStringView AccountCaution =
        u"연결하면 이 기기에 연결 정보가 저장됩니다. 링크를 보낸 사람을 믿을 수 있을 때에만 "
        u"연결하시고, 모르는 곳에서 받은 링크라면 취소를 누르세요.";
    static constexpr QStringView Use = u"연결";
    // Despite the constant's name the label reads "cancel", the answer that declines the account
    // question.
    static constexpr QStringView SignOut = u"취소";
    // Lengths are in UTF-16 units and cover the joined text. Title, for example, is 1 + 3 + 4 + 4
    // syllables plus 3 spaces, which makes 15. Any edit to a text needs its number changed here,
    // or compilation fails.
    static_assert(Title.size() == 15 && Account.size() == 13 && AccountCaution.size() == 80 &&
                  Use.size() == 2 && SignOut.size() == 2);

    static constexpr QStringView Intro = u"이 앱으로 내 서버의 소식과 모임, 장소 정보를 읽고 고칠 "
                                         u"수 있습니다. 먼저 내 서버와 연결해 주세요.";
    static constexpr QStringView OpenSite = u"서비스 홈페이지 열기";
    static constexpr QStringView CopySite = u"주소 복사";
    // The step number is part of the text, so reordering the steps means editing both strings.
    static constexpr QStringView StepOne =
        u"1. 서버 관리자 화면의 연결 메뉴에서 연결 링크나 8자리 코드를 받으세요.";
    // Speaks of the box below, so it reads correctly only while the input is placed under the
    // steps.
    static constexpr QStringView StepTwo =
        u"2. 받은 링크를 아래 칸에 붙여 넣거나 8자리 코드를 입력하고 연결하세요.";
    static constexpr QStringView Scan = u"QR 코드 스캔하기";
    static_assert(Intro.size() == 58 && OpenSite.size() == 11 && CopySite.size() == 5 &&
                  StepOne.size() == 42 && StepTwo.size() == 42 && Scan.size() == 10);

    static constexpr QStringView Input = u"연결 정보";
    // The 8-character code is also described in both steps above; a change of code length has to
    // reach all three texts.
    static constexpr QStringView Placeholder = u"링크 또는 8자리 코드";
    static constexpr QStringView Submit = u"서버와 연결";
    // Promises the user that letter case, spaces and hyphens in a code make no difference, while a
    // link must be pasted whole. Whatever reads the input has to keep to this.
    static constexpr QStringView CodeRules =
        u"코드의 대소문자와 띄어쓰기, 하이픈은 가리지 않습니다. 링크는 통째로 붙여 넣어 주세요.";
    static constexpr QStringView Forget = u"연결 정보 지우기";
    static_assert(Input.size() == 5 && Placeholder.size() == 12 && Submit.size() == 6 &&
                  CodeRules.size() == 49 && Forget.size() == 9);

    using QObject::QObject;

    QString Heading() const { return Title.toString(); }
    QString AccountHeading() const { return Account.toString(); }
    QString AccountNote() const { return AccountCaution.toString(); }
    QString UseLabel() const { return Use.toString(); }
    QString SignOutLabel() const { return SignOut.toString(); }
    QString Introduction() const { return Intro.toString(); }
    QString OpenSiteLabel() const { return OpenSite.toString(); }
    QString CopySiteLabel() const { return CopySite.toString(); }
    QString FirstStep() const { return StepOne.toString(); }
    QString SecondStep() const { return StepTwo.toString(); }
    QString ScanLabel() const { return Scan.toString(); }
    QString InputHeading() const { return Input.toString(); }
    QString InputWatermark() const { return Placeholder.toString(); }
    QString SubmitLabel() const { return Submit.toString(); }
    QString InputHint() const { return CodeRules.toString(); }
    QString ForgetLabel() const { return Forget.toString(); }
};

} // namespace Brenvik
