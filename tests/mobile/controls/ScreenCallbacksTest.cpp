#include "controls/ScreenCallbacks.h"

#include "ShellFixture.h"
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
    ShellFixture m_fixture;
    std::unique_ptr<ShellViewModel> m_shell;
    QList<QUrl> m_opened;
    const QUrl m_address{QStringLiteral("https://example.org/about")};

    std::unique_ptr<ConnectPageViewModel> ConnectPage() {
        return std::make_unique<ConnectPageViewModel>(m_shell.get(), Ref<ConnectionProfile>());
    }
    void Open(ConnectPageViewModel& page) { QCoro::waitFor(page.OpenUri(m_address)); }
    // The callbacks attached to `screen`, as a screen's `ScreenCallbacks.viewModel` makes them.
    static ScreenCallbacks* Attached(QObject* screen) {
        return ScreenCallbacks::qmlAttachedProperties(screen);
    }

private slots:
    void initTestCase() {
        m_shell = m_fixture.MakeShell();
        ExternalAddress::SetLauncher([this](const QUrl& address) { m_opened.append(address); });
    }
    void init() { m_opened.clear(); }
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
        QCOMPARE(m_opened, (QList<QUrl>{m_address, m_address}));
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
             {static_cast<QObject*>(m_shell.get()), static_cast<QObject*>(nullptr)}) {
            callbacks->setViewModel(object);
            QCOMPARE(callbacks->viewModel(), object);
            QVERIFY(!other->OpenUri && !other->CopyText);
            QVERIFY(page->OpenUri && page->CopyText);
            Open(*page);
        }
        QCOMPARE(m_opened, (QList<QUrl>{m_address, m_address}));
    }

    void withoutAWindowOrAScreenNothingOpens() {
        auto page = ConnectPage();
        {
            QQuickItem loose;
            Attached(&loose)->setViewModel(page.get());
            Open(*page);
            QCOMPARE(m_opened.size(), 0);
        }
        Open(*page); // the screen is gone
        QCOMPARE(m_opened.size(), 0);
    }

    void copiesThroughTheClipboardOnlyWhenShown() {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto page = ConnectPage();
        QQuickItem loose;
        Attached(&loose)->setViewModel(page.get());
        QCoro::waitFor(page->CopyText(QStringLiteral("loose")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QQuickWindow window;
        loose.setParentItem(window.contentItem());
        QCoro::waitFor(page->CopyText(QStringLiteral("https://example.org")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://example.org"));
    }

    void onlyAcceptedAddressesOpen() {
        QQuickWindow window;
        auto page = ConnectPage();
        Attached(window.contentItem())->setViewModel(page.get());
        QCoro::waitFor(page->OpenUri(QUrl(QStringLiteral("javascript:alert(1)"))));
        QCoro::waitFor(page->OpenUri(QUrl(QStringLiteral("file:///etc/passwd"))));
        QCOMPARE(m_opened.size(), 0);
    }
};

QTEST_MAIN(ScreenCallbacksTest)
#include "ScreenCallbacksTest.moc"
