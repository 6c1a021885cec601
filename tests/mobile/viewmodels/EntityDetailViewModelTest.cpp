/*
 * Drives the entity detail page against a scripted peer and checks both the page's state and the
 * requests the peer received. A test usually puts content on the peer, builds a page that loads by
 * itself, waits until it is no longer busy, then runs commands and compares status text, form rows
 * and request targets. Scripted replies and holds must be in place before the call they are meant
 * for. The fixture, the shell and the model tester are shared through members and the first two
 * are torn down after each test.
 */
#include "viewmodels/EntityDetailViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "records/EntityCategoryCatalog.h"
#include "records/EntityDetail.h"
#include "records/FormValuesRequest.h"
#include "style/Palette.h"
#include "support/NotificationRecorder.h"
#include "text/AddressLinkifier.h"
#include "viewmodels/Command.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include "json/ContractsJsonContext.h"
#include <QCoroTask>
#include <QJSValue>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// Lets the enum travel through the QVariant-based data columns of fieldState.
Q_DECLARE_METATYPE(Brenvik::FormFieldKind)

namespace {

// The odd values matter to the tests: InfoLine2 is blank and must be skipped, IsFollowed is true
// so the first toggle switches it off, and ParentId comes without a parent title, which forces the
// fallback to the id.
const EntityInfo Picked{.Id = u"e1"_s,
                        .Category = EntityCategory(2),
                        .Reference = u"R-1"_s,
                        .Title = u"시립 미술관"_s,
                        .ShortDescription = u"짧은 소개"_s,
                        .Url = u"https://example.com/e1"_s,
                        .InfoLine1 = u"10:00"_s,
                        .InfoLine2 = u"  "_s,
                        .InfoLine3 = u"무료"_s,
                        .Keywords = TextArray(QStringList{u"전시"_s, u"미술"_s}),
                        .IsFollowed = true,
                        .ParentId = u"item-7"_s};

// Label and Hint are fixed, so a field built here can be compared as a whole record with one that
// went through the page and back. An empty `{}` value gives a null string, the absent case.
Ref<FormField> Field(QString id, QString value, FormFieldKind kind = FormFieldKind::Plain,
                     bool readOnly = false) {
    return FormField{.Id = std::move(id),
                     .Label = u"칸"_s,
                     .Value = std::move(value),
                     .Kind = kind,
                     .Hint = u"입력해 주세요"_s,
                     .FieldFlag = readOnly};
}

// The title is stored in Notice, which is where the page's FormTitle is expected to come from.
Ref<EntityForm> Form(QList<Ref<FormField>> fields, QString title = u"방문 기록"_s) {
    return EntityForm{
        .FormId = u"f1"_s, .Fields = List<FormField>(std::move(fields)), .Notice = title};
}

// A null form stands for an entity without a form. With the default null description the page has
// to fall back to the entity's ShortDescription.
ServiceContent ContentWith(Ref<EntityForm> form, QString description = {}) {
    ServiceContent content;
    content.Entities.append(EntityDetail{
        .Entity = Picked, .Description = std::move(description), .Form = std::move(form)});
    return content;
}

// The fields of the last form save, as the peer received them.
QList<Ref<FormField>> SentFields(const ServicePeer& peer) {
    QList<Ref<FormField>> fields;
    const QList<RecordedRequest> requests = const_cast<ServicePeer&>(peer).Server().Requests();
    // Each matching request overwrites the result, so the last save wins. A body that does not
    // read gives an empty list instead of leaving the fields of an earlier save, and size or index
    // checks then fail.
    for (const RecordedRequest& request : requests) {
        if (!request.Path.endsWith("/input"))
            continue;
        const auto read = ContractsJsonContext::Default().Read<FormValuesRequest>(request.Body);
        fields = read.Ok() && read.Value().Fields ? *read.Value().Fields : QList<Ref<FormField>>{};
    }
    return fields;
}

} // namespace

class EntityDetailViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<PageFixture>(); }
    // The order runs from user to used: the shell goes first, then the remaining pages, and the
    // fixture with its peer and client last, so that pages are not destroyed after the things they
    // talk to.
    void cleanup() {
        shell.reset();
        DeletePages();
        fixture.reset();
    }

    void load_descriptionFallbackAndForm();
    void load_noForm_formTitleAsQmlReadsIt();
    void load_failureShowsTheServersText();
    void fieldState_data();
    void fieldState();
    void typing_fourNotificationsNoModelSignal();
    void save_sendsEveryRowInOrder();
    void formFailure_keepsTheEdits_data();
    void formFailure_keepsTheEdits();
    void reset_data();
    void reset();
    void resetAndSave_refusedWhileBusy();
    void action();
    void follow_failureKeepsTheToggle();
    void lines();
    void parentItem();
    void openedFromSearchAndItemPages();
    void open_data();
    void open();

private:
    // Content is set before the page is built because construction already starts the load. The
    // model tester is attached before the wait, so it also watches the rows arrive; a second call
    // replaces it, and only the newest page's rows stay watched. After five seconds of being busy
    // the result is null, so callers must check it before use. A failed load still returns a page,
    // as it merely has to stop being busy.
    std::shared_ptr<EntityDetailViewModel> LoadedPage(ServiceContent content,
                                                      Ref<EntityInfo> entity = Picked,
                                                      ShellViewModel* withShell = nullptr) {
        fixture->peer->SetContent(std::move(content));
        auto page = MakeShared<EntityDetailViewModel>(fixture->Client(), entity, withShell);
        fieldsTester = TestModel(&page->Fields());
        if (!QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000))
            return nullptr;
        return page;
    }

    std::unique_ptr<PageFixture> fixture;
    // Set only by tests that navigate; without it pages get a null shell and offer no parent link.
    std::unique_ptr<ShellViewModel> shell;
    std::unique_ptr<QAbstractItemModelTester> fieldsTester;
};

void EntityDetailViewModelTest::load_descriptionFallbackAndForm() {
    auto page = LoadedPage(ContentWith(Form({Field(u"a"_s, u"1"_s), Field(u"b"_s, {})})));
    QVERIFY(page);
    QCOMPARE(fixture->Targets(), QList<QByteArray>{"/api/entities/e1"});
    // The page title is the category's display text, not the entity's own title.
    QCOMPARE(page->Title(), EntityCategoryCatalog::CategoryDisplayText(EntityCategory(2)));
    QCOMPARE(page->Description(), u"짧은 소개"_s);
    QVERIFY(page->HasForm());
    QCOMPARE(page->FormTitle(), u"방문 기록"_s);
    QCOMPARE(page->Fields().Count(), 2);
    QCOMPARE(page->Fields().At(1)->Field()->Id, u"b"_s);
    QVERIFY(page->IsFollowed());
    QVERIFY(page->StatusText().isNull());

    // A second load, now with a description from the server, shows that it takes precedence over
    // the short one. The form has no fields here.
    auto described = LoadedPage(ContentWith(Form({}), u"서버 소개"_s));
    QVERIFY(described);
    QCOMPARE(described->Description(), u"서버 소개"_s);
}

void EntityDetailViewModelTest::load_noForm_formTitleAsQmlReadsIt() {
    auto page = LoadedPage(ContentWith(nullptr));
    QVERIFY(page);
    QVERIFY(!page->HasForm());
    QVERIFY(page->FormTitle().isNull());
    QCOMPARE(page->Fields().Count(), 0);

    auto untitled = LoadedPage(ContentWith(Form({}, u""_s)));
    QVERIFY(untitled);
    // In C++ a null and an empty QString compare equal, so the difference is read through the
    // engine: no form must arrive as JavaScript null, a form with an empty title as an empty
    // string.
    QQmlEngine engine;
    QVERIFY(engine.newQObject(page.get()).property(u"FormTitle"_s).isNull());
    const QJSValue empty = engine.newQObject(untitled.get()).property(u"FormTitle"_s);
    QVERIFY(empty.isString());
    QCOMPARE(empty.toString(), u""_s);
}

void EntityDetailViewModelTest::load_failureShowsTheServersText() {
    // Scripted before the page exists, since the load started by its construction is the request
    // that uses it up. The form in the content below must therefore not appear.
    fixture->peer->ScriptOnce(ServiceOperation::GetEntity, ResultReply(409, u"없는 장소"_s));
    auto page = LoadedPage(ContentWith(Form({Field(u"a"_s, u"1"_s)})));
    QVERIFY(page);
    QCOMPARE(page->StatusText(), u"없는 장소"_s);
    QVERIFY(!page->HasForm());
    QCOMPARE(page->Fields().Count(), 0);
    // A failed load must not lock the page: reset stays available.
    QVERIFY(page->ResetFormCommand()->canExecute());
}

void EntityDetailViewModelTest::fieldState_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<FormFieldKind>("kind");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringView>("colour");
    QTest::addColumn<bool>("showHint");
    using F = FormFieldViewModel;
    // Blankness wins over kind: the field is Confirmed, yet without a value it gets the blank text
    // and colour.
    QTest::newRow("absent") << QString() << FormFieldKind::Confirmed << u"힌트"_s
                            << F::BlankStateText.toString() << Palette::BlankFieldColor << true;
    // White space counts as blank for both value and hint, so the state is blank but there is no
    // hint worth showing.
    QTest::newRow("white space, no hint")
        << u" \t"_s << FormFieldKind::Plain << u" "_s << F::BlankStateText.toString()
        << Palette::BlankFieldColor << false;
    QTest::newRow("kind 1") << u"값"_s << FormFieldKind::Confirmed << u"힌트"_s
                            << F::ConfirmedStateText.toString() << Palette::FirstKindFieldColor
                            << false;
    QTest::newRow("kind 2") << u"값"_s << FormFieldKind::Provisional << u"힌트"_s
                            << F::ProvisionalStateText.toString() << Palette::SecondKindFieldColor
                            << false;
    // 7 matches neither of the two kinds with their own state, so a filled value falls through to
    // the general filled text and colour.
    QTest::newRow("other kind") << u"값"_s << FormFieldKind(7) << u"힌트"_s
                                << F::FilledStateText.toString() << Palette::OtherKindFieldColor
                                << false;
}

void EntityDetailViewModelTest::fieldState() {
    QFETCH(QString, value);
    QFETCH(FormFieldKind, kind);
    QFETCH(QString, hint);
    QFETCH(QString, state);
    QFETCH(QStringView, colour);
    QFETCH(bool, showHint);
    FormFieldViewModel row(FormField{.Id = u"a"_s, .Label = u"칸"_s, .Kind = kind, .Hint = hint});
    // The value goes in through the setter rather than the record, so the derived state must
    // follow an edit.
    row.setValue(value);
    QCOMPARE(row.StateText(), state);
    QCOMPARE(row.BadgeBrush(), QColor::fromString(colour));
    QCOMPARE(row.ShowHint(), showHint);
    // Blank input is written back without its white space, so \" \\t\" becomes an empty string,
    // while other values and the kind pass through unchanged.
    QCOMPARE(row.ToRecord()->Value, IsBlank(value) ? QString() : value);
    QCOMPARE(row.ToRecord()->Kind, kind);
}

// Going from absent to filled changes the value and the three properties derived from it. All four
// announce the change before the first one reports it, so a listener never sees a new value before
// the others were announced.
void EntityDetailViewModelTest::typing_fourNotificationsNoModelSignal() {
    auto page = LoadedPage(ContentWith(Form({Field(u"a"_s, {})})));
    QVERIFY(page);
    FormFieldViewModel* row = page->Fields().At(0);
    NotificationRecorder recorder(row);
    QSignalSpy dataChanged(&page->Fields(), &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&page->Fields(), &QAbstractItemModel::rowsInserted);
    row->setValue(u"가"_s);
    QCOMPARE(recorder.Entries(),
             (QStringList{u"changing Value"_s, u"changing ShowHint"_s, u"changing StateText"_s,
                          u"changing BadgeBrush"_s, u"changed Value"_s, u"notify Value"_s,
                          u"changed ShowHint"_s, u"notify ShowHint"_s, u"changed StateText"_s,
                          u"notify StateText"_s, u"changed BadgeBrush"_s, u"notify BadgeBrush"_s}));
    // Rows report through their own properties; typing must not touch the list model.
    QCOMPARE(dataChanged.count(), 0);
    QCOMPARE(inserted.count(), 0);
}

void EntityDetailViewModelTest::save_sendsEveryRowInOrder() {
    auto page = LoadedPage(
        ContentWith(Form({Field(u"a"_s, u"old"_s, FormFieldKind::Confirmed), Field(u"b"_s, u"x"_s),
                          Field(u"c"_s, u"고정"_s, FormFieldKind::Provisional, true)})));
    QVERIFY(page);
    // Three cases in one save: row 0 is edited, row 1 is blanked and must be sent as an empty
    // value, and row 2 is read-only but must still be sent, in its place.
    page->Fields().At(0)->setValue(u"new"_s);
    page->Fields().At(1)->setValue(u"   "_s);
    QSignalSpy removed(&page->Fields(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&page->Fields(), &QAbstractItemModel::rowsInserted);
    QCoro::waitFor(page->SaveFormCommand()->ExecuteAsync());

    QCOMPARE(fixture->Targets().last(), QByteArray("/api/entities/e1/input"));
    const QList<Ref<FormField>> sent = SentFields(*fixture->peer);
    QCOMPARE(sent.size(), 3);
    QCOMPARE(*sent[0], *Field(u"a"_s, u"new"_s, FormFieldKind::Confirmed));
    QCOMPARE(*sent[1], *Field(u"b"_s, QString()));
    QCOMPARE(*sent[2], *Field(u"c"_s, u"고정"_s, FormFieldKind::Provisional, true));
    QCOMPARE(page->StatusText(), EntityDetailViewModel::SavedText.toString());
    // All three rows are swapped in one removal and one insertion, so the row is fetched again
    // below instead of being kept from before the save.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(page->Fields().At(0)->Value(), u"new"_s);
    QVERIFY(!page->IsBusy());
}

void EntityDetailViewModelTest::formFailure_keepsTheEdits_data() {
    QTest::addColumn<bool>("reset");
    QTest::newRow("save") << false;
    QTest::newRow("reset") << true;
}

void EntityDetailViewModelTest::formFailure_keepsTheEdits() {
    QFETCH(bool, reset);
    auto page = LoadedPage(ContentWith(Form({Field(u"a"_s, u"old"_s)})));
    QVERIFY(page);
    FormFieldViewModel* row = page->Fields().At(0);
    row->setValue(u"edited"_s);
    // Reset is answered through GetEntityForm, so that is the operation to script for it.
    fixture->peer->ScriptOnce(reset ? ServiceOperation::GetEntityForm
                                    : ServiceOperation::SaveEntityForm,
                              ResultReply(409, u"값이 올바르지 않습니다"_s));
    QCoro::waitFor(reset ? page->ResetFormAsync() : page->SaveFormAsync());
    QCOMPARE(page->StatusText(), u"값이 올바르지 않습니다"_s);
    QVERIFY(!page->IsBusy());
    // Comparing the pointer proves that the row itself survived, not just that an equal one was
    // rebuilt.
    QCOMPARE(page->Fields().At(0), row);
    QCOMPARE(row->Value(), u"edited"_s);
    QVERIFY(page->ResetFormCommand()->canExecute());
    // The script covered one reply only, so this save succeeds and must carry the edit that the
    // failure left in place.
    QCoro::waitFor(page->SaveFormAsync());
    QCOMPARE(SentFields(*fixture->peer).at(0)->Value, u"edited"_s);
    QCOMPARE(page->StatusText(), EntityDetailViewModel::SavedText.toString());
}

void EntityDetailViewModelTest::reset_data() {
    QTest::addColumn<QList<Ref<FormField>>>("fields");
    QTest::addColumn<QString>("status");
    // Null, a single space and an empty string count as blank and \"1\" does not, so four fields
    // give a count of 3.
    QTest::newRow("three blank") << QList<Ref<FormField>>{Field(u"a"_s, {}), Field(u"b"_s, u" "_s),
                                                          Field(u"c"_s, u"1"_s),
                                                          Field(u"d"_s, u""_s)}
                                 << EntityDetailViewModel::BlankCountPrefix + u"3"_s +
                                        EntityDetailViewModel::BlankCountSuffix;
    QTest::newRow("none blank") << QList<Ref<FormField>>{Field(u"a"_s, u"1"_s)}
                                << EntityDetailViewModel::NoBlankText.toString();
}

void EntityDetailViewModelTest::reset() {
    QFETCH(QList<Ref<FormField>>, fields);
    QFETCH(QString, status);
    auto page = LoadedPage(ContentWith(Form(fields)));
    QVERIFY(page);
    // This edit has to be gone after the reset, replaced by the server's value.
    page->Fields().At(0)->setValue(u"지울 값"_s);
    // Holding the reply keeps the page in its busy state long enough to check the progress text.
    // It must be released before the wait below, which could not finish otherwise.
    fixture->peer->Hold(ServiceOperation::GetEntityForm);
    auto reset = page->ResetFormAsync();
    QCOMPARE(page->StatusText(), EntityDetailViewModel::ResetProgressText.toString());
    QVERIFY(page->IsBusy());
    fixture->peer->Release(ServiceOperation::GetEntityForm);
    QCoro::waitFor(std::move(reset));
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/entities/e1/form/reset?clear=False"));
    QCOMPARE(page->StatusText(), status);
    QCOMPARE(page->Fields().At(0)->Value(), fields.first()->Value);
}

void EntityDetailViewModelTest::resetAndSave_refusedWhileBusy() {
    auto page = LoadedPage(ContentWith(Form({Field(u"a"_s, u"1"_s)})));
    QVERIFY(page);
    Command* resetCommand = page->ResetFormCommand();
    Command* saveCommand = page->SaveFormCommand();
    QVERIFY(saveCommand->canExecute());
    QSignalSpy saveEnabling(saveCommand, &Command::canExecuteChanged);
    fixture->peer->Hold(ServiceOperation::GetEntityForm);
    auto reset = page->ResetFormAsync();
    // Waits until the reset has reached the peer, so the calls below meet a page that is busy for
    // certain.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetEntityForm));
    QVERIFY(!resetCommand->canExecute());
    QVERIFY(!saveCommand->canExecute());
    // Only a lower bound, as the number of signals is not part of the contract.
    QVERIFY(saveEnabling.count() >= 1);
    // Called directly, past the disabled commands: the methods themselves must refuse and return
    // without a request.
    QCoro::waitFor(page->SaveFormAsync());
    QCoro::waitFor(page->ResetFormAsync());
    fixture->peer->Release(ServiceOperation::GetEntityForm);
    QCoro::waitFor(std::move(reset));
    QCOMPARE(fixture->RequestCount(), 2); // the load and the one reset
    QVERIFY(saveCommand->canExecute());
    QVERIFY(resetCommand->canExecute());
}

void EntityDetailViewModelTest::action() {
    auto page = LoadedPage(ContentWith(nullptr));
    QVERIFY(page);
    QCoro::waitFor(page->EntityActionCommand()->ExecuteAsync());
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/entities/e1/actions/default"));
    QCOMPARE(page->StatusText(), u"'시립 미술관'에 작업을 요청했습니다."_s);

    // A success without text must clear the status left by the first action, not keep it.
    fixture->peer->ScriptOnce(ServiceOperation::RunEntityAction,
                              JsonReply(OperationResult{.Ok = true}));
    QCoro::waitFor(page->EntityActionAsync());
    QVERIFY(page->StatusText().isNull());

    fixture->peer->ScriptOnce(ServiceOperation::RunEntityAction, ResultReply(409, u"거절"_s));
    QCoro::waitFor(page->EntityActionAsync());
    QVERIFY(page->StatusText().contains(u"거절"_s));
}

// The state goes from true to false with the first toggle and back to true with the second. The
// second request fails, yet the flag is not rolled back; only the status text reports the failure.
void EntityDetailViewModelTest::follow_failureKeepsTheToggle() {
    auto page = LoadedPage(ContentWith(nullptr));
    QVERIFY(page);
    QCoro::waitFor(page->ToggleFollowCommand()->ExecuteAsync());
    QVERIFY(!page->IsFollowed());
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/entities/e1/follow?enabled=False"));
    fixture->peer->ScriptOnce(ServiceOperation::SetEntityFollowed, ResultReply(409, u"실패"_s));
    QCoro::waitFor(page->ToggleFollowAsync());
    QVERIFY(page->IsFollowed());
    QVERIFY(page->StatusText().contains(u"실패"_s));
}

void EntityDetailViewModelTest::lines() {
    auto page = LoadedPage(ContentWith(nullptr));
    QVERIFY(page);
    // The blank second line is dropped together with its separator, leaving two parts instead of
    // three.
    QCOMPARE(page->MetaLine(), u"10:00"_s + SharedTexts::PartSeparator + u"무료"_s);
    QCOMPARE(page->KeywordsText(), u"전시, 미술"_s);
    QCOMPARE(page->TagLine(), u""_s);
    // Without a parent title the label is the bare suffix; the tagged entity below puts its title
    // in front.
    QCOMPARE(page->ParentLabel(), EntityDetailViewModel::ParentSuffix.toString());
    // ParentId is set, but a parent can be offered only when there is a shell to open it.
    QVERIFY(!page->HasParent()); // no shell
    page->OpenParentItem();      // nothing to navigate with

    // The reverse of the first half: tags and a parent title are present and the keywords are
    // empty.
    EntityInfo tagged = Picked;
    tagged.TagNames = TextArray(QStringList{u"a"_s, u"b"_s});
    tagged.Item = u"상위"_s;
    tagged.Keywords = TextArray();
    auto other = LoadedPage(ContentWith(nullptr), tagged);
    QVERIFY(other);
    QCOMPARE(other->TagLine(), SharedTexts::TagPrefix + u"a, b"_s);
    QCOMPARE(other->KeywordsText(), u""_s);
    QCOMPARE(other->ParentLabel(), u"상위"_s + EntityDetailViewModel::ParentSuffix);
}

void EntityDetailViewModelTest::parentItem() {
    // The shell must exist before the page, which receives a pointer to it, and as a member it is
    // released in cleanup even when a check fails early.
    shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
        .DefaultAddress = fixture->peer->BaseUrl().toString(), .Pages = {}});
    auto page = LoadedPage(ContentWith(nullptr), Picked, shell.get());
    QVERIFY(page);
    QVERIFY(page->HasParent());
    page->OpenParentItemCommand()->execute();
    auto* item = qobject_cast<ItemDetailViewModel*>(shell->CurrentPage());
    QVERIFY(item);
    QCOMPARE(item->Item()->Id, u"item-7"_s);
    QCOMPARE(item->Item()->Name, u"item-7"_s); // no parent title: the id
}

void EntityDetailViewModelTest::openedFromSearchAndItemPages() {
    // The pages here are built without LoadedPage, so the content has to be set by hand before the
    // first of them sends a request.
    fixture->peer->SetContent(ContentWith(nullptr));
    shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
        .DefaultAddress = fixture->peer->BaseUrl().toString(), .Pages = {}});
    auto search = MakeShared<SearchViewModel>(shell.get(), fixture->Client());
    QVERIFY(QTest::qWaitFor([&] { return !search->IsBusy(); }, 5000));
    // Selecting a result is what navigates. The selection must be empty again afterwards, as
    // checked below.
    search->setSelectedItem(SearchResultItemViewModel(Picked));
    auto* fromSearch = qobject_cast<EntityDetailViewModel*>(shell->CurrentPage());
    QVERIFY(fromSearch);
    QCOMPARE(fromSearch->Entity(), Ref<EntityInfo>(Picked));
    QVERIFY(fromSearch->HasParent()); // it has the shell
    QVERIFY(search->SelectedItem().IsNull());

    auto item =
        MakeShared<ItemDetailViewModel>(shell.get(), fixture->Client(), u"item-7"_s, u"상위"_s);
    item->OpenRelatedCommand()->execute(QVariant::fromValue(SearchResultItemViewModel(Picked)));
    auto* fromItem = qobject_cast<EntityDetailViewModel*>(shell->CurrentPage());
    QVERIFY(fromItem);
    // Opening the same entity from another page must create a page of its own, not bring back the
    // earlier one.
    QVERIFY(fromItem != fromSearch);
    QCOMPARE(fromItem->Entity()->Id, u"e1"_s);
    // Lets the last load finish before cleanup takes the peer away.
    QVERIFY(QTest::qWaitFor([&] { return !fromItem->IsBusy(); }, 5000));
}

void EntityDetailViewModelTest::open_data() {
    QTest::addColumn<QString>("website"); // null: the map search of `text`
    QTest::addColumn<QString>("text");
    // A null `opened` means that nothing may be opened.
    QTest::addColumn<QString>("opened");
    QTest::newRow("website") << u"https://example.com/e1"_s << QString()
                             << u"https://example.com/e1"_s;
    // Neither a path without a host nor a script address may reach the opener.
    QTest::newRow("relative website") << u"/e1"_s << QString() << QString();
    QTest::newRow("script website") << u"javascript:alert(1)"_s << QString() << QString();
    // The expected address comes from the same builder, so this row checks that the text is passed
    // on, not how the address is formed.
    QTest::newRow("query") << QString() << u"부산 해운대구 우동"_s
                           << AddressLinkifier::BuildMapSearchUrl(u"부산 해운대구 우동");
    QTest::newRow("blank query") << QString() << u" \t"_s << QString();
}

void EntityDetailViewModelTest::open() {
    QFETCH(QString, website);
    QFETCH(QString, text);
    QFETCH(QString, opened);
    EntityInfo entity = Picked;
    entity.Url = website;
    auto page = LoadedPage(ContentWith(nullptr), entity);
    QVERIFY(page);
    QCoro::waitFor(page->OpenWebsiteCommand()->ExecuteAsync()); // no opener yet: nothing
    QStringList calls;
    // The lambda holds `calls` by reference, which works because each command is awaited before
    // the list goes out of scope.
    page->OpenUri = [&calls](QUrl address) -> QCoro::Task<> {
        calls << address.toString(QUrl::FullyEncoded);
        co_return;
    };
    if (website.isNull())
        QCoro::waitFor(page->OpenUrlCommand()->ExecuteAsync(text));
    else
        QCoro::waitFor(page->OpenWebsiteCommand()->ExecuteAsync());
    // Both sides use the fully encoded form, so the Korean query compares as the same
    // percent-encoded text.
    const QStringList expected =
        opened.isNull() ? QStringList() : QStringList{QUrl(opened).toString(QUrl::FullyEncoded)};
    QCOMPARE(calls, expected);
    // A refused address is dropped silently, without a status message.
    QVERIFY(page->StatusText().isNull());
}

QTEST_MAIN(EntityDetailViewModelTest)
#include "EntityDetailViewModelTest.moc"
