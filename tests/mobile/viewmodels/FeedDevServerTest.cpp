/*
 * Runs the feed page and the item page against a real server process, from paging through the feed
 * to editing one item. The feed is loaded to its end, one row is opened through the shell, and the
 * vote and note made on the item page must show up in the feed's row. The item is then reloaded to
 * prove that the server stored both. The session has to start first, because it supplies the
 * profile the client is built from.
 */
#include "mobile/viewmodels/DevServerSession.h"
#include "services/ApiClient.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// The feed and item pages against the built development server over its sealed channel.
class FeedDevServerTest : public QObject {
    Q_OBJECT
private slots:
    void pagesVotesAndSavesANote();
};

void FeedDevServerTest::pagesVotesAndSavesANote() {
    DevServerSession session;
    QVERIFY2(session.Start(), qPrintable(session.error));
    DevServerProcess& server = session.server;
    const Ref<ConnectionProfile> profile = session.profile;
    QVERIFY(!profile->Key.isEmpty());

    {
        // The inner block destroys the shell and drops this function's hold on the feed before the
        // deferred deletes are flushed and the server is stopped.
        ShellViewModel::Environment environment;
        environment.DefaultAddress = server.Address().toString();
        ShellViewModel shell(environment);
        auto feed = MakeShared<FeedPageViewModel>(&shell, ApiClient::Create(*profile));
        QVERIFY(QTest::qWaitFor([&] { return !feed->IsBusy(); }, 20000));
        QVERIFY2(feed->Items().Count() > 0, qPrintable(feed->StatusText()));
        // Each round must add rows, so a load that fails or brings nothing ends the test instead
        // of looping forever.
        while (feed->HasMore()) {
            const qsizetype before = feed->Items().Count();
            QCoro::waitFor(feed->LoadMoreAsync());
            QVERIFY2(feed->Items().Count() > before, qPrintable(feed->StatusText()));
        }
        QCOMPARE(feed->StatusText(), QString::number(feed->Items().Count()) + u"개"_s);

        // The last row, not up-voted: open it, vote, save a note.
        qsizetype index = feed->Items().Count() - 1;
        // Walks back from the end to a row whose vote can still change; it stops at row 0 even if
        // that one is up-voted.
        while (index > 0 && feed->Items().At(index).IsUpvoted())
            --index;
        const QString id = feed->Items().At(index).Record()->Id;
        feed->setSelectedItem(feed->Items().At(index));
        // Selecting the row makes the shell navigate; the cast gives null if the current page is
        // of another type.
        auto* item = qobject_cast<ItemDetailViewModel*>(shell.CurrentPage());
        QVERIFY(item);
        QVERIFY(QTest::qWaitFor([&] { return !item->IsBusy(); }, 20000));
        QCOMPARE(item->Item()->Id, id);
        QVERIFY(item->UpvoteCommand()->canExecute());
        QCoro::waitFor(item->UpvoteCommand()->ExecuteAsync());
        QVERIFY2(item->IsUpvoted(), qPrintable(item->StatusText()));
        // The padding is deliberate: the row and the reloaded item are both expected to hold the
        // note without it.
        item->setNoteText(u"  개발 서버에서 남긴 메모 "_s);
        QCoro::waitFor(item->SaveNoteCommand()->ExecuteAsync());
        QCOMPARE(item->StatusText(), ItemDetailViewModel::NoteSavedText.toString());

        // Read from the list again without a refresh, so the new values can only have come from
        // the item page's edits.
        const FeedItemRow row = feed->Items().At(index);
        QCOMPARE(row.Record()->Id, id);
        QVERIFY(row.IsUpvoted());
        QCOMPARE(row.PreviewText(), u"개발 서버에서 남긴 메모"_s);

        // The server kept both.
        QCoro::waitFor(item->ReloadItemAsync());
        QVERIFY(item->IsUpvoted());
        QCOMPARE(item->Item()->Note, u"개발 서버에서 남긴 메모"_s);
        shell.GoBack();
    }
    // Objects given up with deleteLater are destroyed here, while the server is still running,
    // rather than at some later event loop pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(server.Stop(), qPrintable(server.Printed()));
}

QTEST_GUILESS_MAIN(FeedDevServerTest)
#include "FeedDevServerTest.moc"
