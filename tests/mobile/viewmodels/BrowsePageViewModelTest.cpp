/*
 * Drives BrowsePageViewModel against a peer that records requests, and checks both what the page
 * shows and the exact queries it sends. Load puts content on the peer, builds the page, which
 * starts loading by itself, and waits for it to settle. The tests then change properties or run
 * commands, wait with Settle, and read the recorded targets. Settle counts group requests from the
 * start of the test, so its number rises by one for each expected refresh. Hold, Release and
 * ScriptOnce on the peer set up overlapping and failing requests.
 */
#include "viewmodels/BrowsePageViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "records/StringListRequest.h"
#include "services/ILocationProvider.h"
#include "services/LocationOverrideStore.h"
#include "services/LocationService.h"
#include "viewmodels/Command.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include "json/ContractsJsonContext.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// The question mark keeps the facets and my-topics targets, which share the path, out of the group
// requests.
constexpr QByteArrayView GroupsPrefix = "/api/browsing?";
constexpr QByteArrayView SaveTagsTarget = "/api/browsing/my-topics";

// The query of a first page with every switch off, before the optional entries.
QByteArray FirstPage(QByteArrayView mode = "regular", QByteArrayView myTopics = "False") {
    // Targets are compared byte for byte, so the order of the entries and the spelling "False"
    // matter. Tests append the optional entries, as in FirstPage() + "&map=True".
    return "/api/browsing?offset=0&limit=50&sort=featured&my_topics=" + myTopics.toByteArray() +
           "&onlyActive=False&mode=" + mode.toByteArray();
}

// Gives one facet, three topics, one category and groups g1 to gN. With pages of 50, a count of
// 120 makes pages of 50, 50 and 20. The saved list holds topic ids such as "t2".
ServiceContent ContentWith(int groups, QStringList saved = {}) {
    ServiceContent content;
    content.Facets =
        BrowseFacets{.Facets = List<IdNamePair>({IdNamePair{.Id = u"f1"_s, .Name = u"운동"_s}}),
                     .Topics = List<IdNamePair>({IdNamePair{.Id = u"t1"_s, .Name = u"가"_s},
                                                 IdNamePair{.Id = u"t2"_s, .Name = u"나"_s},
                                                 IdNamePair{.Id = u"t3"_s, .Name = u"다"_s}}),
                     .Categories = TextList({u"c1"_s}),
                     .SavedTopics = TextList(std::move(saved))};
    for (int i = 1; i <= groups; ++i) {
        const GroupInfo group{.Id = u"g%1"_s.arg(i), .GroupName = u"모임 %1"_s.arg(i)};
        content.Groups.append(GroupDetail{.Group = group});
    }
    return content;
}

// Puts all groups on a single page whose total equals their number, so that a test can script a
// reply with a notice of its own.
GroupPage PageOf(const ServiceContent& content, QString notice) {
    QList<Ref<GroupInfo>> items;
    for (const Ref<GroupDetail>& detail : content.Groups)
        items << detail->Group;
    return GroupPage{
        .Items = List<GroupInfo>(items), .Total = int(items.size()), .Notice = std::move(notice)};
}

class FixedLocation final : public ILocationProvider {
public:
    QCoro::Task<std::optional<Coordinates>> GetLocationAsync() override {
        // Answers without waiting. The page is expected to send these numbers with five decimals,
        // so 37.5665 becomes 37.56650.
        co_return Coordinates{37.5665, 126.978};
    }
};

} // namespace

class BrowsePageViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<PageFixture>(); }
    // The page goes before the shell it may have as owner, and both before the fixture. The
    // location provider is static and would otherwise carry over into the next test.
    void cleanup() {
        page.reset();
        shell.reset();
        testers.clear();
        DeletePages();
        LocationService::SetProvider(nullptr);
        fixture.reset();
    }

    void newPage_data();
    void newPage();
    void savedTopics_selectedAndSent();
    void topicChoice_turnsMyTagsOffOnce();
    void tags_firstTickAndLastUntick();
    void tags_ticksDuringAHeldSave_saveInOrder();
    void tags_failedSaveKeepsTheTicks();
    void tagSummary_data();
    void tagSummary();
    void distanceSort_data();
    void distanceSort();
    void mapMode_data();
    void mapMode();
    void mapMode_loadMoreContinuesTheListQuery();
    void presentationSwitchedDuringARefresh_data();
    void presentationSwitchedDuringARefresh();
    void openById_andSelection();
    void paging_searchAndTyping();
    void facetsFailure_fixedEntriesOnly();
    void groupFailures_showTheServersText();
    void loadMore_sendsOneRequestAtATime();
    void clearLocationOverride_asksWithoutIt();
    void serverAction();

private:
    // A loaded page over `content`: the initial load and its refresh have ended.
    BrowsePageViewModel* Load(ServiceContent content, bool alternate = false,
                              ShellViewModel* owner = nullptr) {
        // The content must be in place before the page is made, because the page asks for its
        // facets and groups without being told to.
        fixture->peer->SetContent(std::move(content));
        page = MakeShared<BrowsePageViewModel>(owner, fixture->Client(), alternate);
        const QList<QAbstractItemModel*> models{&page->Items(), &page->Facets(), &page->Topics(),
                                                &page->Categories(), &page->SelectableTags()};
        // Attached while the first load is still to come, so the model testers also check the row
        // changes that the load makes.
        for (QAbstractItemModel* model : models)
            testers.push_back(TestModel(model));
        // Null when the page did not settle, so a test can wrap the call in QVERIFY.
        return Settle(1) ? page.get() : nullptr;
    }
    // Waits until `groupRequests` group requests were made and the page is idle.
    bool Settle(int groupRequests) {
        // The number is a total for the whole test and must match exactly: one request too many
        // fails by time-out just as one too few does.
        return QTest::qWaitFor(
            [&] { return GroupTargets().size() == groupRequests && !page->IsBusy(); }, 5000);
    }
    QList<QByteArray> GroupTargets() const {
        QList<QByteArray> targets;
        for (const QByteArray& target : fixture->Targets())
            if (target.startsWith(GroupsPrefix))
                targets << target;
        return targets;
    }
    // Everything sent after a mark taken from RequestCount, status and save requests included, in
    // the order of arrival.
    QList<QByteArray> TargetsSince(qsizetype mark) const { return fixture->Targets().mid(mark); }
    QList<QStringList> SavedSelections() const {
        QList<QStringList> saves;
        for (const RecordedRequest& request : fixture->peer->Server().Requests()) {
            if (request.Target != SaveTagsTarget)
                continue;
            const auto read =
                ContractsJsonContext::Default().Read<Ref<StringListRequest>>(request.Body);
            // A body that cannot be read becomes "?", which makes the comparison fail with a
            // visible value instead of following a null pointer.
            saves << (read.Ok() && read.Value() ? *read.Value()->Topics : QStringList{u"?"_s});
        }
        return saves;
    }
    SelectableOption* Tag(int index) { return page->SelectableTags().At(index); }

    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<ShellViewModel> shell;
    std::shared_ptr<BrowsePageViewModel> page;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

void BrowsePageViewModelTest::newPage_data() {
    QTest::addColumn<bool>("alternate");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("modeText");
    QTest::newRow("regular") << false << "regular"_ba << SharedTexts::BrowsePageTitle.toString()
                             << BrowsePageViewModel::RegularModeText.toString();
    QTest::newRow("events") << true << "evt"_ba << SharedTexts::AltBrowsePageTitle.toString()
                            << BrowsePageViewModel::EventModeText.toString();
}

void BrowsePageViewModelTest::newPage() {
    QFETCH(bool, alternate);
    QFETCH(QByteArray, mode);
    QFETCH(QString, title);
    QFETCH(QString, modeText);
    QVERIFY(Load(ContentWith(2), alternate));
    // The full traffic of a new page: a status request goes before the facets and another before
    // the groups. The mode appears both as the facets' scope and in the group query.
    QCOMPARE(fixture->Targets(),
             (QList<QByteArray>{"/api/status", "/api/browsing/facets?scope=" + mode, "/api/status",
                                FirstPage(mode)}));
    QCOMPARE(page->Title(), title);
    QCOMPARE(page->ModeText(), modeText);
    QCOMPARE(page->IsSecondary(), alternate);
    QCOMPARE(page->IsPrimary(), !alternate);
    QCOMPARE(page->Facets().Rows(),
             (QList<OptionEntry>{{u""_s, BrowsePageViewModel::AllFacetsName.toString()},
                                 {u"f1"_s, u"운동"_s}}));
    // The three topics from the content and the fixed entry for all of them.
    QCOMPARE(page->Topics().Count(), 4);
    // Two fixed entries come before the server's: the one for all categories, with an empty id,
    // and the uncategorised one, "na". This puts c1 at index 2, which other tests use.
    QCOMPARE(page->Categories().Rows(),
             (QList<OptionEntry>{{u""_s, SharedTexts::AllCategoriesName.toString()},
                                 {u"na"_s, BrowsePageViewModel::UncategorisedName.toString()},
                                 {u"c1"_s, u"c1"_s}}));
    QCOMPARE(page->Facet(), page->Facets().At(0));
    QCOMPARE(page->Topic(), page->Topics().At(0));
    QCOMPARE(page->SelectedCategory(), page->Categories().At(0));
    QCOMPARE(page->SelectableTags().Count(), 3);
    QVERIFY(!page->UseMyTags());
    QCOMPARE(page->Items().Count(), 2);
    QCOMPARE(page->StatusText(), u"2"_s + SharedTexts::CountSuffix);
    QVERIFY(!page->HasMore());
}

void BrowsePageViewModelTest::savedTopics_selectedAndSent() {
    // A saved topic turns the switch on during the load, so the first and only group request
    // already carries my_topics=True.
    QVERIFY(Load(ContentWith(1, {u"t2"_s})));
    QVERIFY(!Tag(0)->IsSelected());
    QVERIFY(Tag(1)->IsSelected());
    QVERIFY(page->UseMyTags());
    QCOMPARE(GroupTargets(), QList<QByteArray>{FirstPage("regular", "True")});
    QCOMPARE(page->TagSummary(),
             BrowsePageViewModel::TagSummaryPrefix + u"나"_s + ShellViewModel::UpdateTextEnd);
}

void BrowsePageViewModelTest::topicChoice_turnsMyTagsOffOnce() {
    QVERIFY(Load(ContentWith(1, {u"t1"_s})));
    qsizetype mark = fixture->RequestCount();
    // Index 2 is t2, as index 0 is the entry for all topics. The saved t1 had turned the switch
    // on, and choosing a topic turns it off.
    page->setTopic(page->Topics().At(2));
    QVERIFY(!page->UseMyTags());
    QVERIFY(Settle(2));
    // Two properties changed but only one group request follows, already with the new topic and
    // the switch off.
    QCOMPARE(TargetsSince(mark),
             (QList<QByteArray>{"/api/status", FirstPage("regular", "False") + "&topic=t2"}));

    // The all-entry leaves the switch as it is; an equal entry changes nothing.
    page->setUseMyTags(true);
    QVERIFY(Settle(3));
    page->setTopic(page->Topics().At(0));
    QVERIFY(page->UseMyTags());
    QVERIFY(Settle(4));
    QSignalSpy topicChanged(page.get(), &BrowsePageViewModel::TopicChanged);
    mark = fixture->RequestCount();
    // Built apart from the model's row but equal to the current topic by value, so neither a
    // signal nor a request may follow.
    page->setTopic(OptionEntry(u""_s, BrowsePageViewModel::AllTopicsName.toString()));
    // Gives a wrongly sent request time to arrive before the count is compared.
    QTest::qWait(100);
    QCOMPARE(topicChanged.count(), 0);
    QCOMPARE(fixture->RequestCount(), mark);

    // Entries 8 to 10 in their order.
    page->setFacet(page->Facets().At(1));
    QVERIFY(Settle(5));
    page->setTopic(page->Topics().At(1));
    QVERIFY(Settle(6));
    page->setSelectedCategory(page->Categories().At(2));
    QVERIFY(Settle(7));
    // The switch is off again because t1 was chosen after it had been turned on.
    QCOMPARE(GroupTargets().last(), FirstPage() + "&facet=f1&topic=t1&type=c1");
}

void BrowsePageViewModelTest::tags_firstTickAndLastUntick() {
    QVERIFY(Load(ContentWith(1)));
    qsizetype mark = fixture->RequestCount();
    // The first tick is saved and also turns the switch on. The save goes out before the refresh,
    // so the peer knows the tag when the groups are asked for.
    Tag(1)->setIsSelected(true);
    QVERIFY(Settle(2));
    QCOMPARE(TargetsSince(mark), (QList<QByteArray>{SaveTagsTarget.toByteArray(), "/api/status",
                                                    FirstPage("regular", "True")}));
    QVERIFY(page->UseMyTags());

    mark = fixture->RequestCount();
    // Taking away the last tag saves an empty list and refreshes, but leaves the switch on.
    Tag(1)->setIsSelected(false);
    QVERIFY(Settle(3));
    QCOMPARE(TargetsSince(mark), (QList<QByteArray>{SaveTagsTarget.toByteArray(), "/api/status",
                                                    FirstPage("regular", "True")}));
    QVERIFY(page->UseMyTags());
    QCOMPARE(SavedSelections(), (QList<QStringList>{{u"t2"_s}, {}}));
    // Checks that the peer really stored the empty selection, beyond having received it.
    QCOMPARE(*fixture->peer->Content().Facets->SavedTopics, QStringList{});
}

void BrowsePageViewModelTest::tags_ticksDuringAHeldSave_saveInOrder() {
    QVERIFY(Load(ContentWith(1)));
    // Keeps the first save unanswered while two more ticks arrive.
    fixture->peer->Hold(ServiceOperation::SaveTags);
    Tag(0)->setIsSelected(true);
    QVERIFY(fixture->WaitHeld(ServiceOperation::SaveTags));
    Tag(2)->setIsSelected(true);
    Tag(1)->setIsSelected(true);
    QTest::qWait(100);
    // While one save is under way no other is sent; the later ticks wait.
    QCOMPARE(SavedSelections().size(), 1);
    fixture->peer->Release(ServiceOperation::SaveTags);
    QVERIFY(QTest::qWaitFor([&] { return SavedSelections().size() == 2; }, 5000));
    // The number of refreshes between the two saves is left open; only the last query is checked
    // below.
    QVERIFY(QTest::qWaitFor([&] { return !page->IsBusy() && GroupTargets().size() >= 2; }, 5000));
    // Leaves time for a third save, which would break the comparison that follows.
    QTest::qWait(100);
    // The two waiting ticks go out as one save that holds the whole selection. It lists t1, t2, t3
    // in the order of the topics, although t3 was ticked before t2.
    QCOMPARE(SavedSelections(), (QList<QStringList>{{u"t1"_s}, {u"t1"_s, u"t2"_s, u"t3"_s}}));
    QCOMPARE(*fixture->peer->Content().Facets->SavedTopics,
             (QStringList{u"t1"_s, u"t2"_s, u"t3"_s}));
    QVERIFY(GroupTargets().last().contains("my_topics=True"));
}

void BrowsePageViewModelTest::tags_failedSaveKeepsTheTicks() {
    QVERIFY(Load(ContentWith(1)));
    // Only the next save is refused. The tick stays as the user left it, but the switch stays off
    // and no refresh follows, so the group requests remain at one.
    fixture->peer->ScriptOnce(ServiceOperation::SaveTags, ResultReply(400, u"저장 실패"_s));
    Tag(0)->setIsSelected(true);
    QVERIFY(QTest::qWaitFor([&] { return page->StatusText().contains(u"저장 실패"_s); }, 5000));
    QVERIFY(Tag(0)->IsSelected());
    QVERIFY(!page->UseMyTags());
    QCOMPARE(GroupTargets().size(), 1);
}

void BrowsePageViewModelTest::tagSummary_data() {
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<QString>("expected");
    const QString prefix = BrowsePageViewModel::TagSummaryPrefix.toString();
    const QString end = ShellViewModel::UpdateTextEnd.toString();
    QTest::newRow("none") << QStringList{} << BrowsePageViewModel::NoTagsSummary.toString();
    QTest::newRow("one") << QStringList{u"t3"_s} << prefix + u"다"_s + end;
    // Names follow the order of the topics and not that of the saved list: t3 and t1 give "가, 다".
    // With three tags only the first two are named, followed by the marker.
    QTest::newRow("two") << QStringList{u"t3"_s, u"t1"_s} << prefix + u"가, 다"_s + end;
    QTest::newRow("three") << QStringList{u"t1"_s, u"t2"_s, u"t3"_s}
                           << prefix + u"가, 나"_s + BrowsePageViewModel::MoreTagsMarker + end;
}

void BrowsePageViewModelTest::tagSummary() {
    QFETCH(QStringList, saved);
    QFETCH(QString, expected);
    // Without groups the page still sends its group request, so Load settles as usual.
    QVERIFY(Load(ContentWith(0, saved)));
    QCOMPARE(page->TagSummary(), expected);
}

void BrowsePageViewModelTest::distanceSort_data() {
    QTest::addColumn<int>("sortIndex");
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("provider");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray distance =
        "/api/"
        "browsing?offset=0&limit=50&sort=distance&my_topics=False&onlyActive=False&mode=regular";
    // Distance sorting without any location is still sent as such, with neither a place nor
    // coordinates.
    QTest::newRow("distance, no location") << 2 << QString() << false << distance;
    // The typed place wins over the device's position, which is available here, and is trimmed
    // before it is encoded.
    QTest::newRow("distance, override")
        << 2 << u"  서울역 "_s << true << distance + "&place=%EC%84%9C%EC%9A%B8%EC%97%AD";
    // The comma between the two coordinates is encoded as %2C.
    QTest::newRow("distance, device")
        << 2 << QString() << true << distance + "&near=37.56650%2C126.97800";
    // Other sort orders send no location, even with a place and a device position at hand.
    QTest::newRow("title, override")
        << 3 << u"서울역"_s << true
        << "/api/browsing?offset=0&limit=50&sort=title&my_topics=False&onlyActive=False&mode=regular"_ba;
}

void BrowsePageViewModelTest::distanceSort() {
    QFETCH(int, sortIndex);
    QFETCH(QString, override);
    QFETCH(bool, provider);
    QFETCH(QByteArray, expected);
    // Set before the page is made; cleanup takes it away again.
    if (provider)
        LocationService::SetProvider(std::make_shared<FixedLocation>());
    QVERIFY(Load(ContentWith(1)));
    int groups = 1;
    if (!override.isNull()) {
        page->setLocationOverride(override);
        QCoro::waitFor(page->ApplyLocationOverrideAsync());
        // The label shows the trimmed place, while the property keeps the text as it was typed,
        // spaces included.
        QCOMPARE(page->LocationOverrideLabel(),
                 SharedTexts::LocationOverridePrefix + override.trimmed());
        QCOMPARE(page->LocationOverride(), override);
        // Applying a place refreshes once by itself. With an override the sort change is therefore
        // the third group request, otherwise the second.
        QVERIFY(Settle(++groups));
    } else {
        QCOMPARE(page->LocationOverrideLabel(), SharedTexts::NoLocationOverrideLabel.toString());
    }
    page->setSortIndex(sortIndex);
    QCOMPARE(page->IsDistanceSort(), sortIndex == 2);
    QVERIFY(Settle(++groups));
    QCOMPARE(GroupTargets().last(), expected);
}

void BrowsePageViewModelTest::mapMode_data() {
    QTest::addColumn<QString>("notice");
    QTest::newRow("notice") << u"지도에는 좌표가 있는 모임만 보입니다"_s;
    QTest::newRow("none") << QString();
}

void BrowsePageViewModelTest::mapMode() {
    QFETCH(QString, notice);
    const ServiceContent content = ContentWith(3);
    QVERIFY(Load(content));
    // Scripted after the load, so the reply goes to the map's request and the later return to the
    // list is answered normally.
    fixture->peer->ScriptOnce(ServiceOperation::GetGroups, JsonReply(PageOf(content, notice)));
    const List<GroupInfo> before = page->LastResults();
    QSignalSpy lastResults(page.get(), &BrowsePageViewModel::LastResultsChanged);
    QSignalSpy itemsInserted(&page->Items(), &QAbstractItemModel::rowsInserted);
    // Runs the command as a button would; the refresh for the map follows without a further call.
    page->ShowMapCommand()->execute();
    QVERIFY(Settle(2));
    QCOMPARE(GroupTargets().last(), FirstPage() + "&map=True");
    QCOMPARE(lastResults.count(), 1);
    // The new result must be unequal to the list held before the switch.
    QVERIFY(!(page->LastResults() == before));
    QCOMPARE(page->LastResults()->size(), 3);
    // The count line of the list, with the map's notice.
    const QString count = u"3"_s + SharedTexts::CountSuffix;
    QCOMPARE(page->StatusText(),
             notice.isNull() ? count : count + SharedTexts::PartSeparator + notice);
    QCOMPARE(page->Items().Count(), 3);
    // The map's answer goes to LastResults alone. The three rows are those of the list loaded
    // before, and none were inserted.
    QCOMPARE(itemsInserted.count(), 0);
    QVERIFY(!page->HasMore());

    page->ShowListCommand()->execute();
    QVERIFY(Settle(3));
    QCOMPARE(GroupTargets().last(), FirstPage());
    // Going back asks for the list again but leaves the map's results alone, so the count stays at
    // one.
    QCOMPARE(lastResults.count(), 1);
}

void BrowsePageViewModelTest::mapMode_loadMoreContinuesTheListQuery() {
    QVERIFY(Load(ContentWith(120)));
    // With 120 groups, 50 rows are loaded before the map is shown.
    page->ShowOnMap();
    QVERIFY(Settle(2));
    const List<GroupInfo> markers = page->LastResults();
    const QString status = page->StatusText();
    QCoro::waitFor(page->LoadMoreAsync());
    // Loading more while the map is shown goes on from the 50 rows of the list, so the query has
    // offset=50 and no map entry.
    QCOMPARE(GroupTargets().last(),
             "/api/browsing?offset=50&limit=50&sort=featured&my_topics=False&onlyActive=False&"
             "mode=regular"_ba);
    QCOMPARE(page->Items().Count(), 100);
    QVERIFY(page->HasMore());
    // The new rows go to the list; the markers and the status line stay as the map left them.
    QVERIFY(page->LastResults() == markers);
    QCOMPARE(page->StatusText(), status);
}

void BrowsePageViewModelTest::presentationSwitchedDuringARefresh_data() {
    QTest::addColumn<bool>("startOnMap");
    QTest::newRow("list, then map") << false;
    QTest::newRow("map, then list") << true;
}

void BrowsePageViewModelTest::presentationSwitchedDuringARefresh() {
    QFETCH(bool, startOnMap);
    fixture->peer->SetContent(ContentWith(2));
    // Stops the first group request on its way, so that the presentation can change while it runs.
    fixture->peer->Hold(ServiceOperation::GetGroups);
    page = MakeShared<BrowsePageViewModel>(nullptr, fixture->Client(), false);
    testers.push_back(TestModel(&page->Items()));
    page->setIsMapView(startOnMap); // during the initial load: no refresh of its own
    // Once the request is held, its query is fixed with the first presentation; the switch below
    // can only show in a second one.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetGroups));
    QSignalSpy lastResults(page.get(), &BrowsePageViewModel::LastResultsChanged);
    page->setIsMapView(!startOnMap);
    fixture->peer->Release(ServiceOperation::GetGroups);
    QVERIFY(Settle(2));
    // The first query belongs to the starting presentation and the second to the new one. Starting
    // on the map gives one with map=True, then one without.
    QCOMPARE(GroupTargets(), (QList<QByteArray>{FirstPage() + (startOnMap ? "&map=True" : ""),
                                                FirstPage() + (startOnMap ? "" : "&map=True")}));
    // Only the second answer may be shown. List, then map ends with no rows and two markers; map,
    // then list ends with two rows, no markers and no change of LastResults.
    QCOMPARE(page->Items().Count(), startOnMap ? 2 : 0);
    QCOMPARE(lastResults.count(), startOnMap ? 0 : 1);
    QCOMPARE(page->LastResults()->size(), startOnMap ? 0 : 2);
}

void BrowsePageViewModelTest::openById_andSelection() {
    fixture->peer->SetContent(ContentWith(3));
    shell = std::make_unique<ShellViewModel>(
        ShellViewModel::Environment{.DefaultAddress = fixture->peer->BaseUrl().toString(),
                                    .Now = [] { return std::chrono::steady_clock::now(); },
                                    .Pages = {}});
    QVERIFY(Load(ContentWith(3), false, shell.get()));
    ViewModelBase* const start = shell->CurrentPage();

    // OpenById looks among the map's results, which are empty until the map has been loaded, so
    // the known id g2 does nothing here.
    page->OpenById(u"g2"_s); // no map refresh yet
    QCOMPARE(shell->CurrentPage(), start);

    page->ShowOnMap();
    QVERIFY(Settle(2));
    // Ids are compared by exact case.
    page->OpenById(u"G2"_s);
    QCOMPARE(shell->CurrentPage(), start);
    page->OpenById(u"g2"_s);
    auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
    QVERIFY(group);
    QCOMPARE(group->Group()->Id, u"g2"_s);
    QVERIFY(page->SelectedItem().IsNull());

    QSignalSpy selected(page.get(), &BrowsePageViewModel::SelectedItemChanged);
    // Index 2 is g3. Selecting a row opens its page and then clears the selection, so that the
    // same row can be chosen again.
    page->setSelectedItem(page->Items().At(2));
    group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
    QVERIFY(group);
    QCOMPARE(group->Group()->Id, u"g3"_s);
    QVERIFY(page->SelectedItem().IsNull());
    // One signal for the selection and one for its clearing.
    QCOMPARE(selected.count(), 2);
    // Each of the two opened groups has put the page before it on the stack.
    QCOMPARE(shell->BackStack().size(), 2);
}

void BrowsePageViewModelTest::paging_searchAndTyping() {
    QVERIFY(Load(ContentWith(120)));
    // The line shows the total of 120 from the start, and loading further pages does not change
    // it.
    const QString status = u"120"_s + SharedTexts::CountSuffix;
    QCOMPARE(page->Items().Count(), 50);
    QVERIFY(page->HasMore());
    QCOMPARE(page->StatusText(), status);
    // The second page is full; the third brings the last 20 and ends HasMore.
    for (const int expected : {100, 120}) {
        QCoro::waitFor(page->LoadMoreCommand()->ExecuteAsync());
        QCOMPARE(page->Items().Count(), expected);
        QCOMPARE(page->StatusText(), status);
    }
    QVERIFY(!page->HasMore());
    // The first target is the one from Load. The offset moves on by 50, the number of rows already
    // loaded each time.
    QCOMPARE(GroupTargets().mid(1),
             (QList<QByteArray>{FirstPage().replace("offset=0", "offset=50"),
                                FirstPage().replace("offset=0", "offset=100")}));

    const qsizetype mark = fixture->RequestCount();
    // Typing alone sends nothing; the text is used at the next refresh.
    page->setSearchText(u"모임 1"_s);
    QTest::qWait(100);
    QCOMPARE(fixture->RequestCount(), mark);
    QCoro::waitFor(page->RefreshCommand()->ExecuteAsync());
    // The ending %201 is an encoded space, %20, followed by the digit 1.
    QCOMPARE(GroupTargets().last(), FirstPage() + "&q=%EB%AA%A8%EC%9E%84%201");
    // Text made only of spaces counts as no search, and the q entry is left out.
    page->setSearchText(u"   "_s);
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(GroupTargets().last(), FirstPage());
}

void BrowsePageViewModelTest::facetsFailure_fixedEntriesOnly() {
    // Must be scripted before the page is made, since the page asks for the facets by itself.
    fixture->peer->ScriptOnce(ServiceOperation::GetBrowseFacets,
                              ResultReply(400, u"분류를 읽지 못했습니다"_s));
    fixture->peer->SetContent(ContentWith(2));
    QStringList statuses;
    page = MakeShared<BrowsePageViewModel>(nullptr, fixture->Client(), false);
    connect(page.get(), &BrowsePageViewModel::StatusTextChanged,
            [&] { statuses << page->StatusText(); });
    QVERIFY(Settle(1));
    // The error appears first, and the load then goes on to the groups, whose result replaces it.
    // Looking only at the end would miss the error, so each change is collected.
    QCOMPARE(statuses.size(), 2);
    QVERIFY(statuses.first().contains(u"분류를 읽지 못했습니다"_s));
    QCOMPARE(page->Facets().Count(), 1);
    QCOMPARE(page->Topics().Count(), 1);
    // The fixed entries stay: one each for facets and topics, and two for the categories.
    QCOMPARE(page->Categories().Count(), 2);
    QCOMPARE(page->SelectableTags().Count(), 0);
    // The choices keep their default entry here, and the query at the end carries none of them.
    QCOMPARE(page->Facet(), OptionEntry());
    QCOMPARE(page->Topic(), OptionEntry());
    QCOMPARE(page->SelectedCategory(), OptionEntry());
    QCOMPARE(GroupTargets(), QList<QByteArray>{FirstPage()});
}

void BrowsePageViewModelTest::groupFailures_showTheServersText() {
    // A first page that fails leaves no list to continue.
    fixture->peer->ScriptOnce(ServiceOperation::GetGroups, ResultReply(503, u"점검 중"_s));
    // Load succeeds although the groups failed, because Settle counts requests and not their
    // results.
    QVERIFY(Load(ContentWith(120)));
    QCOMPARE(page->StatusText(), u"점검 중"_s);
    QCOMPARE(page->Items().Count(), 0);
    QCoro::waitFor(page->LoadMoreAsync());
    // The load-more has sent nothing: only the failed first request is on record.
    QCOMPARE(GroupTargets().size(), 1);

    QCoro::waitFor(page->RefreshAsync());
    const QString status = u"120"_s + SharedTexts::CountSuffix;
    QCOMPARE(page->StatusText(), status);
    QCOMPARE(page->Items().Count(), 50);

    // A failed refresh keeps the rows; a failed load-more adds none, and the next one loads.
    fixture->peer->ScriptOnce(ServiceOperation::GetGroups, ResultReply(409, u"목록 오류"_s));
    QCoro::waitFor(page->RefreshAsync());
    QCOMPARE(page->StatusText(), u"목록 오류"_s);
    QVERIFY(!page->IsBusy());
    QCOMPARE(page->Items().Count(), 50);
    fixture->peer->ScriptOnce(ServiceOperation::GetGroups, ResultReply(409, u"더 보기 오류"_s));
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->StatusText(), u"더 보기 오류"_s);
    QCOMPARE(page->Items().Count(), 50);
    // Goes on from the 50 rows that both failures left in place, and brings them to 100.
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->Items().Count(), 100);

    // A load-more that fails after a refresh started shows nothing of it.
    auto more = fixture->LoadMorePassedByRefresh(*page, ServiceOperation::GetGroups);
    QVERIFY(more);
    // Scripted only after the refresh has passed the held load-more, so that the load-more gets
    // this error once it is released.
    fixture->peer->ScriptOnce(ServiceOperation::GetGroups, ResultReply(409, u"더 보기 오류"_s));
    fixture->peer->Release(ServiceOperation::GetGroups);
    QCoro::waitFor(std::move(*more));
    // The late error must not replace the count line, and the rows are the 50 of the newer
    // refresh.
    QCOMPARE(page->StatusText(), status);
    QCOMPARE(page->Items().Count(), 50);
}

// Neither while a refresh runs nor while another load-more runs.
void BrowsePageViewModelTest::loadMore_sendsOneRequestAtATime() {
    // Leaves 50 of the 120 rows loaded, so there is more to fetch and only the running request can
    // stop a load-more.
    QVERIFY(Load(ContentWith(120)));
    for (const bool duringRefresh : {true, false}) {
        fixture->peer->Hold(ServiceOperation::GetGroups);
        // A QCoro task starts running when it is called, so the request is on its way before
        // anything awaits the task.
        QCoro::Task<> running = duringRefresh ? page->RefreshAsync() : page->LoadMoreAsync();
        QVERIFY(fixture->WaitHeld(ServiceOperation::GetGroups));
        const qsizetype before = GroupTargets().size();
        // Must return while the other request is still held; if it waited for that one, the test
        // would hang here, as the release comes later.
        QCoro::waitFor(page->LoadMoreAsync());
        QCOMPARE(GroupTargets().size(), before);
        fixture->peer->Release(ServiceOperation::GetGroups);
        QCoro::waitFor(std::move(running));
    }
    // The refresh gave 50 rows and the first load-more another 50; the refused calls added none.
    QCOMPARE(page->Items().Count(), 100);
    QCoro::waitFor(page->LoadMoreAsync());
    QCOMPARE(page->Items().Count(), 120);
    // The initial load, the refresh and two load-mores.
    QCOMPARE(GroupTargets().size(), 4);
}

void BrowsePageViewModelTest::clearLocationOverride_asksWithoutIt() {
    // A device position is there throughout, so that it can take over once the typed place is
    // cleared.
    LocationService::SetProvider(std::make_shared<FixedLocation>());
    QVERIFY(Load(ContentWith(1)));
    page->setSortIndex(2);
    QVERIFY(Settle(2));
    page->setLocationOverride(u"서울역"_s);
    QCoro::waitFor(page->ApplyLocationOverrideAsync());
    QVERIFY(GroupTargets().last().endsWith("&place=%EC%84%9C%EC%9A%B8%EC%97%AD"));

    QSignalSpy labels(page.get(), &BrowsePageViewModel::LocationOverrideLabelChanged);
    QCoro::waitFor(page->ClearLocationOverrideCommand()->ExecuteAsync());
    QVERIFY(page->LocationOverride().isEmpty());
    // The stored place must go too, and not just the page's own text.
    QVERIFY(LocationOverrideStore::Value().isEmpty());
    QCOMPARE(page->LocationOverrideLabel(), SharedTexts::NoLocationOverrideLabel.toString());
    QVERIFY(!labels.isEmpty());
    // The load, the sort change, the applied place and the clearing make one request each.
    QCOMPARE(GroupTargets().size(), 4);
    // Without the typed place the same sort order falls back to the device's position.
    QVERIFY(GroupTargets().last().endsWith("&near=37.56650%2C126.97800"));
}

void BrowsePageViewModelTest::serverAction() {
    QVERIFY(Load(ContentWith(1)));
    QCoro::waitFor(page->ServerActionCommand()->ExecuteAsync());
    QCOMPARE(page->StatusText(), u"모임 목록을 새로 고쳤습니다."_s);
    // The action shows the server's answer in the status line and does not reload the groups, so
    // the count stays at one after success and, below, after a refusal.
    QCOMPARE(GroupTargets().size(), 1);
    fixture->peer->ScriptOnce(ServiceOperation::RunBrowseAction, ResultReply(409, u"충돌"_s));
    QCoro::waitFor(page->ServerActionAsync());
    QCOMPARE(page->StatusText(), u"충돌"_s); // the server's own text
    QVERIFY(!page->IsBusy());
    QCOMPARE(GroupTargets().size(), 1);
}

QTEST_MAIN(BrowsePageViewModelTest)
#include "BrowsePageViewModelTest.moc"
