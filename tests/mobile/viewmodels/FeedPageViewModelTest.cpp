/*
 * Drives the feed page against a scripted peer and checks the requests it sends as well as the
 * state it shows. A refresh asks for the status and then for the first 50 items, and loading more
 * appends the next page. The held tests stop a reply at the peer, change a filter or start another
 * call meanwhile, and then release it, which makes the overlaps repeatable. The rest cover
 * categories, failures, replacing a row and opening an item through the shell. Tests that compare
 * requests note the request count first and look only at what was sent after it.
 */
#include "viewmodels/FeedPageViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "records/UpdateManifest.h"
#include "support/NotificationRecorder.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// The list request that a page with untouched filters sends on its first refresh.
const QByteArray FirstPage = "/api/feed/list?offset=0&limit=50&vote=all&sort=open&open=True";

// Builds items item-0 to item-(count - 1) with rising scores. The category list names one entry
// twice on purpose, to show that the page does not merge duplicates.
ServiceContent FeedContent(int count) {
    ServiceContent content;
    for (int i = 0; i < count; ++i)
        content.FeedItems.append(FeedItem{.Id = u"item-%1"_s.arg(i),
                                          .Name = u"항목 %1"_s.arg(i),
                                          .Type = i % 2 ? u"행사"_s : u"축제"_s,
                                          .Score = i});
    content.FeedCategories = TextList(QStringList{u"행사"_s, u"축제"_s, u"행사"_s});
    return content;
}

// A shell whose update checks go to the peer.
ShellViewModel::Environment ShellOn(const PageFixture& fixture) {
    ShellViewModel::Environment environment;
    environment.DefaultAddress = fixture.peer->BaseUrl().toString();
    return environment;
}

QStringList Names(const ListModel<OptionEntry>& entries) {
    QStringList names;
    for (const OptionEntry& entry : entries.Rows())
        names << entry.Name();
    return names;
}

} // namespace

class FeedPageViewModelTest : public QObject {
    Q_OBJECT
private slots:
    // A new peer for each test; 120 items make two full pages of 50 and a last one of 20.
    void init() {
        fixture = std::make_unique<PageFixture>();
        fixture->peer->SetContent(FeedContent(120));
    }
    // The order matters: the tester watches a model owned by the page, so it goes first, then the
    // pages, and last the fixture that holds their peer.
    void cleanup() {
        itemsTester.reset();
        DeletePages();
        fixture.reset();
    }

    void firstRefresh_statusThenFirstPage();
    void paging_toTheEnd();
    void modelSignals();
    void heldRefresh_filterChangeAfterQueryBuilt();
    void heldRefresh_secondRefreshDuringStatusCall();
    void heldRefresh_failureAfterAFilterChange_asksAgain();
    void heldRefresh_loadMoreSendsNothing();
    void loadMore_keepsTheShownQuery();
    void categories_fromFirstSuccessOnly();
    void failure_showsMessage();
    void replaceItem_data();
    void replaceItem();
    void selection_opensItemPage();
    void selection_underRequiredUpdate();

private:
    // Attaches a model tester to the page's items, so wrong row signals are caught in each test
    // that uses it. The tester is a member and lives until cleanup or the next call.
    std::shared_ptr<FeedPageViewModel> NewPage(ShellViewModel* shell = nullptr) {
        auto page = MakeShared<FeedPageViewModel>(shell, fixture->Client());
        itemsTester = TestModel(&page->Items());
        return page;
    }
    // Spins the event loop until the page is idle and returns false after five seconds.
    static bool Settled(const FeedPageViewModel& page) {
        return QTest::qWaitFor([&] { return !page.IsBusy(); }, 5000);
    }

    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<QAbstractItemModelTester> itemsTester;
};

void FeedPageViewModelTest::firstRefresh_statusThenFirstPage() {
    auto page = NewPage();
    auto categoriesTester = TestModel(&page->Categories());
    // The page starts its first refresh by itself on construction, so it is busy before the event
    // loop has run.
    QVERIFY(page->IsBusy());
    QVERIFY(Settled(*page));
    QCOMPARE(fixture->Targets(), (QList<QByteArray>{"/api/status", FirstPage}));
    QCOMPARE(page->Items().Count(), 50);
    QVERIFY(page->HasMore());
    // The text shows the total of 120 although only 50 rows are loaded.
    QCOMPARE(page->StatusText(), u"120개"_s);
    QCOMPARE(page->SelectedCategory(), OptionEntry(u""_s, u"전체 분류"_s));
    // The page puts its own entry for all categories, with an empty key, ahead of the server's
    // list, whose order and duplicate are kept.
    QCOMPARE(Names(page->Categories()),
             (QStringList{u"전체 분류"_s, u"행사"_s, u"축제"_s, u"행사"_s}));
    QCOMPARE(page->Items().At(0).Name(), u"항목 0"_s);
}

void FeedPageViewModelTest::paging_toTheEnd() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    // The first load adds 50 rows to the 50 shown, the second only the remaining 20.
    for (const int expected : {100, 120}) {
        QCoro::waitFor(page->LoadMoreAsync());
        QCOMPARE(page->Items().Count(), expected);
    }
    QVERIFY(!page->HasMore());
    QCOMPARE(page->StatusText(), u"120개"_s);
    // HasMore does not block the call: a request at offset 120 still goes out, and its empty reply
    // changes nothing.
    QCoro::waitFor(page->LoadMoreAsync());
    QVERIFY(fixture->Targets().last().startsWith("/api/feed/list?offset=120&limit=50&"));
    QCOMPARE(page->Items().Count(), 120);
    QCOMPARE(page->Items().At(119).Record()->Id, u"item-119"_s);
}

void FeedPageViewModelTest::modelSignals() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    QSignalSpy removed(&page->Items(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&page->Items(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&page->Items(), &QAbstractItemModel::modelReset);
    QCoro::waitFor(page->RefreshAsync());
    // A refresh swaps the rows with one removal and one insertion and never a model reset.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 2);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, so the second page lands
    // at rows 50 to 99.
    QCOMPARE(inserted.last().at(1).toInt(), 50);
    QCOMPARE(inserted.last().at(2).toInt(), 99);
    QCOMPARE(reset.count(), 0);
}

void FeedPageViewModelTest::heldRefresh_filterChangeAfterQueryBuilt() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    const qsizetype before = fixture->RequestCount();
    // Only the list call is held, so the status call passes and the query is already fixed when
    // the filters change below.
    fixture->peer->Hold(ServiceOperation::GetFeedItems);
    page->setSortIndex(1); // starts a refresh; its query is built once the status is in
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItems));
    page->setVoteFilterIndex(1); // after the query was built
    page->setIncludeFlag(false); // collapses into the same one more refresh
    // Lets just the outdated reply through; the follow-up request is then held in its turn, and
    // the page must have stayed busy in between.
    fixture->peer->ReleaseOne(ServiceOperation::GetFeedItems);
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItems));
    QVERIFY(page->IsBusy());
    QCOMPARE(page->StatusText(), u"120개"_s);
    fixture->peer->Release(ServiceOperation::GetFeedItems);
    QVERIFY(Settled(*page));
    // Two filter changes lead to a single follow-up refresh that carries both, not to one refresh
    // each.
    const QList<QByteArray> sent = fixture->Targets().mid(before);
    QCOMPARE(sent,
             (QList<QByteArray>{
                 "/api/status", "/api/feed/list?offset=0&limit=50&vote=all&sort=recent&open=True",
                 "/api/status",
                 "/api/feed/list?offset=0&limit=50&vote=positive&sort=recent&open=False"}));
}

void FeedPageViewModelTest::heldRefresh_secondRefreshDuringStatusCall() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    const qsizetype before = fixture->RequestCount();
    // Holding the status call keeps the refresh at the point before its query is built.
    fixture->peer->Hold(ServiceOperation::GetStatus);
    auto first = page->RefreshAsync();
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetStatus));
    page->setSortIndex(4); // served by the running refresh, whose query is not built yet
    // Returns while the first refresh is still held, and sends nothing of its own: the count shows
    // only the one status call.
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(fixture->RequestCount(), before + 1);
    fixture->peer->Release(ServiceOperation::GetStatus);
    QCoro::waitFor(std::move(first));
    // The one list request already carries sort=old, since the query reads the filters after the
    // status reply.
    QCOMPARE(fixture->Targets().mid(before),
             (QList<QByteArray>{"/api/status",
                                "/api/feed/list?offset=0&limit=50&vote=all&sort=old&open=True"}));
}

void FeedPageViewModelTest::heldRefresh_failureAfterAFilterChange_asksAgain() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    const qsizetype before = fixture->RequestCount();
    fixture->peer->Hold(ServiceOperation::GetFeedItems);
    // Only the first list reply fails; the follow-up gets the normal content.
    fixture->peer->ScriptOnce(ServiceOperation::GetFeedItems, ResultReply(503, u"점검 중"_s));
    page->setSortIndex(1);
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItems));
    // Created after the refresh began, so it records what happens from the filter change on.
    QSignalSpy statuses(page.get(), &FeedPageViewModel::StatusTextChanged);
    page->setVoteFilterIndex(1); // after the query was built; that query's reply fails
    fixture->peer->Release(ServiceOperation::GetFeedItems);
    QVERIFY(Settled(*page));
    QCOMPARE(fixture->Targets().mid(before),
             (QList<QByteArray>{
                 "/api/status", "/api/feed/list?offset=0&limit=50&vote=all&sort=recent&open=True",
                 "/api/status",
                 "/api/feed/list?offset=0&limit=50&vote=positive&sort=recent&open=True"}));
    QCOMPARE(statuses.count(), 0); // the stale failure is not shown
    QCOMPARE(page->StatusText(), u"120개"_s);
}

void FeedPageViewModelTest::heldRefresh_loadMoreSendsNothing() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    fixture->peer->Hold(ServiceOperation::GetStatus);
    auto refresh = page->RefreshAsync();
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetStatus));
    const qsizetype before = fixture->RequestCount();
    // The call completes at once even though the refresh is stuck, and no request is queued for
    // later: 50 rows remain after the release.
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(fixture->RequestCount(), before);
    fixture->peer->Release(ServiceOperation::GetStatus);
    QCoro::waitFor(std::move(refresh));
    QCOMPARE(page->Items().Count(), 50);
}

void FeedPageViewModelTest::loadMore_keepsTheShownQuery() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    page->setSearchText(u"  항목  "_s); // typed, not applied: no refresh
    QCoro::waitFor(page->LoadMoreAsync());
    // Further pages use the query of the rows on show, so the typed text is left out; mixing two
    // queries would put unrelated rows in one list.
    QCOMPARE(fixture->Targets().last(),
             QByteArray("/api/feed/list?offset=50&limit=50&vote=all&sort=open&open=True"));
    // A newly built query does take up the typed text, trimmed.
    QCOMPARE(page->BuildQuery(0).last(), (std::pair{u"q"_s, u"항목"_s}));

    // A refresh that starts while a load-more is on its way drops that reply, which here comes
    // after the refresh's own.
    fixture->peer->Hold(ServiceOperation::GetFeedItems);
    auto more = page->LoadMoreAsync();
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItems));
    page->setSortIndex(2);
    // Waits for two held list calls: the load-more and the one from the new refresh.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItems, 2));
    // Answers the refresh first, so the older load-more reply arrives when the list has already
    // been replaced.
    fixture->peer->ReleaseNewest(ServiceOperation::GetFeedItems);
    QVERIFY(Settled(*page));
    QCOMPARE(page->Items().Count(), 50);
    fixture->peer->Release(ServiceOperation::GetFeedItems);
    QCoro::waitFor(std::move(more));
    // Had the late reply been appended, there would be 100 rows.
    QCOMPARE(page->Items().Count(), 50);
    QCOMPARE(page->Items().At(0).Record()->Id, u"item-0"_s);
}

void FeedPageViewModelTest::categories_fromFirstSuccessOnly() {
    ServiceContent content = FeedContent(3);
    fixture->peer->SetContent(content);
    // Scripted before the page exists, because its constructor starts the refresh that is to fail.
    fixture->peer->ScriptOnce(ServiceOperation::GetStatus, ResultReply(409, u"잠시 멈춤"_s));
    auto page = NewPage();
    QVERIFY(Settled(*page));
    QCOMPARE(page->StatusText(), u"잠시 멈춤"_s);
    // Just the page's own entry for all categories; a failed refresh does not use up the chance to
    // fill the list.
    QCOMPARE(page->Categories().Count(), 1);

    QCoro::waitFor(page->RefreshAsync());
    // The page's own entry plus the three from the server.
    QCOMPARE(page->Categories().Count(), 4);
    // The server's list changes, but categories are taken once, so the entries must stay as they
    // were.
    content.FeedCategories = TextList(QStringList{u"전시"_s});
    fixture->peer->SetContent(content);
    QSignalSpy selected(page.get(), &FeedPageViewModel::SelectedCategoryChanged);
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(Names(page->Categories()),
             (QStringList{u"전체 분류"_s, u"행사"_s, u"축제"_s, u"행사"_s}));

    page->setSelectedCategory(page->Categories().At(1));
    QVERIFY(Settled(*page));
    // The category goes last in the query, as percent-encoded UTF-8.
    QVERIFY(fixture->Targets().last().endsWith("&type=%ED%96%89%EC%82%AC"));
    // An entry equal by value is enough to select it; its empty key drops the type pair from the
    // request.
    page->setSelectedCategory(OptionEntry(u""_s, u"전체 분류"_s));
    QVERIFY(Settled(*page));
    QVERIFY(fixture->Targets().last().endsWith("&open=True"));
    // One signal for each of the two selections, none from the refreshes.
    QCOMPARE(selected.count(), 2);
}

void FeedPageViewModelTest::failure_showsMessage() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    fixture->peer->ScriptOnce(ServiceOperation::GetFeedItems, ResultReply(503, u"점검 중"_s));
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(page->StatusText(), u"점검 중"_s);
    QVERIFY(!page->IsBusy());
    // A failed refresh changes the message only; the rows already loaded stay.
    QCOMPARE(page->Items().Count(), 50);
}

void FeedPageViewModelTest::replaceItem_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("replaced"); // -1: none
    QTest::newRow("found") << u"item-4"_s << 4;
    QTest::newRow("absent") << u"item-999"_s << -1;
    QTest::newRow("null id") << QString() << -1;
    // An empty id is a real value and matches row 2, which has one, while the null id above
    // matches nothing.
    QTest::newRow("empty id") << u""_s << 2;
}

void FeedPageViewModelTest::replaceItem() {
    QFETCH(QString, id);
    QFETCH(int, replaced);
    ServiceContent content = FeedContent(5);
    content.FeedItems[2] = FeedItem{.Id = u""_s, .Name = u"빈 아이디"_s};
    fixture->peer->SetContent(content);
    auto page = NewPage();
    QVERIFY(Settled(*page));
    // A copy of the rows, so that each untouched row can be compared with what it was before the
    // call.
    const QList<FeedItemRow> before = page->Items().Rows();
    QSignalSpy changed(&page->Items(), &QAbstractItemModel::dataChanged);
    const Ref<FeedItem> edited = FeedItem{.Id = id, .Name = u"고친 항목"_s, .MyVote = 1};
    page->ReplaceItem(edited);
    QCOMPARE(changed.count(), replaced < 0 ? 0 : 1);
    for (int i = 0; i < before.size(); ++i) {
        if (i == replaced) {
            // The row must hold the very object that was passed in, not a copy with the same
            // fields.
            QVERIFY(page->Items().At(i).Record().IsSameObject(edited));
            QCOMPARE(changed.first().at(0).toModelIndex().row(), i);
        } else {
            QVERIFY(page->Items().At(i) == before[i]);
        }
    }
}

void FeedPageViewModelTest::selection_opensItemPage() {
    ShellViewModel shell(ShellOn(*fixture));
    auto page = NewPage(&shell);
    QVERIFY(Settled(*page));
    NotificationRecorder recorder(page.get());
    const FeedItemRow row = page->Items().At(3);
    page->setSelectedItem(row);
    // Two nested changes: the page clears the selection while the first change is still under way,
    // so both are announced before either completes. Clearing it lets the same row be selected
    // again later.
    QCOMPARE(recorder.Entries().filter(u"SelectedItem"_s),
             (QStringList{u"changing SelectedItem"_s, u"changing SelectedItem"_s,
                          u"changed SelectedItem"_s, u"notify SelectedItem"_s,
                          u"changed SelectedItem"_s, u"notify SelectedItem"_s}));
    QVERIFY(page->SelectedItem().IsNull());
    auto* item = qobject_cast<ItemDetailViewModel*>(shell.CurrentPage());
    QVERIFY(item);
    // The item page works on the feed's own record object.
    QVERIFY(item->Item().IsSameObject(row.Record()));
}

void FeedPageViewModelTest::selection_underRequiredUpdate() {
    ShellViewModel shell(ShellOn(*fixture));
    // A required update with a minimum of 99.0.0 puts a notice in front that the shell must not
    // leave.
    shell.ShowUpdateNotice(UpdateManifest{.Required = true, .MinimumVersion = u"99.0.0"_s});
    ViewModelBase* notice = shell.CurrentPage();
    auto page = NewPage(&shell);
    QVERIFY(Settled(*page));
    page->setSelectedItem(page->Items().At(0));
    // The selection is cleared even though no item page opens.
    QVERIFY(page->SelectedItem().IsNull());
    QCOMPARE(shell.CurrentPage(), notice);
    QVERIFY(shell.BackStack().isEmpty());
}

QTEST_GUILESS_MAIN(FeedPageViewModelTest)
#include "FeedPageViewModelTest.moc"
