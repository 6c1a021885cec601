/*
 * Drives the entity detail screen with simulated clicks, keys, wheel turns and drags, and checks
 * what the QML items show against the page's view model and what the service peer received. A test
 * builds an entity and an optional form with the helpers; Load hands them to the peer as its
 * content, makes the shell and the page, and waits until the page is no longer busy, and Show then
 * puts a ScreenHost on that page. Fixture, shell, page and host are members that init and the
 * loading helpers fill, and cleanup takes them apart from the screen inwards. Link clicks end in
 * opened_ instead of leaving the test, because init installs its own launcher.
 */
#include "mobile/viewmodels/PageFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "records/EntityDetail.h"
#include "text/AddressLinkifier.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/ShellViewModel.h"
#include "views/GroupDetailViewTexts.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;
using VisualTree::ItemsNamed;

// The typing test carries this enum in a data column. The macro specialises a Qt template, so it
// has to stand at global scope with the qualified name, before the anonymous namespace opens.
Q_DECLARE_METATYPE(Brenvik::FormFieldKind)

namespace {

// None means that the detail has no form at all. NullTitle and EmptyTitle are kept apart because
// the screen treats them differently: a null title hides the title item, an empty one leaves it
// visible with no text.
enum class FormKind { None, Titled, NullTitle, EmptyTitle };

// Both defaults are non-empty, so a plain Entity() gives the screen an address line and a parent
// link to show. Tests that want either one absent pass a null or empty string.
EntityInfo Entity(QString address = u"서울특별시 종로구 세종대로 175"_s,
                  QString parentId = u"item-7"_s) {
    return EntityInfo{.Id = u"e1"_s,
                      .Category = EntityCategory(2),
                      .Reference = u"R-1"_s,
                      .Title = u"세종문화회관"_s,
                      .Url = u"https://example.com/e1"_s,
                      .Address = std::move(address),
                      .Subtitle = u"공연장"_s,
                      .Keywords = TextArray(QStringList{u"공연"_s, u"전시"_s}),
                      .Item = u"광화문 소식"_s,
                      .ParentId = std::move(parentId)};
}

// Each field made here has the id "f1" and the same label and hint, so tests tell them apart by
// position. A test that needs distinct ids builds its FormField itself.
Ref<FormField> Field(QString value, FormFieldKind kind = FormFieldKind::Plain,
                     bool readOnly = false) {
    return FormField{.Id = u"f1"_s,
                     .Label = u"방문 인원"_s,
                     .Value = std::move(value),
                     .Kind = kind,
                     .Hint = u"숫자로 적어 주세요"_s,
                     .FieldFlag = readOnly};
}

// Builds the form for a FormKind, and gives a null Ref for None whatever fields were passed.
Ref<EntityForm> FormOf(FormKind kind, QList<Ref<FormField>> fields) {
    if (kind == FormKind::None)
        return nullptr;
    // The last arm serves NullTitle: a default QString is null, while u""_s is empty but not null.
    const QString title = kind == FormKind::Titled       ? u"방문 기록"_s
                          : kind == FormKind::EmptyTitle ? u""_s
                                                         : QString();
    return EntityForm{
        .FormId = u"form-1"_s, .Fields = List<FormField>(std::move(fields)), .Notice = title};
}

} // namespace

// The entity screen on a real entity page whose detail comes from the service peer on loopback.
class EntityDetailViewTest : public QObject {
    Q_OBJECT

private:
    // Declared first because the members below depend on it: members are destroyed in reverse
    // order, which matches the order that cleanup uses.
    std::unique_ptr<PageFixture> fixture_;
    std::unique_ptr<ShellViewModel> shell_;
    std::shared_ptr<EntityDetailViewModel> page_;
    std::unique_ptr<ScreenHost> host_;
    // The addresses given to the launcher during the current test, in click order. Comparing the
    // whole list also catches a click that opens twice.
    QList<QUrl> opened_;

    // The screen of a loaded page over `entity`, whose detail carries `form` and `description`.
    bool Show(const EntityInfo& entity, Ref<EntityForm> form,
              QString description = u"매주 화요일 휴관합니다."_s) {
        if (!Load(entity, std::move(form), std::move(description)))
            return false;
        // Reached only when the page has settled, so the screen is built over loaded data. After a
        // failed load host_ stays as it was and the caller's QVERIFY stops the test.
        host_ = std::make_unique<ScreenHost>(page_.get());
        return true;
    }
    // The page alone, loaded.
    bool Load(const EntityInfo& entity, Ref<EntityForm> form,
              QString description = u"매주 화요일 휴관합니다."_s) {
        ServiceContent content;
        content.Entities.append(EntityDetail{
            .Entity = entity, .Description = std::move(description), .Form = std::move(form)});
        // Nothing below asks the page to load, so the content has to be in place before the page
        // is made.
        fixture_->peer->SetContent(content);
        shell_ = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = fixture_->peer->BaseUrl().toString(), .Pages = {}});
        // The page is given the shell as a raw pointer, so shell_ must outlive page_; cleanup
        // resets the page first for that reason.
        page_ = MakeShared<EntityDetailViewModel>(fixture_->Client(), entity, shell_.get());
        return Settled();
    }
    // Waits with the event loop running, which lets replies arrive, and gives up with false after
    // five seconds. It returns at once if the page is not busy, so call it after the work to be
    // waited for has begun.
    bool Settled() const {
        return QTest::qWaitFor([&] { return !page_->IsBusy(); }, 5000);
    }
    // Shows the default entity with a titled form and switches to the form tab. The result also
    // covers the switch: if the click leaves "formPage" hidden, the caller's QVERIFY fails here
    // and not at a later, less clear check.
    bool ShowForm(QList<Ref<FormField>> fields) {
        if (!Show(Entity(), FormOf(FormKind::Titled, std::move(fields))))
            return false;
        host_->Click("formTab");
        return host_->Item("formPage")->isVisible();
    }
    // Finds a named part inside the field at the given position among the field items that exist
    // on the screen. A missing part ends the run through qFatal, so callers use the result without
    // a null check.
    QQuickItem* FieldItem(const char* name, int field = 0) const {
        const QList<QQuickItem*> fields = ItemsNamed(host_->Screen(), "field");
        const QList<QQuickItem*> found = ItemsNamed(fields.value(field), name);
        if (found.isEmpty())
            qFatal("field %d has no %s", field, name);
        return found.first();
    }
    // The view model at the same position as FieldItem's `field`; tests compare the two by passing
    // both the same number.
    FormFieldViewModel* FieldPage(int field = 0) const { return page_->Fields().At(field); }
private slots:
    void init() {
        // The pattern matches a warning with at least one character, so a QML binding error fails
        // the test even when its checks pass. Qt Test drops these patterns after each test
        // function, which is why the call is made in init.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        opened_.clear();
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
        fixture_ = std::make_unique<PageFixture>();
    }
    // The order matters: the screen holds a raw pointer to the page, and the page one to the
    // shell. DeletePages runs when both have been let go but the fixture, whose client the page
    // was given, still stands.
    void cleanup() {
        host_.reset();
        page_.reset();
        shell_.reset();
        DeletePages();
        fixture_.reset();
    }
    // The launcher is set through a static call and its lambda captures `this`, so it is emptied
    // before the test object goes away.
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    // The first four columns are inputs and the last four are what must be visible. Each row after
    // "everything" changes a single input, so a failing row points at its cause.
    void states_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("parentId");
        QTest::addColumn<FormKind>("form");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("addressShown");
        QTest::addColumn<bool>("parentShown");
        QTest::addColumn<bool>("titleShown");
        QTest::addColumn<bool>("saveShown");

        const QString address = u"서울특별시 종로구 세종대로 175"_s;
        QTest::newRow("everything")
            << address << u"item-7"_s << FormKind::Titled << false << true << true << true << true;
        QTest::newRow("no address") << QString() << u"item-7"_s << FormKind::Titled << false
                                    << false << true << true << true;
        QTest::newRow("empty address")
            << u""_s << u"item-7"_s << FormKind::Titled << false << false << true << true << true;
        QTest::newRow("no parent")
            << address << QString() << FormKind::Titled << false << true << false << true << true;
        QTest::newRow("form title null") << address << u"item-7"_s << FormKind::NullTitle << false
                                         << true << true << false << true;
        // Unlike an empty address, which hides its line just as a null one does, an empty title
        // keeps its item visible.
        QTest::newRow("form title empty") << address << u"item-7"_s << FormKind::EmptyTitle << false
                                          << true << true << true << true;
        // Without a form both the title and the save button go, since there is nothing to name or
        // save.
        QTest::newRow("no form") << address << u"item-7"_s << FormKind::None << false << true
                                 << true << false << false;
        QTest::newRow("busy") << address << u"item-7"_s << FormKind::Titled << true << true << true
                              << true << true;
    }
    void states() {
        QFETCH(QString, address);
        QFETCH(QString, parentId);
        QFETCH(FormKind, form);
        QFETCH(bool, busy);
        QFETCH(bool, addressShown);
        QFETCH(bool, parentShown);
        QFETCH(bool, titleShown);
        QFETCH(bool, saveShown);
        QVERIFY(Show(Entity(address, parentId), FormOf(form, {Field(u"3"_s)})));
        if (busy) {
            // The peer keeps back its reply to the reset, so the page stays busy while the checks
            // below run. WaitHeld makes sure that the request has arrived first; without it the
            // checks could run before or after the busy time.
            fixture_->peer->Hold(ServiceOperation::GetEntityForm);
            page_->ResetFormCommand()->execute();
            QVERIFY(fixture_->WaitHeld(ServiceOperation::GetEntityForm));
        }
        host_->Click("formTab");

        QCOMPARE(host_->Item("address")->isVisible(), addressShown);
        QCOMPARE(host_->Item("parentLink")->isVisible(), parentShown);
        QCOMPARE(host_->Item("formTitle")->isVisible(), titleShown);
        QCOMPARE(host_->Item("saveButton")->isVisible(), saveShown);
        // Reset stays visible in each row, the one without a form included.
        QVERIFY(host_->Item("resetButton")->isVisible());
        QCOMPARE(host_->Item("busyBar")->isVisible(), busy);
        // Busy holds back reset and save only.
        QCOMPARE(host_->Item("resetButton")->isEnabled(), !busy);
        QCOMPARE(host_->Item("saveButton")->isEnabled(), !busy);
        for (const char* name : {"websiteButton", "actionButton", "followToggle"})
            QVERIFY2(host_->Item(name)->isEnabled(), name);
        // Visibility alone would also pass if the item showed some substitute text for the empty
        // title.
        if (form == FormKind::EmptyTitle)
            QCOMPARE(host_->Item("formTitle")->property("text").toString(), u""_s);
        // Runs for the rows that held nothing too. Waiting for the page to settle afterwards keeps
        // cleanup from taking it down in the middle of a request.
        fixture_->peer->Release(ServiceOperation::GetEntityForm);
        QTRY_VERIFY(!page_->IsBusy());
    }

    // The kind decides only the badge text of a filled field. An empty field has the same badge
    // text for these three kinds, so that text is written into the test and not into a column.
    void typingAValueUpdatesBadgeStateAndHint_data() {
        QTest::addColumn<FormFieldKind>("kind");
        QTest::addColumn<QString>("filledState");
        QTest::newRow("plain") << FormFieldKind::Plain << u"입력"_s;
        QTest::newRow("confirmed") << FormFieldKind::Confirmed << u"확인됨"_s;
        QTest::newRow("provisional") << FormFieldKind::Provisional << u"임시"_s;
    }
    void typingAValueUpdatesBadgeStateAndHint() {
        QFETCH(FormFieldKind, kind);
        QFETCH(QString, filledState);
        QVERIFY(ShowForm({Field(QString(), kind)}));
        QQuickItem* value = FieldItem("value");
        // Clicks ten pixels in from the left at half height, which gives the box the focus that
        // the key events below need.
        host_->ClickAt(value, {10, value->height() / 2});
        QVERIFY(value->hasActiveFocus());

        // Checks one moment of the field: value, badge text, badge colour and hint. The colour is
        // compared with the view model's brush, so a new palette needs no change here. A failed
        // QCOMPARE leaves only the lambda: the test is marked as failed but carries on with the
        // next key.
        const auto expect = [&](const QString& text, const QString& state, bool hint) {
            QCOMPARE(FieldPage()->Value(), text);
            QCOMPARE(FieldItem("stateBadge")->property("text").toString(), state);
            QCOMPARE(FieldItem("stateBadge")->property("color").value<QColor>(),
                     FieldPage()->BadgeBrush());
            QCOMPARE(FieldItem("hint")->isVisible(), hint);
        };
        // The field started with a null value; QString counts null and empty as equal, so this
        // matches.
        expect(u""_s, u"미입력"_s, true);
        QTest::keyClick(&host_->Window(), '1');
        expect(u"1"_s, filledState, false);
        QTest::keyClick(&host_->Window(), '2');
        expect(u"12"_s, filledState, false);
        // Two backspaces take "12" back to nothing, and badge and hint must return to their first
        // state, which shows that they follow the value in both directions.
        QTest::keyClick(&host_->Window(), Qt::Key_Backspace);
        QTest::keyClick(&host_->Window(), Qt::Key_Backspace);
        expect(u""_s, u"미입력"_s, true);
        QCOMPARE(fixture_->RequestCount(), 1); // nothing is sent before a save
    }

    void readOnlyFieldCannotBeEditedButFollowsItsValue() {
        QVERIFY(ShowForm({Field(u"고정값"_s, FormFieldKind::Confirmed, true)}));
        QQuickItem* value = FieldItem("value");
        QVERIFY(value->property("readOnly").toBool());
        // The click and both keys must have no effect: one would add text and the other would
        // remove it if the box took input.
        host_->ClickAt(value, {10, value->height() / 2});
        QTest::keyClick(&host_->Window(), 'x');
        QTest::keyClick(&host_->Window(), Qt::Key_Backspace);
        QCOMPARE(FieldPage()->Value(), u"고정값"_s);
        QCOMPARE(value->property("text").toString(), u"고정값"_s);

        // The view model can still change a read-only field. A box that had lost its link to the
        // value would go on showing the old text here.
        FieldPage()->setValue(QString());
        QCOMPARE(value->property("text").toString(), u""_s);
        QCOMPARE(FieldItem("stateBadge")->property("text").toString(), u"미입력"_s);
        QVERIFY(FieldItem("hint")->isVisible());
    }

    void shownValuesAreSavedAsTheyAre() {
        const QString awkward = TextRoundTrip::Awkward();
        QList<Ref<FormField>> fields;
        // Makes the editable field first and the read-only one second, so field 0 is "open" and
        // field 1 is "fixed". They need different ids because both go out in one save.
        for (const bool readOnly : {false, true})
            fields << FormField{.Id = readOnly ? u"fixed"_s : u"open"_s,
                                .Label = u"메모"_s,
                                .Value = awkward,
                                .FieldFlag = readOnly};
        QVERIFY(Load(Entity(), FormOf(FormKind::Titled, fields)));
        // A lone surrogate does not survive a reply, so the fields are given it directly, before
        // the save that shows what the page sends without a box, and again after its reply.
        const auto hold = [&] {
            for (int field : {0, 1})
                FieldPage(field)->setValue(awkward);
        };
        hold();
        // This save goes out while no screen exists, and its body becomes the reference for the
        // one made through the button.
        page_->SaveFormCommand()->execute();
        QVERIFY(Settled());
        hold();
        host_ = std::make_unique<ScreenHost>(page_.get());
        host_->Click("formTab");
        for (int field : {0, 1}) {
            // An empty box would make the next check worthless, so the text has to have reached
            // the box. The value must then still equal the original, which shows that displaying
            // it wrote nothing altered back.
            QVERIFY(!FieldItem("value", field)->property("text").toString().isEmpty());
            QCOMPARE(FieldPage(field)->Value(), awkward);
        }
        host_->Click("saveButton");
        // The bodies are in sending order: [0] comes from the save without a screen and [1] from
        // the button. Equal bodies mean that the text boxes changed nothing on the way.
        const auto bodies = [&] { return TextRoundTrip::Sent(fixture_->peer->Server(), "/input"); };
        QTRY_COMPARE(bodies().size(), 2);
        QCOMPARE(bodies()[1], bodies()[0]);
        QVERIFY(Settled());
    }

    // A value that cannot be edited has the fill and border of a box that takes no input.
    void readOnlyValueLooksReadOnly() {
        QVERIFY(ShowForm({Field(u"고정값"_s, FormFieldKind::Confirmed, true), Field(u"3"_s)}));
        // The item that draws the fill and border of a field's value box.
        const auto frame = [&](int field) {
            return FieldItem("value", field)->property("background").value<QQuickItem*>();
        };
        QQuickItem* value = FieldItem("value");
        // The attached Universal property is found through the QML context of the box. Reading the
        // colour from the theme in use, and not writing it down here, keeps the test independent
        // of light or dark mode.
        const QColor noInput =
            QQmlProperty::read(value, u"Universal.baseLowColor"_s, qmlContext(value))
                .value<QColor>();
        // A failed read gives an invalid colour, and comparing with that would say nothing about
        // the look.
        QVERIFY(noInput.isValid());
        QCOMPARE(frame(0)->property("color").value<QColor>(), noInput);
        QCOMPARE(QQmlProperty::read(frame(0), u"border.color"_s).value<QColor>(), noInput);
        // Field 1 is editable and serves as the counterexample: without it the test would pass if
        // each box looked read-only.
        QVERIFY(frame(1)->property("color").value<QColor>() != noInput);
        QVERIFY(host_->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                       u"entity-form-read-only"_s));
    }

    // The form's status shows under its save button; the details tab shows it above the tabs.
    void savedTextShowsBySaveButton() {
        QVERIFY(ShowForm({Field(u"3"_s)}));
        host_->Click("saveButton");
        // The text appears only after the reply to the save, so this check is repeated until it
        // holds or times out.
        QTRY_COMPARE(page_->StatusText(), EntityDetailViewModel::SavedText.toString());
        QQuickItem* save = host_->Item("saveButton");
        QQuickItem* status = host_->Item("formStatus");
        QVERIFY(status->isVisible());
        QCOMPARE(status->property("text").toString(), EntityDetailViewModel::SavedText.toString());
        // The positions below mean something only when the layout is done.
        QVERIFY(host_->LaidOut());
        // The status starts exactly ten pixels under the button: a button at y 500 with height 32
        // puts it at 542. Both points are mapped to the scene because the items may have different
        // parents.
        QCOMPARE(status->mapToScene({}).y(), save->mapToScene({0, save->height() + 10}).y());
        QVERIFY(!host_->Shown("status"));
        QVERIFY(
            host_->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"entity-form-saved"_s));
        // Changing tabs moves the same message: the item above the tabs takes over and the one by
        // the save button is hidden.
        host_->Click("detailsTab");
        QVERIFY(host_->Shown("status"));
        QVERIFY(!status->isVisible());
    }

    // Fields are made as the page shows them.
    void manyFieldsMakeOnlyWhatIsSeen() {
        QList<Ref<FormField>> fields;
        for (int i = 0; i < 200; ++i)
            fields << Field(u"%1"_s.arg(i));
        QVERIFY(ShowForm(fields));
        const qsizetype made = ItemsNamed(host_->Screen(), "field").size();
        // The upper bound leaves room for some fields made beyond the visible part but is far
        // below 200. The lower bound catches a renamed item, for which the count would be 0.
        QVERIFY2(made > 0 && made < 40, qPrintable(QString::number(made)));
    }

    // `capped` decides two expectations: the height of the box and whether the wheel moves the
    // text inside it.
    void valueBoxGrowsTo300AtMost_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("capped");
        QTest::newRow("one line") << 1 << false;
        QTest::newRow("five lines") << 5 << false;
        QTest::newRow("sixty lines") << 60 << true;
    }
    void valueBoxGrowsTo300AtMost() {
        QFETCH(int, lines);
        QFETCH(bool, capped);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << u"%1번째 줄"_s.arg(i + 1);
        QVERIFY(ShowForm({Field(text.join(u'\n'))}));
        QQuickItem* box = FieldItem("valueBox");
        // The implicit height is what the text asks for. Up to 300 the box must match it exactly;
        // sixty lines ask for more and are cut to 300.
        const qreal wanted = FieldItem("value")->implicitHeight();
        QCOMPARE(box->height(), capped ? 300.0 : wanted);
        QVERIFY(box->height() <= 300);
        // The wheel over a capped box scrolls its text (one whose text fits passes it on).
        QQuickItem* scroller = box->property("contentItem").value<QQuickItem*>();
        // One wheel step down, with the pointer in the middle of the box.
        host_->Wheel(box->mapToScene({box->width() / 2, box->height() / 2}), -120);
        // Waits until the movement has ended, so that contentY is final. It must be above 0 for
        // the capped box and still 0 for the others.
        QTRY_VERIFY(!scroller->property("moving").toBool());
        QCOMPARE(scroller->property("contentY").toReal() > 0, capped);
    }

    void scrollsByHandToItsLastElement_data() {
        QTest::addColumn<ScreenHost::ScrollInput>("input");
        QTest::addColumn<bool>("form");
        QTest::newRow("details, wheel") << ScreenHost::ScrollInput::Wheel << false;
        QTest::newRow("details, drag") << ScreenHost::ScrollInput::Drag << false;
        QTest::newRow("form, wheel") << ScreenHost::ScrollInput::Wheel << true;
        QTest::newRow("form, drag") << ScreenHost::ScrollInput::Drag << true;
    }
    void scrollsByHandToItsLastElement() {
        QFETCH(ScreenHost::ScrollInput, input);
        QFETCH(bool, form);
        QStringList description;
        // Forty lines without an address make the details longer than the window. The address is
        // in the last line alone, so the first link of the description can be reached only after
        // scrolling to the end.
        for (int i = 1; i <= 40; ++i)
            description << u"%1층 전시실은 오전 열 시에 엽니다."_s.arg(i);
        description << u"오시는 길: 서울특별시 중구 세종대로 110"_s;
        QList<Ref<FormField>> fields;
        for (int i = 0; i < 8; ++i)
            fields << Field(u"%1명"_s.arg(i));
        QVERIFY(Show(Entity(), FormOf(FormKind::Titled, fields), description.join(u'\n')));
        if (form)
            host_->Click("formTab");
        QVERIFY(host_->ScrollToEnd(host_->Screen(), input));
        // The wheel and drag rows share the same picture names, so only the wheel rows write them.
        if (input == ScreenHost::ScrollInput::Wheel)
            QVERIFY(host_->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                           form ? u"entity-form-end"_s : u"entity-details-end"_s));
        if (form) {
            QVERIFY(host_->InWindow(host_->Item("saveButton")));
            host_->Click("saveButton");
            QTRY_COMPARE(host_->Item("status")->property("text").toString(),
                         EntityDetailViewModel::SavedText.toString());
        } else {
            QQuickItem* last = host_->Item("description");
            QVERIFY(host_->InWindow(last));
            const QString query = host_->ClickFirstLink(last);
            // The entity's own address line has the number 175, so finding 110 proves that the
            // link came from the description's last line.
            QVERIFY(query.contains(u"세종대로 110"_s));
            // The expected address is built from the clicked query by the same helper, so this
            // checks that the click reaches the launcher once with that query, not how the URL is
            // composed.
            QTRY_COMPARE(opened_, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
        }
    }

    void linkOpensAMapSearchForItsQuery_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("description") << QByteArray("description");
        QTest::newRow("address line") << QByteArray("address");
    }
    void linkOpensAMapSearchForItsQuery() {
        QFETCH(QByteArray, block);
        // Both blocks hold an address, each a different one, and there is no form, so the details
        // tab is enough.
        QVERIFY(Show(Entity(u"서울특별시 중구 세종대로 110"_s), nullptr,
                     u"오시는 길: 서울특별시 종로구 세종대로 175 지하 2층"_s));
        const QString query = host_->ClickFirstLink(host_->Item(block.constData()));
        QVERIFY(!query.isEmpty());
        QTRY_COMPARE(opened_, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
    }

    void followToggleShowsTheViewModelsState() {
        QVERIFY(Show(Entity(), nullptr));
        QQuickItem* toggle = host_->Item("followToggle");
        QVERIFY(!toggle->property("checked").toBool());
        host_->Click("followToggle");
        QVERIFY(page_->IsFollowed());
        QVERIFY(toggle->property("checked").toBool());
        // The second click counts only when the command can run again, so the test waits for that
        // first.
        QTRY_VERIFY(page_->ToggleFollowCommand()->canExecute());
        host_->Click("followToggle");
        QVERIFY(!page_->IsFollowed());
        QVERIFY(!toggle->property("checked").toBool());
        // Changes the state from the view model after two user clicks. A toggle whose clicks had
        // replaced its link to the page would stay unchecked here.
        page_->setIsFollowed(true);
        QVERIFY(toggle->property("checked").toBool());
    }

    void captionsAreTheGroupScreens() {
        QVERIFY(Show(Entity(), nullptr));
        // The captions are compared with the group screen's texts and not with literals, so
        // rewording one screen without the other fails.
        const GroupDetailViewTexts group;
        QCOMPARE(host_->Item("websiteButton")->property("text").toString(), group.WebsiteLabel());
        QCOMPARE(host_->Item("followToggle")->property("text").toString(), group.FollowLabel());
    }

    void parentLinkOpensTheItem() {
        QVERIFY(Show(Entity(), nullptr));
        QCOMPARE(host_->Item("parentLink")->property("text").toString(), page_->ParentLabel());
        host_->Click("parentLink");
        // The cast gives null when the shell shows another kind of page or none, so the check
        // below covers both.
        auto* item = qobject_cast<ItemDetailViewModel*>(shell_->CurrentPage());
        QVERIFY(item);
    }

    void markupShowsLiterallyAndLoadsNothing() {
        const QString pixel = fixture_->peer->BaseUrl().toString() + u"/pixel.png"_s;
        // Holds a tag, an escaped character and an image on the peer itself. If an item rendered
        // it as rich text, the image request would turn up in the peer's records.
        const QString markup = u"<b>굵게</b> &lt; <img src=\"%1\">"_s.arg(pixel);
        EntityInfo entity = Entity(markup, u"item-7"_s);
        entity.Title = markup;
        entity.Subtitle = markup;
        entity.Item = markup;
        entity.Keywords = TextArray(QStringList{markup});
        entity.TagNames = TextArray(QStringList{markup});
        Ref<FormField> field =
            FormField{.Id = u"f1"_s, .Label = markup, .Value = markup, .Hint = markup};
        // Has no value, because the hint is visible only on an empty field; this puts the hint's
        // markup on the screen too.
        Ref<FormField> blank = FormField{.Id = u"f2"_s, .Label = markup, .Hint = markup};
        QVERIFY(Show(entity,
                     EntityForm{.FormId = u"form-1"_s,
                                .Fields = List<FormField>(QList<Ref<FormField>>{field, blank}),
                                .Notice = markup},
                     markup));
        for (int tab : {0, 1}) {
            host_->Click(tab == 0 ? "detailsTab" : "formTab");
            // Grabbing the window renders a frame of the chosen tab, which gives an image in its
            // texts the chance to be requested.
            host_->Window().grabWindow();
            // The names are joined so that a failure lists the offending items.
            QCOMPARE(VisualTree::RichTextItems(host_->Screen()).join(u" | "), QString());
        }
        QCOMPARE(host_->Item("title")->property("text").toString(), markup);
        QCOMPARE(FieldItem("value")->property("text").toString(), markup);
        QCOMPARE(host_->Item("description")->property("text").toString(), markup);
        // The page's own requests are in this list as well; only a path with the image's name
        // counts as a failure.
        for (const RecordedRequest& request : fixture_->peer->Server().Requests())
            QVERIFY2(!request.Path.contains("pixel"), request.Target.constData());
    }
};

QTEST_MAIN(EntityDetailViewTest)
#include "EntityDetailViewTest.moc"
