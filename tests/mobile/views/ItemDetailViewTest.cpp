/*
 * Checks the item detail screen on a page loaded from the service peer. A test usually starts from
 * FullItem, changes the fields it is about and passes the item to Open, which returns the loaded
 * view model; a local ScreenHost then shows it. Results are read from the screen, from the view
 * model, and from what the fixture gathers: the peer's content and requests, the shell's current
 * page and the opened addresses. The host is declared after the page it points to, so it is
 * destroyed first.
 */
#include "mobile/views/PageScreenFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "viewmodels/Command.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

// An item with every part the screen shows; the cases take parts away.
FeedItem FullItem() {
    // The cases rely on several of these values: the website has no scheme, the link has one, and
    // MyVote 1 shows the up-voted label, where -1 shows the down-voted badge and 0 neither.
    return FeedItem{.Id = u"item-1"_s,
                    .Name = u"성수동 팝업 스토어"_s,
                    .MetaText1 = u"서울 성동구"_s,
                    .Type = u"팝업"_s,
                    .DetailText1 = u"서울특별시 성동구 연무장길 45"_s,
                    .Website = u"events.example.kr/popup"_s,
                    .Summary = u"주말마다 새 브랜드가 들어옵니다."_s,
                    .LinkUrl = u"https://events.example.kr/1"_s,
                    .ItemStatus = u"진행 중"_s,
                    .Note = u"토요일 오전에 가기"_s,
                    .MyVote = 1,
                    .Score = 12};
}

// ParentId repeats the Id used in FullItem; the two have to change together for the entity to
// count as related to that item.
Ref<EntityDetail> Related(QString id, QString title, bool marked,
                          EntityCategory category = EntityCategory::Place) {
    return EntityDetail{.Entity = EntityInfo{.Id = std::move(id),
                                             .Category = category,
                                             .Title = std::move(title),
                                             .Address = u"서울특별시 성동구 성수이로 7"_s,
                                             .IsMarked = marked,
                                             .ParentId = u"item-1"_s}};
}

} // namespace

class ItemDetailViewTest : public QObject {
    Q_OBJECT

private:
    // Optional, so that init can build a fresh fixture for each test and cleanup can destroy it,
    // with no peer or shell living between tests.
    std::optional<PageScreenFixture> fixture_;

    // The item page of `item` as the peer serves it, loaded.
    std::shared_ptr<ItemDetailViewModel> Open(const FeedItem& item,
                                              QList<Ref<EntityDetail>> related = {}) {
        ServiceContent content;
        content.FeedItems = {item};
        content.Entities = std::move(related);
        fixture_->pages.peer->SetContent(content);
        // The page is given the id alone, so each text that a test then finds on the screen must
        // have come from the peer and not from the caller's item.
        auto page = MakeShared<ItemDetailViewModel>(fixture_->shell.get(), fixture_->pages.Client(),
                                                    FeedItem{.Id = item.Id}, nullptr);
        // QVERIFY returns without a value and so cannot be used in a function that returns the
        // page; a load that takes over five seconds ends the run instead.
        if (!QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000))
            qFatal("the item did not load");
        return page;
    }

private slots:
    void init() {
        // The pattern matches any warning that has text, so a QML binding error fails the test
        // even if its checks pass.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        fixture_.emplace();
    }
    void cleanup() { fixture_.reset(); }

    // The second column lists the elements that must be hidden; the others that the test goes
    // through must be shown. For "no link" these are downvotedBadge, busyBar, linkButton and
    // reloadButton. The down-voted row does not start from the common list, because there the
    // badge has to appear.
    void statesShowTheirElements_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("hidden");
        const QString always = u"downvotedBadge busyBar"_s;
        QTest::newRow("full item") << "" << always;
        QTest::newRow("no link") << "no link" << always + u" linkButton reloadButton"_s;
        QTest::newRow("no website") << "no website" << always + u" websiteButton"_s;
        QTest::newRow("blank summary") << "blank summary" << always + u" summary"_s;
        QTest::newRow("no details")
            << "no details" << always + u" upvotedLabel websiteButton detailsCard summary"_s;
        QTest::newRow("empty status") << "empty status" << always + u" status"_s;
        QTest::newRow("down-voted") << "down-voted" << u"upvotedLabel busyBar"_s;
        QTest::newRow("no vote") << "no vote" << always + u" upvotedLabel"_s;
    }
    void statesShowTheirElements() {
        QFETCH(QString, change);
        QFETCH(QString, hidden);
        FeedItem item = FullItem();
        // A single space stands for a missing link, so a blank text has to count as none; the
        // blank summary below works alike.
        if (change == u"no link")
            item.LinkUrl = u" "_s;
        if (change == u"no website")
            item.Website = QString();
        if (change == u"blank summary")
            item.Summary = u"  "_s;
        // Rebuilt from four fields, so the vote, the website and the summary fall back to their
        // defaults and their elements go. The note card is still expected, although the note is
        // gone too.
        if (change == u"no details")
            item = FeedItem{.Id = item.Id,
                            .Name = item.Name,
                            .LinkUrl = item.LinkUrl,
                            .ItemStatus = item.ItemStatus};
        if (change == u"empty status")
            item.ItemStatus = QString();
        if (change == u"down-voted")
            item.MyVote = -1;
        if (change == u"no vote")
            item.MyVote = 0;
        const auto page = Open(item);
        ScreenHost host(page.get());

        // The names are compared whole after the split, so hiding "summary" does not also expect
        // "relatedSummary" to be hidden. The name is the failure message, which tells which
        // element is wrong.
        for (const char* name :
             {"scoreBadge", "downvotedBadge", "upvotedLabel", "title", "upvoteButton",
              "downvoteButton", "websiteButton", "linkButton", "reloadButton", "busyBar", "status",
              "noteCard", "detailsCard", "summary", "relatedSummary"})
            QVERIFY2(host.Shown(name) != hidden.split(u' ').contains(QLatin1String(name)), name);
        QVERIFY(!(host.Shown("downvotedBadge") && host.Shown("upvotedLabel")));
        QVERIFY(host.Enabled("upvoteButton") && host.Enabled("saveNoteButton"));
        QCOMPARE(host.Item("title")->property("text").toString(), item.Name);
        QCOMPARE(host.Item("upvoteButton")->property("text").toString(), page->UpvoteText());
        QCOMPARE(VisualTree::ItemsNamed(host.Screen(), "detailRow").size(),
                 page->Details().Count());
        // What is hidden takes no room: the note card follows the last shown element above it.
        const QQuickItem* above = host.Shown("status") ? host.Item("status") : host.Item("actions");
        // The gap is 10 in both cases: with the status at 200 and 20 high the note card starts at
        // 230, and without a status it is measured from the actions, with no second gap.
        QCOMPARE(host.Item("noteCard")->y(), above->y() + above->height() + 10);
    }

    void aVoteRedrawsBadgesAndCaptions() {
        FeedItem item = FullItem();
        // Starts without a vote, since FullItem is already up-voted and the label would prove
        // nothing.
        item.MyVote = 0;
        const auto page = Open(item);
        ScreenHost host(page.get());
        QVERIFY(!host.Shown("upvotedLabel"));
        host.Click("upvoteButton");
        // The vote goes through the peer, so the label is waited for; the captions are read once
        // it is there.
        QTRY_VERIFY(host.Shown("upvotedLabel"));
        QCOMPARE(host.Item("upvoteButton")->property("text").toString(),
                 ItemDetailViewModel::UpvotedText.toString());
        QCOMPARE(host.Item("scoreBadge")->property("text").toString(), page->ScoreText());
    }

    // The status line keeps its room when a vote clears it.
    void aVoteMovesNothing() {
        FeedItem item = FullItem();
        item.MyVote = 0;
        const auto page = Open(item);
        ScreenHost host(page.get());
        QVERIFY(host.Shown("status"));
        // Taken before the click while the status is shown, as the position that has to survive
        // the clearing of the text. A status that is empty from the start takes no room, as
        // statesShowTheirElements expects.
        const qreal noteCard = host.Item("noteCard")->y();
        host.Click("upvoteButton");
        QTRY_VERIFY(host.Shown("upvotedLabel"));
        // Makes sure that the vote did clear the status; without that the unchanged position would
        // say nothing.
        QCOMPARE(page->StatusText(), QString());
        QCOMPARE(host.Item("noteCard")->y(), noteCard);
        QVERIFY(host.SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"item-voted"_s));
    }

    // Rows are made as the page shows them, one list in the page's own scroll, 6 apart.
    void relatedRowsAreMadeAsTheyComeIntoView() {
        QList<Ref<EntityDetail>> related;
        for (int i = 0; i < 300; ++i)
            related << Related(u"e%1"_s.arg(i), u"관련 장소 %1"_s.arg(i), i % 2 == 0);
        const auto page = Open(FullItem(), related);
        ScreenHost host(page.get());
        const QList<QQuickItem*> rows = VisualTree::ItemsNamed(host.Screen(), "relatedRow");
        // Two rows are the least that the gap can be measured on. The upper bound leaves room for
        // rows made ahead of the visible ones but catches a list that makes all 300.
        QVERIFY(rows.size() >= 2);
        QVERIFY2(rows.size() < 40, qPrintable(QString::number(rows.size())));
        // Both rows are mapped to the scene, so the distance is right whatever their parents are.
        const QRectF first = rows[0]->mapRectToScene(rows[0]->boundingRect());
        const QRectF second = rows[1]->mapRectToScene(rows[1]->boundingRect());
        QCOMPARE(second.top() - first.bottom(), 6.0);
        // The list takes the height of all its rows although few exist, which lets the page scroll
        // through them. With rows 60 high, 300 rows and 299 gaps of 6 make 19794, above the 18000
        // asked for.
        QVERIFY(host.Item("relatedList")->height() > 300 * first.height());
    }

    // A long list scrolls with its page, by hand, to its last row, which opens its entity.
    void longRelatedListScrollsWithThePage_data() { ScreenHost::AddScrollInputRows(); }
    void longRelatedListScrollsWithThePage() {
        QFETCH(ScreenHost::ScrollInput, input);
        QList<Ref<EntityDetail>> related;
        for (int i = 1; i <= 50; ++i)
            related << Related(u"e%1"_s.arg(i), u"관련 장소 %1"_s.arg(i), false);
        const auto page = Open(FullItem(), related);
        ScreenHost host(page.get());
        QVERIFY(host.ScrollToEnd(host.Screen(), input));
        QQuickItem* last = nullptr;
        // Looked up by the record's id, because the order of the made items need not be the order
        // of the list once rows come and go.
        for (QQuickItem* row : VisualTree::ItemsNamed(host.Screen(), "relatedRow"))
            if (row->property("row").value<SearchResultItemViewModel>().Record()->Id == u"e50")
                last = row;
        QVERIFY(last && host.InWindow(last));
        // After the whole way down still fewer than 30 of the 50 rows exist, so rows that were
        // passed have been dropped again.
        QVERIFY(VisualTree::ItemsNamed(host.Screen(), "relatedRow").size() < 30);
        host.Click(last);
        // The cast gives null if the shell still shows no page or one of another type, so the
        // check below covers a click that opened nothing.
        auto* entity = qobject_cast<EntityDetailViewModel*>(fixture_->shell->CurrentPage());
        QVERIFY(entity);
        QCOMPARE(entity->Entity()->Id, u"e50"_s);
    }

    void noteBoxAndViewModelFollowEachOther() {
        const auto page = Open(FullItem());
        ScreenHost host(page.get());
        QQuickItem* box = host.Item("noteBox");
        QCOMPARE(box->property("text").toString(), u"토요일 오전에 가기"_s);
        // Key events go to the item with focus, so the box needs it before typing. Clearing by
        // selection and Delete edits the text the way a user does, not through the property.
        box->forceActiveFocus();
        QMetaObject::invokeMethod(box, "selectAll");
        QTest::keyClick(&host.Window(), Qt::Key_Delete);
        QCOMPARE(page->NoteText(), u""_s);
        host.Type(u"ab"_s);
        QCOMPARE(page->NoteText(), u"ab"_s);
        // Return has to add a line break and not submit the note: after "ab" the two keys give
        // "ab", a break and "c".
        QTest::keyClick(&host.Window(), Qt::Key_Return);
        QTest::keyClick(&host.Window(), Qt::Key_C);
        QCOMPARE(page->NoteText(), u"ab\nc"_s);
        // From here on the text flows the other way, from the view model into the box.
        page->setNoteText({});
        QCOMPARE(box->property("text").toString(), QString());
        // The box shows an empty text for the null one. The model must still hold null, which
        // shows that the box did not write its own empty text back.
        QVERIFY(page->NoteText().isNull());
        page->setNoteText(u"다른 메모"_s);
        QCOMPARE(box->property("text").toString(), u"다른 메모"_s);
        host.Click("saveNoteButton");
        QTRY_COMPARE(fixture_->pages.peer->Content().FeedItems.first()->Note, u"다른 메모"_s);
    }

    void aShownNoteIsNoEdit_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("reload") << false;
        QTest::newRow("save") << true;
    }
    // Showing a note in the box must not count as editing it, even for a text that the box may
    // hold differently. One row checks this by what a save sends, the other by whether a reload
    // may replace the note.
    void aShownNoteIsNoEdit() {
        QFETCH(bool, save);
        FeedItem item = FullItem();
        item.Note = TextRoundTrip::Awkward();
        const auto page = Open(item);
        auto& server = fixture_->pages.peer->Server();
        if (save) {
            // A lone surrogate does not survive the reply; the view model's own text does.
            page->setNoteText(TextRoundTrip::Awkward());
            page->SaveNoteCommand()->execute(); // what the page sends before any box shows it
            QTRY_COMPARE(TextRoundTrip::Sent(server, "/note").size(), 1);
            // The first save has to be over before the button is used for the second one.
            QTRY_VERIFY(page->SaveNoteCommand()->canExecute());
        }
        // Taken before the host exists, so the comparison below shows whether merely building the
        // box changed the model.
        const QString held = page->NoteText();
        ScreenHost host(page.get());
        // Rules out an empty box, which would leave the note untouched for the wrong reason.
        QVERIFY(!host.Item("noteBox")->property("text").toString().isEmpty());
        QCOMPARE(page->NoteText(), held);
        if (save) {
            host.Click("saveNoteButton");
            QTRY_COMPARE(TextRoundTrip::Sent(server, "/note").size(), 2);
            const QList<QByteArray> bodies = TextRoundTrip::Sent(server, "/note");
            // The first body was sent before a box existed and the second after one had shown the
            // text; equal bodies mean that the box altered nothing on the way.
            QCOMPARE(bodies[1], bodies[0]);
            QCOMPARE(page->NoteText(), TextRoundTrip::Awkward());
        } else {
            // An unedited note follows the server's.
            FeedItem newer = item;
            newer.Note = u"새 메모"_s;
            // Starts from the peer's present content and swaps only the item, which keeps its Id,
            // so the reload finds the same item with a new note.
            ServiceContent content = fixture_->pages.peer->Content();
            content.FeedItems = {newer};
            fixture_->pages.peer->SetContent(content);
            host.Click("reloadButton");
            QTRY_COMPARE(page->NoteText(), u"새 메모"_s);
            QCOMPARE(host.Item("noteBox")->property("text").toString(), u"새 메모"_s);
        }
    }

    // An empty last column means that nothing may be opened. In the website row the link is not
    // clicked, and the expected address is FullItem's website with https put in front.
    void buttonsOpenOnlyAcceptedAddresses_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("website without a scheme") << "websiteButton"
                                                  << "https://events.example.kr/1"
                                                  << "https://events.example.kr/popup";
        QTest::newRow("https link") << "linkButton"
                                    << "https://events.example.kr/1"
                                    << "https://events.example.kr/1";
        QTest::newRow("javascript link") << "linkButton"
                                         << "javascript:alert(1)"
                                         << "";
        QTest::newRow("file link") << "linkButton"
                                   << "file:///etc/passwd"
                                   << "";
    }
    void buttonsOpenOnlyAcceptedAddresses() {
        QFETCH(QString, button);
        QFETCH(QString, link);
        QFETCH(QString, opened);
        FeedItem item = FullItem();
        item.LinkUrl = link;
        const auto page = Open(item);
        ScreenHost host(page.get());
        host.Click(qPrintable(button));
        if (opened.isEmpty()) {
            // Retrying until the list is empty would succeed at once, so the test gives an address
            // time to arrive and then checks that none did.
            QTest::qWait(50); // a refused address never arrives
            QCOMPARE(fixture_->addresses.opened, QList<QUrl>{});
        } else {
            QTRY_COMPARE(fixture_->addresses.opened, QList<QUrl>{QUrl(opened)});
        }
    }

    void relatedRowOpensItsOwnEntity() {
        const auto page = Open(FullItem(), {Related(u"e1"_s, u"연무장길 카페"_s, true),
                                            Related(u"e2"_s, u"성수 공방"_s, false)});
        ScreenHost host(page.get());
        const QList<QQuickItem*> rows = VisualTree::ItemsNamed(host.Screen(), "relatedRow");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(host.Item("relatedSummary")->property("text").toString(), page->RelatedSummary());
        // The host keeps showing the item page while the shell moves on, so the second row can
        // still be clicked after the first has opened its entity.
        for (QQuickItem* row : rows) {
            const auto shown = row->property("row").value<SearchResultItemViewModel>();
            QCOMPARE(row->findChild<QQuickItem*>(u"markedBadge"_s)->isVisible(), shown.IsMarked());
            host.Click(row);
            auto* entity = qobject_cast<EntityDetailViewModel*>(fixture_->shell->CurrentPage());
            QVERIFY(entity);
            // Identity, not equality: the opened page has to hold the very record that the row
            // showed.
            QVERIFY(entity->Entity().IsSameObject(shown.Record()));
        }
    }

    void scrollsByHandToTheLastRelatedRow_data() { ScreenHost::AddScrollInputRows(); }
    void scrollsByHandToTheLastRelatedRow() {
        QFETCH(ScreenHost::ScrollInput, input);
        QList<Ref<EntityDetail>> related;
        // The remainder serves as the marked flag, so odd numbers are marked.
        for (int i = 1; i <= 12; ++i)
            related << Related(u"e%1"_s.arg(i), u"성수 %1번 공방"_s.arg(i), i % 2);
        const auto page = Open(FullItem(), related);
        ScreenHost host(page.get());
        QVERIFY(host.ScrollToEnd(host.Screen(), input));
        // The picture's name does not mention the input, so only the wheel row saves it.
        if (input == ScreenHost::ScrollInput::Wheel)
            QVERIFY(host.SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"item-end"_s));
        // Takes the last item found, and the id check at the end proves that it is the twelfth
        // entity.
        QQuickItem* last = VisualTree::ItemsNamed(host.Screen(), "relatedRow").last();
        QVERIFY(host.InWindow(last));
        host.Click(last);
        auto* entity = qobject_cast<EntityDetailViewModel*>(fixture_->shell->CurrentPage());
        QVERIFY(entity);
        QCOMPARE(entity->Entity()->Id, u"e12"_s);
    }

    void serverTextShowsLiterally() {
        // Points at the peer itself, so that a load would appear among its recorded requests.
        const QString probe = fixture_->pages.peer->BaseUrl().toString() + u"/probe.png"_s;
        const QString markup = u"<b>굵게</b> &lt; <img src=\""_s + probe + u"\">"_s;
        FeedItem item = FullItem();
        item.Name = markup;
        item.Summary = markup;
        item.DetailText1 = markup;
        item.ItemStatus = markup;
        const auto page = Open(item, {Related(u"e1"_s, markup, false)});
        ScreenHost host(page.get());
        // The summary is opened so that its text is on show when the texts are examined.
        host.Click("summary");
        QCoreApplication::processEvents();
        QCOMPARE(VisualTree::RichTextItems(host.Screen()), QStringList());
        for (const char* name : {"title", "summaryText", "status"})
            QCOMPARE(host.Item(name)->property("text").toString(), markup);
        // Five fields carry the markup: the name, the summary, the first detail, the status and
        // the related title. Each has to appear unchanged as a whole text.
        QVERIFY(host.Texts().count(markup) >= 5);
        // An image load would run in the background, so it is given time to reach the peer before
        // the requests are searched.
        QTest::qWait(100);
        for (const RecordedRequest& request : fixture_->pages.peer->Server().Requests())
            QVERIFY2(!request.Path.contains("probe"), request.Target.constData());
    }

    void screenshots() {
        FeedItem item = FullItem();
        // These fields are left out of FullItem and are added here, so that the picture shows a
        // fuller set of details.
        item.MetaText3 = u"2026-12-20"_s;
        item.DetailText2 = u"11:00 ~ 20:00"_s;
        item.DetailText3 = u"무료"_s;
        item.Count = 1280;
        item.Amount = 4500000;
        const auto page = Open(
            item, {Related(u"e1"_s, u"연무장길 카페 ‘오후’"_s, true, EntityCategory::Restaurant),
                   Related(u"e2"_s, u"성수 수제화 공방"_s, false, EntityCategory::Market),
                   Related(u"e3"_s, u"서울숲 주차장"_s, false)});
        ScreenHost host(page.get());
        host.Click("summary");
        // These checks make sure that the title, the opened summary and a related row are there
        // before the picture is saved.
        QCOMPARE(host.Item("title")->property("text").toString(), item.Name);
        QVERIFY(host.Item("summaryText")->isVisible());
        QVERIFY(host.Texts().contains(u"성수 수제화 공방"_s));
        QVERIFY(host.SaveScreenshots(QStringLiteral(BRENVIK_SCREENSHOT_DIR), u"item"_s));
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ItemDetailViewTest)
#include "ItemDetailViewTest.moc"
