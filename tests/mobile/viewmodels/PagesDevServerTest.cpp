/*
 * Drives the real view models against a running development server and compares what the pages
 * show with sample content loaded separately by initTestCase. walkThroughThePages starts the
 * server, builds a shell and calls the steps in a fixed order, each working on the page the shell
 * currently shows. The steps pass pages on through members: SearchToEntity sets entity for the
 * step after it, and BrowseListAndMap sets browse for the two group steps. A step therefore runs
 * only when those before it passed, and the later ones cannot run alone.
 */
#include "mobile/viewmodels/DevServerSession.h"
#include "peer/ServiceContent.h"
#include "services/ApiClient.h"
#include "support/PeerSetUp.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include "json/ContractsJsonContext.h"
#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// The upper limit, in milliseconds, of each wait here. A wait ends as soon as its condition holds,
// so a generous limit costs time only when something fails.
constexpr int Patience = 20000;

// idOf tells where the id sits, as the detail records keep it in a nested record. The result
// points to a record held by the list and stays valid only as long as that record does; it is null
// when no id matches.
template <class T, class Id>
const T* FindById(const QList<Ref<T>>& list, const Id& idOf, const QString& id) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Ref<T>& record) { return idOf(*record) == id; });
    return found == list.end() ? nullptr : found->get();
}

const EntityDetail* ContentEntity(const ServiceContent& content, const QString& id) {
    return FindById(
        content.Entities, [](const EntityDetail& d) { return d.Entity->Id; }, id);
}

const GroupDetail* ContentGroup(const ServiceContent& content, const QString& id) {
    return FindById(
        content.Groups, [](const GroupDetail& d) { return d.Group->Id; }, id);
}

// The JSON form, which compares nested collections by content (records compare them by identity).
template <class T> QByteArray Json(const T& value) {
    return ContractsJsonContext::Default().Write(value).Value();
}

} // namespace

// A walk through the pages against the built development server, each step compared with the
// sample content it serves: search, entity (reset, save, parent item), browse list, map, a group
// opened from a row and one from a map marker, an entry's document.
class PagesDevServerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void walkThroughThePages();

private:
    // The checks of one step; each leaves the page it opened as the shell's current page.
    void SearchToEntity();
    void EntityResetSaveAndParent();
    void BrowseListAndMap();
    void GroupFromARow();
    void GroupFromAMarkerAndADocument();
    // The group page that the shell shows, loaded and compared with the served group `id`.
    GroupDetailViewModel* LoadedGroup(const QString& id);

    // Filled once by initTestCase and only read afterwards. The steps hold pointers and references
    // into it, so it must not change during the walk.
    ServiceContent content;
    // Not owned: it points to the shell on the stack of walkThroughThePages and is set back to
    // null before that shell ends.
    ShellViewModel* shell = nullptr;
    // This page and the next are taken from the shell's current page by the step that opens them,
    // and used by later steps without another lookup.
    EntityDetailViewModel* entity = nullptr;
    BrowsePageViewModel* browse = nullptr;
};

void PagesDevServerTest::initTestCase() {
    QString error;
    // An empty result means the content could not be loaded, and error then serves as the failure
    // message.
    std::optional<ServiceContent> sample = ServiceContent::Load(SampleContentFolder(), error);
    QVERIFY2(sample, qPrintable(error));
    content = std::move(*sample);
}

void PagesDevServerTest::walkThroughThePages() {
    DevServerSession session;
    QVERIFY2(session.Start(), qPrintable(session.error));
    {
        // The inner block ends the shell before the server is stopped, so that the pages are
        // released while the server still answers.
        ShellViewModel::Environment environment;
        environment.DefaultAddress = session.server.Address().toString();
        environment.Pages = ShellViewModel::RealSectionPages();
        ShellViewModel shellModel(environment);
        shell = &shellModel;
        shell->OpenConnection(ApiClient::Create(*session.profile));

        SearchToEntity();
        // A failed check returns only from its own step, so the walk has to ask before going on.
        // Without this, a later step could use entity or browse while it is still null.
        if (!QTest::currentTestFailed())
            EntityResetSaveAndParent();
        if (!QTest::currentTestFailed())
            BrowseListAndMap();
        if (!QTest::currentTestFailed())
            GroupFromARow();
        if (!QTest::currentTestFailed())
            GroupFromAMarkerAndADocument();
        shell = nullptr;
    }
    // Pages go with deleteLater, and no event loop runs between here and Stop, so the pending
    // deletions are carried out by hand. That ends the pages before the server goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(session.server.Stop(), qPrintable(session.server.Printed()));
}

void PagesDevServerTest::SearchToEntity() {
    shell->ShowSearch();
    auto* search = qobject_cast<SearchViewModel*>(shell->CurrentPage());
    QVERIFY(search);
    // No command is run: showing the page is enough to make it load results.
    QVERIFY(QTest::qWaitFor([&] { return !search->IsBusy(); }, Patience));
    QVERIFY2(search->Items().Count() > 0, qPrintable(search->StatusText()));

    // The first result with a form and a parent item.
    const EntityDetail* served = nullptr;
    qsizetype index = 0;
    // The increment still runs after a match, before served is tested, so index ends one past the
    // row found. A match in row 2 leaves index at 3, hence At(index - 1) further down.
    for (; index < search->Items().Count() && !served; ++index) {
        const Ref<EntityInfo>& row = search->Items().At(index).Record();
        const EntityDetail* detail = ContentEntity(content, row->Id);
        QVERIFY2(detail, qPrintable(row->Id));
        QCOMPARE(Json(row), Json(detail->Entity));
        // The next step needs both: form fields to edit, reset and save, and a parent item to
        // open.
        if (detail->Form && !row->ParentId.isNull())
            served = detail;
    }
    QVERIFY(served);
    search->setSelectedItem(search->Items().At(index - 1));
    // Selecting a row opens its page and leaves no selection behind.
    QVERIFY(search->SelectedItem().IsNull());
    entity = qobject_cast<EntityDetailViewModel*>(shell->CurrentPage());
    QVERIFY(entity);
    QVERIFY(QTest::qWaitFor([&] { return !entity->IsBusy(); }, Patience));
    QVERIFY2(entity->StatusText().isNull(), qPrintable(entity->StatusText()));
    QCOMPARE(Json(entity->Entity()), Json(served->Entity));
    // An entity without a description of its own shows the short one from its list record.
    QCOMPARE(entity->Description(),
             served->Description.isNull() ? served->Entity->ShortDescription : served->Description);
    QVERIFY(entity->HasForm());
    QCOMPARE(entity->FormTitle(), served->Form->Notice);
    QCOMPARE(entity->Fields().Count(), served->Form->Fields->size());
    for (qsizetype i = 0; i < entity->Fields().Count(); ++i)
        QCOMPARE(Json(entity->Fields().At(i)->Field()), Json(served->Form->Fields->at(i)));
}

void PagesDevServerTest::EntityResetSaveAndParent() {
    const EntityDetail* served = ContentEntity(content, entity->Entity()->Id);
    const QList<Ref<FormField>>& fields = *served->Form->Fields;

    // Reset: the stored form again, its blank fields counted.
    entity->Fields().At(0)->setValue(u"저장하지 않을 값"_s);
    QCoro::waitFor(entity->ResetFormCommand()->ExecuteAsync());
    const auto blanks = std::count_if(fields.begin(), fields.end(),
                                      [](const Ref<FormField>& f) { return IsBlank(f->Value); });
    // With no blank field the text is NoBlankText; with 3 of them it is the prefix, "3" and the
    // suffix joined.
    QCOMPARE(entity->StatusText(), blanks == 0 ? EntityDetailViewModel::NoBlankText.toString()
                                               : EntityDetailViewModel::BlankCountPrefix +
                                                     QString::number(blanks) +
                                                     EntityDetailViewModel::BlankCountSuffix);
    QCOMPARE(entity->Fields().At(0)->Value(), fields.at(0)->Value);

    // Save an edit; a reset afterwards reads it back from the server.
    FormFieldViewModel* edited = nullptr;
    // The loop runs to the end, but testing !edited keeps the first field that can be edited.
    for (FormFieldViewModel* row : entity->Fields().Rows())
        if (!row->IsReadOnly() && !edited)
            edited = row;
    QVERIFY(edited);
    // The id is kept so that the field can be found again among the rows after the reset, without
    // relying on the row object edited here.
    const QString fieldId = edited->Field()->Id;
    edited->setValue(u"개발 서버 값"_s);
    QCoro::waitFor(entity->SaveFormCommand()->ExecuteAsync());
    QCOMPARE(entity->StatusText(), EntityDetailViewModel::SavedText.toString());
    // Without this reset the row would show the typed value whether or not the server had stored
    // it.
    QCoro::waitFor(entity->ResetFormCommand()->ExecuteAsync());
    bool kept = false;
    for (const FormFieldViewModel* row : entity->Fields().Rows())
        kept |= row->Field()->Id == fieldId && row->Value() == u"개발 서버 값"_s;
    QVERIFY(kept);

    // The parent item, as the feed serves it.
    const QString parentId = entity->Entity()->ParentId;
    const auto parent =
        std::find_if(content.FeedItems.begin(), content.FeedItems.end(),
                     [&](const Ref<FeedItem>& item) { return item->Id == parentId; });
    QVERIFY(parent != content.FeedItems.end());
    entity->OpenParentItemCommand()->execute();
    auto* item = qobject_cast<ItemDetailViewModel*>(shell->CurrentPage());
    QVERIFY(item);
    QVERIFY(QTest::qWaitFor([&] { return !item->IsBusy(); }, Patience));
    QVERIFY2(item->StatusText().isNull(), qPrintable(item->StatusText()));
    QCOMPARE(item->Item()->Id, parentId);
    QCOMPARE(item->Item()->Name, (*parent)->Name);
}

void PagesDevServerTest::BrowseListAndMap() {
    shell->ShowBrowse();
    browse = qobject_cast<BrowsePageViewModel*>(shell->CurrentPage());
    QVERIFY(browse);
    QList<Ref<GroupInfo>> groups;
    for (const Ref<GroupDetail>& detail : content.Groups)
        groups << detail->Group;
    // More than one group gives the comparison of row order a meaning. The list must also be
    // short, as the checks below expect all groups after the first load, with HasMore false.
    QVERIFY(groups.size() > 1 && groups.size() < 50);
    // Waits for the row count as well, since a page that has not begun to load is not busy either.
    QVERIFY(QTest::qWaitFor(
        [&] { return browse->Items().Count() == groups.size() && !browse->IsBusy(); }, Patience));

    // The facets' choices and saved topics, then every served group as a row.
    const BrowseFacets& facets = *content.Facets;
    // The page puts one choice of its own before the served facets, so served facet 0 is found at
    // row 1. The categories have two more than the server sends.
    QCOMPARE(browse->Facets().Count(), 1 + facets.Facets->size());
    QCOMPARE(browse->Facets().At(1).Name(), facets.Facets->at(0)->Name);
    QCOMPARE(browse->Categories().Count(), 2 + facets.Categories->size());
    QStringList ticked;
    for (const SelectableOption* tag : browse->SelectableTags().Rows())
        if (tag->IsSelected())
            ticked << tag->Key();
    QCOMPARE(ticked, *facets.SavedTopics);
    // The filter by own topics starts switched on exactly when the served facets contain saved
    // topics.
    QCOMPARE(browse->UseMyTags(), !facets.SavedTopics->isEmpty());
    for (qsizetype i = 0; i < groups.size(); ++i)
        QCOMPARE(Json(browse->Items().At(i).Record()), Json(groups.at(i)));
    QCOMPARE(browse->StatusText(), QString::number(groups.size()) + SharedTexts::CountSuffix);
    QVERIFY(!browse->HasMore());
    // Stays empty until the map is shown, which makes the filling below attributable to
    // ShowMapCommand.
    QVERIFY(browse->LastResults()->isEmpty());

    // The map: the served groups as markers, with the coordinates the map page places them by;
    // the rows stay, the status counts the groups as the list does.
    QSignalSpy markers(browse, &BrowsePageViewModel::LastResultsChanged);
    browse->ShowMapCommand()->execute();
    QVERIFY(QTest::qWaitFor([&] { return markers.count() == 1 && !browse->IsBusy(); }, Patience));
    QCOMPARE(Json(browse->LastResults()), Json(List<GroupInfo>(groups)));
    // Checks the sample itself: at least one group must have both coordinates.
    QVERIFY(std::any_of(groups.begin(), groups.end(),
                        [](const Ref<GroupInfo>& g) { return g->Latitude && g->Longitude; }));
    QCOMPARE(browse->StatusText(), QString::number(groups.size()) + SharedTexts::CountSuffix);
    QCOMPARE(browse->Items().Count(), groups.size());
}

void PagesDevServerTest::GroupFromARow() {
    // A copy of the row, so its record's id is still at hand once the selection has opened another
    // page.
    const BrowseItemRow row = browse->Items().At(0);
    browse->setSelectedItem(row);
    QVERIFY(browse->SelectedItem().IsNull());
    QVERIFY(LoadedGroup(row.Record()->Id));
    // Going back must show the very same page object, which the pointer comparison proves. The
    // next step reads the map results still held by that page.
    shell->GoBack();
    QCOMPARE(shell->CurrentPage(), static_cast<ViewModelBase*>(browse));
}

void PagesDevServerTest::GroupFromAMarkerAndADocument() {
    // The last marker whose group has an entry with a document.
    QString id;
    for (const Ref<GroupInfo>& marker : *browse->LastResults()) {
        const GroupDetail* detail = ContentGroup(content, marker->Id);
        QVERIFY(detail);
        if (std::any_of(detail->Entries->begin(), detail->Entries->end(),
                        [](const Ref<GroupEntry>& entry) { return entry->HasDocument; }))
            id = marker->Id;
    }
    QVERIFY(!id.isNull());
    // Opens the group by its id, as from a marker, where GroupFromARow went through the selection;
    // LoadedGroup makes the same checks for both.
    browse->OpenById(id);
    GroupDetailViewModel* group = LoadedGroup(id);
    QVERIFY(group);

    GroupEntryViewModel* withDocument = nullptr;
    for (GroupEntryViewModel* entry : group->Entries().Rows())
        if (entry->HasDocument() && !withDocument)
            withDocument = entry;
    QVERIFY(withDocument);
    // The key joins the group id and the entry number. A missing key yields a null Ref, which the
    // next check catches.
    const Ref<EntryDocument> served =
        content.Documents.value(ServiceContent::DocumentKey(id, withDocument->Entry()->Number));
    QVERIFY(served);
    // Expanding the entry is what makes it load its document; nothing else here asks for it.
    withDocument->setIsExpanded(true);
    QVERIFY(QTest::qWaitFor([&] { return bool(withDocument->Document()); }, Patience));
    QVERIFY2(withDocument->EntryStatus().isNull(), qPrintable(withDocument->EntryStatus()));
    QCOMPARE(Json(withDocument->Document()), Json(served));
}

GroupDetailViewModel* PagesDevServerTest::LoadedGroup(const QString& id) {
    const GroupDetail* served = ContentGroup(content, id);
    auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
    // QVERIFY and QCOMPARE leave with a plain return on failure, which a function with a result
    // does not allow, so they run in a lambda that returns nothing.
    [&] {
        QVERIFY(served);
        QVERIFY(group);
        QVERIFY(QTest::qWaitFor([&] { return !group->IsBusy(); }, Patience));
        QVERIFY2(group->StatusText().isNull(), qPrintable(group->StatusText()));
        QCOMPARE(Json(group->Group()), Json(served->Group));
        QCOMPARE(group->Title(), served->Group->GroupName);
        QCOMPARE(shell->Title(), group->Title());
        // A group without a description shows a fixed text, unlike the entity page, which falls
        // back to the short description.
        QCOMPARE(group->Description(), served->Description.isNull()
                                           ? GroupDetailViewModel::NoDescriptionText.toString()
                                           : served->Description);
        QCOMPARE(group->Entries().Count(), served->Entries->size());
        for (qsizetype i = 0; i < group->Entries().Count(); ++i)
            QCOMPARE(Json(group->Entries().At(i)->Entry()), Json(served->Entries->at(i)));
    }();
    // The lambda's early return is not visible here, so the outcome is read from QtTest. Null
    // tells the caller to stop, and the failure is already recorded.
    return QTest::currentTestFailed() ? nullptr : group;
}

QTEST_MAIN(PagesDevServerTest)
#include "PagesDevServerTest.moc"
