/*
 * Supplies the captions of the main view's navigation and of its new-version prompt to QML, as
 * constant properties of a singleton. Getters with a body here copy a view held in this class; the
 * others are defined in the source file, where they read page titles. Bindings get no change
 * signal, so the texts have to stay the same for the whole run.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration>

namespace Brenvik {

// The fixed texts of the main view. Tab and account labels are the pages' own titles.
class MainViewTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString BackLabel READ BackLabel CONSTANT FINAL)
    Q_PROPERTY(QString AccountLabel READ AccountLabel CONSTANT FINAL)
    Q_PROPERTY(QString StartTab READ StartTab CONSTANT FINAL)
    Q_PROPERTY(QString SearchTab READ SearchTab CONSTANT FINAL)
    Q_PROPERTY(QString FeedTab READ FeedTab CONSTANT FINAL)
    Q_PROPERTY(QString BrowseTab READ BrowseTab CONSTANT FINAL)
    Q_PROPERTY(QString BrowseTip READ BrowseTip CONSTANT FINAL)
    Q_PROPERTY(QString AltBrowseTab READ AltBrowseTab CONSTANT FINAL)
    Q_PROPERTY(QString AltBrowseTip READ AltBrowseTip CONSTANT FINAL)
    Q_PROPERTY(QString PromptHeading READ PromptHeading CONSTANT FINAL)
    Q_PROPERTY(QString PromptNote READ PromptNote CONSTANT FINAL)
    Q_PROPERTY(QString DismissLabel READ DismissLabel CONSTANT FINAL)
    Q_PROPERTY(QString DownloadLabel READ DownloadLabel CONSTANT FINAL)

public:
    static constexpr QStringView Back = u"‹ 뒤로";
    // Named apart from the BrowseTab getter because a class cannot use one name for both a data
    // member and a function.
    static constexpr QStringView BrowseLabel = u"모임";
    static constexpr QStringView AltBrowseToolTip = u"다른 방식으로 모임 둘러보기";
    static constexpr QStringView Heading = u"새 버전이 나왔습니다";
    static constexpr QStringView Note = u"업데이트하면 새 기능과 고친 점을 바로 쓸 수 있습니다.";
    static constexpr QStringView Dismiss = u"이 버전 건너뛰기";
    static constexpr QStringView Download = u"내려받기";

    using QObject::QObject;

    QString BackLabel() const { return Back.toString(); }
    QString AccountLabel() const;
    QString StartTab() const;
    QString SearchTab() const;
    QString FeedTab() const;
    // The browse tab shows this short caption and leaves the page's full title to BrowseTip.
    QString BrowseTab() const { return BrowseLabel.toString(); }
    QString BrowseTip() const;
    QString AltBrowseTab() const;
    // The reverse of the browse pair: here the tab carries the page title and the tip is the text
    // kept in this class.
    QString AltBrowseTip() const { return AltBrowseToolTip.toString(); }
    QString PromptHeading() const { return Heading.toString(); }
    QString PromptNote() const { return Note.toString(); }
    QString DismissLabel() const { return Dismiss.toString(); }
    QString DownloadLabel() const { return Download.toString(); }
};

} // namespace Brenvik
