#include "app/App.h"
#include "app/AppTexts.h"
#include "mobile/viewmodels/ShellFixture.h"
#include "support/WebTestMain.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/StartPageViewModel.h"

#include <QFileOpenEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <thread>

using namespace Brenvik;
using namespace Brenvik::Testing;

// App start-up on the real shell: surfaces, the pending link, activations and the two entry
// points, with the service peer on loopback.
class AppStartupTest : public QObject {
    Q_OBJECT

private:
    std::optional<ShellFixture> fixture_;

    QString LinkNamed(const QString& name) {
        return PairingPeer::AppLink(fixture_->PeerProfile(name));
    }
    std::unique_ptr<App> MakeApp() {
        return std::make_unique<App>(
            ShellViewModel::Environment{.DefaultAddress = fixture_->peer->BaseUrl().toString(),
                                        .Now = [this] { return fixture_->now; },
                                        .Pages = fixture_->TestPages()});
    }
    static ConnectPageViewModel* ConnectPage(App& app) {
        return qobject_cast<ConnectPageViewModel*>(app.Shell()->CurrentPage());
    }
    static bool ShowsAccount(App& app, const QString& name) {
        ConnectPageViewModel* page = ConnectPage(app);
        return page && page->AccountTitle().contains(name);
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        fixture_.reset();
        fixture_.emplace();
    }

    void twoLinksBeforeStartGiveTheSecondOnceAfterTheSurface() {
        App::HandleOpenUri(LinkNamed(QStringLiteral("첫째")));
        App::HandleOpenUri(LinkNamed(QStringLiteral("둘째")));
        QCOMPARE(App::PendingUri(), LinkNamed(QStringLiteral("둘째")));
        auto app = MakeApp();
        std::unique_ptr<QQuickItem> view;
        bool linkBeforeSurface = true;
        app->OnFrameworkInitializationCompleted(ViewFactoryLifetime{[&](MainViewFactory factory) {
            view.reset(factory());
            linkBeforeSurface = !qobject_cast<StartPageViewModel*>(app->Shell()->CurrentPage());
        }});
        QVERIFY(view);
        QVERIFY(!linkBeforeSurface);
        QVERIFY(ShowsAccount(*app, QStringLiteral("둘째"))); // delivered inside start-up
        QVERIFY(!App::PendingUri());
        ViewModelBase* page = app->Shell()->CurrentPage();
        QTest::qWait(50);
        QCOMPARE(app->Shell()->CurrentPage(), page);
        QCOMPARE(app->Shell()->BackStack().size(), 0);
    }

    void aLinkAfterStartArrivesAfterTheRunningWork() {
        auto app = MakeApp();
        app->OnFrameworkInitializationCompleted({});
        App::HandleOpenUri(LinkNamed(QStringLiteral("나중")));
        QVERIFY(!ConnectPage(*app));
        QVERIFY(!App::PendingUri());
        QTRY_VERIFY(ShowsAccount(*app, QStringLiteral("나중")));

        std::thread head([this] { App::HandleOpenUri(LinkNamed(QStringLiteral("다른 스레드"))); });
        head.join();
        QTRY_VERIFY(ShowsAccount(*app, QStringLiteral("다른 스레드")));
    }

    void anEarlyUpdateRequestIsDropped() {
        App::RequestUpdateCheck();
        auto app = MakeApp();
        app->OnFrameworkInitializationCompleted({});
        QTRY_COMPARE(fixture_->ManifestRequests(), 1); // the polling's first check
        fixture_->now += std::chrono::minutes(2);
        QTest::qWait(100);
        QCOMPARE(fixture_->ManifestRequests(), 1);
        App::RequestUpdateCheck();
        QCOMPARE(fixture_->ManifestRequests(), 1); // posted, not run inside the call
        QTRY_COMPARE(fixture_->ManifestRequests(), 2);
    }

    void onlyAFileOpenWithAnAddressIsALink_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("file open with a pairing link") << 0 << true;
        QTest::newRow("file open without an address") << 1 << false;
        QTest::newRow("file open of a local file") << 2 << false;
        QTest::newRow("another event") << 3 << false;
    }
    void onlyAFileOpenWithAnAddressIsALink() {
        QFETCH(int, kind);
        QFETCH(bool, delivered);
        auto app = MakeApp();
        app->OnFrameworkInitializationCompleted({});
        ViewModelBase* start = app->Shell()->CurrentPage();
        if (kind == 0) {
            QFileOpenEvent event(QUrl(LinkNamed(QStringLiteral("열기"))));
            QCoreApplication::sendEvent(qApp, &event);
        } else if (kind == 1) {
            QFileOpenEvent event{QUrl()};
            QCoreApplication::sendEvent(qApp, &event);
        } else if (kind == 2) {
            QFileOpenEvent event(QStringLiteral("/tmp/brenvik:pair"));
            QCoreApplication::sendEvent(qApp, &event);
        } else {
            QEvent event(QEvent::ApplicationActivate);
            QCoreApplication::sendEvent(qApp, &event);
        }
        if (delivered) {
            QTRY_VERIFY(ShowsAccount(*app, QStringLiteral("열기")));
        } else {
            QTest::qWait(50); // what is not a link never arrives
            QVERIFY(!ShowsAccount(*app, QStringLiteral("열기")));
            QCOMPARE(app->Shell()->CurrentPage(), start);
        }
    }

    void theDesktopWindowShowsTheMainView() {
        auto app = MakeApp();
        app->OnFrameworkInitializationCompleted(DesktopLifetime{});
        QQuickWindow* window = app->MainWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->size(), QSize(420, 860));
        QCOMPARE(window->title(), AppTexts::ApplicationName.toString());
        QQuickItem* view = window->contentItem()->childItems().value(0);
        QVERIFY(view && QByteArray(view->metaObject()->className()).startsWith("MainView"));
        QCOMPARE(view->property("vm").value<QObject*>(), app->Shell());
        QCOMPARE(view->size(), QSizeF(420, 860));
    }

    void factoryViewsShareTheShell() {
        auto app = MakeApp();
        MainViewFactory factory;
        app->OnFrameworkInitializationCompleted(
            ViewFactoryLifetime{[&](MainViewFactory given) { factory = std::move(given); }});
        QVERIFY(factory);
        std::unique_ptr<QQuickItem> first(factory());
        std::unique_ptr<QQuickItem> second(factory());
        QVERIFY(first && second && first != second);
        QCOMPARE(first->property("vm").value<QObject*>(), app->Shell());
        QCOMPARE(second->property("vm").value<QObject*>(), app->Shell());
    }

    void aHeadWindowGetsOneMainView() {
        QQuickWindow window;
        window.resize(300, 500);
        {
            auto app = MakeApp();
            app->OnFrameworkInitializationCompleted(HeadWindowLifetime{&window});
            QCOMPARE(window.contentItem()->childItems().size(), 1);
            QCOMPARE(window.contentItem()->childItems().first()->size(), QSizeF(300, 500));
            QVERIFY(!app->MainWindow());
            qDeleteAll(window.contentItem()->childItems()); // the head's window outlives the app
        }
    }

    void withoutASurfaceAPendingLinkStillArrives() {
        App::HandleOpenUri(LinkNamed(QStringLiteral("창 없음")));
        auto app = MakeApp();
        app->OnFrameworkInitializationCompleted({});
        QVERIFY(!app->MainWindow());
        QVERIFY(ShowsAccount(*app, QStringLiteral("창 없음")));
    }
};

BRENVIK_WEB_TEST_MAIN(AppStartupTest)
#include "AppStartupTest.moc"
