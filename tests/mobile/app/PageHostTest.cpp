#include "app/PageHost.h"

#include "app/ViewTemplates.h"
#include "mobile/viewmodels/PageFixture.h"
#include "support/WebTestMain.h"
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
    QQmlEngine engine_;
    std::unique_ptr<QObject> frame_;
    PageHost* host_ = nullptr;
    std::optional<PageFixture> fixture_; // for the tests on real pages

    QString ScreenFile() const {
        return host_->screen() ? QUrl(qmlContext(host_->screen())->baseUrl()).fileName()
                               : QString();
    }
    // The path of a screen inside the module.
    static QString InModule(const QUrl& screen) {
        return screen.toString().remove(QStringLiteral("qrc:/Brenvik/Mobile/"));
    }

private slots:
    void initTestCase() { PrepareQmlEngine(engine_); }

    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QQmlComponent frame(&engine_, QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR
                                                                         "/PageHostFrame.qml")));
        frame_.reset(frame.create());
        QVERIFY2(frame_, qPrintable(frame.errorString()));
        host_ = frame_->findChild<PageHost*>(QStringLiteral("host"));
        QVERIFY(host_);
        host_->setTemplates(TestRows);
    }
    void cleanup() {
        frame_.reset();
        DeletePages(); // before the peer their clients talk to
        fixture_.reset();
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
        host_->setPage(page.get());
        QCOMPARE(ScreenFile(), screen);
        if (!screen.isEmpty()) {
            QCOMPARE(host_->screen()->property("vm").value<QObject*>(), page.get());
            QCOMPARE(host_->screen()->parentItem(), host_);
            QCOMPARE(host_->screen()->size(), QSizeF(200, 300));
        }
        host_->setPage(nullptr);
        QVERIFY(!host_->screen());
    }

    void everyChangeBuildsANewScreen() {
        TestPage first;
        TestPage second;
        host_->setPage(&first);
        QPointer<QQuickItem> firstScreen = host_->screen();
        host_->setPage(&second);
        QPointer<QQuickItem> secondScreen = host_->screen();
        QVERIFY(secondScreen && secondScreen != firstScreen);
        QVERIFY(firstScreen && !firstScreen->isVisible() && !firstScreen->parentItem());
        host_->setPage(&first);
        QVERIFY(host_->screen() != firstScreen && host_->screen() != secondScreen);
        QCOMPARE(host_->screen()->property("vm").value<QObject*>(), &first);
        QTRY_VERIFY(!firstScreen && !secondScreen);
    }

    void aDroppedPageTakesItsScreenAlong() {
        auto page = std::make_unique<TestPage>();
        TestPage next;
        host_->setPage(page.get());
        QPointer<QQuickItem> screen = host_->screen();
        host_->setPage(&next);
        page.reset();
        QVERIFY(!screen);
    }

    void screenFollowsTheHostSize() {
        TestPage page;
        host_->setPage(&page);
        host_->setSize({150, 120});
        QCOMPARE(host_->screen()->size(), QSizeF(150, 120));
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
        fixture_.emplace();
        host_->setTemplates(ViewTemplates::Rows());
        const std::shared_ptr<QObject> object = make(*fixture_);
        QCOMPARE(InModule(ViewTemplates::ScreenFor(object.get())), screen);
        auto* page = qobject_cast<ViewModelBase*>(object.get());
        if (!page) {
            QVERIFY(screen.isEmpty());
            return;
        }
        host_->setPage(page);
        QCOMPARE(InModule(qmlContext(host_->screen())->baseUrl()), screen);
        QCOMPARE(host_->screen()->property("vm").value<QObject*>(), page);

        QPointer<QQuickItem> first = host_->screen();
        host_->setPage(nullptr);
        host_->setPage(page);
        QVERIFY(host_->screen() && host_->screen() != first);
        QCOMPARE(InModule(qmlContext(host_->screen())->baseUrl()), screen);
        QCOMPARE(host_->screen()->property("vm").value<QObject*>(), page);
        QTRY_VERIFY(!first);
    }
};

BRENVIK_WEB_TEST_MAIN(PageHostTest)
#include "PageHostTest.moc"
