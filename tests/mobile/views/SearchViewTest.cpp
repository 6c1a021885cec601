/*
 * Checks the search screen against its view model both ways: clicks and keys must change the page,
 * and values set on the page must show on the screen. For each test, or each row of its data, init
 * makes a new fixture with a peer; Show then fills the peer, makes a shell and a search page, and
 * puts the screen on that page. Searches run asynchronously, so tests call Settled before they
 * compare what depends on results. Entities opened from a card appear as the shell's current page,
 * while the hosted screen stays on the search page.
 */
#include "mobile/viewmodels/PageFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/TextRoundTrip.h"
#include "mobile/views/VisualTree.h"
#include "records/EntityDetail.h"
#include "viewmodels/AllCategoriesFilterViewModel.h"
#include "viewmodels/CategoryFilterViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QRegularExpression>

// Lets ServiceOperation be a column of test data, which Qt stores by metatype. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Brenvik::Testing::ServiceOperation)

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::Testing;
using VisualTree::ItemsNamed;

// The search screen on a real search page whose results come from the service peer on loopback.
class SearchViewTest : public QObject {
    Q_OBJECT

private:
    // Each of these leans on the ones above it: the shell is given the peer's address, the page a
    // raw pointer to the shell, and the host a raw pointer to the page.
    std::unique_ptr<PageFixture> fixture_;
    std::unique_ptr<ShellViewModel> shell_;
    std::shared_ptr<SearchViewModel> page_;
    std::unique_ptr<ScreenHost> host_;

    // Handles events until the page is idle, and gives false after 5 seconds. It is true at once
    // when nothing runs, so it can't show that a search has taken place.
    bool Settled() const {
        return QTest::qWaitFor([&] { return !page_->IsBusy(); }, 5000);
    }
    // On a failed load there is no host, and the helpers below use it unchecked, so tests wrap
    // this call in QVERIFY.
    bool Show(ServiceContent content) {
        if (!Load(std::move(content)))
            return false;
        host_ = std::make_unique<ScreenHost>(page_.get());
        return true;
    }
    // The page alone, loaded.
    bool Load(ServiceContent content) {
        // The content is set before the page exists, so its first search already finds it.
        fixture_->peer->SetContent(std::move(content));
        shell_ = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = fixture_->peer->BaseUrl().toString(), .Pages = {}});
        // Made here and not by the shell, which gets no section pages; the shell is there to open
        // entities.
        page_ = MakeShared<SearchViewModel>(shell_.get(), fixture_->Client());
        return Settled();
    }
    // isVisible is the effective state: an item inside a hidden parent counts as hidden, whatever
    // its own setting.
    bool Shown(const char* name) const { return host_->Item(name)->isVisible(); }
    QList<QQuickItem*> All(const char* name) const { return ItemsNamed(host_->Screen(), name); }
    bool Checked(QQuickItem* item) const { return item->property("checked").toBool(); }
    void ClickItem(QQuickItem* item) { host_->Click(item); }
    // Sends one key click for each char, so `keys` must be plain ASCII. The keys go to the window
    // and land in the item that has the focus, so click the box first.
    void Type(const char* keys) {
        for (const char* key = keys; *key; ++key)
            QTest::keyClick(&host_->Window(), *key);
    }
    // Goes through the page and not the box. Commas part the terms: "가, 나, 다" adds three.
    bool AddTerms(const QString& text) {
        page_->setSearchText(text);
        QCoro::waitFor(page_->AddSearchTermAsync());
        return Settled();
    }

private slots:
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        fixture_ = std::make_unique<PageFixture>();
    }
    // Takes things down from the user to the used: the screen before its page, the page before its
    // shell, and the peer last. After a test that failed early some pointers are null, and
    // resetting those does nothing.
    void cleanup() {
        host_.reset();
        page_.reset();
        shell_.reset();
        DeletePages();
        fixture_.reset();
    }

    void states_data() {
        QTest::addColumn<int>("entities");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<int>("sort");
        QTest::addColumn<bool>("termsShown");
        QTest::addColumn<bool>("locationShown");
        QTest::addColumn<bool>("moreShown");
        QTest::newRow("no terms") << 120 << QString() << 0 << false << false << true;
        QTest::newRow("a term") << 120 << u"장소"_s << 0 << true << false << true;
        QTest::newRow("newest first") << 120 << QString() << 1 << false << false << true;
        // Sort index 2 is the one row that expects the location card; the other sorts must hide
        // it.
        QTest::newRow("distance sort") << 120 << QString() << 2 << false << true << true;
        QTest::newRow("by name") << 120 << QString() << 3 << false << false << true;
        // A page holds 50 results, so 50 entities fill exactly one and leave nothing to load,
        // while 120 leave 70.
        QTest::newRow("one page") << 50 << QString() << 0 << false << false << false;
        QTest::newRow("no results") << 0 << QString() << 0 << false << false << false;
    }
    void states() {
        QFETCH(QString, terms);
        QFETCH(int, sort);
        QFETCH(int, entities);
        QFETCH(bool, termsShown);
        QFETCH(bool, locationShown);
        QFETCH(bool, moreShown);
        QVERIFY(Show(ServiceContent::NumberedEntities(entities)));
        // Tells a null string from an empty one: the rows with QString() add no term at all.
        if (!terms.isNull())
            QVERIFY(AddTerms(terms));
        page_->setSortIndex(sort);
        QVERIFY(Settled());
        QCOMPARE(Shown("termChips"), termsShown);
        QCOMPARE(Shown("locationCard"), locationShown);
        QCOMPARE(Shown("loadMoreButton"), moreShown);
        // Compares only whether both are empty. The list makes cards just for the rows near its
        // view, so 50 rows need not give 50 cards.
        QCOMPARE(All("resultCard").isEmpty(), page_->Items().Count() == 0);
    }

    // A command button greys out while its command runs, as on the feed and browse screens.
    void buttonsGreyOutWhileTheyRun_data() {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("sort");
        // The request the peer keeps back while the button is checked. It has to be the one that
        // the button's command sends, or WaitHeld would wait in vain.
        QTest::addColumn<ServiceOperation>("held");
        QTest::newRow("refresh") << QByteArray("refreshButton") << 0
                                 << ServiceOperation::SearchEntities;
        QTest::newRow("load more")
            << QByteArray("loadMoreButton") << 0 << ServiceOperation::SearchEntities;
        // The location buttons need sort 2, since their card is hidden in the other orders and
        // could not be clicked.
        QTest::newRow("apply location")
            << QByteArray("applyButton") << 2 << ServiceOperation::SearchEntities;
        QTest::newRow("clear location")
            << QByteArray("clearButton") << 2 << ServiceOperation::SearchEntities;
        QTest::newRow("server action")
            << QByteArray("serverActionButton") << 0 << ServiceOperation::RunSearchAction;
    }
    void buttonsGreyOutWhileTheyRun() {
        QFETCH(QByteArray, button);
        QFETCH(int, sort);
        QFETCH(ServiceOperation, held);
        // 120 entities are more than one page, so the load more button shows as well.
        QVERIFY(Show(ServiceContent::NumberedEntities(120)));
        page_->setSortIndex(sort);
        QVERIFY(Settled());
        QQuickItem* item = host_->Item(button.constData());
        QVERIFY(item->isEnabled());
        // Held before the click, so the answer can't arrive and end the command before the button
        // is checked. WaitHeld then makes sure that the request has reached the peer.
        fixture_->peer->Hold(held);
        ClickItem(item);
        QVERIFY(fixture_->WaitHeld(held));
        QVERIFY(!item->isEnabled());
        fixture_->peer->Release(held);
        // The answer still has to travel back after the release, so the button is polled and not
        // read once.
        QVERIFY(QTest::qWaitFor([&] { return item->isEnabled(); }, 5000));
        QVERIFY(Settled());
    }

    void resultCard_data() {
        QTest::addColumn<bool>("hasForm");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("plain") << false << false << QStringList();
        QTest::newRow("with form") << true << false << QStringList();
        QTest::newRow("followed") << false << true << QStringList();
        QTest::newRow("tags") << false << false << QStringList{u"주차"_s, u"야간"_s};
        QTest::newRow("everything") << true << true << QStringList{u"주차"_s};
    }
    void resultCard() {
        QFETCH(bool, hasForm);
        QFETCH(bool, followed);
        QFETCH(QStringList, tags);
        ServiceContent content;
        content.Entities.append(EntityDetail{.Entity = EntityInfo{.Id = u"e1"_s,
                                                                  .Category = EntityCategory(3),
                                                                  .Title = u"시립 도서관"_s,
                                                                  .TagNames = TextArray(tags),
                                                                  .IsFollowed = followed,
                                                                  .HasForm = hasForm}});
        QVERIFY(Show(content));
        const QList<QQuickItem*> cards = All("resultCard");
        QCOMPARE(cards.size(), 1);
        // The page's own row supplies the expected tag line, label and colour, so the card is
        // checked against the view model and not against copied texts.
        const SearchResultItemViewModel row = page_->Items().At(0);
        // Searches inside this card only, and gives null when it has no such item.
        const auto in = [&](const char* name) { return ItemsNamed(cards[0], name).value(0); };
        QCOMPARE(in("formBadge")->isVisible(), hasForm);
        QCOMPARE(in("followedMark")->isVisible(), followed);
        QCOMPARE(in("resultTags")->isVisible(), !tags.isEmpty());
        QCOMPARE(in("resultTags")->property("text").toString(), row.TagLine());
        QCOMPARE(in("resultTitle")->property("text").toString(), u"시립 도서관"_s);
        QCOMPARE(in("categoryBadge")->property("text").toString(), row.CategoryLabel());
        QCOMPARE(in("categoryBadge")->property("color").value<QColor>(), row.CategoryBrush());
    }

    void typingWritesTheTextAndEnterAddsATerm() {
        QVERIFY(Show(ServiceContent::NumberedEntities(5)));
        QQuickItem* box = host_->Item("searchBox");
        ClickItem(box);
        Type("ab");
        QCOMPARE(page_->SearchText(), u"ab"_s);
        QTest::keyClick(&host_->Window(), Qt::Key_Backspace);
        QCOMPARE(page_->SearchText(), u"a"_s);
        // A value set on the page after the user has typed must still reach the box; typing must
        // not cut the link between them.
        page_->setSearchText(u"공원"_s);
        QCOMPARE(box->property("text").toString(), u"공원"_s);
        QVERIFY(!Shown("termChips"));
        QTest::keyClick(&host_->Window(), Qt::Key_Return);
        // Compared before Settled: Enter has to add the term and empty the box at once, not when
        // the search ends.
        QCOMPARE(page_->SearchTerms().Rows(), QStringList{u"공원"_s});
        QVERIFY(Shown("termChips"));
        QCOMPARE(box->property("text").toString(), u""_s);
        QVERIFY(Settled());
    }

    void choicesFollowTheViewModelAfterTheUsers() {
        QVERIFY(Show(ServiceContent::NumberedEntities(5)));
        QQuickItem* sort = host_->Item("sortBox");
        // The Down key goes to the item with the focus. It moves the closed box from entry 0 to
        // entry 1.
        sort->forceActiveFocus();
        QTest::keyClick(&host_->Window(), Qt::Key_Down);
        QCOMPARE(page_->SortIndex(), 1);
        page_->setSortIndex(3);
        QCOMPARE(sort->property("currentIndex").toInt(), 3);

        QQuickItem* first = host_->Item("firstFilterBox");
        // This filter starts on, so the click turns it off; the second one starts off and goes the
        // other way. In both cases the page then sets the flag back, and the box has to follow
        // although the user changed it last.
        ClickItem(first);
        QVERIFY(!page_->FirstFilterFlag());
        QVERIFY(!Checked(first));
        page_->setFirstFilterFlag(true);
        QVERIFY(Checked(first));

        QQuickItem* second = host_->Item("secondFilterBox");
        ClickItem(second);
        QVERIFY(page_->SecondFilterFlag());
        page_->setSecondFilterFlag(false);
        QVERIFY(!Checked(second));
        QVERIFY(Settled());
    }

    void locationBoxWritesAndEnterApplies() {
        QVERIFY(Show(ServiceContent::NumberedEntities(5)));
        page_->setSortIndex(2);
        QVERIFY(Settled());
        ClickItem(host_->Item("locationBox"));
        Type("ab");
        QCOMPARE(page_->LocationOverride(), u"ab"_s);
        // Key_Enter is the one on the keypad; the search box test presses Key_Return, the main
        // one.
        QTest::keyClick(&host_->Window(), Qt::Key_Enter);
        QVERIFY(Settled());
        QCOMPARE(host_->Item("locationLabel")->property("text").toString(), u"기준: ab"_s);
        ClickItem(host_->Item("clearButton"));
        QVERIFY(Settled());
        QCOMPARE(host_->Item("locationBox")->property("text").toString(), u""_s);
        // With no override left, the label has to show whatever the page gives for that case.
        QCOMPARE(host_->Item("locationLabel")->property("text").toString(),
                 page_->LocationOverrideLabel());
    }

    void shownTextsGoOutAsTheyAre() {
        const QString awkward = TextRoundTrip::Awkward();
        // Load and not Show: with no screen yet, no box can have touched the texts when the first
        // requests go out.
        QVERIFY(Load(ServiceContent::NumberedEntities(5)));
        page_->setSortIndex(2); // the location box shows with the distance sort
        QVERIFY(Settled());
        page_->setSearchText(awkward);
        page_->setLocationOverride(awkward);
        // What the page sends for them before any box shows them.
        QCoro::waitFor(page_->ApplyLocationOverrideAsync());
        page_->RefreshCommand()->execute();
        QVERIFY(Settled());
        const auto sent = [&] {
            return TextRoundTrip::Sent(fixture_->peer->Server(), "/api/entities", true);
        };
        // The request at `before - 1` is the last one sent without a screen and serves as the
        // model. With `before` at 4, the request at index 3 is compared with those at 4, 5 and on.
        const qsizetype before = sent().size();
        host_ = std::make_unique<ScreenHost>(page_.get());
        for (const char* button : {"applyButton", "refreshButton"}) { // each runs a search
            const qsizetype earlier = sent().size();
            ClickItem(host_->Item(button));
            // Waits for a new request first, because Settled would be true at once if the click
            // had not started its search yet.
            QTRY_VERIFY(sent().size() > earlier);
            QVERIFY(Settled());
        }
        // Begins at `before`, so a request sent merely because the screen appeared is compared
        // too.
        for (qsizetype later = before; later < sent().size(); ++later)
            QCOMPARE(sent()[later], sent()[before - 1]);
        // The boxes must not write a changed form of the text back to the page just by showing it.
        QCOMPARE(page_->SearchText(), awkward);
        QCOMPARE(page_->LocationOverride(), awkward);
    }

    void categoryChipsAndTheAllChip() {
        QVERIFY(Show(ServiceContent::NumberedEntities(5)));
        QQuickItem* all = host_->Item("allCategoriesChip");
        const QList<QQuickItem*> chips = All("categoryChip");
        // The all chip is not among the category chips: it has its own name and its own view
        // model, and is on exactly while no category is.
        QCOMPARE(chips.size(), page_->CategoryChips().size());
        QCOMPARE(chips[1]->property("text").toString(), page_->CategoryChips()[1]->Name());
        QVERIFY(Checked(all));

        ClickItem(all); // checked and pressed: stays
        QVERIFY(Checked(all));
        QVERIFY(page_->AllCategories()->IsSelected());

        ClickItem(chips[1]);
        QVERIFY(page_->CategoryChips()[1]->IsSelected());
        QVERIFY(Checked(chips[1]));
        QVERIFY(!page_->AllCategories()->IsSelected());
        QVERIFY(!Checked(all));

        ClickItem(chips[1]); // the last one unchecked: all again
        QVERIFY(!Checked(chips[1]));
        QVERIFY(Checked(all));
        QVERIFY(page_->AllCategories()->IsSelected());
        QVERIFY(Settled());
    }

    void termChipRemovesItsTermWithoutTakingFocus() {
        QVERIFY(Show(ServiceContent::NumberedEntities(5)));
        QVERIFY(AddTerms(u"가, 나, 다"_s));
        QQuickItem* box = host_->Item("searchBox");
        // The box takes the focus before the clicks, so the later checks can tell whether a chip
        // took it away.
        box->forceActiveFocus();
        const QList<QQuickItem*> chips = All("termChip");
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips[1]->property("text").toString(), u"나"_s);
        ClickItem(chips[1]);
        QCOMPARE(page_->SearchTerms().Rows(), (QStringList{u"가"_s, u"다"_s}));
        QVERIFY(box->hasActiveFocus());
        QVERIFY(Settled());
        // Looked up again, as the chips found earlier may no longer be the ones on the screen
        // after a removal.
        ClickItem(All("termChip").first());
        QVERIFY(box->hasActiveFocus());
        QCOMPARE(page_->SearchTerms().Rows(), QStringList{u"다"_s});
        QVERIFY(Settled());
    }

    void loadMoreAppendsTheNextPage() {
        QVERIFY(Show(ServiceContent::NumberedEntities(70)));
        // The first page holds 50 of the 70; the click brings the other 20, and with nothing left
        // the button goes away.
        QCOMPARE(page_->Items().Count(), 50);
        host_->Click("loadMoreButton");
        QVERIFY(Settled());
        QTRY_COMPARE(page_->Items().Count(), 70);
        QVERIFY(!Shown("loadMoreButton"));
    }

    void theSameCardChosenTwiceOpensTwice() {
        QVERIFY(Show(ServiceContent::NumberedEntities(3)));
        QList<const ViewModelBase*> opened;
        for (int time = 0; time < 2; ++time) {
            // The ids count from e0, so the card at index 1 is e1. The host still shows the search
            // screen after the first opening, so the same card can be clicked again.
            ClickItem(All("resultCard").value(1));
            auto* entity = qobject_cast<EntityDetailViewModel*>(shell_->CurrentPage());
            QVERIFY(entity);
            QCOMPARE(entity->Entity()->Id, u"e1"_s);
            QVERIFY(!opened.contains(entity));
            opened << entity;
            // The selection is cleared after each opening; if it stayed, choosing the same card
            // again would be no change.
            QVERIFY(page_->SelectedItem().IsNull());
        }
    }

    void scrollsByHandToTheLastCard_data() { ScreenHost::AddScrollInputRows(); }
    void scrollsByHandToTheLastCard() {
        QFETCH(ScreenHost::ScrollInput, input);
        QVERIFY(Show(ServiceContent::NumberedEntities(15)));
        QQuickItem* list = host_->Item("results");
        QVERIFY(host_->ScrollToEnd(list, input));
        QQuickItem* last = nullptr;
        // Row 14 is the last of 15. The list gives null for a row that has no card, so this also
        // fails when the scrolling did not get near the end.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, last),
                                  Q_ARG(int, 14));
        QVERIFY(last && host_->InWindow(last));
        // Taken from the card before the click, then compared with the opened page, so a click
        // that landed on a neighbour would show.
        const QString id = last->property("row").value<SearchResultItemViewModel>().Record()->Id;
        ClickItem(last);
        auto* entity = qobject_cast<EntityDetailViewModel*>(shell_->CurrentPage());
        QVERIFY(entity);
        QCOMPARE(entity->Entity()->Id, id);
    }

    void markupShowsLiterallyAndLoadsNothing() {
        // The picture's address is on the peer itself, so any attempt to load it would be among
        // the recorded requests.
        const QString pixel = fixture_->peer->BaseUrl().toString() + u"/pixel.png"_s;
        const QString markup = u"<b>굵게</b> &lt; <img src=\"%1\">"_s.arg(pixel);
        ServiceContent content;
        content.Status = ServerStatus{.DisplayName = markup};
        content.Entities.append(
            EntityDetail{.Entity = EntityInfo{.Id = u"e1"_s,
                                              .Title = markup,
                                              .InfoLine1 = markup,
                                              .TagNames = TextArray(QStringList{markup}),
                                              .HasForm = true}});
        QVERIFY(Show(content));
        // The term chip and, with sort 2, the location card are brought up as well, so that their
        // texts are among those searched for rich text.
        QVERIFY(AddTerms(u"<b>굵게</b>"_s));
        page_->setSortIndex(2);
        QVERIFY(Settled());
        // Draws the window once, so that a text that did treat the markup as rich would have had
        // its chance to ask for the picture.
        host_->Window().grabWindow();
        // Joined into one string, so a failure prints the items at fault and not just their
        // number.
        QCOMPARE(VisualTree::RichTextItems(host_->Screen()).join(u" | "), QString());
        QCOMPARE(ItemsNamed(host_->Screen(), "resultTitle").value(0)->property("text").toString(),
                 markup);
        QVERIFY(host_->Item("status")->property("text").toString().contains(markup));
        for (const RecordedRequest& request : fixture_->peer->Server().Requests())
            QVERIFY2(!request.Path.contains("pixel"), request.Target.constData());
    }
};

QTEST_MAIN(SearchViewTest)
#include "SearchViewTest.moc"
