/*
 * Checks that a screen's attached object gives a connect page's view model its OpenUri and
 * CopyText callbacks, and that whether these act depends on the screen being in a window when they
 * are called. One shell serves all the cases, and the launcher set for the run appends addresses
 * to opened_, which init() empties before each case. The page's coroutines are waited for, so
 * their effect is there when the next check runs.
 */
#include "controls/ScreenCallbacks.h"

#include "mobile/viewmodels/ShellFixture.h"
#include "viewmodels/ConnectPageViewModel.h"
#include "viewmodels/ExternalAddress.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>
#include <qcorotask.h>

using namespace Brenvik;
using namespace Brenvik::Testing;

class ScreenCallbacksTest : public QObject {
    Q_OBJECT

private:
    ShellFixture fixture_;
    // Pages take the shell as a raw pointer, so it has to outlive them. It is declared after the
    // fixture that makes it and is therefore destroyed first.
    std::unique_ptr<ShellViewModel> shell_;
    QList<QUrl> opened_;
    const QUrl address_{QStringLiteral("https://example.org/about")};

    std::unique_ptr<ConnectPageViewModel> ConnectPage() {
        return std::make_unique<ConnectPageViewModel>(shell_.get(), Ref<ConnectionProfile>());
    }
    void Open(ConnectPageViewModel& page) { QCoro::waitFor(page.OpenUri(address_)); }
    // The callbacks attached to `screen`, as a screen's `ScreenCallbacks.viewModel` makes them.
    static ScreenCallbacks* Attached(QObject* screen) {
        return ScreenCallbacks::qmlAttachedProperties(screen);
    }

private slots:
    void initTestCase() {
        shell_ = fixture_.MakeShell();
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    }
    void init() { opened_.clear(); }
    // The launcher captures `this`, so it is taken out before the test object goes.
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    void aSecondViewModelGetsTheCallbacksTheFirstKeepsItsOwn() {
        QQuickWindow window;
        auto* callbacks = Attached(window.contentItem());
        auto first = ConnectPage();
        auto second = ConnectPage();
        callbacks->setViewModel(first.get());
        QVERIFY(first->OpenUri && first->CopyText && !second->OpenUri);
        callbacks->setViewModel(second.get());
        QVERIFY(second->OpenUri && second->CopyText);
        Open(*first);
        Open(*second);
        // One address from each page: the first page's callback still works after the attached
        // object has moved on to the second.
        QCOMPARE(opened_, (QList<QUrl>{address_, address_}));
    }

    // Neither an object of another type nor none takes the callbacks from the page that has them,
    // or hands any to another page.
    void anotherObjectChangesNoViewModel() {
        QQuickWindow window;
        ScreenCallbacks* callbacks = Attached(window.contentItem());
        auto page = ConnectPage();
        auto other = ConnectPage();
        callbacks->setViewModel(page.get());
        for (QObject* object :
             {static_cast<QObject*>(shell_.get()), static_cast<QObject*>(nullptr)}) {
            callbacks->setViewModel(object);
            QCOMPARE(callbacks->viewModel(), object);
            QVERIFY(!other->OpenUri && !other->CopyText);
            QVERIFY(page->OpenUri && page->CopyText);
            Open(*page);
        }
        // Two passes with one Open each, so the page opened its address after the shell was set
        // and again after null was set.
        QCOMPARE(opened_, (QList<QUrl>{address_, address_}));
    }

    void withoutAWindowOrAScreenNothingOpens() {
        auto page = ConnectPage();
        {
            // An item with no parent is in no window. The inner scope destroys it while the page
            // still holds its callbacks, which the second Open then calls.
            QQuickItem loose;
            Attached(&loose)->setViewModel(page.get());
            Open(*page);
            QCOMPARE(opened_.size(), 0);
        }
        Open(*page); // the screen is gone
        QCOMPARE(opened_.size(), 0);
    }

    void copiesThroughTheClipboardOnlyWhenShown() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto page = ConnectPage();
        QQuickItem loose;
        Attached(&loose)->setViewModel(page.get());
        QCoro::waitFor(page->CopyText(QStringLiteral("loose")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QQuickWindow window;
        // The callbacks set earlier now find a window, without another setViewModel. setParentItem
        // sets only the visual parent, so the window does not own this stack object.
        loose.setParentItem(window.contentItem());
        QCoro::waitFor(page->CopyText(QStringLiteral("https://example.org")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org"));
    }

    void onlyAcceptedAddressesOpen() {
        QQuickWindow window;
        auto page = ConnectPage();
        Attached(window.contentItem())->setViewModel(page.get());
        // The screen is in a window here, so only the address itself can stop the launch.
        QCoro::waitFor(page->OpenUri(QUrl(QStringLiteral("javascript:alert(1)"))));
        QCoro::waitFor(page->OpenUri(QUrl(QStringLiteral("file:///etc/passwd"))));
        QCOMPARE(opened_.size(), 0);
    }
};

QTEST_MAIN(ScreenCallbacksTest)
#include "ScreenCallbacksTest.moc"
