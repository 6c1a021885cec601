#include "app/PageHost.h"

#include "PageFixture.h"
#include "WebTestMain.h"
#include "app/ViewTemplates.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/QmlModule.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/ShellViewModel.h"
#include "viewmodels/StartPageViewModel.h"
#include "viewmodels/UpdateNoticeViewModel.h"
#include "viewmodels/ViewModelBase.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;

// Makes the object a row of the app's table shows, a page view model or not, against the service
// peer.
using ObjectMaker = std::function<std::shared_ptr<QObject>(PageFixture&)>;
Q_DECLARE_METATYPE(ObjectMaker)

class TestPage : public ViewModelBase {
    Q_OBJECT
public:
    using ViewModelBase::ViewModelBase;
    QString Title() const override { return QStringLiteral("page"); }
};

class DerivedTestPage : public TestPage {
    Q_OBJECT
public:
    using TestPage::TestPage;
};

class OtherTestPage : public ViewModelBase {
    Q_OBJECT
public:
    using ViewModelBase::ViewModelBase;
    QString Title() const override { return QStringLiteral("other"); }
};

class NotAPage : public ViewModelBase {
    Q_OBJECT
public:
    using ViewModelBase::ViewModelBase;
    QString Title() const override { return {}; }
};

namespace {

const QString PageScreen =
    QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR "/PageScreen.qml")).toString();
const QString OtherScreen =
    QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR "/OtherPageScreen.qml")).toString();

const std::array<ViewTemplates::Row, 2> TestRows{{
    {&TestPage::staticMetaObject, PageScreen},
    {&OtherTestPage::staticMetaObject, OtherScreen},
}};

} // namespace

class PageHostTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_frame;
    PageHost* m_host = nullptr;
    std::optional<PageFixture> m_fixture; // for the tests on real pages

    QString ScreenFile() const {
        return m_host->screen() ? QUrl(qmlContext(m_host->screen())->baseUrl()).fileName()
                                : QString();
    }
    // The path of a screen inside the module.
    static QString InModule(const QUrl& screen) {
        return screen.toString().remove(QStringLiteral("qrc:/Brenvik/Mobile/"));
    }

private slots:
    void initTestCase() { PrepareQmlEngine(m_engine); }

    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QQmlComponent frame(&m_engine, QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR
                                                                          "/PageHostFrame.qml")));
        m_frame.reset(frame.create());
        QVERIFY2(m_frame, qPrintable(frame.errorString()));
        m_host = m_frame->findChild<PageHost*>(QStringLiteral("host"));
        QVERIFY(m_host);
        m_host->setTemplates(TestRows);
    }
    void cleanup() {
        m_frame.reset();
        DeletePages(); // before the peer their clients talk to
        m_fixture.reset();
    }

    void eachTypeItsScreen_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("screen");
        QTest::newRow("page") << "TestPage"
                              << "PageScreen.qml";
        QTest::newRow("derived page: the first row of a base") << "DerivedTestPage"
                                                               << "PageScreen.qml";
        QTest::newRow("other page") << "OtherTestPage"
                                    << "OtherPageScreen.qml";
        QTest::newRow("type without a row") << "NotAPage"
                                            << "";
    }
    void eachTypeItsScreen() {
        QFETCH(QString, type);
        QFETCH(QString, screen);
        std::unique_ptr<ViewModelBase> page;
        if (type == u"TestPage")
            page = std::make_unique<TestPage>();
        else if (type == u"DerivedTestPage")
            page = std::make_unique<DerivedTestPage>();
        else if (type == u"OtherTestPage")
            page = std::make_unique<OtherTestPage>();
        else
            page = std::make_unique<NotAPage>();
        m_host->setPage(page.get());
        QCOMPARE(ScreenFile(), screen);
        if (!screen.isEmpty()) {
            QCOMPARE(m_host->screen()->property("vm").value<QObject*>(), page.get());
            QCOMPARE(m_host->screen()->parentItem(), m_host);
            QCOMPARE(m_host->screen()->size(), QSizeF(200, 300));
        }
        m_host->setPage(nullptr);
        QVERIFY(!m_host->screen());
    }

    void everyChangeBuildsANewScreen() {
        TestPage first;
        TestPage second;
        m_host->setPage(&first);
        QPointer<QQuickItem> firstScreen = m_host->screen();
        m_host->setPage(&second);
        QPointer<QQuickItem> secondScreen = m_host->screen();
        QVERIFY(secondScreen && secondScreen != firstScreen);
        QVERIFY(firstScreen && !firstScreen->isVisible() && !firstScreen->parentItem());
        m_host->setPage(&first);
        QVERIFY(m_host->screen() != firstScreen && m_host->screen() != secondScreen);
        QCOMPARE(m_host->screen()->property("vm").value<QObject*>(), &first);
        QTRY_VERIFY(!firstScreen && !secondScreen);
    }

    void aDroppedPageTakesItsScreenAlong() {
        auto page = std::make_unique<TestPage>();
        TestPage next;
        m_host->setPage(page.get());
        QPointer<QQuickItem> screen = m_host->screen();
        m_host->setPage(&next);
        page.reset();
        QVERIFY(!screen);
    }

    void screenFollowsTheHostSize() {
        TestPage page;
        m_host->setPage(&page);
        m_host->setSize({150, 120});
        QCOMPARE(m_host->screen()->size(), QSizeF(150, 120));
    }

    void appTableEachTypeItsScreenNewEachTimeShown_data() {
        QTest::addColumn<ObjectMaker>("make");
        QTest::addColumn<QString>("screen"); // inside the module; empty: none
        // One row per row of the app's table, and the objects that are not pages.
        QTest::newRow("connect") << ObjectMaker([](PageFixture&) {
            return MakeShared<ConnectPageViewModel>(nullptr, Ref<ConnectionProfile>());
        }) << "views/ConnectPageView.qml";
        QTest::newRow("search") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<SearchViewModel>(nullptr, fixture.Client());
        }) << "views/SearchView.qml";
        QTest::newRow("entity") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<EntityDetailViewModel>(
                fixture.Client(),
                EntityInfo{.Id = QStringLiteral("e1"), .Title = QStringLiteral("세종문화회관")},
                nullptr);
        }) << "views/EntityDetailView.qml";
        QTest::newRow("group") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<GroupDetailViewModel>(
                fixture.Client(),
                GroupInfo{.Id = QStringLiteral("g1"), .GroupName = QStringLiteral("판화 모임")});
        }) << "views/GroupDetailView.qml";
        for (const bool secondary : {false, true})
            QTest::newRow(secondary ? "browse, secondary mode" : "browse, primary mode")
                << ObjectMaker([secondary](PageFixture& fixture) {
                       return MakeShared<BrowsePageViewModel>(nullptr, fixture.Client(), secondary);
                   })
                << "views/BrowsePageView.qml";
        QTest::newRow("feed") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<FeedPageViewModel>(nullptr, fixture.Client());
        }) << "views/FeedPageView.qml";
        QTest::newRow("item") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<ItemDetailViewModel>(
                nullptr, fixture.Client(),
                FeedItem{.Id = QStringLiteral("item-1"), .Name = QStringLiteral("성수 팝업")},
                nullptr);
        }) << "views/ItemDetailView.qml";
        QTest::newRow("start page")
            << ObjectMaker([](PageFixture&) { return MakeShared<StartPageViewModel>(); })
            << "views/StartPageView.qml";
        QTest::newRow("update notice") << ObjectMaker([](PageFixture&) {
            return MakeShared<UpdateNoticeViewModel>(
                UpdateManifest{.Required = true, .MinimumVersion = QStringLiteral("9.0.0")},
                QStringLiteral("1.0.0"));
        }) << "views/UpdateNoticeView.qml";
        QTest::newRow("not a page: the shell") << ObjectMaker([](PageFixture& fixture) {
            return MakeShared<ShellViewModel>(ShellViewModel::Environment{
                .DefaultAddress = fixture.peer->BaseUrl().toString(), .Pages = {}});
        }) << "";
        QTest::newRow("not a page: a row") << ObjectMaker([](PageFixture&) {
            return MakeShared<SelectableOption>(QStringLiteral("k"), QStringLiteral("꼬리표"),
                                                false);
        }) << "";
    }
    void appTableEachTypeItsScreenNewEachTimeShown() {
        QFETCH(ObjectMaker, make);
        QFETCH(QString, screen);
        m_fixture.emplace();
        m_host->setTemplates(ViewTemplates::Rows());
        const std::shared_ptr<QObject> object = make(*m_fixture);
        QCOMPARE(InModule(ViewTemplates::ScreenFor(object.get())), screen);
        auto* page = qobject_cast<ViewModelBase*>(object.get());
        if (!page) {
            QVERIFY(screen.isEmpty());
            return;
        }
        m_host->setPage(page);
        QCOMPARE(InModule(qmlContext(m_host->screen())->baseUrl()), screen);
        QCOMPARE(m_host->screen()->property("vm").value<QObject*>(), page);

        QPointer<QQuickItem> first = m_host->screen();
        m_host->setPage(nullptr);
        m_host->setPage(page);
        QVERIFY(m_host->screen() && m_host->screen() != first);
        QCOMPARE(InModule(qmlContext(m_host->screen())->baseUrl()), screen);
        QCOMPARE(m_host->screen()->property("vm").value<QObject*>(), page);
        QTRY_VERIFY(!first);
    }
};

BRENVIK_WEB_TEST_MAIN(PageHostTest)
#include "PageHostTest.moc"
