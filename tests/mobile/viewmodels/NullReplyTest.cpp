/*
 * Feeds each page replies in which one record position is null. The data functions fetch a good
 * reply from a peer with the sample content, write it back to JSON and add one test row per null
 * position. Each test scripts that body for its operation, opens the page, waits until it is idle,
 * and then reads what a screen would read and runs the page's own operations. Exceptions that
 * escape a detached task are collected on the side and fail the row in cleanup, so a page cannot
 * break unnoticed in the background.
 */
#include "controls/document/DocumentRenderPlan.h"
#include "controls/web/MapBridge.h"
#include "mobile/viewmodels/PageFixture.h"
#include "support/DetachedTask.h"
#include "support/NullPositions.h"
#include "support/PeerSetUp.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/FeedQuery.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "wire/ApiProtocol.h"

#include "json/ContractsJsonContext.h"
#include <QCoroTask>
#include <QTest>
#include <functional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Brenvik::Testing::ServiceOperation)

// Every page against replies with null at each record position of the sample content: no page
// crashes, and each shows usable rows or a status text.
namespace {

const QString FeedItemId = u"f034"_s; // has related entities
const QString GroupId = u"g01"_s;     // has entries with documents
const QString EntityId = u"e02"_s;    // has a form

// Loads the content anew on each call, so records from two calls are different objects. Without
// the content no test table could be built, hence the abort.
ServiceContent Sample() {
    QString error;
    std::optional<ServiceContent> content = ServiceContent::Load(SampleContentFolder(), error);
    if (!content)
        qFatal("sample content: %s", qPrintable(error));
    return *content;
}

Ref<FeedItem> SampleItem(const QString& id) {
    // The loop binds to a data member of the temporary, which keeps the whole content alive until
    // the loop ends. The returned Ref then keeps the item.
    for (const Ref<FeedItem>& item : Sample().FeedItems)
        if (item->Id == id)
            return item;
    qFatal("no sample item");
}

Ref<GroupInfo> SampleGroup() {
    for (const Ref<GroupDetail>& detail : Sample().Groups)
        if (detail->Group->Id == GroupId)
            return detail->Group;
    qFatal("no sample group");
}

Ref<EntityInfo> SampleEntity() {
    for (const Ref<EntityDetail>& detail : Sample().Entities)
        if (detail->Entity->Id == EntityId)
            return detail->Entity;
    qFatal("no sample entity");
}

// The JSON of one reply that the peer gives with the sample content.
using Call = std::function<QCoro::Task<QByteArray>(std::shared_ptr<ApiClient>)>;
// Reads the reply into its typed record and writes that out again, so the nulls are placed in the
// JSON of the contract's own writer.
template <class T> QCoro::Task<QByteArray> Json(QCoro::Task<Ref<T>> reply) {
    const Ref<T> record = co_await std::move(reply);
    co_return ContractsJsonContext::Default().Write(record).Value();
}

QByteArray SampleReply(const Call& call) {
    // Uses a fixture of its own: Qt Test runs the data functions before init, when the member
    // fixture does not exist yet.
    PageFixture fixture;
    fixture.peer->SetContent(Sample());
    return QCoro::waitFor(call(fixture.Client()));
}

// Rows of every null position of the operation's sample reply.
void AddRows(ServiceOperation operation, const QString& label, const Call& call) {
    // The row is named after the label and the path of the null, so a failure names the exact
    // position.
    for (const NullPosition& position : NullPositions(SampleReply(call)))
        QTest::addRow("%s: %s", qPrintable(label), qPrintable(position.Path))
            << operation << position.Body;
}

QueryPairs FirstPage() {
    return {{ApiProtocol::PageOffsetKey, u"0"_s},
            {ApiProtocol::PageSizeKey, QString::number(ApiProtocol::PageLength)}};
}

void AddStatusRow() {
    // Here the whole body is null, not a record within it.
    QTest::newRow("status: (body)") << ServiceOperation::GetStatus << QByteArray("null");
}

void AddColumns() {
    // The order matters: rows stream the operation first and the body second.
    QTest::addColumn<ServiceOperation>("operation");
    QTest::addColumn<QByteArray>("body");
}

// Gives up after five seconds and returns false, so a page that stays busy fails its row and does
// not hang the run.
bool Waited(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
}

} // namespace

class NullReplyTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<PageFixture>();
        fixture->peer->SetContent(Sample());
        // Each row is judged on its own exceptions.
        escaped.clear();
        // Detached tasks have no caller to throw to, so their exceptions arrive here. The handler
        // captures this object, which is why cleanup takes it out again.
        SetEscapedExceptionHandler(
            [this](const QString& what, const QString& message) { escaped << what + message; });
    }
    void cleanup() {
        QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join(u'\n')));
        SetEscapedExceptionHandler({});
        // Pages are deleted before the fixture, which holds the peer they talk to.
        DeletePages();
        fixture.reset();
    }

    void feed_data();
    void feed();
    void item_data();
    void item();
    void browse_data();
    void browse();
    void browseMap_data();
    void browseMap();
    void group_data();
    void group();
    void entity_data();
    void entity();
    void search_data();
    void search();

private:
    // Must run before the page is made, because a page starts loading at once. Operations other
    // than the scripted one still answer from the sample content.
    void Serve() {
        QFETCH(ServiceOperation, operation);
        QFETCH(QByteArray, body);
        fixture->peer->Script(operation, TestReply::Json(body));
    }
    qsizetype Served(ServiceOperation operation) const {
        qsizetype count = 0;
        for (const RecordedRequest& request : fixture->peer->Server().Requests()) {
            QString malformed;
            const std::optional<ServiceRoute> route = MatchRoute(request.Target, malformed);
            // A target that matches no route adds 0, and a match on the operation adds 1.
            count += route && route->Operation == operation;
        }
        return count;
    }

    // The browse page's refreshes have asked for their groups, or failed at their status call
    // (the initial load asks for the status once more).
    bool Refreshed(qsizetype refreshes) const {
        // Refreshed(1) holds at one groups request or two status requests, Refreshed(2) at two or
        // three. A request that has arrived is not yet an applied reply, so callers also wait for
        // the page to be idle.
        return Served(ServiceOperation::GetGroups) == refreshes ||
               Served(ServiceOperation::GetStatus) == refreshes + 1;
    }

    std::unique_ptr<PageFixture> fixture;
    QStringList escaped;
};

void NullReplyTest::feed_data() {
    AddColumns();
    AddStatusRow();
    AddRows(ServiceOperation::GetFeedItems, u"feed"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetFeedItemsAsync(FeedQuery{}.Pairs(0)));
    });
}

void NullReplyTest::feed() {
    Serve();
    const auto feed = MakeShared<FeedPageViewModel>(nullptr, fixture->Client());
    QVERIFY(Waited([&] { return !feed->IsBusy(); }));
    // Both outcomes are allowed: usable rows, or a text that explains their absence. An empty page
    // without a word is the failure.
    QVERIFY(feed->Items().Count() > 0 || !feed->StatusText().isEmpty());
    for (const FeedItemRow& row : feed->Items().Rows())
        QVERIFY(!row.IsNull());
    // With no rows left there is nothing to vote on, and the status text was checked above.
    if (feed->Items().Count() == 0)
        return;
    // An item page's vote replaces the row of its item: the last row, after every other one.
    const auto item = MakeShared<ItemDetailViewModel>(nullptr, fixture->Client(),
                                                      feed->Items().Rows().last().Record(), feed);
    QVERIFY(Waited([&] { return !item->IsBusy(); }));
    // The vote gets a proper reply, so what is tested is the state that the null left behind.
    fixture->peer->ClearScripts();
    QCoro::waitFor(item->UpvoteAsync());
    // Compares identity, not content: the feed must hold the very record of the item page. If a
    // null row before it was dropped, a position counted in the raw reply would miss the last row.
    QVERIFY(feed->Items().Rows().last().Record().IsSameObject(item->Item()));
}

void NullReplyTest::item_data() {
    AddColumns();
    AddRows(ServiceOperation::GetFeedItem, u"item"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetFeedItemAsync(FeedItemId, false));
    });
}

void NullReplyTest::item() {
    // The page opens with a good sample item, so it has something to show even when the whole
    // reply is null.
    Serve();
    const auto page = MakeShared<ItemDetailViewModel>(nullptr, fixture->Client(),
                                                      SampleItem(FeedItemId), nullptr);
    QVERIFY(Waited([&] { return !page->IsBusy(); }));
    // The item is the page's content; its related entities are rows beside it.
    QVERIFY(page->Item()->Name == SampleItem(FeedItemId)->Name || !page->StatusText().isEmpty());
    for (const SearchResultItemViewModel& row : page->Related().Rows())
        QVERIFY(!row.IsNull());
    // What the screen reads of the item, then the operations that change it.
    QVERIFY(!page->ScoreText().isEmpty());
    QVERIFY(page->ScoreBrush().isValid());
    QVERIFY(!page->UpvoteText().isEmpty() && !page->DownvoteText().isEmpty());
    // The values do not matter here; reading them must not fail on a null member.
    page->HasWebsite();
    page->HasLink();
    page->HasSummary();
    // From here on the peer answers normally, so the operations run on whatever the first load
    // left.
    fixture->peer->ClearScripts();
    QCoro::waitFor(page->UpvoteAsync());
    QCoro::waitFor(page->SaveNoteAsync());
    // Either the vote took hold or the page says why not.
    QVERIFY(!page->StatusText().isEmpty() || page->IsUpvoted());
}

void NullReplyTest::browse_data() {
    AddColumns();
    AddStatusRow();
    // The page builds its list from the status, facets and groups replies, so nulls are tried in
    // all three.
    AddRows(ServiceOperation::GetBrowseFacets, u"facets"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetBrowseFacetsAsync(u"regular"_s));
    });
    AddRows(ServiceOperation::GetGroups, u"groups"_s,
            [](std::shared_ptr<ApiClient> api) { return Json(api->GetGroupsAsync(FirstPage())); });
}

void NullReplyTest::browse() {
    Serve();
    const auto page = MakeShared<BrowsePageViewModel>(nullptr, fixture->Client(), false);
    QVERIFY(Waited([&] { return Refreshed(1) && !page->IsBusy(); }));
    QVERIFY(page->Items().Count() > 0 || !page->StatusText().isEmpty());
    for (const BrowseItemRow& row : page->Items().Rows())
        QVERIFY(!row.IsNull());
    // An empty name would pass; a null string would mean that an option was made from a missing
    // record.
    for (const ListModel<OptionEntry>* options :
         {&page->Facets(), &page->Topics(), &page->Categories()})
        for (const OptionEntry& option : options->Rows())
            QVERIFY(!option.Name().isNull());
}

void NullReplyTest::browseMap_data() {
    AddColumns();
    AddRows(ServiceOperation::GetGroups, u"groups"_s, [](std::shared_ptr<ApiClient> api) {
        QueryPairs query = FirstPage();
        // The map query is the first page's query plus this pair, so the nulls go into the reply
        // the map receives.
        query.append({ApiProtocol::MapKey, ApiProtocol::TrueText});
        return Json(api->GetGroupsAsync(query));
    });
}

void NullReplyTest::browseMap() {
    // The scripted body answers the groups call whatever its query, so the list load before the
    // map meets the same nulls.
    Serve();
    const auto page = MakeShared<BrowsePageViewModel>(nullptr, fixture->Client(), false);
    QVERIFY(Waited([&] { return Refreshed(1) && !page->IsBusy(); }));
    page->ShowOnMap();
    // Showing the map starts a second refresh, hence the count of two.
    QVERIFY(Waited([&] { return Refreshed(2) && !page->IsBusy(); }));
    const List<GroupInfo>& groups = page->LastResults();
    QVERIFY(!groups->isEmpty() || !page->StatusText().isEmpty());
    // The script must come out non-empty even when the reply left no groups.
    const QString script = MapBridge::MarkersScript(*groups);
    QVERIFY(!script.isEmpty());
    // The map page asks for a group by its id: each of the sample's, and one that is not there.
    for (const Ref<GroupDetail>& detail : Sample().Groups)
        page->OpenById(detail->Group->Id);
    // An id without a match must be passed over, since the group asked for may be one that the
    // null removed.
    page->OpenById(u"missing"_s);
}

void NullReplyTest::group_data() {
    AddColumns();
    AddRows(ServiceOperation::GetGroup, u"group"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetGroupAsync(GroupId, QString()));
    });
    // One test covers both replies: with a null in the group the documents are good, and with a
    // null in a document the group is good.
    AddRows(ServiceOperation::GetEntryDocument, u"document"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetEntryDocumentAsync(GroupId, 1));
    });
}

void NullReplyTest::group() {
    Serve();
    const auto page = MakeShared<GroupDetailViewModel>(fixture->Client(), SampleGroup());
    QVERIFY(Waited([&] { return !page->IsBusy(); }));
    // Any one of the three will do, as the null may have taken the entries, the description or the
    // whole reply.
    QVERIFY(page->Entries().Count() > 0 || !page->Description().isEmpty() ||
            !page->StatusText().isEmpty());
    QVERIFY(!page->Title().isEmpty() && !page->InfoLine().isEmpty());
    // Read just to show that they cope with missing members.
    page->ProgressText();
    page->Details();
    page->BadgeBrush();
    page->LevelBrush();
    // Each entry left keeps the server's number in its document request.
    for (GroupEntryViewModel* entry : page->Entries().Rows()) {
        QVERIFY(!entry->Name().isNull());
        // Built from the entry's own number, not from its place in the list. If the null removed
        // entry 1, the first row left must ask for 2, where a row index would give 1.
        const QByteArray path =
            (ApiProtocol::GroupPrefix + GroupId + ApiProtocol::EntryInfix +
             QString::number(entry->Entry()->Number) + ApiProtocol::EntryDocumentSuffix)
                .toUtf8();
        // Expanding the entry starts its document request.
        entry->setIsExpanded(true);
        // The loading text is the one state to wait out; success and failure both replace it.
        QVERIFY(Waited([&] { return entry->EntryStatus() != GroupEntryViewModel::LoadingText; }));
        QCOMPARE(fixture->Targets().last(), path);
        // An entry may end with a status and no document, and the render plan below is then given
        // a null pointer.
        QVERIFY(entry->Document() || !entry->EntryStatus().isEmpty());
        // What the document panel makes of it.
        static_cast<void>(DocumentRenderPlan::Build(entry->Document().get(),
                                                    DocumentRenderPlan::DefaultBaseFontSize));
    }
}

void NullReplyTest::entity_data() {
    AddColumns();
    AddRows(ServiceOperation::GetEntity, u"entity"_s,
            [](std::shared_ptr<ApiClient> api) { return Json(api->GetEntityAsync(EntityId)); });
    // Resetting and saving both answer with the form record, so one sample reply serves both
    // operations.
    const Call form = [](std::shared_ptr<ApiClient> api) {
        return Json(api->GetEntityFormAsync(EntityId, false));
    };
    AddRows(ServiceOperation::GetEntityForm, u"reset"_s, form);
    AddRows(ServiceOperation::SaveEntityForm, u"save"_s, form);
}

void NullReplyTest::entity() {
    Serve();
    const auto page = MakeShared<EntityDetailViewModel>(fixture->Client(), SampleEntity(), nullptr);
    QVERIFY(Waited([&] { return !page->IsBusy(); }));
    QVERIFY(page->Fields().Count() > 0 || !page->Description().isEmpty() ||
            !page->StatusText().isEmpty());
    // Runs again after each operation, because a reset or a save may bring new fields. A failed
    // check inside the lambda leaves only the lambda, but the test is still marked as failed.
    const auto readFields = [&] {
        for (const FormFieldViewModel* field : page->Fields().Rows()) {
            field->Label();
            field->Hint();
            field->IsReadOnly();
            QVERIFY(!field->StateText().isEmpty());
            QVERIFY(field->BadgeBrush().isValid());
            QVERIFY(field->ToRecord());
        }
    };
    readFields();
    // Meets the scripted body in the "reset" rows; the save below meets it in the "save" rows.
    QCoro::waitFor(page->ResetFormAsync());
    QVERIFY(page->Fields().Count() > 0 || !page->StatusText().isEmpty());
    readFields();
    QCoro::waitFor(page->SaveFormAsync());
    // No demand is made here that fields remain, only that those present can be read.
    readFields();
}

void NullReplyTest::search_data() {
    AddColumns();
    AddStatusRow();
    AddRows(ServiceOperation::SearchEntities, u"search"_s, [](std::shared_ptr<ApiClient> api) {
        return Json(api->SearchEntitiesAsync({}, 0, 50));
    });
}

void NullReplyTest::search() {
    Serve();
    const auto page = MakeShared<SearchViewModel>(nullptr, fixture->Client());
    QVERIFY(Waited([&] { return !page->IsBusy(); }));
    QVERIFY(page->Items().Count() > 0 || !page->StatusText().isEmpty());
    for (const SearchResultItemViewModel& row : page->Items().Rows()) {
        QVERIFY(!row.IsNull());
        // The two lines are put together from the record's members, so reading them touches the
        // nulled ones.
        row.MetaLine();
        row.TagLine();
    }
    // Asks for more on top of whatever the first load left. There is nothing to compare: an
    // exception, thrown here or collected for cleanup, is what would fail the row.
    QCoro::waitFor(page->LoadMoreAsync());
}

QTEST_MAIN(NullReplyTest)
#include "NullReplyTest.moc"
