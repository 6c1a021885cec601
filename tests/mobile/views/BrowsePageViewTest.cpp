/*
 * Tests the browse screen's list mode by clicking, typing and scrolling on the real QML screen,
 * then comparing three things: what the items show, what the view model holds and which requests
 * reached the local peer. Each test fills the peer with groups through Show, acts, and calls
 * Settle with the number of group loads expected so far, which grows by one with each reload it
 * causes. Tests that open a group also need a shell, which serves as the place the page navigates
 * to. Items are found by object name, so renaming one in the QML breaks the tests here.
 */
#include "controls/web/MapViewController.h"
#include "mobile/views/BrowseScreen.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "support/WebTestMain.h"
#include "support/WithoutWebEngine.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include <QRegularExpression>
#include <memory>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// The browse screen's list presentation on real browse pages against the service peer on loopback.
// The screen holds the map view, whose type needs WebEngine set up; no test here shows the map.
class BrowsePageViewTest : public QObject {
    Q_OBJECT

private:
    std::optional<BrowseScreen> screen;
    std::unique_ptr<ShellViewModel> shell;

    // The list view gives null for a card it has not created, for instance one far outside the
    // visible part. Stopping at once names the index, where going on would use a null pointer.
    // Cards may be destroyed by scrolling or reloading, so callers fetch them when needed and
    // don't keep them.
    QQuickItem* Card(int index) const {
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(screen->Item("groupList"), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, index));
        if (!card)
            qFatal("no card %d", index);
        return card;
    }
    // Searches one card's children, because every card holds items of the same names and a search
    // over the whole screen could find another card's.
    static QQuickItem* Part(QQuickItem* card, const char* name) {
        auto* item = card->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("no %s on the card", name);
        return item;
    }
    // The sections get empty factories, since these tests only use the shell to receive the group
    // page. The peer's address comes from the screen, so the screen must exist first.
    void MakeShell() {
        shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = screen->fixture.peer->BaseUrl().toString(), .Pages = {}});
    }
    // Hangul characters have no Qt key codes, so each one is sent as an unknown key carrying its
    // text. Key events go to the item with focus, hence the focus call first. The text goes out
    // one QChar at a time, which suits characters that fit in a single UTF-16 unit.
    void Type(const char* box, const QString& text) {
        screen->Item(box)->forceActiveFocus();
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Press, &screen->host->Window(), Qt::Key_unknown, character,
                                {});
            QTest::sendKeyEvent(QTest::Release, &screen->host->Window(), Qt::Key_unknown, character,
                                {});
        }
    }
    void Key(const char* item, Qt::Key key) {
        screen->Item(item)->forceActiveFocus();
        QTest::keyClick(&screen->host->Window(), key);
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        // The palette is chosen before the screen is built, so each test starts in the light theme
        // whatever the last one used.
        Screenshots::UsePalette(false);
        screen.emplace();
    }
    void cleanup() {
        // The page on the screen may have been given a plain pointer to the shell, so the screen
        // goes first.
        screen.reset();
        shell.reset();
        DeletePages();
    }

    void modeShowsItsChoices_data() {
        QTest::addColumn<bool>("alternate");
        QTest::newRow("primary") << false;
        QTest::newRow("secondary") << true;
    }
    void modeShowsItsChoices() {
        QFETCH(bool, alternate);
        QVERIFY(screen->Show(BrowseContent(2), alternate));
        // Both lists are checked in both modes, so a control that shows in the wrong mode fails as
        // surely as one that is missing.
        for (const char* primaryOnly :
             {"facetCombo", "topicCombo", "categoryCombo", "sortCombo", "modeSwitch"})
            QCOMPARE(screen->Shown(primaryOnly), !alternate);
        for (const char* secondaryOnly : {"secondaryTopicCombo", "secondarySortCombo"})
            QCOMPARE(screen->Shown(secondaryOnly), alternate);
        QVERIFY(screen->Shown("groupList"));
        QVERIFY(!screen->Shown("mapBorder"));
        QCOMPARE(screen->Item("searchBox")
                     ->findChild<QQuickItem*>(u"watermark"_s)
                     ->property("text")
                     .toString(),
                 screen->page->ModeText());
        QVERIFY(!screen->Shown("tagPanel"));
        // Two groups fit in the first load, so there is nothing more to ask for.
        QVERIFY(!screen->Shown("loadMoreButton"));
    }

    void locationCardOnlyForTheDistanceSort_data() {
        QTest::addColumn<int>("sortIndex");
        QTest::newRow("featured") << 0;
        QTest::newRow("newest") << 1;
        QTest::newRow("distance") << 2;
        QTest::newRow("name") << 3;
    }
    void locationCardOnlyForTheDistanceSort() {
        QFETCH(int, sortIndex);
        QVERIFY(screen->Show(BrowseContent(1)));
        QVERIFY(screen->host->LaidOut());
        // Taken before the sort changes, as the position to measure the layout's shift against.
        const qreal statusWithoutCard = screen->Item("statusText")->mapToScene({}).y();
        screen->page->setSortIndex(sortIndex);
        // Index 0 is already chosen, so setting it loads nothing and the count stays at 1. Any
        // other index causes a second load.
        QVERIFY(screen->Settle(sortIndex == 0 ? 1 : 2));
        QCOMPARE(screen->Shown("locationCard"), sortIndex == 2);
        QCOMPARE(screen->Item("sortCombo")->property("currentIndex").toInt(), sortIndex);
        // Hidden, it takes no room in the layout.
        QVERIFY(screen->host->LaidOut());
        // The status text moves down only if the card takes up room. The margin of one pixel keeps
        // rounding in the layout from counting as a shift.
        QCOMPARE(screen->Item("statusText")->mapToScene({}).y() > statusWithoutCard + 1,
                 sortIndex == 2);
    }

    void cardShowsWhatTheGroupHas_data() {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("followed");
        QTest::newRow("everything")
            << u"망원동"_s << QStringList{u"장터"_s, u"가족"_s} << u"29명"_s << true;
        // Null strings here and empty ones in the next row must hide their parts alike. The next
        // row also keeps a topic, so the topic line has to show without the subtitle badge.
        QTest::newRow("no subtitle, topics or size")
            << QString() << QStringList{} << QString() << false;
        QTest::newRow("empty subtitle") << u""_s << QStringList{u"장터"_s} << u""_s << false;
    }
    void cardShowsWhatTheGroupHas() {
        QFETCH(QString, subtitle);
        QFETCH(QStringList, topics);
        QFETCH(QString, size);
        QFETCH(bool, followed);
        GroupInfo group = PlainGroup(1);
        group.Subtitle = subtitle;
        group.Topics = TextArray(topics);
        group.SizeInfo = size;
        group.IsFollowed = followed;
        QVERIFY(screen->Show(BrowseContent({group})));
        QQuickItem* card = Card(0);
        QCOMPARE(Part(card, "groupBadge")->property("text").toString(), group.GroupName);
        QCOMPARE(Part(card, "title")->property("text").toString(), group.Title);
        QCOMPARE(Part(card, "subtitleBadge")->isVisible(), !subtitle.isEmpty());
        QCOMPARE(Part(card, "topicLine")->isVisible(), !topics.isEmpty());
        QCOMPARE(Part(card, "countText")->isVisible(), !size.isEmpty());
        QCOMPARE(Part(card, "followedMark")->isVisible(), followed);
        // Compared with the row's joined text, as the separator between topics is the row's matter
        // and not the card's.
        if (!topics.isEmpty())
            QCOMPARE(Part(card, "topicLine")->property("text").toString(),
                     screen->page->Items().At(0).Topics());
    }

    void enterAndButtonsRunTheirCommands() {
        QVERIFY(screen->Show(BrowseContent(2)));
        Type("searchBox", u"모임 2"_s);
        QCOMPARE(screen->page->SearchText(), u"모임 2"_s);
        // Typing fills the view model but sends nothing: the first load is still the only one.
        QCOMPARE(screen->GroupTargets().size(), 1);
        Key("searchBox", Qt::Key_Return);
        QVERIFY(screen->Settle(2));
        // The query is UTF-8 with percent encoding, and the space becomes %20, not a plus sign.
        QVERIFY(screen->GroupTargets().last().endsWith("&q=%EB%AA%A8%EC%9E%84%202"));

        // The location box is shown only with the distance sort, and choosing that sort costs one
        // load of its own.
        screen->page->setSortIndex(2);
        QVERIFY(screen->Settle(3));
        Type("locationBox", u"서울역"_s);
        QCOMPARE(screen->page->LocationOverride(), u"서울역"_s);
        // Key_Enter is the key on the number pad and differs from the Key_Return used above; both
        // must work.
        Key("locationBox", Qt::Key_Enter);
        QVERIFY(screen->Settle(4));
        QVERIFY(screen->GroupTargets().last().contains("&place=%EC%84%9C%EC%9A%B8%EC%97%AD"));
        QCOMPARE(screen->page->LocationOverrideLabel(),
                 SharedTexts::LocationOverridePrefix + u"서울역"_s);

        // Typing into a box can break a one-way QML binding. A value set by the view model
        // afterwards must still reach the box, here and for the location cleared below.
        screen->page->setSearchText(u"다른 말"_s);
        QCOMPARE(screen->Item("searchBox")->property("text").toString(), u"다른 말"_s);
        screen->Click("clearLocationButton");
        QVERIFY(screen->Settle(5));
        QCOMPARE(screen->Item("locationBox")->property("text").toString(), u""_s);

        screen->Click("searchButton");
        QVERIFY(screen->Settle(6));
        QVERIFY(screen->GroupTargets().last().contains("&q=%EB%8B%A4%EB%A5%B8%20%EB%A7%90"));
        // The answer arrives later and brings no group load to settle on, so the test waits for
        // its text.
        screen->Click("serverActionButton");
        QTRY_COMPARE(screen->Item("statusText")->property("text").toString(),
                     u"모임 목록을 새로 고쳤습니다."_s);
    }

    void tagBoxWritesItsSelection() {
        QVERIFY(screen->Show(BrowseContent(1)));
        QVERIFY(!screen->Shown("tagPanel"));
        screen->Click("tagPanelButton");
        QVERIFY(screen->page->IsFilterPanelOpen());
        QVERIFY(screen->Shown("tagPanel"));
        // The boxes are created when the panel is laid out, so they can't be looked up before
        // that.
        QVERIFY(screen->host->LaidOut());
        const QList<QQuickItem*> boxes = VisualTree::ItemsNamed(screen->host->Screen(), "tagBox");
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[1]->property("text").toString(), u"나"_s);
        screen->ClickItem(boxes[1]);
        // Checking the neighbour as well shows that the click reached the second tag alone. The
        // selection is then sent to the peer in the background, hence the wait for the request.
        QVERIFY(screen->page->SelectableTags().At(1)->IsSelected());
        QVERIFY(!screen->page->SelectableTags().At(0)->IsSelected());
        QTRY_VERIFY(screen->fixture.Targets().contains("/api/browsing/my-topics"));
        // The other direction: a change in the view model must untick a box that the user has
        // ticked.
        screen->page->SelectableTags().At(1)->setIsSelected(false);
        QVERIFY(!boxes[1]->property("checked").toBool());
        screen->Click("tagPanelButton");
        QVERIFY(!screen->Shown("tagPanel"));
    }

    void choicesFollowTheViewModelAfterAUsersChoice() {
        QVERIFY(screen->Show(BrowseContent(1)));
        QCOMPARE(screen->Item("topicCombo")->property("currentIndex").toInt(), 0);
        // Down on a closed combo box picks the next entry at once, as a user's choice. The view
        // model's own change after it must still move the box, which fails if the user's choice
        // has replaced the binding.
        Key("topicCombo", Qt::Key_Down);
        QCOMPARE(screen->page->Topic(), screen->page->Topics().At(1));
        QCOMPARE(screen->Item("topicCombo")->property("currentIndex").toInt(), 1);
        screen->page->setTopic(screen->page->Topics().At(3));
        QCOMPARE(screen->Item("topicCombo")->property("currentIndex").toInt(), 3);
        QCOMPARE(screen->Item("topicCombo")->property("displayText").toString(), u"다"_s);

        Key("sortCombo", Qt::Key_Down);
        QCOMPARE(screen->page->SortIndex(), 1);
        screen->page->setSortIndex(3);
        QCOMPARE(screen->Item("sortCombo")->property("currentIndex").toInt(), 3);

        // A topic chosen on the screen turns the saved-tags switch off, and the box shows it.
        screen->Click("myTagsBox");
        QVERIFY(screen->page->UseMyTags());
        QVERIFY(screen->Item("myTagsBox")->property("checked").toBool());
        // One step up from index 3 gives index 2.
        Key("topicCombo", Qt::Key_Up);
        QCOMPARE(screen->page->Topic(), screen->page->Topics().At(2));
        QVERIFY(!screen->page->UseMyTags());
        QVERIFY(!screen->Item("myTagsBox")->property("checked").toBool());
        screen->Click("secondFilterBox");
        QVERIFY(screen->page->SecondFilterFlag());
        screen->page->setSecondFilterFlag(false);
        QVERIFY(!screen->Item("secondFilterBox")->property("checked").toBool());
    }

    void cardOpensItsGroup_data() {
        QTest::addColumn<bool>("inPadding");
        QTest::newRow("middle") << false;
        QTest::newRow("corner, in the padding") << true;
    }
    void cardOpensItsGroup() {
        QFETCH(bool, inPadding);
        MakeShell();
        QVERIFY(screen->Show(BrowseContent(3), false, shell.get()));
        // The card is looked up at each tap, since the list may have made new ones after the page
        // was left and shown again.
        const auto tap = [&] {
            QQuickItem* card = Card(1);
            // The point (4, 4) lies in the card's padding, outside its texts, and must open the
            // group just as the middle does.
            screen->host->ClickAt(card, inPadding ? QPointF(4, 4)
                                                  : QPointF(card->width() / 2, card->height() / 2));
        };
        tap();
        auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g2"_s);
        // The selection is cleared once the group opens. If it stayed, tapping the same card again
        // would change nothing and open nothing, which the second tap below checks.
        QVERIFY(screen->page->SelectedItem().IsNull());
        shell->NavigateRoot(screen->page);
        tap();
        group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g2"_s);
    }

    void shownTextsGoOutAsTheyAre() {
        const QString awkward = TextRoundTrip::Awkward();
        // Load brings the page up without a screen, so no text box can touch the values yet.
        QVERIFY(screen->Load(BrowseContent(2)));
        screen->page->setSortIndex(2); // the location box shows with the distance sort
        QVERIFY(screen->Settle(2));
        screen->page->setSearchText(awkward);
        screen->page->setLocationOverride(awkward);
        // What the page sends for them before any box shows them.
        screen->page->ApplyLocationOverrideCommand()->execute();
        QVERIFY(screen->Settle(3));
        // Only now do boxes take over the two texts. If a box altered a text and wrote it back,
        // the next request would differ.
        screen->host = std::make_unique<ScreenHost>(screen->page.get());
        screen->Click("applyLocationButton");
        QVERIFY(screen->Settle(4));
        screen->Click("searchButton");
        QVERIFY(screen->Settle(5));
        // The loads in order: 0 the first, 1 the sort, 2 the command without a screen, 3 the apply
        // button, 4 the search button. The last two must repeat number 2 byte for byte.
        const QList<QByteArray> sent = screen->GroupTargets();
        QCOMPARE(sent[3], sent[2]);
        QCOMPARE(sent[4], sent[2]);
        QCOMPARE(screen->page->SearchText(), awkward);
        QCOMPARE(screen->page->LocationOverride(), awkward);
    }

    void scrollsByHandToTheLastCard_data() { ScreenHost::AddScrollInputRows(); }
    void scrollsByHandToTheLastCard() {
        QFETCH(ScreenHost::ScrollInput, input);
        shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = screen->fixture.peer->BaseUrl().toString(), .Pages = {}});
        QVERIFY(screen->Show(BrowseContent(15), false, shell.get()));
        // The data rows supply the kinds of input, and each must get the list to its end by
        // itself, without the test setting the position.
        QVERIFY(screen->host->ScrollToEnd(screen->Item("groupList"), input));
        // Index 14 is the fifteenth group, g15. Being created is not enough, because lists also
        // make cards just outside the view; it must lie in the window to be clicked.
        QQuickItem* last = Card(14);
        QVERIFY(screen->host->InWindow(last));
        screen->ClickItem(last);
        auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g15"_s);
    }

    // Tag boxes are made as the panel shows them; a long list scrolls in its part of the screen.
    void manyTagsMakeOnlyWhatIsSeen() {
        ServiceContent content = BrowseContent(1);
        QList<Ref<IdNamePair>> topics;
        for (int i = 0; i < 300; ++i)
            topics << IdNamePair{.Id = u"t%1"_s.arg(i), .Name = u"주제 %1"_s.arg(i)};
        content.Facets = BrowseFacets{.Topics = List<IdNamePair>(topics)};
        QVERIFY(screen->Show(std::move(content)));
        screen->Click("tagPanelButton");
        QVERIFY(screen->host->LaidOut());
        const qsizetype made = VisualTree::ItemsNamed(screen->host->Screen(), "tagBox").size();
        // At least one box must exist, or an empty panel would pass. Far fewer than 300 shows that
        // boxes are made only for the visible part.
        QVERIFY2(made > 0 && made < 100, qPrintable(QString::number(made)));
        // A panel that grew with its 300 tags would push the list off the screen, so it must stay
        // under half the height and leave the list some room.
        QVERIFY(screen->Item("tagPanel")->height() < screen->host->Screen()->height() / 2);
        QVERIFY(screen->Item("groupList")->height() > 0);
    }

    // A WebEngine whose QML module does not load fails the map alone: the map's area shows the
    // map's failure text, the count line counts the map's groups, and the list works on.
    void mapWithoutWebEngineLeavesTheListUsable() {
        WithoutWebEngine withoutWebEngine;
        MakeShell();
        QVERIFY(screen->Show(BrowseContent(3), false, shell.get(), &withoutWebEngine));
        screen->Click("mapToggle");
        // Switching to the map loads the groups again even though the web view failed, and
        // switching back loads them a third time.
        QVERIFY(screen->Settle(2));
        QVERIFY(screen->Shown("mapBorder"));
        const QString failure = screen->Item("mapView")->property("failure").toString();
        QVERIFY(failure.startsWith(MapViewController::FailurePrefix));
        // The text must name the QML file that could not be loaded, so that the cause can be seen
        // on the screen.
        QVERIFY(failure.contains(u"MapPageWebView.qml"_s));
        QVERIFY(screen->host->Texts().contains(failure));
        QCOMPARE(screen->Item("statusText")->property("text").toString(),
                 u"3"_s + SharedTexts::CountSuffix);
        QVERIFY(screen->SaveScreenshot(QStringLiteral(BRENVIK_SCREENSHOT_DIR),
                                       u"browse-map-unavailable"_s));

        screen->Click("listToggle");
        QVERIFY(screen->Settle(3));
        QVERIFY(screen->Shown("groupList"));
        screen->ClickItem(Card(1));
        auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g2"_s);
    }

    void serverTextsShowLiterally() {
        // Points at the peer, so that an item rendering this as rich text would send a request
        // that the peer's log shows.
        const QString image =
            u"<img src=\""_s + screen->fixture.peer->BaseUrl().toString() + u"/x.png\">"_s;
        // Bold tags, an entity and an image each change visibly when a text is taken for markup,
        // so an exact match of the shown text proves that it was left alone.
        const QString hostile = u"<b>굵게</b> &lt; "_s + image;
        GroupInfo group = PlainGroup(1);
        group.GroupName = hostile;
        group.Title = hostile;
        group.Subtitle = hostile;
        group.Topics = TextArray({hostile});
        ServiceContent content = BrowseContent({group});
        content.Facets =
            BrowseFacets{.Facets = List<IdNamePair>({IdNamePair{.Id = u"f1"_s, .Name = hostile}}),
                         .Topics = List<IdNamePair>({IdNamePair{.Id = u"t1"_s, .Name = hostile}})};
        QVERIFY(screen->Show(std::move(content)));
        screen->page->setIsFilterPanelOpen(true);
        // The single facet sent by the peer is at index 1, since another entry stands before it in
        // the list.
        screen->page->setFacet(screen->page->Facets().At(1));
        QVERIFY(screen->Settle(2));
        // Open the facet list, so that its choices are made too.
        screen->Click("facetCombo");
        QTRY_VERIFY(screen->Item("facetCombo")
                        ->property("popup")
                        .value<QObject*>()
                        ->property("opened")
                        .toBool());

        // The search starts at the window's content item and not at the screen, because the opened
        // facet list lies in the window's overlay outside the screen's own items.
        QCOMPARE(VisualTree::RichTextItems(screen->host->Window().contentItem()), QStringList());
        QQuickItem* card = Card(0);
        for (const char* name : {"groupBadge", "subtitleBadge", "title", "topicLine"})
            QCOMPARE(Part(card, name)->property("text").toString(), hostile);
        QCOMPARE(screen->Item("facetCombo")->property("displayText").toString(), hostile);
        QCOMPARE(
            VisualTree::ItemsNamed(screen->host->Screen(), "tagBox").value(0)->property("text"),
            hostile);
        // An image would be fetched in the background, so the request log is read only after a
        // pause in which one could arrive.
        QTest::qWait(200);
        for (const RecordedRequest& request : screen->fixture.peer->Server().Requests())
            QVERIFY2(!request.Path.endsWith(".png"), request.Target.constData());
    }

    void screenshots() {
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        QVERIFY(screen->Show(SampleContent()));
        QCOMPARE(Part(Card(0), "title")->property("text").toString(),
                 screen->page->Items().At(0).Title());
        QVERIFY(screen->SaveScreenshot(folder, u"browse-list"_s));
        screen->page->setIsFilterPanelOpen(true);
        screen->page->setSortIndex(2);
        // Only the sort causes a load; opening the panel does not, so the count is 2.
        QVERIFY(screen->Settle(2));
        QVERIFY(screen->SaveScreenshot(folder, u"browse-tags-and-location"_s));
        // Replaces the screen with a new one, whose filters, open panel and load count start
        // afresh for the secondary mode.
        screen.emplace();
        QVERIFY(screen->Show(SampleContent(), true));
        QVERIFY(screen->SaveScreenshot(folder, u"browse-secondary"_s));
    }
};

BRENVIK_WEB_TEST_MAIN(BrowsePageViewTest)
#include "BrowsePageViewTest.moc"
