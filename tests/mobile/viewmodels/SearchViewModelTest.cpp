/*
 * Drives the search page against an in-process peer and judges it by two things: the requests the
 * peer recorded and the state the page shows. A new page refreshes by itself, and a refresh sends
 * a status request and then a search, so many checks count requests in steps of two. Tests let
 * that first refresh settle before they change anything. Replies can be held, released or scripted
 * to fail, which lets a test fix the order in which overlapping refreshes and load-mores finish.
 */
#include "viewmodels/SearchViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "records/EntityCategoryCatalog.h"
#include "services/LocationService.h"
#include "viewmodels/AllCategoriesFilterViewModel.h"
#include "viewmodels/CategoryFilterViewModel.h"
#include "viewmodels/Command.h"
#include "viewmodels/Lifetime.h"

#include <QCoroTask>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Brenvik::ServerStatus)
Q_DECLARE_METATYPE(Brenvik::EntityPage)

namespace {

// The query of an untouched page up to, but not including, the sort. Tests append the tail they
// expect and compare the whole target, so an extra or misplaced parameter fails too.
const QByteArray Plain = "/api/entities?offset=0&limit=50&primaryFlag=True&secondFlag=False";

// Answers without suspending. Both coordinates are exact in binary, so their five-decimal text in
// the query shows no rounding.
class FixedLocation final : public ILocationProvider {
public:
    QCoro::Task<std::optional<Coordinates>> GetLocationAsync() override {
        co_return Coordinates{37.5, 127.25};
    }
};

} // namespace

class SearchViewModelTest : public QObject {
    Q_OBJECT
private slots:
    // The status table expects local times, so the zone is fixed before the first conversion.
    void initTestCase() { qputenv("TZ", "Asia/Seoul"); }
    void init() {
        fixture = std::make_unique<PageFixture>();
        // With 50 rows a page, 120 entities give two full pages and a last one of 20.
        fixture->peer->SetContent(ServiceContent::NumberedEntities(120));
    }
    void cleanup() {
        // The provider is static and would carry over into the next test. The pages use the
        // fixture's client, so they are dealt with before the fixture goes.
        LocationService::SetProvider({});
        DeletePages();
        fixture.reset();
    }

    void firstRefresh();
    void heldRefresh_twoFlagFlips();
    void paging_andLoadMoreRules();
    void failures_showTheServersText();
    void chips_one();
    void chips_allTen();
    void chips_tenthThenOneUnticked();
    void sort_data();
    void sort();
    void status_data();
    void status();
    void terms();
    void serverAction();

private:
    // The model testers are attached before the event loop runs again, so they also watch the
    // first rows arrive.
    std::shared_ptr<SearchViewModel> NewPage() {
        auto page = MakeShared<SearchViewModel>(nullptr, fixture->Client());
        itemsTester = TestModel(&page->Items());
        termsTester = TestModel(&page->SearchTerms());
        return page;
    }
    // The condition is tested before any waiting, so this returns at once on an idle page, without
    // running the event loop. It waits for a refresh only if IsBusy is already true when it is
    // called. A timeout gives false, so callers wrap it in QVERIFY.
    static bool Settled(const SearchViewModel& page) {
        return QTest::qWaitFor([&] { return !page.IsBusy(); }, 5000);
    }
    // Relies on the search being the last request of a refresh. last() needs a non-empty list,
    // hence the check.
    QByteArray LastSearch() const {
        const QList<QByteArray> targets = fixture->Targets();
        return targets.isEmpty() ? QByteArray() : targets.last();
    }

    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<QAbstractItemModelTester> itemsTester;
    std::unique_ptr<QAbstractItemModelTester> termsTester;
};

void SearchViewModelTest::firstRefresh() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    QCOMPARE(fixture->Targets(), (QList<QByteArray>{"/api/status", Plain + "&sort=match"}));
    QCOMPARE(page->Items().Count(), 50);
    QVERIFY(page->HasMore());
    QVERIFY(page->AllCategories()->IsSelected());
    QCOMPARE(page->CategoryChips().size(), 10);
    QCOMPARE(page->FilterChips().size(), 11);
    QCOMPARE(page->FilterChips().first(), page->AllCategories());
    QCOMPARE(page->CategoryChips()[3]->Value(), EntityCategoryCatalog::FilterCategories()[3]);
    QCOMPARE(page->Title(), u"통합검색"_s);
}

void SearchViewModelTest::heldRefresh_twoFlagFlips() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    fixture->peer->Hold(ServiceOperation::SearchEntities);
    auto refresh = page->RefreshAsync();
    QVERIFY(fixture->WaitHeld(ServiceOperation::SearchEntities));
    // The flag ends where it began, but the changes still make the running refresh stale. Both
    // fall within that refresh, so they must share one follow-up.
    page->setFirstFilterFlag(false);
    page->setFirstFilterFlag(true);
    const QString status = page->StatusText();
    // Each reply carries the content of its time, so a reply that is shown can be told apart.
    fixture->peer->SetContent(ServiceContent::NumberedEntities(7));
    // Had this reply been shown, the page would hold 7 rows instead of the old 50.
    fixture->peer->ReleaseOne(ServiceOperation::SearchEntities);
    QCoro::waitFor(std::move(refresh));
    QCOMPARE(page->StatusText(), status); // the first reply was dropped
    QCOMPARE(page->Items().Count(), 50);
    QVERIFY(fixture->WaitHeld(ServiceOperation::SearchEntities)); // exactly one more refresh
    fixture->peer->SetContent(ServiceContent::NumberedEntities(3));
    fixture->peer->Release(ServiceOperation::SearchEntities);
    QVERIFY(Settled(*page));
    QCOMPARE(page->Items().Count(), 3);
    QVERIFY(page->StatusText() != status);
    // Two requests each for the first load, the held refresh and the follow-up make 6. A refresh
    // for each flip would make 8.
    QCOMPARE(fixture->Targets().size(), 6);
}

void SearchViewModelTest::paging_andLoadMoreRules() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->Items().Count(), 100);
    QVERIFY(LastSearch().startsWith("/api/entities?offset=50&limit=50&"));
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->Items().Count(), 120);
    QVERIFY(!page->HasMore());

    // Text typed since the refresh is not in a load-more's query.
    page->setSearchText(u"장소"_s);
    QCoro::waitFor(page->LoadMoreAsync());
    // HasMore is already false, yet the request is sent. Its offset is the 120 rows held, and the
    // rest repeats the query of the last refresh.
    QCOMPARE(LastSearch(), QByteArray(Plain).replace("offset=0", "offset=120") + "&sort=match");

    // During a refresh a load-more sends nothing.
    fixture->peer->Hold(ServiceOperation::GetStatus);
    auto refresh = page->RefreshAsync();
    // Status is asked for first, so holding it stops the refresh before its search. The count is
    // taken only once that request has arrived, or it could be blamed on the load-more.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetStatus));
    const qsizetype before = fixture->RequestCount();
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(fixture->RequestCount(), before);
    fixture->peer->Release(ServiceOperation::GetStatus);
    QCoro::waitFor(std::move(refresh));
    QCOMPARE(page->Items().Count(), 50);

    // A load-more whose reply comes after a refresh started is dropped.
    auto more = fixture->LoadMorePassedByRefresh(*page, ServiceOperation::SearchEntities);
    QVERIFY(more);
    QCOMPARE(page->Items().Count(), 50);
    fixture->peer->Release(ServiceOperation::SearchEntities);
    QCoro::waitFor(std::move(*more));
    // Appending the late page would have made 100 rows.
    QCOMPARE(page->Items().Count(), 50);
    QVERIFY(page->HasMore());
}

void SearchViewModelTest::failures_showTheServersText() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    const QString shown = page->StatusText();

    // A failed refresh keeps the rows it had.
    fixture->peer->ScriptOnce(ServiceOperation::SearchEntities, ResultReply(503, u"점검 중"_s));
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(page->StatusText(), u"점검 중"_s);
    QVERIFY(!page->IsBusy());
    QCOMPARE(page->Items().Count(), 50);

    // A failed load-more adds nothing, and the next one loads again.
    QCoro::waitFor(page->RefreshAsync());
    // The scripted failure served one request only, so this refresh succeeds and brings the
    // earlier status text back.
    QCOMPARE(page->StatusText(), shown);
    fixture->peer->ScriptOnce(ServiceOperation::SearchEntities, ResultReply(409, u"목록 오류"_s));
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->StatusText(), u"목록 오류"_s);
    QCOMPARE(page->Items().Count(), 50);
    // The failed call must not move the offset. Asking again from 50 gives 100 rows, while asking
    // from 100 would fetch just the last 20 and give 70.
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->Items().Count(), 100);

    // A load-more that fails after a refresh started shows nothing of it.
    QCoro::waitFor(page->RefreshAsync());
    auto more = fixture->LoadMorePassedByRefresh(*page, ServiceOperation::SearchEntities);
    QVERIFY(more);
    // Scripted only after the helper returns, so that requests made up to then cannot use up the
    // one-shot failure.
    fixture->peer->ScriptOnce(ServiceOperation::SearchEntities, ResultReply(409, u"목록 오류"_s));
    fixture->peer->Release(ServiceOperation::SearchEntities);
    QCoro::waitFor(std::move(*more));
    QCOMPARE(page->StatusText(), shown);
    QCOMPARE(page->Items().Count(), 50);
}

void SearchViewModelTest::chips_one() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    CategoryFilterViewModel* chip = page->CategoryChips()[2];
    chip->setIsSelected(true);
    // Checked before any waiting: ticking a chip clears the all-categories chip within the setter
    // call.
    QVERIFY(!page->AllCategories()->IsSelected());
    QVERIFY(Settled(*page));
    // The pattern runs up to the sort parameter, so no second category may follow this one.
    QVERIFY(LastSearch().contains(
        QByteArray("&category=" + EnumText(chip->Value()).toUtf8() + "&sort=")));
    chip->setIsSelected(false);
    // Unticking the last chip falls back to all categories, which is sent as no category parameter
    // at all.
    QVERIFY(page->AllCategories()->IsSelected());
    QVERIFY(Settled(*page));
    QVERIFY(!LastSearch().contains("category"));
}

void SearchViewModelTest::chips_allTen() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    const qsizetype before = fixture->RequestCount();
    for (CategoryFilterViewModel* chip : page->CategoryChips()) {
        chip->setIsSelected(true);
        // After the tenth chip the page is idle, so this returns without running the event loop
        // and the posted step stays pending for the next checks.
        QVERIFY(Settled(*page));
    }
    QVERIFY(!page->AllCategories()->IsSelected()); // switched by the posted step
    // Nine chips cost a refresh of two requests each. The tenth sends nothing yet, because all ten
    // ticked means the same as no filter.
    QCOMPARE(fixture->RequestCount(), before + 9 * 2);
    // Waiting here runs the event loop and with it the posted step. That step clears ten chips but
    // may cost only one refresh, which brings the total to ten.
    QTRY_VERIFY(page->AllCategories()->IsSelected());
    for (const CategoryFilterViewModel* chip : page->CategoryChips())
        QVERIFY(!chip->IsSelected());
    QVERIFY(Settled(*page));
    QCOMPARE(fixture->RequestCount(), before + 10 * 2);
    QVERIFY(!LastSearch().contains("category"));
}

void SearchViewModelTest::chips_tenthThenOneUnticked() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    // Nothing in this loop waits, so the step posted by the tenth tick is still pending when the
    // next statement runs.
    for (CategoryFilterViewModel* chip : page->CategoryChips())
        chip->setIsSelected(true);
    page->CategoryChips()[0]->setIsSelected(false); // before the posted step runs
    // Lets the posted step run. It has to look at the chips again, find only nine ticked and leave
    // them alone.
    QTest::qWait(50);
    QVERIFY(!page->AllCategories()->IsSelected());
    for (int i = 1; i < 10; ++i)
        QVERIFY(page->CategoryChips()[i]->IsSelected());
    QCOMPARE(page->SelectedCategoryValues().size(), 9);
}

void SearchViewModelTest::sort_data() {
    QTest::addColumn<int>("sort");
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<QByteArray>("tail");
    // The device location is cached for ten minutes: the row without one comes first.
    QTest::newRow("distance without a location")
        << 2 << QString() << false << QByteArray("&sort=distance");
    // The override wins over the device: a provider is set, but only the place is sent and no
    // coordinates.
    QTest::newRow("distance with an override")
        << 2 << u"성수 1가"_s << true
        << QByteArray("&place=%EC%84%B1%EC%88%98%201%EA%B0%80&sort=distance");
    QTest::newRow("distance from the device")
        << 2 << QString() << true << QByteArray("&sort=distance&near=37.50000,127.25000");
    // A place matters only when sorting by distance, so with this sort it is left out of the
    // query.
    QTest::newRow("another sort with an override")
        << 1 << u"성수"_s << true << QByteArray("&sort=recent");
    QTest::newRow("by title") << 3 << QString() << false << QByteArray("&sort=title");
}

void SearchViewModelTest::sort() {
    QFETCH(int, sort);
    QFETCH(QString, override);
    QFETCH(bool, provider);
    QFETCH(QByteArray, tail);
    if (provider)
        LocationService::SetProvider(std::make_shared<FixedLocation>());
    auto page = NewPage();
    QVERIFY(Settled(*page));
    page->setLocationOverride(override);
    QCoro::waitFor(page->ApplyLocationOverrideAsync());
    // A null override, as in the rows without a place, must give the label for the device
    // location.
    QCOMPARE(page->LocationOverrideLabel(),
             override.isNull() ? u"지정 위치 없음 (기기 위치)"_s : u"기준: "_s + override);
    page->setSortIndex(sort);
    QCOMPARE(page->IsDistanceSort(), sort == 2);
    QVERIFY(Settled(*page));
    QCOMPARE(LastSearch(), Plain + tail);
    QCoro::waitFor(page->ClearLocationOverrideAsync());
    QVERIFY(page->LocationOverride().isNull());
    // The store is shared beyond this page, so a value left in it could reach the next row's page.
    QVERIFY(LocationOverrideStore::Value().isNull());
}

void SearchViewModelTest::status_data() {
    QTest::addColumn<ServerStatus>("status");
    QTest::addColumn<EntityPage>("page");
    QTest::addColumn<QString>("text");
    // 00:30 UTC is 09:30 in Seoul, nine hours ahead, on the same date.
    const QDateTime utc(QDate(2026, 3, 1), QTime(0, 30), Qt::OffsetFromUTC, 0);
    QTest::newRow("no time") << ServerStatus{.DisplayName = u"서버"_s} << EntityPage{.Total = 7}
                             << u"서버 · 7건 · 갱신 전"_s;
    QTest::newRow("time in local time, flag")
        << ServerStatus{.DisplayName = u"서버"_s, .UpdatedAt = utc, .StatusFlag = true}
        << EntityPage{.Total = 0} << u"서버 · 0건 · 03.01 09:30 기준 · 일부 지연"_s;
    QTest::newRow("notice") << ServerStatus{.DisplayName = u"서버"_s}
                            << EntityPage{.Total = 120, .Notice = u"거리순입니다."_s}
                            << u"서버 · 120건 · 갱신 전\n거리순입니다."_s;
}

void SearchViewModelTest::status() {
    QFETCH(ServerStatus, status);
    QFETCH(EntityPage, page);
    QFETCH(QString, text);
    // The formatter is static, so these rows need no page and no reply from the peer.
    QCOMPARE(SearchViewModel::FormatStatusText(status, page), text);
}

void SearchViewModelTest::terms() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    qsizetype before = fixture->RequestCount();
    QCoro::waitFor(page->AddSearchTermAsync()); // empty text still refreshes
    QCOMPARE(fixture->RequestCount(), before + 2);
    // Commas and semicolons separate terms, spaces around a term are trimmed while the one inside
    // it stays, and the repeated term is dropped. Three pieces therefore give two terms, in the
    // order typed.
    page->setSearchText(u"장소 1, 서울;장소 1"_s);
    QCoro::waitFor(page->AddSearchTermAsync());
    QCOMPARE(page->SearchTerms().Rows(), (QStringList{u"장소 1"_s, u"서울"_s}));
    QVERIFY(page->SearchText().isNull());
    QVERIFY(page->HasSearchTerms());
    // The terms are joined by a space into one parameter, with spaces sent as %20.
    QVERIFY(LastSearch().contains("&q=%EC%9E%A5%EC%86%8C%201%20%EC%84%9C%EC%9A%B8&"));

    before = fixture->RequestCount();
    QCoro::waitFor(page->RemoveSearchTermAsync(u"없는 말"_s));
    // Neither an unknown term nor a number as the command's argument removes anything, so neither
    // may start a refresh.
    QCoro::waitFor(page->RemoveSearchTermCommand()->ExecuteAsync(QVariant(42)));
    QCOMPARE(fixture->RequestCount(), before);
    QCoro::waitFor(page->RemoveSearchTermCommand()->ExecuteAsync(u"서울"_s));
    QCOMPARE(page->SearchTerms().Rows(), QStringList{u"장소 1"_s});
    QCOMPARE(fixture->RequestCount(), before + 2);
}

void SearchViewModelTest::serverAction() {
    auto page = NewPage();
    QVERIFY(Settled(*page));
    QCoro::waitFor(page->ServerActionAsync());
    QCOMPARE(page->StatusText(), u"검색 색인을 새로 만들었습니다."_s);
    fixture->peer->ScriptOnce(ServiceOperation::RunSearchAction, ResultReply(409, u"작업 중"_s));
    QCoro::waitFor(page->ServerActionAsync());
    QCOMPARE(page->StatusText(), u"작업 중"_s);
    // The busy state has to end after a failed action as well.
    QVERIFY(!page->IsBusy());
}

QTEST_GUILESS_MAIN(SearchViewModelTest)
#include "SearchViewModelTest.moc"
