#include "DocumentBuilders.h"
#include "PageFixture.h"
#include "ScreenHost.h"
#include "Screenshots.h"
#include "VisualTree.h"
#include "app/Theme.h"
#include "controls/document/DocumentPanelBuilder.h"
#include "controls/linktext/LinkTextController.h"
#include "records/GroupDetail.h"
#include "text/AddressLinkifier.h"
#include "viewmodels/Command.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/Lifetime.h"

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlContext>
#include <QQmlProperty>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;
using Screenshots::UsePalette;
using VisualTree::ItemsNamed;

namespace {

const QString GroupId = u"g1"_s;

GroupInfo Group(std::optional<int> countdown = 3) {
    return GroupInfo{.Id = GroupId,
                     .Kind = u"Art"_s,
                     .GroupName = u"을지로 전시 모임"_s,
                     .Title = u"겨울 판화전 함께 보기"_s,
                     .Url = u"https://example.com/groups/g1"_s,
                     .Subtitle = u"매주 토요일"_s,
                     .PrimaryInfo = u"오후 2시 모임"_s,
                     .Region = u"서울 중구"_s,
                     .SizeInfo = u"12명"_s,
                     .Countdown = countdown,
                     .Topics = TextArray(QStringList{u"판화"_s, u"전시"_s})};
}

Ref<GroupEntry> Entry(int number, const QString& name, bool hasDocument) {
    return GroupEntry{.Number = number,
                      .Name = name,
                      .Url = u"https://example.com/groups/g1/entries/%1"_s.arg(number),
                      .HasDocument = hasDocument};
}

// A document a group might really hold: a heading, text with an address, and a table whose
// header spans both columns.
Ref<EntryDocument> Programme() {
    return DocumentOf(
        {Heading(u"관람 안내"_s, 1),
         Paragraph(u"모이는 곳은 서울특별시 중구 세종대로 110 앞입니다."_s),
         Paragraph(u"늦으면 전화 주세요."_s),
         Table(
             {{Cell(u"일정"_s, 2, 1, true)},
              {Cell(u"14:00"_s), Cell(u"입구에서 만나기"_s)},
              {Cell(u"14:30"_s), Cell(u"작품 해설을 들으며 1층부터 차례로 관람"_s)},
              {Cell(u"16:00"_s), CellOfBlocks({Paragraph(u"근처 찻집에서 이야기 나누기"_s),
                                               Paragraph(u"서울특별시 종로구 세종대로 175"_s)})}}),
         OfKind(DocumentBlockKind::Separator), Paragraph(u"준비물: 편한 신발"_s, true),
         Heading(u"관람료"_s, 2),
         Table(
             {{Cell(u"구분"_s, 1, 1, true), Cell(u"평일 낮"_s, 1, 1, true),
               Cell(u"평일 저녁"_s, 1, 1, true), Cell(u"주말과 공휴일"_s, 1, 1, true),
               Cell(u"단체 (열 명 이상)"_s, 1, 1, true), Cell(u"비고"_s, 1, 1, true)},
              {Cell(u"일반 관람객"_s), Cell(u"8,000원"_s), Cell(u"6,000원"_s), Cell(u"10,000원"_s),
               Cell(u"1인 5,000원"_s), Cell(u"모임 회원은 이천 원 할인"_s)}})});
}

} // namespace

// The group screen on a real group page whose detail and documents come from the service peer
// on loopback.
class GroupDetailViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> m_fixture;
    std::shared_ptr<GroupDetailViewModel> m_page;
    std::unique_ptr<ScreenHost> m_host;
    QList<QUrl> m_opened;

    bool Show(const GroupDetail& detail, QHash<int, Ref<EntryDocument>> documents = {}) {
        ServiceContent content;
        content.Groups.append(detail);
        for (auto it = documents.cbegin(); it != documents.cend(); ++it)
            content.Documents.insert(ServiceContent::DocumentKey(GroupId, it.key()), it.value());
        m_fixture->peer->SetContent(content);
        m_page = MakeShared<GroupDetailViewModel>(m_fixture->Client(), detail.Group);
        if (!QTest::qWaitFor([&] { return !m_page->IsBusy(); }, 5000))
            return false;
        m_host = std::make_unique<ScreenHost>(m_page.get());
        return true;
    }
    QQuickItem* EntryItem(const char* name, int entry = 0) const {
        const QList<QQuickItem*> found =
            ItemsNamed(ItemsNamed(m_host->Screen(), "entry").value(entry), name);
        if (found.isEmpty())
            qFatal("entry %d has no %s", entry, name);
        return found.first();
    }
    DocumentPanelBuilder* Panel(int entry = 0) const {
        return qobject_cast<DocumentPanelBuilder*>(EntryItem("document", entry));
    }
    // The expander's header is its top line.
    void ToggleExpander(QQuickItem* expander) { m_host->ClickAt(expander, {20, 10}); }
    bool ScrollTo(const QQuickItem* item) { return m_host->WheelTo(m_host->Screen(), item); }
    QList<QQuickItem*> LinkBlocksUnder(QQuickItem* root) const {
        QList<QQuickItem*> blocks;
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (item->property("controller").value<LinkTextController*>())
                blocks.append(item);
            pending += item->childItems();
        }
        return blocks;
    }
    void ExpandFirstEntryAndWait() {
        ToggleExpander(EntryItem("documentExpander"));
        QTRY_VERIFY(m_page->Entries().At(0)->Document());
        QTRY_VERIFY(!Panel()->BlockNodes().isEmpty());
        m_host->Window().grabWindow();
    }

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
        DeletePages();
        m_fixture.reset();
        UsePalette(false);
    }
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    void states_data() {
        QTest::addColumn<std::optional<int>>("countdown");
        QTest::addColumn<QList<bool>>("documents");
        QTest::addColumn<bool>("progressShown");
        QTest::addColumn<bool>("highlightsShown");
        QTest::newRow("progress, entries with and without a document")
            << std::optional<int>(3) << QList<bool>{true, false} << true << false;
        QTest::newRow("no progress")
            << std::optional<int>(-1) << QList<bool>{true} << false << false;
        QTest::newRow("no entries") << std::optional<int>(3) << QList<bool>{} << true << true;
        QTest::newRow("entries without documents")
            << std::optional<int>(0) << QList<bool>{false, false} << true << true;
    }
    void states() {
        QFETCH(std::optional<int>, countdown);
        QFETCH(QList<bool>, documents);
        QFETCH(bool, progressShown);
        QFETCH(bool, highlightsShown);
        QList<Ref<GroupEntry>> entries;
        for (int i = 0; i < documents.size(); ++i)
            entries.append(Entry(i + 1, u"항목 %1"_s.arg(i + 1), documents[i]));
        QVERIFY(Show(GroupDetail{.Group = Group(countdown),
                                 .Description = u"소개"_s,
                                 .Entries = List<GroupEntry>(entries),
                                 .Highlights = u"이번 주 요약"_s}));

        QCOMPARE(m_host->Item("kindBadge")->property("text").toString(), Group().GroupName);
        QCOMPARE(m_host->Item("progressBadge")->isVisible(), progressShown);
        QCOMPARE(m_host->Item("entriesCard")->isVisible(), !documents.isEmpty());
        QCOMPARE(m_host->Item("highlights")->isVisible(), highlightsShown);
        QCOMPARE(ItemsNamed(m_host->Screen(), "entry").size(), documents.size());
        for (int i = 0; i < documents.size(); ++i) {
            QCOMPARE(EntryItem("entryButton", i)->property("text").toString(),
                     u"항목 %1"_s.arg(i + 1));
            // Without a document an entry is its name alone.
            QCOMPARE(EntryItem("documentExpander", i)->isVisible(), documents[i]);
        }
        QCOMPARE(m_host->Item("infoLine")->property("text").toString(), m_page->InfoLine());
        QCOMPARE(m_host->Item("details")->property("text").toString(), m_page->Details());
        QVERIFY(!m_host->Item("busyBar")->isVisible());
    }

    void expandingShowsTheStatusThenTheDocument() {
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Entries = List<GroupEntry>({Entry(1, u"일정표"_s, true)})},
                     {{1, Programme()}}));
        GroupEntryViewModel* row = m_page->Entries().At(0);
        m_fixture->peer->Hold(ServiceOperation::GetEntryDocument);
        ToggleExpander(EntryItem("documentExpander"));
        QVERIFY(row->IsExpanded());
        QVERIFY(EntryItem("documentExpander")->property("expanded").toBool());
        QVERIFY(EntryItem("entryStatus")->isVisible());
        QCOMPARE(EntryItem("entryStatus")->property("text").toString(),
                 GroupEntryViewModel::LoadingText.toString());
        QVERIFY(m_fixture->WaitHeld(ServiceOperation::GetEntryDocument));
        m_fixture->peer->Release(ServiceOperation::GetEntryDocument);
        QTRY_VERIFY(!EntryItem("entryStatus")->isVisible());
        QTRY_VERIFY(!Panel()->BlockNodes().isEmpty());
        QVERIFY(Panel()->height() > 100);
        // Collapsing writes the flag back and keeps the document.
        ToggleExpander(EntryItem("documentExpander"));
        QVERIFY(!row->IsExpanded());
        QVERIFY(!Panel()->isVisible());
        QVERIFY(row->Document());
    }

    void failedDocumentLeavesTheExpanderOpenWithItsMessage() {
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Entries = List<GroupEntry>({Entry(1, u"일정표"_s, true)})}));
        m_fixture->peer->Script(ServiceOperation::GetEntryDocument,
                                ResultReply(409, u"문서를 찾을 수 없습니다"_s));
        ToggleExpander(EntryItem("documentExpander"));
        QTRY_VERIFY(EntryItem("entryStatus")
                        ->property("text")
                        .toString()
                        .contains(u"문서를 찾을 수 없습니다"_s));
        QVERIFY(EntryItem("entryStatus")->isVisible());
        QVERIFY(EntryItem("documentExpander")->property("expanded").toBool());
        QVERIFY(m_page->Entries().At(0)->IsExpanded());
        QVERIFY(Panel()->isVisible());
        QVERIFY(Panel()->BlockNodes().isEmpty());
        QCOMPARE(Panel()->height(), 0.0);
        QVERIFY(m_page->StatusText().isEmpty());
    }

    // Entries are made as the page shows them, and documents only for opened entries.
    void manyEntriesMakeOnlyWhatIsSeen() {
        QList<Ref<GroupEntry>> entries;
        for (int i = 1; i <= 300; ++i)
            entries.append(Entry(i, u"항목 %1"_s.arg(i), true));
        QVERIFY(Show(GroupDetail{.Group = Group(), .Entries = List<GroupEntry>(entries)},
                     {{1, Programme()}}));
        const qsizetype made = ItemsNamed(m_host->Screen(), "entry").size();
        QVERIFY2(made > 0 && made < 40, qPrintable(QString::number(made)));
        QCOMPARE(ItemsNamed(m_host->Screen(), "document").size(), 0);
        ExpandFirstEntryAndWait();
        QCOMPARE(ItemsNamed(m_host->Screen(), "document").size(), 1);
    }

    // A link's tooltip opens where the pointer rests on it.
    void linkToolTipScreenshots() {
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"오시는 길: 서울특별시 종로구 세종대로 175"_s}));
        QQuickItem* block = m_host->Item("description");
        const auto* controller = block->property("controller").value<LinkTextController*>();
        QVERIFY(controller && !controller->Links()->isEmpty());
        QRectF link;
        QMetaObject::invokeMethod(block, "positionToRectangle", Q_RETURN_ARG(QRectF, link),
                                  Q_ARG(int, int(controller->Links()->first()->Start) + 3));
        QTest::mouseMove(&m_host->Window(), block->mapToScene(link.center()).toPoint());
        QObject* tip = nullptr;
        for (QObject* child : block->findChildren<QObject*>())
            tip = child->inherits("QQuickToolTip") ? child : tip;
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        QVERIFY(
            m_host->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"group-link-tip"_s));
    }

    void followToggleEndsAtTheViewModelsState_data() {
        QTest::addColumn<bool>("serverFails");
        QTest::newRow("server accepts") << false;
        QTest::newRow("server fails") << true;
    }
    void followToggleEndsAtTheViewModelsState() {
        QFETCH(bool, serverFails);
        QVERIFY(Show(GroupDetail{.Group = Group()}));
        if (serverFails)
            m_fixture->peer->Script(ServiceOperation::SetGroupFollowed,
                                    ResultReply(503, u"잠시 후 다시 시도해 주세요"_s));
        QQuickItem* toggle = m_host->Item("followToggle");
        QVERIFY(!toggle->property("checked").toBool());
        for (const bool expected : {true, false}) {
            m_host->Click("followToggle");
            QCOMPARE(m_page->IsFollowed(), expected);
            QCOMPARE(toggle->property("checked").toBool(), expected);
            QTRY_VERIFY(m_page->ToggleFollowCommand()->canExecute());
            QCOMPARE(toggle->property("checked").toBool(), m_page->IsFollowed());
        }
        QCOMPARE(m_host->Item("status")->property("text").toString().contains(u"잠시 후"_s),
                 serverFails);
    }

    void linkOpensAMapSearchForItsQuery_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("description") << u"description"_s;
        QTest::newRow("highlights") << u"highlights"_s;
        QTest::newRow("document, nested in a table cell") << u"document"_s;
    }
    void linkOpensAMapSearchForItsQuery() {
        QFETCH(QString, where);
        const bool withDocument = where == u"document";
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"오시는 길: 서울특별시 종로구 세종대로 175"_s,
                                 .Entries = List<GroupEntry>({Entry(1, u"일정표"_s, withDocument)}),
                                 .Highlights = u"모임 장소 서울특별시 중구 세종대로 110"_s},
                     {{1, DocumentOf({Table({{CellOfBlocks(
                              {Paragraph(u"찻집: 서울특별시 종로구 세종대로 175"_s)})}})})}}));
        QQuickItem* block = nullptr;
        if (where == u"description") {
            block = m_host->Item("description");
        } else if (where == u"highlights") {
            ToggleExpander(m_host->Item("highlights"));
            block = m_host->Item("highlightsText");
        } else {
            ExpandFirstEntryAndWait();
            block = LinkBlocksUnder(Panel()).value(0);
        }
        QVERIFY(block && block->isVisible());
        QVERIFY(ScrollTo(block));
        const QString query = m_host->ClickFirstLink(block);
        QVERIFY(!query.isEmpty());
        QTRY_COMPARE(m_opened, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
    }

    void buttonsOpenTheirAddresses_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("website") << QByteArray("websiteButton")
                                 << QUrl(u"https://example.com/groups/g1"_s);
        QTest::newRow("entry") << QByteArray("entryButton")
                               << QUrl(u"https://example.com/groups/g1/entries/2"_s);
    }
    void buttonsOpenTheirAddresses() {
        QFETCH(QByteArray, button);
        QFETCH(QUrl, opened);
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Entries = List<GroupEntry>({Entry(2, u"둘째"_s, false)})}));
        QQuickItem* item =
            button == "entryButton" ? EntryItem("entryButton") : m_host->Item(button.constData());
        m_host->ClickAt(item, {item->width() / 2, item->height() / 2});
        QTRY_COMPARE(m_opened, QList<QUrl>{opened});
    }

    void scrollsByHandToItsLastElement_data() {
        QTest::addColumn<ScreenHost::ScrollInput>("input");
        QTest::addColumn<bool>("longDocument");
        QTest::newRow("many entries, wheel") << ScreenHost::ScrollInput::Wheel << false;
        QTest::newRow("many entries, drag") << ScreenHost::ScrollInput::Drag << false;
        QTest::newRow("a long document, wheel") << ScreenHost::ScrollInput::Wheel << true;
        QTest::newRow("a long document, drag") << ScreenHost::ScrollInput::Drag << true;
    }
    void scrollsByHandToItsLastElement() {
        QFETCH(ScreenHost::ScrollInput, input);
        QFETCH(bool, longDocument);
        QList<Ref<GroupEntry>> entries;
        QList<Ref<DocumentBlock>> blocks;
        if (longDocument) {
            entries.append(Entry(1, u"일정표"_s, true));
            for (int i = 1; i <= 40; ++i)
                blocks.append(
                    Paragraph(u"%1번째 안내: 자리는 먼저 오신 순서대로 앉습니다."_s.arg(i)));
            blocks.append(Paragraph(u"마지막으로 모이는 곳: 서울특별시 중구 세종대로 110"_s));
        } else {
            for (int i = 1; i <= 16; ++i)
                entries.append(Entry(i, u"%1월 모임 안내"_s.arg(i), false));
        }
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"을지로 일대 갤러리를 함께 둘러봅니다."_s,
                                 .Entries = List<GroupEntry>(entries),
                                 .Highlights = longDocument ? QString() : u"이번 주 요약"_s},
                     {{1, DocumentOf(blocks)}}));
        if (longDocument)
            ExpandFirstEntryAndWait();
        QVERIFY(m_host->ScrollToEnd(m_host->Screen(), input));
        if (input == ScreenHost::ScrollInput::Wheel)
            QVERIFY(
                m_host->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                        longDocument ? u"group-document-end"_s : u"group-end"_s));
        if (longDocument) {
            QQuickItem* last = LinkBlocksUnder(Panel()).last();
            QVERIFY(m_host->InWindow(last));
            const QString query = m_host->ClickFirstLink(last);
            QVERIFY(query.contains(u"세종대로 110"_s));
            QTRY_COMPARE(m_opened, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
        } else {
            QQuickItem* highlights = m_host->Item("highlights");
            QVERIFY(m_host->InWindow(highlights));
            ToggleExpander(highlights);
            QVERIFY(m_host->Item("highlightsText")->isVisible());
        }
    }

    void markupShowsLiterallyAndLoadsNothing() {
        const QString pixel = m_fixture->peer->BaseUrl().toString() + u"/pixel.png"_s;
        const QString markup = u"<b>굵게</b> &lt; <img src=\"%1\">"_s.arg(pixel);
        GroupInfo group = Group();
        group.GroupName = group.Title = group.Subtitle = group.Region = group.PrimaryInfo = markup;
        QVERIFY(Show(GroupDetail{.Group = group,
                                 .Description = markup,
                                 .Entries = List<GroupEntry>({Entry(1, markup, true)}),
                                 .Highlights = markup},
                     {{1, DocumentOf({Heading(markup, 2), Paragraph(markup),
                                      Table({{Cell(markup, 1, 1, true)},
                                             {CellOfBlocks({Paragraph(markup)})}})})}}));
        ExpandFirstEntryAndWait();
        QCOMPARE(VisualTree::RichTextItems(m_host->Screen()).join(u" | "), QString());
        QCOMPARE(m_host->Item("title")->property("text").toString(), markup);
        QCOMPARE(m_host->Item("kindBadge")->property("text").toString(), markup);
        QCOMPARE(EntryItem("entryButton")->property("text").toString(), markup);
        const QList<QQuickItem*> documentTexts = LinkBlocksUnder(Panel());
        QCOMPARE(documentTexts.size(), 4);
        for (QQuickItem* text : documentTexts)
            QCOMPARE(text->property("text").toString(), markup);
        for (const RecordedRequest& request : m_fixture->peer->Server().Requests())
            QVERIFY2(!request.Path.contains("pixel"), request.Target.constData());
    }

    void screenshots() {
        QVERIFY(Show(
            GroupDetail{.Group = Group(),
                        .Description =
                            u"을지로 일대 갤러리를 함께 둘러보는 모임입니다. 처음 오시는 분도 "
                            u"환영합니다. 모이는 곳: 서울특별시 중구 을지로 100"_s,
                        .Entries = List<GroupEntry>({Entry(1, u"1월 둘째 주 판화전 일정"_s, true),
                                                     Entry(2, u"지난 모임 사진첩"_s, false)}),
                        .Highlights = u"이번 주 소식"_s},
            {{1, Programme()}}));
        ExpandFirstEntryAndWait();
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        for (const bool dark : {false, true}) {
            UsePalette(dark);
            QCoreApplication::processEvents();
            // As the main view does for every screen.
            QVERIFY(QQmlProperty::write(m_host->Screen(), u"Universal.theme"_s, dark ? 1 : 0,
                                        qmlContext(m_host->Screen())));
            m_host->Window().setColor(Theme::Current().PageBackgroundBrush());
            for (const bool scrolled : {false, true}) {
                QVERIFY(
                    ScrollTo(scrolled ? EntryItem("documentExpander") : m_host->Item("kindBadge")));
                const QString name = u"/group-%1-%2.png"_s.arg(scrolled ? u"document"_s : u"top"_s,
                                                               dark ? u"dark"_s : u"light"_s);
                QVERIFY(Screenshots::Save(m_host->Window().grabWindow(), folder + name));
            }
        }
    }
};

QTEST_MAIN(GroupDetailViewTest)
#include "GroupDetailViewTest.moc"
