/*
 * Checks the start page's rules without a view: the address for each theme, which navigations stay
 * in the page, and the text shown on failure. A refused navigation may also hand its address to
 * the launcher, so allows() is checked by its result and by what reached opened_, which init()
 * empties before each row.
 */
#include "controls/web/StartPageNavigation.h"

#include "viewmodels/ExternalAddress.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

class StartPageNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    }
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }
    void init() { opened_.clear(); }

    void addressByTheme() {
        const StartPageNavigation navigation;
        QCOMPARE(navigation.address(false),
                 QUrl(u"https://brnvk.app/app/welcome.html?mode=light"_s));
        QCOMPARE(navigation.address(true), QUrl(u"https://brnvk.app/app/welcome.html?mode=dark"_s));
        // The page's own addresses pass its filter in both themes.
        QVERIFY(navigation.allows(navigation.address(false), true, false));
        // The click flag differs between the two calls, so the page's own address is shown to pass
        // with and without a click.
        QVERIFY(navigation.allows(navigation.address(true), true, true));
        QVERIFY(opened_.isEmpty());
    }

    void allows_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("userClicked");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("launched");
        QTest::newRow("own page") << u"https://brnvk.app/app/more"_s << true << true << true
                                  << false;
        QTest::newRow("clicked foreign link")
            << u"https://example.org/news"_s << true << true << false << true;
        // The host is the service's own, but /blog lies outside /app/, so the link is treated like
        // a foreign one.
        QTest::newRow("clicked service page outside the prefix")
            << u"https://brnvk.app/blog"_s << true << true << false << true;
        // Same kind of address as the clicked link, but without a click it is dropped and not
        // launched.
        QTest::newRow("foreign redirect")
            << u"https://example.org/"_s << true << false << false << false;
        // A click is not enough by itself: in a subframe the address is neither allowed nor
        // launched.
        QTest::newRow("foreign subframe")
            << u"https://example.org/"_s << false << true << false << false;
        QTest::newRow("other scheme") << u"intent://x"_s << true << true << false << false;
        QTest::newRow("about:blank") << u"about:blank"_s << true << true << true << false;
    }

    void allows() {
        QFETCH(QString, target);
        QFETCH(bool, mainFrame);
        QFETCH(bool, userClicked);
        QFETCH(bool, allowed);
        QFETCH(bool, launched);
        const QUrl url(target, QUrl::StrictMode);
        QCOMPARE(StartPageNavigation().allows(url, mainFrame, userClicked), allowed);
        // The whole list is compared, so a second launch of the same address fails the row as
        // well.
        QCOMPARE(opened_, launched ? QList<QUrl>{url} : QList<QUrl>{});
    }

    void failureText() {
        const QString text = StartPageNavigation().failureText(u"메시지"_s);
        QCOMPARE(text, StartPageNavigation::FailurePrefix + u"메시지"_s +
                           StartPageNavigation::FailureSuffix);
    }

private:
    QList<QUrl> opened_;
};

QTEST_GUILESS_MAIN(StartPageNavigationTest)
#include "StartPageNavigationTest.moc"
