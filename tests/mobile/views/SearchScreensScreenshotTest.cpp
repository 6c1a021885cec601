/*
 * Runs the whole app against a peer that serves five made-up places, drives it with clicks, and
 * saves a light and a dark picture of four screens. initTestCase starts the peer and then the app
 * once, and both test functions share that one window. They depend on their order: search leaves
 * the result page sorted by distance, and entity goes on from that page. Before a picture is
 * taken, the code waits for the page to stop being busy and, where needed, for the cards or tabs
 * to appear.
 */
#include "app/App.h"
#include "mobile/viewmodels/ShellFixture.h"
#include "mobile/views/Screenshots.h"
#include "mobile/views/VisualTree.h"
#include "mobile/views/WindowInput.h"
#include "records/EntityDetail.h"
#include "services/ProfileStore.h"
#include "support/WebTestMain.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchResultItemViewModel.h"
#include "viewmodels/SearchViewModel.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;

namespace {

// The strings are taken by value and moved into the record. Left-out arguments give a null hint
// and a field that can be edited.
Ref<FormField> Field(QString id, QString label, QString value, FormFieldKind kind,
                     QString hint = {}, bool readOnly = false) {
    return FormField{.Id = std::move(id),
                     .Label = std::move(label),
                     .Value = std::move(value),
                     .Kind = kind,
                     .Hint = std::move(hint),
                     .FieldFlag = readOnly};
}

// A concert hall with a form in every field state, and four more places to find.
ServiceContent Places() {
    ServiceContent content;
    content.Status = ServerStatus{.DisplayName = u"우리 동네 안내"_s};
    // Sets the optional members too, so that the details screen has much to draw. Its distance of
    // 0.4 is the smallest of the five, and entity() expects this title on the first card after the
    // sort by distance.
    const EntityInfo hall{.Id = u"hall"_s,
                          .Category = EntityCategory(3),
                          .Reference = u"SJ-0412"_s,
                          .Title = u"세종문화회관 대극장"_s,
                          .Url = u"https://example.org/places/hall"_s,
                          .InfoLine1 = u"화–일 10:00–20:00"_s,
                          .InfoLine2 = u"월요일 휴관"_s,
                          .Address = u"서울특별시 종로구 세종대로 175"_s,
                          .Subtitle = u"공연장 · 종로구"_s,
                          .Keywords = TextArray(QStringList{u"공연"_s, u"클래식"_s, u"뮤지컬"_s}),
                          .TagNames = TextArray(QStringList{u"주차 가능"_s, u"야간 공연"_s}),
                          .IsFollowed = true,
                          .HasForm = true,
                          .Distance = 0.4,
                          .Item = u"광화문 가을 음악회"_s,
                          .ParentId = u"item-12"_s};
    // entity() compares the number of fields with 6, so a field added or removed here has to be
    // counted there too. The rows differ on purpose of layout: an empty value with a hint, a
    // read-only one, and a memo with a line break.
    const QList<Ref<FormField>> fields{
        Field(u"date"_s, u"방문 날짜"_s, u"2026-10-03"_s, FormFieldKind::Confirmed),
        Field(u"people"_s, u"방문 인원"_s, u"4명 (어른 2, 어린이 2)"_s, FormFieldKind::Provisional),
        Field(u"with"_s, u"동행"_s, u"가족"_s, FormFieldKind::Plain),
        Field(u"rating"_s, u"만족도"_s, {}, FormFieldKind::Plain,
              u"1에서 5 사이 숫자로 적어 주세요"_s),
        Field(u"number"_s, u"관리 번호"_s, u"SJ-2026-0412"_s, FormFieldKind::Confirmed, {}, true),
        Field(u"memo"_s, u"메모"_s,
              u"2층 발코니석이 잘 보였습니다.\n다음에는 평일 낮 공연을 보고 싶어요."_s,
              FormFieldKind::Plain)};
    content.Entities.append(EntityDetail{
        .Entity = hall,
        .Description =
            u"광화문역 8번 출구에서 걸어서 3분 거리입니다. 차를 가져오시면 서울특별시 "
            u"종로구 세종대로 175 지하 주차장을 이용해 주세요. 단체 관람은 평일 오전에만 "
            u"받습니다."_s,
        .Form = EntityForm{.FormId = u"visit"_s,
                           .Fields = List<FormField>(fields),
                           .Notice = u"2026년 가을 시즌 방문 기록"_s}});
    // Appends to `content` by reference. These places get no form and no description, so only the
    // hall can fill the form screen.
    const auto place = [&](QString id, int category, QString title, QString address,
                           QString subtitle, QStringList tags, double distance) {
        content.Entities.append(
            EntityDetail{.Entity = EntityInfo{.Id = std::move(id),
                                              .Category = EntityCategory(category),
                                              .Title = std::move(title),
                                              .InfoLine1 = u"무료 관람"_s,
                                              .Address = std::move(address),
                                              .Subtitle = std::move(subtitle),
                                              .TagNames = TextArray(tags),
                                              .Distance = distance}});
    };
    // With the hall these four make the five cards that search() waits for. Their distances, 4.8,
    // 7.1, 325.0 and 140.2, are not in rising order, so sorting by distance does not just repeat
    // this list.
    place(u"museum"_s, 3, u"국립중앙박물관"_s, u"서울특별시 용산구 서빙고로 137"_s, u"박물관"_s,
          {u"무료 관람"_s, u"휠체어 대여"_s}, 4.8);
    place(u"forest"_s, 10, u"서울숲"_s, u"서울특별시 성동구 뚝섬로 273"_s, u"공원"_s, {}, 7.1);
    place(u"cinema"_s, 3, u"영화의전당"_s, u"부산광역시 해운대구 수영강변대로 120"_s, u"영화관"_s,
          {u"야외 상영"_s}, 325.0);
    place(u"garden"_s, 10, u"한밭수목원"_s, u"대전광역시 서구 둔산대로 169"_s, u"수목원"_s,
          {u"산책로"_s}, 140.2);
    return content;
}

} // namespace

// Light and dark screenshots of the search and entity screens in the app's window, on the real
// pages against the service peer on loopback, for review.
class SearchScreensScreenshotTest : public QObject {
    Q_OBJECT

private:
    // Optional, so that the peer starts in initTestCase and not with the test object, and can be
    // ended after the app.
    std::optional<ShellFixture> fixture_;
    std::unique_ptr<App> app_;

    ShellViewModel& Shell() { return *app_->Shell(); }
    QQuickWindow& Window() { return *app_->MainWindow(); }
    // Ends the program when the name is not found, so callers use the result without a null check.
    // Of several items with the name it gives the first one in the tree.
    QQuickItem* Item(const char* name) {
        const QList<QQuickItem*> found = VisualTree::ItemsNamed(Window().contentItem(), name);
        if (found.isEmpty())
            qFatal("the window shows no %s", name);
        return found.first();
    }
    void Click(QQuickItem* item) { WindowInput::Click(Window(), item); }
    // The card the result list shows for `row` now. The list reuses its delegates: one waiting in
    // its pool stays in the item tree, where a card of another row may be drawn.
    QQuickItem* CardOf(int row) {
        // Stays null when the list has no card for the row at the moment, which ShowsFirst counts
        // as not shown yet.
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(Item("results"), "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card),
                                  Q_ARG(int, row));
        return card;
    }
    bool ShowsFirst(const QString& title) {
        const QQuickItem* card = CardOf(0);
        return card && card->property("row").value<SearchResultItemViewModel>().Title() == title;
    }
    // Handles events for up to 5 seconds until the page is idle. A page that has not begun its
    // work is idle too, so call this after the step that starts it.
    static bool Settled(const auto& page) {
        return QTest::qWaitFor([&] { return !page.IsBusy(); }, 5000);
    }

    // Scrolls the flickable that holds `item` until the item is at its top, as far as it goes.
    static void ScrollTo(QQuickItem* item) {
        // Walks up the parents by class name, because QQuickFlickable has no public header. Lists
        // match too, as they inherit from it. The item must have such an ancestor.
        QQuickItem* flickable = item->parentItem();
        while (flickable && !flickable->inherits("QQuickFlickable"))
            flickable = flickable->parentItem();
        QQuickItem* content = flickable->property("contentItem").value<QQuickItem*>();
        // The furthest the content can scroll: content 900 high in a view of 600 gives 300, so an
        // item at 450 ends up 150 below the top.
        const qreal end = content->childrenRect().height() - flickable->height();
        const qreal top = item->mapToItem(content, QPointF()).y();
        // Content shorter than the view makes `end` negative; the inner max keeps the upper bound
        // of the clamp from falling below its lower one.
        flickable->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, end)));
    }

    // A failed QVERIFY leaves only this helper: the test counts as failed, but its caller carries
    // on with the next step.
    void SaveScreenshot(const QString& name) {
        QVERIFY(
            Screenshots::SaveLightAndDark(Window(), QStringLiteral(BRENVIK_SCREENSHOT_DIR), name));
    }

private slots:
    void initTestCase() {
        Screenshots::UsePalette(false);
        fixture_.emplace();
        // The content and the saved profile are in place before the app is made, so nothing it
        // reads while starting can miss them.
        fixture_->peer->SetContent(Places());
        Testing::Await(ProfileStore::SaveAsync(fixture_->PeerProfile()));
        app_ = std::make_unique<App>(
            ShellViewModel::Environment{.DefaultAddress = fixture_->peer->BaseUrl().toString(),
                                        .Pages = ShellViewModel::RealSectionPages()});
        app_->OnFrameworkInitializationCompleted(DesktopLifetime{});
        QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    }
    // Qt drops this rule after each test function, so it is set again before each one. The pattern
    // matches any message that is not empty, including the reasons Screenshots prints when it
    // refuses a picture.
    void init() { QTest::failOnWarning(QRegularExpression(u"."_s)); }
    // The app goes first, while the peer it talks to still runs.
    void cleanupTestCase() {
        app_.reset();
        fixture_.reset();
    }

    void search() {
        // As a user would: the start page first, the search tab once it has loaded.
        QQuickItem* start = Item("pageHost")->property("screen").value<QQuickItem*>();
        QVERIFY(start);
        // The property can be null at first, so it is polled, and read again on each try while the
        // progress climbs to 100.
        QTRY_VERIFY_WITH_TIMEOUT(start->property("webView").value<QQuickItem*>(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            start->property("webView").value<QQuickItem*>()->property("loadProgress").toInt() ==
                100,
            10000);
        Click(Item("searchTab"));
        auto* page = qobject_cast<SearchViewModel*>(Shell().CurrentPage());
        QVERIFY(page);
        QVERIFY(Settled(*page));
        // An idle page has its rows, but the list may make the cards a little later, so their
        // number is polled.
        QTRY_COMPARE(VisualTree::ItemsNamed(Window().contentItem(), "resultCard").size(), 5);
        SaveScreenshot(u"search"_s);

        page->setSearchText(u"서울"_s);
        QCoro::waitFor(page->AddSearchTermAsync());
        page->setLocationOverride(u"광화문"_s);
        QCoro::waitFor(page->ApplyLocationOverrideAsync());
        // Index 2 sorts by distance, the order in which the location card shows.
        page->setSortIndex(2);
        QVERIFY(Settled(*page));
        QVERIFY(Item("locationCard")->isVisible());
        SaveScreenshot(u"search-by-distance"_s);
    }

    void entity() {
        auto* search = qobject_cast<SearchViewModel*>(Shell().CurrentPage());
        QVERIFY(search);
        QVERIFY(Settled(*search));
        // The list may still draw the old order just after the page is idle; a click too early
        // would open another place.
        QTRY_VERIFY(ShowsFirst(u"세종문화회관 대극장"_s));
        Click(CardOf(0));
        auto* page = qobject_cast<EntityDetailViewModel*>(Shell().CurrentPage());
        QVERIFY(page);
        QVERIFY(Settled(*page));
        QCOMPARE(page->Fields().Count(), 6);
        SaveScreenshot(u"entity-details"_s);
        Click(Item("formTab"));
        QTRY_VERIFY(Item("formPage")->isVisible());
        // ScrollTo measures heights and positions once, so the form gets a moment to be laid out
        // first.
        QTest::qWait(50);
        ScrollTo(Item("formPage"));
        SaveScreenshot(u"entity-form"_s);
    }
};

BRENVIK_WEB_TEST_MAIN(SearchScreensScreenshotTest)
#include "SearchScreensScreenshotTest.moc"
