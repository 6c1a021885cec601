/*
 * Drives the feed screen with keys, clicks, wheel and drags over a real FeedPageViewModel whose
 * lists come from the fixture's service peer. A test gives its items to OpenFeed, which fills the
 * peer, makes the page and waits for the first load, and then puts a local ScreenHost on the page,
 * so the screen goes before the page and the page before the fixture. Checks compare the shown
 * items with the view model in both directions. What was sent is read from the peer's recorded
 * targets, with the first list request left out.
 */
#include "mobile/views/PageScreenFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// The test of the choices selects entry 3 of the page's categories, so shortening this list would
// break it.
ServiceContent FeedOf(QList<Ref<FeedItem>> items) {
    ServiceContent content;
    content.FeedItems = std::move(items);
    content.FeedCategories = TextList(QStringList{u"행사"_s, u"팝업"_s, u"전시"_s});
    return content;
}

// Ids and names count from 0, so row 1 shows "항목 1" and the last of 1000 rows is "항목 999".
ServiceContent NumberedFeed(int count) {
    QList<Ref<FeedItem>> items;
    for (int i = 0; i < count; ++i)
        items << FeedItem{.Id = u"item-%1"_s.arg(i),
                          .Name = u"항목 %1"_s.arg(i),
                          .MetaText1 = u"서울"_s,
                          .Score = i};
    return FeedOf(items);
}

// The card that shows the item named `name`, or null.
QQuickItem* CardNamed(const ScreenHost& host, const QString& name) {
    for (QQuickItem* card : VisualTree::ItemsNamed(host.Screen(), "feedCard"))
        if (card->isVisible() && card->property("row").value<FeedItemRow>().Name() == name)
            return card;
    return nullptr;
}

// A part that was never made counts as not shown, the same as a hidden one. isVisible also takes
// the parents into account, so a part in a hidden container is not shown either.
bool Shown(QQuickItem* card, const char* part) {
    auto* item = card->findChild<QQuickItem*>(QString::fromLatin1(part));
    return item && item->isVisible();
}

} // namespace

class FeedPageViewTest : public QObject {
    Q_OBJECT

private:
    // Optional so that init can build a new fixture in place for each test and cleanup can destroy
    // it before the next.
    std::optional<PageScreenFixture> fixture_;

    std::shared_ptr<FeedPageViewModel> OpenFeed(const ServiceContent& content) {
        // Set before the page is made, as no later call here asks for the first load.
        fixture_->pages.peer->SetContent(content);
        auto page = MakeShared<FeedPageViewModel>(fixture_->shell.get(), fixture_->pages.Client());
        Settle(*page);
        return page;
    }
    static void Settle(const FeedPageViewModel& page) {
        // Runs the event loop once so that queued work can start. Without it the page could look
        // idle before its load had begun, and the wait below would end at once.
        QTest::qWait(0);
        if (!QTest::qWaitFor([&] { return !page.IsBusy(); }, 5000))
            qFatal("the feed did not load");
    }
    // Feed requests after the first page.
    QList<QByteArray> LaterListTargets() const {
        QList<QByteArray> targets;
        for (const QByteArray& target : fixture_->pages.Targets())
            if (target.startsWith("/api/feed/list"))
                targets << target;
        // Drops the request of the first load. The list must not be empty here, so call this only
        // after OpenFeed has returned.
        targets.removeFirst();
        return targets;
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        fixture_.emplace();
    }
    void cleanup() { fixture_.reset(); }

    // Three rows fit on the first page; sixty do not, and one further load brings the rest. A page
    // holds about 50 rows, as the test with 1000 rows needs 19 further requests.
    void listEndsAtLoadMoreOrAtTheBottom_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("more");
        QTest::newRow("one page") << 3 << false;
        QTest::newRow("more pages") << 60 << true;
    }
    void listEndsAtLoadMoreOrAtTheBottom() {
        QFETCH(int, count);
        QFETCH(bool, more);
        const auto page = OpenFeed(NumberedFeed(count));
        ScreenHost host(page.get());
        QCOMPARE(host.Shown("loadMoreButton"), more);
        QVERIFY(!host.Shown("busyBar"));
        QVERIFY(host.Enabled("refreshButton"));
        QCOMPARE(host.Item("status")->property("text").toString(), page->StatusText());
        QQuickItem* list = host.Item("items");
        // The lower edge of the list in the coordinates of the screen, so it can be compared with
        // items that have another parent.
        const qreal bottom = list->mapToItem(host.Screen(), {0, list->height()}).y();
        if (more) {
            QQuickItem* button = host.Item("loadMoreButton");
            // The button starts four pixels under the list: a list that ends at 700 puts it at
            // 704.
            QCOMPARE(bottom + 4, button->mapToItem(host.Screen(), {0, 0}).y());
            host.Click("loadMoreButton");
            QTRY_COMPARE(page->Items().Count(), 60);
            QTRY_VERIFY(!host.Shown("loadMoreButton"));
        } else {
            // With no button to make room for, the list must reach the very bottom and leave no
            // empty strip.
            QCOMPARE(bottom, host.Screen()->height());
        }
    }

    // `shown` names the visible parts, separated by spaces. Name, meta and tags are visible in
    // each row and are therefore added in the test and not listed here.
    void cardsShowBadgesByVoteBodyAndStats_data() {
        QTest::addColumn<int>("vote");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("stats");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up-voted") << 1 << "" << false << "scoreBadge upvotedMarker";
        QTest::newRow("down-voted") << -1 << "" << false << "scoreBadge downvotedBadge";
        QTest::newRow("with a note")
            << 0 << "금요일 저녁 예약" << false << "scoreBadge bodyBadge preview";
        // A note of spaces alone counts as no note: neither the badge nor the preview appears.
        QTest::newRow("blank note") << 0 << "  " << false << "scoreBadge";
        QTest::newRow("with statistics") << 0 << "" << true << "scoreBadge stats";
    }
    void cardsShowBadgesByVoteBodyAndStats() {
        QFETCH(int, vote);
        QFETCH(QString, note);
        QFETCH(bool, stats);
        QFETCH(QString, shown);
        FeedItem item{.Id = u"item-1"_s, .Name = u"성수 팝업"_s, .Note = note, .MyVote = vote};
        // Without statistics the count is left unset, not set to 0.
        if (stats)
            item.Count = 1280;
        const auto page = OpenFeed(FeedOf({item}));
        ScreenHost host(page.get());
        QQuickItem* card = CardNamed(host, item.Name);
        QVERIFY(card);
        for (const char* part : {"scoreBadge", "downvotedBadge", "bodyBadge", "upvotedMarker",
                                 "stats", "preview", "name", "meta", "tags"}) {
            // The text is split so that whole names are compared. The parts that are not named are
            // checked as well and must be hidden.
            const bool expected = shown.split(u' ').contains(QLatin1String(part)) ||
                                  QByteArrayView(part) == "name" ||
                                  QByteArrayView(part) == "meta" || QByteArrayView(part) == "tags";
            QVERIFY2(Shown(card, part) == expected, part);
        }
        const FeedItemRow row = page->Items().At(0);
        // Both parts are read in each row, so they have to exist even while hidden, and their
        // texts must match the row either way.
        QCOMPARE(card->findChild<QQuickItem*>(u"stats"_s)->property("text").toString(),
                 row.StatsLine());
        QCOMPARE(card->findChild<QQuickItem*>(u"preview"_s)->property("text").toString(),
                 row.PreviewText());
    }

    void searchBoxWritesAndEnterRefreshes() {
        const auto page = OpenFeed(NumberedFeed(3));
        ScreenHost host(page.get());
        QQuickItem* box = host.Item("searchBox");
        box->forceActiveFocus();
        QTest::keyClick(&host.Window(), Qt::Key_P);
        // The first key already reaches the view model, so the box writes while the user types and
        // not only on Enter.
        QCOMPARE(page->SearchText(), u"p"_s);
        host.Type(u"op"_s);
        QCOMPARE(page->SearchText(), u"pop"_s);
        // Typing alone must send nothing; the single later request belongs to the Enter key.
        QVERIFY(LaterListTargets().isEmpty());
        QTest::keyClick(&host.Window(), Qt::Key_Return);
        QTRY_COMPARE(LaterListTargets().size(), 1);
        QVERIFY(LaterListTargets().first().contains("&q=pop"));
        page->setSearchText({});
        QCOMPARE(box->property("text").toString(), QString());
        // Clearing from the view model empties the box, and the box must not write its own empty
        // text back: that would turn the null search text into an empty one.
        QVERIFY(page->SearchText().isNull());
        page->setSearchText(u"전시"_s);
        QCOMPARE(box->property("text").toString(), u"전시"_s);
        // Lets the refresh started by Enter finish before the button asks for the next one.
        Settle(*page);
        host.Click("refreshButton");
        QTRY_COMPARE(LaterListTargets().size(), 2);
    }

    void aShownSearchTextGoesOutAsItIs() {
        const auto page = OpenFeed(NumberedFeed(3));
        page->setSearchText(TextRoundTrip::Awkward());
        page->RefreshCommand()->execute(); // what the page sends before any box shows the text
        QTRY_COMPARE(LaterListTargets().size(), 1);
        Settle(*page);
        ScreenHost host(page.get());
        host.Click("refreshButton");
        QTRY_COMPARE(LaterListTargets().size(), 2);
        Settle(*page);
        // The first target was sent before a box existed and the second after one had shown the
        // text. Equal targets mean that showing it altered nothing.
        QCOMPARE(LaterListTargets()[1], LaterListTargets()[0]);
        QCOMPARE(page->SearchText(), TextRoundTrip::Awkward());
    }

    void choicesFollowTheViewModelAfterTheUsersChoice() {
        const auto page = OpenFeed(NumberedFeed(3));
        ScreenHost host(page.get());
        // Moves one control as a user would, by focus and key, and then waits for a load that the
        // change may have started.
        const auto choose = [&](const char* name, Qt::Key key) {
            host.Item(name)->forceActiveFocus();
            QTest::keyClick(&host.Window(), key);
            Settle(*page);
        };
        choose("voteFilter", Qt::Key_Down);
        QCOMPARE(page->VoteFilterIndex(), 1);
        // Each control is first used by hand and then set from the view model. A user's choice can
        // replace a QML binding, and a control that lost it this way would keep the old value
        // here.
        page->setVoteFilterIndex(3);
        Settle(*page);
        QCOMPARE(host.Item("voteFilter")->property("currentIndex").toInt(), 3);

        choose("sortChoice", Qt::Key_Down);
        QCOMPARE(page->SortIndex(), 1);
        page->setSortIndex(0);
        Settle(*page);
        QCOMPARE(host.Item("sortChoice")->property("currentIndex").toInt(), 0);

        choose("categoryFilter", Qt::Key_Down);
        QCOMPARE(page->SelectedCategory(), page->Categories().At(1));
        page->setSelectedCategory(page->Categories().At(3));
        Settle(*page);
        QCOMPARE(host.Item("categoryFilter")->property("currentIndex").toInt(), 3);

        host.Click("includeFlag");
        Settle(*page);
        QCOMPARE(page->IncludeFlag(), false);
        page->setIncludeFlag(true);
        Settle(*page);
        QCOMPARE(host.Item("includeFlag")->property("checked").toBool(), true);
        // Another click after the view model's change must switch the flag off again, and the last
        // request must carry it.
        host.Click("includeFlag");
        Settle(*page);
        QCOMPARE(page->IncludeFlag(), false);
        QVERIFY(LaterListTargets().last().contains("open=False"));
    }

    // The second click is on the same row, so it opens a page only if the first one left no
    // selection behind.
    void theSameCardChosenTwiceOpensTwice() {
        const auto page = OpenFeed(NumberedFeed(3));
        ScreenHost host(page.get());
        QList<ViewModelBase*> opened;
        for (int time = 0; time < 2; ++time) {
            host.Click(CardNamed(host, u"항목 1"_s));
            auto* item = qobject_cast<ItemDetailViewModel*>(fixture_->shell->CurrentPage());
            QVERIFY(item);
            // The opened page must hold the very record of the list row, not an equal copy.
            QVERIFY(item->Item().IsSameObject(page->Items().At(1).Record()));
            QVERIFY(!opened.contains(item));
            opened << item;
            // The selection is empty again after opening; otherwise choosing the same card would
            // be no change and nothing would happen.
            QVERIFY(page->SelectedItem().IsNull());
        }
    }

    void aThousandRowsMakeOnlyTheDelegatesNearTheView() {
        const auto page = OpenFeed(NumberedFeed(1000));
        ScreenHost host(page.get());
        const qsizetype firstPageCards = VisualTree::ItemsNamed(host.Screen(), "feedCard").size();
        // The lower bound makes sure that cards were found at all; the upper one is far below the
        // rows of the first page.
        QVERIFY2(firstPageCards > 3 && firstPageCards < 30,
                 qPrintable(QString::number(firstPageCards)));
        while (page->HasMore())
            QCoro::waitFor(page->LoadMoreAsync());
        QCOMPARE(page->Items().Count(), 1000);
        QCOMPARE(LaterListTargets().size(), 19);
        // The view has not moved, so 950 or so further rows must not have added a single card.
        QCOMPARE(VisualTree::ItemsNamed(host.Screen(), "feedCard").size(), firstPageCards);

        auto* list = host.Item("items");
        // Called by name, since the list is held here as a plain QQuickItem, which does not
        // declare this method.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QCoreApplication::processEvents();
        QTRY_VERIFY(CardNamed(host, u"항목 999"_s));
        QQuickItem* last = CardNamed(host, u"항목 999"_s);
        // The last card's rectangle in list coordinates must lie wholly inside the list, not just
        // touch it.
        const QRectF inList = last->mapRectToItem(list, last->boundingRect());
        QVERIFY(inList.top() >= 0 && inList.bottom() <= list->height());
        // Scrolling reuses the cards that left the view; a few more wait in the pool.
        QVERIFY2(
            VisualTree::ItemsNamed(host.Screen(), "feedCard").size() <= 2 * firstPageCards,
            qPrintable(QString::number(VisualTree::ItemsNamed(host.Screen(), "feedCard").size())));
    }

    void scrollsByHandToTheLastCard_data() { ScreenHost::AddScrollInputRows(); }
    void scrollsByHandToTheLastCard() {
        QFETCH(ScreenHost::ScrollInput, input);
        // Enough rows to need scrolling but still a single page, so the last card is reached
        // without loading more.
        const auto page = OpenFeed(NumberedFeed(15));
        ScreenHost host(page.get());
        QVERIFY(host.ScrollToEnd(host.Item("items"), input));
        QQuickItem* last = CardNamed(host, u"항목 14"_s);
        QVERIFY(last && host.InWindow(last));
        host.Click(last);
        auto* item = qobject_cast<ItemDetailViewModel*>(fixture_->shell->CurrentPage());
        QVERIFY(item);
        // Checks the record's id, so a click that landed on a neighbouring card would fail.
        QCOMPARE(item->Item()->Id, u"item-14"_s);
    }

    void serverTextShowsLiterally() {
        const QString probe = fixture_->pages.peer->BaseUrl().toString() + u"/probe.png"_s;
        // The image address points to the peer, so an item that rendered this as rich text would
        // leave a request in its records.
        const QString markup = u"<b>굵게</b> &lt; <img src=\""_s + probe + u"\">"_s;
        const auto page = OpenFeed(FeedOf({FeedItem{.Id = u"item-1"_s,
                                                    .Name = markup,
                                                    .MetaText1 = markup,
                                                    .Note = markup,
                                                    .Tags = TextArray(QStringList{markup})}}));
        page->setStatusText(markup);
        ScreenHost host(page.get());
        QCOMPARE(VisualTree::RichTextItems(host.Screen()), QStringList());
        // The tip is looked up as a QObject, and its content item is checked separately for plain
        // text, the format that leaves markup as it is.
        auto* tip = host.Screen()->findChild<QObject*>(u"refreshTip"_s);
        QCOMPARE(tip->property("contentItem").value<QQuickItem*>()->property("textFormat").toInt(),
                 int(Qt::PlainText));
        QQuickItem* card = CardNamed(host, markup);
        QVERIFY(card);
        for (const char* part : {"name", "meta", "tags", "preview"})
            QCOMPARE(card->findChild<QQuickItem*>(QString::fromLatin1(part))
                         ->property("text")
                         .toString(),
                     markup);
        // Gives an image request time to arrive before the records are read; looking at once could
        // miss it.
        QTest::qWait(100);
        for (const RecordedRequest& request : fixture_->pages.peer->Server().Requests())
            QVERIFY2(!request.Path.contains("probe"), request.Target.constData());
    }

    // The three items cover a card with nearly everything set, a down-voted one without a note,
    // and one with no vote and a score of 0.
    void screenshots() {
        const QStringList tags{u"성수"_s, u"팝업"_s};
        const auto page = OpenFeed(FeedOf({
            FeedItem{.Id = u"a"_s,
                     .Name = u"성수동 팝업 스토어 ‘겨울 정원’"_s,
                     .MetaText1 = u"서울 성동구"_s,
                     .Type = u"팝업"_s,
                     .MetaText3 = u"12월 20일 ~ 1월 5일"_s,
                     .Note = u"토요일 오전에 가기. 주차는 서울숲 공영주차장"_s,
                     .MyVote = 1,
                     .Score = 12,
                     .Tags = TextArray(tags),
                     .Count = 1280,
                     .Amount = 4500000},
            FeedItem{.Id = u"b"_s,
                     .Name = u"한강 야시장"_s,
                     .MetaText1 = u"서울 영등포구"_s,
                     .Type = u"행사"_s,
                     .MyVote = -1,
                     .Score = -3},
            FeedItem{.Id = u"c"_s,
                     .Name = u"국립현대미술관 겨울 특별전"_s,
                     .MetaText1 = u"서울 종로구"_s,
                     .Type = u"전시"_s,
                     .MetaText3 = u"상시"_s,
                     .Score = 0},
        }));
        ScreenHost host(page.get());
        // Each card has to be on show before the picture is saved, so a partly filled list fails
        // instead of being pictured.
        for (const QString& name : {u"성수동 팝업 스토어 ‘겨울 정원’"_s, u"한강 야시장"_s,
                                    u"국립현대미술관 겨울 특별전"_s})
            QVERIFY2(CardNamed(host, name), qPrintable(name));
        QVERIFY(host.SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"feed"_s));
    }
};

QTEST_MAIN(FeedPageViewTest)
#include "FeedPageViewTest.moc"
