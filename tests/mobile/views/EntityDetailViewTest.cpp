#include "PageFixture.h"
#include "ScreenHost.h"
#include "TextRoundTrip.h"
#include "VisualTree.h"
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

Q_DECLARE_METATYPE(Brenvik::FormFieldKind)

namespace {

enum class FormKind { None, Titled, NullTitle, EmptyTitle };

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

Ref<FormField> Field(QString value, FormFieldKind kind = FormFieldKind::Plain,
                     bool readOnly = false) {
    return FormField{.Id = u"f1"_s,
                     .Label = u"방문 인원"_s,
                     .Value = std::move(value),
                     .Kind = kind,
                     .Hint = u"숫자로 적어 주세요"_s,
                     .FieldFlag = readOnly};
}

Ref<EntityForm> FormOf(FormKind kind, QList<Ref<FormField>> fields) {
    if (kind == FormKind::None)
        return nullptr;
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
    std::unique_ptr<PageFixture> m_fixture;
    std::unique_ptr<ShellViewModel> m_shell;
    std::shared_ptr<EntityDetailViewModel> m_page;
    std::unique_ptr<ScreenHost> m_host;
    QList<QUrl> m_opened;

    // The screen of a loaded page over `entity`, whose detail carries `form` and `description`.
    bool Show(const EntityInfo& entity, Ref<EntityForm> form,
              QString description = u"매주 화요일 휴관합니다."_s) {
        if (!Load(entity, std::move(form), std::move(description)))
            return false;
        m_host = std::make_unique<ScreenHost>(m_page.get());
        return true;
    }
    // The page alone, loaded.
    bool Load(const EntityInfo& entity, Ref<EntityForm> form,
              QString description = u"매주 화요일 휴관합니다."_s) {
        ServiceContent content;
        content.Entities.append(EntityDetail{
            .Entity = entity, .Description = std::move(description), .Form = std::move(form)});
        m_fixture->peer->SetContent(content);
        m_shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = m_fixture->peer->BaseUrl().toString(), .Pages = {}});
        m_page = MakeShared<EntityDetailViewModel>(m_fixture->Client(), entity, m_shell.get());
        return Settled();
    }
    bool Settled() const {
        return QTest::qWaitFor([&] { return !m_page->IsBusy(); }, 5000);
    }
    bool ShowForm(QList<Ref<FormField>> fields) {
        if (!Show(Entity(), FormOf(FormKind::Titled, std::move(fields))))
            return false;
        m_host->Click("formTab");
        return m_host->Item("formPage")->isVisible();
    }
    QQuickItem* FieldItem(const char* name, int field = 0) const {
        const QList<QQuickItem*> fields = ItemsNamed(m_host->Screen(), "field");
        const QList<QQuickItem*> found = ItemsNamed(fields.value(field), name);
        if (found.isEmpty())
            qFatal("field %d has no %s", field, name);
        return found.first();
    }
    FormFieldViewModel* FieldPage(int field = 0) const { return m_page->Fields().At(field); }
private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        m_opened.clear();
        ExternalAddress::SetLauncher([this](const QUrl& address) { m_opened.append(address); });
        m_fixture = std::make_unique<PageFixture>();
    }
    void cleanup() {
        m_host.reset();
        m_page.reset();
        m_shell.reset();
        DeletePages();
        m_fixture.reset();
    }
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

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
        QTest::newRow("form title empty") << address << u"item-7"_s << FormKind::EmptyTitle << false
                                          << true << true << true << true;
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
            m_fixture->peer->Hold(ServiceOperation::GetEntityForm);
            m_page->ResetFormCommand()->execute();
            QVERIFY(m_fixture->WaitHeld(ServiceOperation::GetEntityForm));
        }
        m_host->Click("formTab");

        QCOMPARE(m_host->Item("address")->isVisible(), addressShown);
        QCOMPARE(m_host->Item("parentLink")->isVisible(), parentShown);
        QCOMPARE(m_host->Item("formTitle")->isVisible(), titleShown);
        QCOMPARE(m_host->Item("saveButton")->isVisible(), saveShown);
        QVERIFY(m_host->Item("resetButton")->isVisible());
        QCOMPARE(m_host->Item("busyBar")->isVisible(), busy);
        // Busy holds back reset and save only.
        QCOMPARE(m_host->Item("resetButton")->isEnabled(), !busy);
        QCOMPARE(m_host->Item("saveButton")->isEnabled(), !busy);
        for (const char* name : {"websiteButton", "actionButton", "followToggle"})
            QVERIFY2(m_host->Item(name)->isEnabled(), name);
        if (form == FormKind::EmptyTitle)
            QCOMPARE(m_host->Item("formTitle")->property("text").toString(), u""_s);
        m_fixture->peer->Release(ServiceOperation::GetEntityForm);
        QTRY_VERIFY(!m_page->IsBusy());
    }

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
        m_host->ClickAt(value, {10, value->height() / 2});
        QVERIFY(value->hasActiveFocus());

        const auto expect = [&](const QString& text, const QString& state, bool hint) {
            QCOMPARE(FieldPage()->Value(), text);
            QCOMPARE(FieldItem("stateBadge")->property("text").toString(), state);
            QCOMPARE(FieldItem("stateBadge")->property("color").value<QColor>(),
                     FieldPage()->BadgeBrush());
            QCOMPARE(FieldItem("hint")->isVisible(), hint);
        };
        expect(u""_s, u"미입력"_s, true);
        QTest::keyClick(&m_host->Window(), '1');
        expect(u"1"_s, filledState, false);
        QTest::keyClick(&m_host->Window(), '2');
        expect(u"12"_s, filledState, false);
        QTest::keyClick(&m_host->Window(), Qt::Key_Backspace);
        QTest::keyClick(&m_host->Window(), Qt::Key_Backspace);
        expect(u""_s, u"미입력"_s, true);
        QCOMPARE(m_fixture->RequestCount(), 1); // nothing is sent before a save
    }

    void readOnlyFieldCannotBeEditedButFollowsItsValue() {
        QVERIFY(ShowForm({Field(u"고정값"_s, FormFieldKind::Confirmed, true)}));
        QQuickItem* value = FieldItem("value");
        QVERIFY(value->property("readOnly").toBool());
        m_host->ClickAt(value, {10, value->height() / 2});
        QTest::keyClick(&m_host->Window(), 'x');
        QTest::keyClick(&m_host->Window(), Qt::Key_Backspace);
        QCOMPARE(FieldPage()->Value(), u"고정값"_s);
        QCOMPARE(value->property("text").toString(), u"고정값"_s);

        FieldPage()->setValue(QString());
        QCOMPARE(value->property("text").toString(), u""_s);
        QCOMPARE(FieldItem("stateBadge")->property("text").toString(), u"미입력"_s);
        QVERIFY(FieldItem("hint")->isVisible());
    }

    void shownValuesAreSavedAsTheyAre() {
        const QString awkward = TextRoundTrip::Awkward();
        QList<Ref<FormField>> fields;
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
        m_page->SaveFormCommand()->execute();
        QVERIFY(Settled());
        hold();
        m_host = std::make_unique<ScreenHost>(m_page.get());
        m_host->Click("formTab");
        for (int field : {0, 1}) {
            QVERIFY(!FieldItem("value", field)->property("text").toString().isEmpty());
            QCOMPARE(FieldPage(field)->Value(), awkward);
        }
        m_host->Click("saveButton");
        const auto bodies = [&] {
            return TextRoundTrip::Sent(m_fixture->peer->Server(), "/input");
        };
        QTRY_COMPARE(bodies().size(), 2);
        QCOMPARE(bodies()[1], bodies()[0]);
        QVERIFY(Settled());
    }

    // A value that cannot be edited has the fill and border of a box that takes no input.
    void readOnlyValueLooksReadOnly() {
        QVERIFY(ShowForm({Field(u"고정값"_s, FormFieldKind::Confirmed, true), Field(u"3"_s)}));
        const auto frame = [&](int field) {
            return FieldItem("value", field)->property("background").value<QQuickItem*>();
        };
        QQuickItem* value = FieldItem("value");
        const QColor noInput =
            QQmlProperty::read(value, u"Universal.baseLowColor"_s, qmlContext(value))
                .value<QColor>();
        QVERIFY(noInput.isValid());
        QCOMPARE(frame(0)->property("color").value<QColor>(), noInput);
        QCOMPARE(QQmlProperty::read(frame(0), u"border.color"_s).value<QColor>(), noInput);
        QVERIFY(frame(1)->property("color").value<QColor>() != noInput);
        QVERIFY(m_host->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                        u"entity-form-read-only"_s));
    }

    // The form's status shows under its save button; the details tab shows it above the tabs.
    void savedTextShowsBySaveButton() {
        QVERIFY(ShowForm({Field(u"3"_s)}));
        m_host->Click("saveButton");
        QTRY_COMPARE(m_page->StatusText(), EntityDetailViewModel::SavedText.toString());
        QQuickItem* save = m_host->Item("saveButton");
        QQuickItem* status = m_host->Item("formStatus");
        QVERIFY(status->isVisible());
        QCOMPARE(status->property("text").toString(), EntityDetailViewModel::SavedText.toString());
        QCOMPARE(status->mapToScene({}).y(), save->mapToScene({0, save->height() + 10}).y());
        QVERIFY(!m_host->Shown("status"));
        QVERIFY(m_host->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                        u"entity-form-saved"_s));
        m_host->Click("detailsTab");
        QVERIFY(m_host->Shown("status"));
        QVERIFY(!status->isVisible());
    }

    // Fields are made as the page shows them.
    void manyFieldsMakeOnlyWhatIsSeen() {
        QList<Ref<FormField>> fields;
        for (int i = 0; i < 200; ++i)
            fields << Field(u"%1"_s.arg(i));
        QVERIFY(ShowForm(fields));
        const qsizetype made = ItemsNamed(m_host->Screen(), "field").size();
        QVERIFY2(made > 0 && made < 40, qPrintable(QString::number(made)));
    }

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
        const qreal wanted = FieldItem("value")->implicitHeight();
        QCOMPARE(box->height(), capped ? 300.0 : wanted);
        QVERIFY(box->height() <= 300);
        // The wheel over a capped box scrolls its text (one whose text fits passes it on).
        QQuickItem* scroller = box->property("contentItem").value<QQuickItem*>();
        m_host->Wheel(box->mapToScene({box->width() / 2, box->height() / 2}), -120);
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
        for (int i = 1; i <= 40; ++i)
            description << u"%1층 전시실은 오전 열 시에 엽니다."_s.arg(i);
        description << u"오시는 길: 서울특별시 중구 세종대로 110"_s;
        QList<Ref<FormField>> fields;
        for (int i = 0; i < 8; ++i)
            fields << Field(u"%1명"_s.arg(i));
        QVERIFY(Show(Entity(), FormOf(FormKind::Titled, fields), description.join(u'\n')));
        if (form)
            m_host->Click("formTab");
        QVERIFY(m_host->ScrollToEnd(m_host->Screen(), input));
        if (input == ScreenHost::ScrollInput::Wheel)
            QVERIFY(m_host->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                            form ? u"entity-form-end"_s : u"entity-details-end"_s));
        if (form) {
            QVERIFY(m_host->InWindow(m_host->Item("saveButton")));
            m_host->Click("saveButton");
            QTRY_COMPARE(m_host->Item("status")->property("text").toString(),
                         EntityDetailViewModel::SavedText.toString());
        } else {
            QQuickItem* last = m_host->Item("description");
            QVERIFY(m_host->InWindow(last));
            const QString query = m_host->ClickFirstLink(last);
            QVERIFY(query.contains(u"세종대로 110"_s));
            QTRY_COMPARE(m_opened, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
        }
    }

    void linkOpensAMapSearchForItsQuery_data() {
        QTest::addColumn<QByteArray>("block");
        QTest::newRow("description") << QByteArray("description");
        QTest::newRow("address line") << QByteArray("address");
    }
    void linkOpensAMapSearchForItsQuery() {
        QFETCH(QByteArray, block);
        QVERIFY(Show(Entity(u"서울특별시 중구 세종대로 110"_s), nullptr,
                     u"오시는 길: 서울특별시 종로구 세종대로 175 지하 2층"_s));
        const QString query = m_host->ClickFirstLink(m_host->Item(block.constData()));
        QVERIFY(!query.isEmpty());
        QTRY_COMPARE(m_opened, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
    }

    void followToggleShowsTheViewModelsState() {
        QVERIFY(Show(Entity(), nullptr));
        QQuickItem* toggle = m_host->Item("followToggle");
        QVERIFY(!toggle->property("checked").toBool());
        m_host->Click("followToggle");
        QVERIFY(m_page->IsFollowed());
        QVERIFY(toggle->property("checked").toBool());
        QTRY_VERIFY(m_page->ToggleFollowCommand()->canExecute());
        m_host->Click("followToggle");
        QVERIFY(!m_page->IsFollowed());
        QVERIFY(!toggle->property("checked").toBool());
        m_page->setIsFollowed(true);
        QVERIFY(toggle->property("checked").toBool());
    }

    void captionsAreTheGroupScreens() {
        QVERIFY(Show(Entity(), nullptr));
        const GroupDetailViewTexts group;
        QCOMPARE(m_host->Item("websiteButton")->property("text").toString(), group.WebsiteLabel());
        QCOMPARE(m_host->Item("followToggle")->property("text").toString(), group.FollowLabel());
    }

    void parentLinkOpensTheItem() {
        QVERIFY(Show(Entity(), nullptr));
        QCOMPARE(m_host->Item("parentLink")->property("text").toString(), m_page->ParentLabel());
        m_host->Click("parentLink");
        auto* item = qobject_cast<ItemDetailViewModel*>(m_shell->CurrentPage());
        QVERIFY(item);
    }

    void markupShowsLiterallyAndLoadsNothing() {
        const QString pixel = m_fixture->peer->BaseUrl().toString() + u"/pixel.png"_s;
        const QString markup = u"<b>굵게</b> &lt; <img src=\"%1\">"_s.arg(pixel);
        EntityInfo entity = Entity(markup, u"item-7"_s);
        entity.Title = markup;
        entity.Subtitle = markup;
        entity.Item = markup;
        entity.Keywords = TextArray(QStringList{markup});
        entity.TagNames = TextArray(QStringList{markup});
        Ref<FormField> field =
            FormField{.Id = u"f1"_s, .Label = markup, .Value = markup, .Hint = markup};
        Ref<FormField> blank = FormField{.Id = u"f2"_s, .Label = markup, .Hint = markup};
        QVERIFY(Show(entity,
                     EntityForm{.FormId = u"form-1"_s,
                                .Fields = List<FormField>(QList<Ref<FormField>>{field, blank}),
                                .Notice = markup},
                     markup));
        for (int tab : {0, 1}) {
            m_host->Click(tab == 0 ? "detailsTab" : "formTab");
            m_host->Window().grabWindow();
            QCOMPARE(VisualTree::RichTextItems(m_host->Screen()).join(u" | "), QString());
        }
        QCOMPARE(m_host->Item("title")->property("text").toString(), markup);
        QCOMPARE(FieldItem("value")->property("text").toString(), markup);
        QCOMPARE(m_host->Item("description")->property("text").toString(), markup);
        for (const RecordedRequest& request : m_fixture->peer->Server().Requests())
            QVERIFY2(!request.Path.contains("pixel"), request.Target.constData());
    }
};

QTEST_MAIN(EntityDetailViewTest)
#include "EntityDetailViewTest.moc"
