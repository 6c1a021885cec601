/*
 * Checks the group detail screen from service reply to pixels. A test hands a GroupDetail and its
 * documents to Show, which puts them into the peer, lets a GroupDetailViewModel load them and then
 * hosts the screen on that model. The tests find items by name, click or scroll them through
 * host_, and compare what is shown with page_ and with the addresses collected in opened_. Show
 * has to succeed before a helper is used, because the helpers read host_ and page_. init and
 * cleanup rebuild this state around each test function and data row.
 */
#include "controls/document/DocumentPanelBuilder.h"
#include "controls/linktext/LinkTextController.h"
#include "mobile/controls/DocumentBuilders.h"
#include "mobile/viewmodels/PageFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/Screenshots.h"
#include "mobile/views/VisualTree.h"
#include "records/GroupDetail.h"
#include "style/Theme.h"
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

// Serves both as the group's Id and in the peer's document keys; the two have to agree for a
// document to belong to this group.
const QString GroupId = u"g1"_s;

// The countdown is what states varies: 3 and 0 are expected to show the progress badge, -1 to hide
// it.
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

// The number is also the key under which Show takes the entry's document, and it ends the entry's
// address: 2 gives entries/2. HasDocument only announces a document. Its body goes to Show
// separately, so a case can announce one that the peer was not given.
Ref<GroupEntry> Entry(int number, const QString& name, bool hasDocument) {
    return GroupEntry{.Number = number,
                      .Name = name,
                      .Url = u"https://example.com/groups/g1/entries/%1"_s.arg(number),
                      .HasDocument = hasDocument};
}

// A document a group might really hold: a heading, text with an address, and a table whose
// header spans both columns.
Ref<EntryDocument> Programme() {
    // One address sits in a top-level paragraph and one in a block inside a table cell, so both
    // depths are covered. The second table has six columns in both rows, against two in the first,
    // so the screen also has to cope with a wide one.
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
    // The page is built on this fixture's client, so the fixture has to outlive it.
    std::unique_ptr<PageFixture> fixture_;
    // Held here because ScreenHost receives a plain pointer to it; the page must stay alive as
    // long as host_ does.
    std::shared_ptr<GroupDetailViewModel> page_;
    std::unique_ptr<ScreenHost> host_;
    // Filled by the launcher set in init, in the order of opening. Tests compare the whole list,
    // so a second opening fails them just as a wrong address does.
    QList<QUrl> opened_;

    // Documents are keyed by entry number, so {{1, Programme()}} belongs to Entry(1, ...). Returns
    // false if the page is still busy after five seconds, and then no new host has been made;
    // callers wrap the call in QVERIFY so that they stop there.
    bool Show(const GroupDetail& detail, QHash<int, Ref<EntryDocument>> documents = {}) {
        ServiceContent content;
        content.Groups.append(detail);
        for (auto it = documents.cbegin(); it != documents.cend(); ++it)
            content.Documents.insert(ServiceContent::DocumentKey(GroupId, it.key()), it.value());
        // Set before the page is made, so that its first request already finds this content.
        fixture_->peer->SetContent(content);
        page_ = MakeShared<GroupDetailViewModel>(fixture_->Client(), detail.Group);
        if (!QTest::qWaitFor([&] { return !page_->IsBusy(); }, 5000))
            return false;
        // Only a loaded page is hosted, so tests can look up items at once without waiting for the
        // detail.
        host_ = std::make_unique<ScreenHost>(page_.get());
        return true;
    }
    // Takes the entry by its position among the entry items, counted from 0, and not by its
    // Number: Entry(2, ...) alone on the page is entry 0. A missing item ends the whole run
    // through qFatal, so callers need no null check.
    QQuickItem* EntryItem(const char* name, int entry = 0) const {
        const QList<QQuickItem*> found =
            ItemsNamed(ItemsNamed(host_->Screen(), "entry").value(entry), name);
        if (found.isEmpty())
            qFatal("entry %d has no %s", entry, name);
        return found.first();
    }
    // The document item is made only once its entry has been opened, and EntryItem aborts without
    // it, so expand the entry before calling this.
    DocumentPanelBuilder* Panel(int entry = 0) const {
        return qobject_cast<DocumentPanelBuilder*>(EntryItem("document", entry));
    }
    // The expander's header is its top line.
    void ToggleExpander(QQuickItem* expander) { host_->ClickAt(expander, {20, 10}); }
    bool ScrollTo(const QQuickItem* item) { return host_->WheelTo(host_->Screen(), item); }
    // Walks the visual tree level by level, root included. Blocks at the same depth keep their
    // order, but a paragraph nested in a table cell comes after the shallower ones, so first and
    // last mean document order only among blocks of equal depth.
    QList<QQuickItem*> LinkBlocksUnder(QQuickItem* root) const {
        QList<QQuickItem*> blocks;
        QList<QQuickItem*> pending{root};
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            // An item without this property yields an invalid QVariant, whose value is a null
            // pointer, so it is passed over.
            if (item->property("controller").value<LinkTextController*>())
                blocks.append(item);
            pending += item->childItems();
        }
        return blocks;
    }
    // Waits in two steps: for the document to reach the view model, then for the panel to have
    // made blocks from it.
    void ExpandFirstEntryAndWait() {
        ToggleExpander(EntryItem("documentExpander"));
        QTRY_VERIFY(page_->Entries().At(0)->Document());
        QTRY_VERIFY(!Panel()->BlockNodes().isEmpty());
        // The image is thrown away; rendering a frame makes Qt Quick lay out the new blocks, so
        // positions and heights are settled before a caller scrolls or clicks.
        host_->Window().grabWindow();
    }

private slots:
    void init() {
        // The pattern matches any warning that has text, QML binding errors included. Qt Test
        // forgets it after each test function, so it is set here and not once for the class.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        opened_.clear();
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
        fixture_ = std::make_unique<PageFixture>();
    }
    void cleanup() {
        // The order follows the dependencies: the screen points to the page, and the page uses the
        // fixture's client. DeletePages runs after this test's own reference is gone and while the
        // fixture still stands.
        host_.reset();
        page_.reset();
        DeletePages();
        fixture_.reset();
        // The screenshots test ends on the dark palette, which would otherwise carry over into the
        // next test.
        UsePalette(false);
    }
    // The launcher lambda captures this, so it is taken out before the test object goes.
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    // Progress depends on the countdown, where 0 still counts and -1 does not. The highlights
    // depend on the documents: one entry that has a document is enough to hide them, while no
    // entries, or entries without documents, leave them shown.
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
        // Numbers and names start at 1 while EntryItem counts from 0, so item 0 is expected to
        // read 항목 1.
        for (int i = 0; i < documents.size(); ++i)
            entries.append(Entry(i + 1, u"항목 %1"_s.arg(i + 1), documents[i]));
        QVERIFY(Show(GroupDetail{.Group = Group(countdown),
                                 .Description = u"소개"_s,
                                 .Entries = List<GroupEntry>(entries),
                                 .Highlights = u"이번 주 요약"_s}));

        // The badge carries the group's name, not its Kind; Group gives the two different texts,
        // so mixing them up fails here.
        QCOMPARE(host_->Item("kindBadge")->property("text").toString(), Group().GroupName);
        QCOMPARE(host_->Item("progressBadge")->isVisible(), progressShown);
        QCOMPARE(host_->Item("entriesCard")->isVisible(), !documents.isEmpty());
        QCOMPARE(host_->Item("highlights")->isVisible(), highlightsShown);
        QCOMPARE(ItemsNamed(host_->Screen(), "entry").size(), documents.size());
        for (int i = 0; i < documents.size(); ++i) {
            QCOMPARE(EntryItem("entryButton", i)->property("text").toString(),
                     u"항목 %1"_s.arg(i + 1));
            // Without a document an entry is its name alone.
            QCOMPARE(EntryItem("documentExpander", i)->isVisible(), documents[i]);
        }
        // Compared with the view model and not with fixed text: these lines check the binding and
        // leave the wording to the model.
        QCOMPARE(host_->Item("infoLine")->property("text").toString(), page_->InfoLine());
        QCOMPARE(host_->Item("details")->property("text").toString(), page_->Details());
        QVERIFY(!host_->Item("busyBar")->isVisible());
    }

    void expandingShowsTheStatusThenTheDocument() {
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Entries = List<GroupEntry>({Entry(1, u"일정표"_s, true)})},
                     {{1, Programme()}}));
        GroupEntryViewModel* row = page_->Entries().At(0);
        // Held before the click; otherwise a fast reply could replace the loading text before it
        // is checked.
        fixture_->peer->Hold(ServiceOperation::GetEntryDocument);
        ToggleExpander(EntryItem("documentExpander"));
        QVERIFY(row->IsExpanded());
        QVERIFY(EntryItem("documentExpander")->property("expanded").toBool());
        QVERIFY(EntryItem("entryStatus")->isVisible());
        QCOMPARE(EntryItem("entryStatus")->property("text").toString(),
                 GroupEntryViewModel::LoadingText.toString());
        // Releasing only after the request is held at the peer fixes the order: ask, check,
        // answer.
        QVERIFY(fixture_->WaitHeld(ServiceOperation::GetEntryDocument));
        fixture_->peer->Release(ServiceOperation::GetEntryDocument);
        // The reply comes in through the event loop, so these checks retry, unlike those above on
        // the direct effects of the click.
        QTRY_VERIFY(!EntryItem("entryStatus")->isVisible());
        QTRY_VERIFY(!Panel()->BlockNodes().isEmpty());
        // A panel without blocks has height 0, as the failure test expects, so 100 is a loose
        // proof that the headings and tables were laid out.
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
        // The entry announces a document that Show was not given. The scripted reply decides the
        // outcome and has to be in place before the click sends the request.
        fixture_->peer->Script(ServiceOperation::GetEntryDocument,
                               ResultReply(409, u"문서를 찾을 수 없습니다"_s));
        ToggleExpander(EntryItem("documentExpander"));
        QTRY_VERIFY(EntryItem("entryStatus")
                        ->property("text")
                        .toString()
                        .contains(u"문서를 찾을 수 없습니다"_s));
        QVERIFY(EntryItem("entryStatus")->isVisible());
        QVERIFY(EntryItem("documentExpander")->property("expanded").toBool());
        QVERIFY(page_->Entries().At(0)->IsExpanded());
        // The panel stays visible because the expander is open, but without blocks it has no
        // height and leaves no gap.
        QVERIFY(Panel()->isVisible());
        QVERIFY(Panel()->BlockNodes().isEmpty());
        QCOMPARE(Panel()->height(), 0.0);
        // The failure belongs to the entry alone, so the page's own status stays empty.
        QVERIFY(page_->StatusText().isEmpty());
    }

    // Entries are made as the page shows them, and documents only for opened entries.
    void manyEntriesMakeOnlyWhatIsSeen() {
        QList<Ref<GroupEntry>> entries;
        for (int i = 1; i <= 300; ++i)
            entries.append(Entry(i, u"항목 %1"_s.arg(i), true));
        QVERIFY(Show(GroupDetail{.Group = Group(), .Entries = List<GroupEntry>(entries)},
                     {{1, Programme()}}));
        // The bound of 40 leaves room for entries made ahead of the visible ones, yet catches a
        // list that makes all 300.
        const qsizetype made = ItemsNamed(host_->Screen(), "entry").size();
        QVERIFY2(made > 0 && made < 40, qPrintable(QString::number(made)));
        // Counted directly, since Panel would abort the run while no document item exists.
        QCOMPARE(ItemsNamed(host_->Screen(), "document").size(), 0);
        // Entry 1 is the one entry whose document the peer holds, and it comes first, so it is the
        // one opened.
        ExpandFirstEntryAndWait();
        QCOMPARE(ItemsNamed(host_->Screen(), "document").size(), 1);
    }

    // A link's tooltip opens where the pointer rests on it.
    void linkToolTipScreenshots() {
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"오시는 길: 서울특별시 종로구 세종대로 175"_s}));
        QQuickItem* block = host_->Item("description");
        const auto* controller = block->property("controller").value<LinkTextController*>();
        QVERIFY(controller && !controller->Links()->isEmpty());
        // Asks for the cursor rectangle three characters into the link, in the item's own
        // coordinates: for a link starting at 7 that is position 10. A point well inside avoids
        // the edge, where rounding could put the pointer beside the link. The cast to int is
        // needed because Q_ARG has to match the parameter's type.
        QRectF link;
        QMetaObject::invokeMethod(block, "positionToRectangle", Q_RETURN_ARG(QRectF, link),
                                  Q_ARG(int, int(controller->Links()->first()->Start) + 3));
        QTest::mouseMove(&host_->Window(), block->mapToScene(link.center()).toPoint());
        QObject* tip = nullptr;
        // A Qt Quick popup is a QObject and not a visual item, so it is sought among the object
        // children, and by class name because its C++ class is not public.
        for (QObject* child : block->findChildren<QObject*>())
            tip = child->inherits("QQuickToolTip") ? child : tip;
        QVERIFY(tip);
        // This turns true only when the enter transition has ended, so the screenshot shows the
        // finished tooltip.
        QTRY_VERIFY(tip->property("opened").toBool());
        QVERIFY(
            host_->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"group-link-tip"_s));
    }

    void followToggleEndsAtTheViewModelsState_data() {
        QTest::addColumn<bool>("serverFails");
        QTest::newRow("server accepts") << false;
        QTest::newRow("server fails") << true;
    }
    void followToggleEndsAtTheViewModelsState() {
        QFETCH(bool, serverFails);
        QVERIFY(Show(GroupDetail{.Group = Group()}));
        // Scripted before the first click, so that the request it causes meets the failure.
        if (serverFails)
            fixture_->peer->Script(ServiceOperation::SetGroupFollowed,
                                   ResultReply(503, u"잠시 후 다시 시도해 주세요"_s));
        QQuickItem* toggle = host_->Item("followToggle");
        QVERIFY(!toggle->property("checked").toBool());
        // Both rows expect true after the first click and false after the second, so a failed
        // request is not expected to flip the state back. The comparisons right after the click do
        // not wait for the reply.
        for (const bool expected : {true, false}) {
            host_->Click("followToggle");
            QCOMPARE(page_->IsFollowed(), expected);
            QCOMPARE(toggle->property("checked").toBool(), expected);
            // Waiting until the command can run again lets the request finish before the next
            // click. The toggle is then compared once more, since the reply could have moved it
            // away from the model.
            QTRY_VERIFY(page_->ToggleFollowCommand()->canExecute());
            QCOMPARE(toggle->property("checked").toBool(), page_->IsFollowed());
        }
        QCOMPARE(host_->Item("status")->property("text").toString().contains(u"잠시 후"_s),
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
        // Only the document row may have an entry with a document: such an entry hides the
        // highlights, as states_data shows, and the highlights row would have nothing to open.
        const bool withDocument = where == u"document";
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"오시는 길: 서울특별시 종로구 세종대로 175"_s,
                                 .Entries = List<GroupEntry>({Entry(1, u"일정표"_s, withDocument)}),
                                 .Highlights = u"모임 장소 서울특별시 중구 세종대로 110"_s},
                     {{1, DocumentOf({Table({{CellOfBlocks(
                              {Paragraph(u"찻집: 서울특별시 종로구 세종대로 175"_s)})}})})}}));
        QQuickItem* block = nullptr;
        if (where == u"description") {
            block = host_->Item("description");
        } else if (where == u"highlights") {
            // The highlights text sits inside an expander, so it has to be opened before its link
            // can be clicked.
            ToggleExpander(host_->Item("highlights"));
            block = host_->Item("highlightsText");
        } else {
            ExpandFirstEntryAndWait();
            // The document's one paragraph is the nested one, so the first block is the one
            // wanted. For an empty list value(0) gives null, which the next check turns into an
            // ordinary failure.
            block = LinkBlocksUnder(Panel()).value(0);
        }
        QVERIFY(block && block->isVisible());
        QVERIFY(ScrollTo(block));
        // The expected address is built from the query that the click returns, so an empty query
        // is ruled out first; comparing with an address made from nothing would prove little.
        const QString query = host_->ClickFirstLink(block);
        QVERIFY(!query.isEmpty());
        QTRY_COMPARE(opened_, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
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
        // The lone entry is at position 0 but its address ends in 2, so the row fails if an
        // address were made from the position.
        QQuickItem* item =
            button == "entryButton" ? EntryItem("entryButton") : host_->Item(button.constData());
        host_->ClickAt(item, {item->width() / 2, item->height() / 2});
        QTRY_COMPARE(opened_, QList<QUrl>{opened});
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
            // The one paragraph with an address: clicking a link there, after 40 plain notices,
            // proves that the end was reached.
            blocks.append(Paragraph(u"마지막으로 모이는 곳: 서울특별시 중구 세종대로 110"_s));
        } else {
            // Without documents these entries both lengthen the page and keep the highlights
            // shown, which are then its last element.
            for (int i = 1; i <= 16; ++i)
                entries.append(Entry(i, u"%1월 모임 안내"_s.arg(i), false));
        }
        QVERIFY(Show(GroupDetail{.Group = Group(),
                                 .Description = u"을지로 일대 갤러리를 함께 둘러봅니다."_s,
                                 .Entries = List<GroupEntry>(entries),
                                 .Highlights = longDocument ? QString() : u"이번 주 요약"_s},
                     {{1, DocumentOf(blocks)}}));
        // Expanded before scrolling, since the open document is what makes this page long.
        if (longDocument)
            ExpandFirstEntryAndWait();
        QVERIFY(host_->ScrollToEnd(host_->Screen(), input));
        // The file names do not mention the input, so only the wheel rows save; the drag rows
        // would overwrite the same pictures.
        if (input == ScreenHost::ScrollInput::Wheel)
            QVERIFY(
                host_->SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                       longDocument ? u"group-document-end"_s : u"group-end"_s));
        if (longDocument) {
            // The blocks are all top-level paragraphs, so the last one found is the closing one,
            // and the query check below confirms it.
            QQuickItem* last = LinkBlocksUnder(Panel()).last();
            QVERIFY(host_->InWindow(last));
            const QString query = host_->ClickFirstLink(last);
            QVERIFY(query.contains(u"세종대로 110"_s));
            QTRY_COMPARE(opened_, QList<QUrl>{QUrl(AddressLinkifier::BuildMapSearchUrl(query))});
        } else {
            QQuickItem* highlights = host_->Item("highlights");
            QVERIFY(host_->InWindow(highlights));
            ToggleExpander(highlights);
            QVERIFY(host_->Item("highlightsText")->isVisible());
        }
    }

    void markupShowsLiterallyAndLoadsNothing() {
        // The image address points at the peer itself, so an attempt to load it would be recorded
        // there.
        const QString pixel = fixture_->peer->BaseUrl().toString() + u"/pixel.png"_s;
        // Each part gives itself away if read as markup: the bold tags vanish, the entity turns
        // into a single character, and the image is fetched.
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
        // Joined into one string so that a failure prints the offending items and not just a
        // count.
        QCOMPARE(VisualTree::RichTextItems(host_->Screen()).join(u" | "), QString());
        QCOMPARE(host_->Item("title")->property("text").toString(), markup);
        QCOMPARE(host_->Item("kindBadge")->property("text").toString(), markup);
        QCOMPARE(EntryItem("entryButton")->property("text").toString(), markup);
        const QList<QQuickItem*> documentTexts = LinkBlocksUnder(Panel());
        // Four blocks: the heading, the paragraph, the header cell and the paragraph nested in the
        // second row's cell.
        QCOMPARE(documentTexts.size(), 4);
        for (QQuickItem* text : documentTexts)
            QCOMPARE(text->property("text").toString(), markup);
        for (const RecordedRequest& request : fixture_->peer->Server().Requests())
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
        // Save is given a full file path below, so the folder is made first.
        QDir().mkpath(folder);
        for (const bool dark : {false, true}) {
            UsePalette(dark);
            // Lets the screen react to the new palette before anything is drawn.
            QCoreApplication::processEvents();
            // As the main view does for every screen.
            QVERIFY(QQmlProperty::write(host_->Screen(), u"Universal.theme"_s, dark ? 1 : 0,
                                        qmlContext(host_->Screen())));
            // The window behind the screen has a colour of its own, so it is set from the theme,
            // read after the palette change.
            host_->Window().setColor(Theme::Current().PageBackgroundBrush());
            for (const bool scrolled : {false, true}) {
                QVERIFY(
                    ScrollTo(scrolled ? EntryItem("documentExpander") : host_->Item("kindBadge")));
                // The two loops give four pictures, from group-top-light.png to
                // group-document-dark.png.
                const QString name = u"/group-%1-%2.png"_s.arg(scrolled ? u"document"_s : u"top"_s,
                                                               dark ? u"dark"_s : u"light"_s);
                QVERIFY(Screenshots::Save(host_->Window().grabWindow(), folder + name));
            }
        }
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(GroupDetailViewTest)
#include "GroupDetailViewTest.moc"
