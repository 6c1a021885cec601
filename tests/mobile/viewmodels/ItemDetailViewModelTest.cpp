/*
 * Exercises a feed item's detail page: loading, voting, note editing, the detail rows and opening
 * links. A test gives the peer its content, opens a page that starts loading on construction,
 * waits until it settles, and then calls the page's commands or coroutines. Requests held at the
 * peer create overlaps on purpose, such as an edit during a save or two loads answered in reverse
 * order. Several tests use an item the peer does not have, so that the load fails and the record
 * given to the constructor stays in place.
 */
#include "viewmodels/ItemDetailViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "records/FeedItemText.h"
#include "support/DetachedTask.h"
#include "viewmodels/Command.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SharedTexts.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Brenvik::Ref<Brenvik::FeedItem>)

namespace {

// Tests count on these values: the score of 12, the note that edits are compared with, and the
// status text shown after a load. Website has no scheme, while LinkUrl is a complete address.
Ref<FeedItem> Sample(QString id = u"item-1"_s) {
    return FeedItem{.Id = std::move(id),
                    .Name = u"성수 팝업"_s,
                    .MetaText1 = u"서울"_s,
                    .Website = u"events.example.kr/popup"_s,
                    .Summary = u"요약"_s,
                    .LinkUrl = u"https://events.example.kr/1"_s,
                    .ItemStatus = u"진행 중"_s,
                    .Note = u"토요일에 가기"_s,
                    .Score = 12};
}

ServiceContent ContentWith(QList<Ref<FeedItem>> items) {
    ServiceContent content;
    content.FeedItems = std::move(items);
    return content;
}

// Flattens the rows to "label=value" strings, so one list comparison covers order, labels and
// values.
QStringList Lines(const ListModel<DetailRow>& details) {
    QStringList lines;
    for (const DetailRow& row : details.Rows())
        lines << row.Label() + u'=' + row.Value();
    return lines;
}

} // namespace

class ItemDetailViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<PageFixture>();
        fixture->peer->SetContent(ContentWith({Sample()}));
        escaped.clear();
        // Collects the messages of exceptions that leave a command's task, so a test can check
        // them instead of losing them.
        SetEscapedExceptionHandler(
            [this](const QString&, const QString& message) { escaped << message; });
    }
    void cleanup() {
        // The handler captures this test object and is removed before the pages go, so their
        // teardown adds nothing to the list. The fixture goes last because the pages use its
        // client.
        SetEscapedExceptionHandler({});
        DeletePages();
        fixture.reset();
    }

    void load_showsTheServersItem();
    void votes_data();
    void votes();
    void vote_feedRowFollows();
    void note_data();
    void note();
    void note_failedSaveChangesNothing();
    void note_editDuringSaveStaysUnsaved();
    void load_keepsAnUnsavedEdit();
    void attributes_data();
    void attributes();
    void detailRows_inTheirOrder();
    void provisionalItem();
    void duringLoad_votesAndSavesRefused();
    void overlappingLoads_olderReplyDropped();
    void open_data();
    void open();
    void open_throwingOpenerReported();

private:
    // Building the page starts its first load, so callers set up the peer beforehand and wait with
    // Settled afterwards. With a feed, the page passes its changes on to that feed's row. Both
    // list models are put under a tester before the load can change them.
    std::shared_ptr<ItemDetailViewModel> Open(Ref<FeedItem> item,
                                              std::shared_ptr<FeedPageViewModel> feed = {}) {
        auto page = MakeShared<ItemDetailViewModel>(nullptr, fixture->Client(), std::move(item),
                                                    std::move(feed));
        detailsTester = TestModel(&page->Details());
        relatedTester = TestModel(&page->Related());
        return page;
    }
    // True once the page is idle, whether the load succeeded or failed; false if it is still busy
    // after 5 seconds.
    static bool Settled(const ItemDetailViewModel& page) {
        return QTest::qWaitFor([&] { return !page.IsBusy(); }, 5000);
    }

    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<QAbstractItemModelTester> detailsTester;
    std::unique_ptr<QAbstractItemModelTester> relatedTester;
    QStringList escaped;
};

void ItemDetailViewModelTest::load_showsTheServersItem() {
    ServiceContent content = ContentWith({Sample()});
    const auto related = [](QString id, bool marked, QString parent) {
        return Ref<EntityDetail>(EntityDetail{
            .Entity = EntityInfo{.Id = std::move(id), .IsMarked = marked, .ParentId = parent}});
    };
    // e3 has another parent and must not be listed, which leaves three. Of these e1 is marked, so
    // the summary counts two that are not.
    content.Entities = {related(u"e1"_s, true, u"item-1"_s), related(u"e2"_s, false, u"item-1"_s),
                        related(u"e3"_s, false, u"other"_s), related(u"e4"_s, false, u"item-1"_s)};
    fixture->peer->SetContent(content);
    // Same id but an old name and no other fields, so the values checked below can only come from
    // the server.
    auto page = Open(FeedItem{.Id = u"item-1"_s, .Name = u"옛 이름"_s});
    QVERIFY(Settled(*page));
    QCOMPARE(fixture->Targets(), (QList<QByteArray>{"/api/feed/item/item-1"}));
    QCOMPARE(page->Item()->Name, u"성수 팝업"_s);
    QCOMPARE(page->NoteText(), u"토요일에 가기"_s);
    QCOMPARE(page->StatusText(), u"진행 중"_s);
    QCOMPARE(page->ScoreText(), u"추천 수 12개"_s);
    QVERIFY(page->HasWebsite() && page->HasLink() && page->HasSummary());
    QVERIFY(page->HasDetails());
    QCOMPARE(page->Title(), SharedTexts::FeedPageTitle.toString()); // the feed tab's text
    QCOMPARE(page->Related().Count(), 3);
    QCOMPARE(page->Related().At(2).Record()->Id, u"e4"_s);
    QCOMPARE(page->RelatedSummary(), u"관련 3곳 (미확인: 2곳)"_s);
    // Unlike the first load, a reload asks the server to refresh the item.
    QCoro::waitFor(page->ReloadItemAsync());
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/feed/item/item-1?refresh=True"));
}

// Voting the same way again clears the vote and sends "none"; voting the other way replaces it in
// one request, without clearing first. Only a result of -1 leaves a status text.
void ItemDetailViewModelTest::votes_data() {
    QTest::addColumn<int>("myVote");
    QTest::addColumn<bool>("up"); // else down
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("vote");
    QTest::addColumn<QString>("status");

    const QString downStatus = ItemDetailViewModel::DownvotedStatus.toString();
    QTest::newRow("none, up") << 0 << true << QByteArray("positive") << 1 << QString();
    QTest::newRow("up, up clears") << 1 << true << QByteArray("none") << 0 << QString();
    QTest::newRow("down, up switches") << -1 << true << QByteArray("positive") << 1 << QString();
    QTest::newRow("none, down") << 0 << false << QByteArray("negative") << -1 << downStatus;
    QTest::newRow("down, down clears") << -1 << false << QByteArray("none") << 0 << QString();
    QTest::newRow("up, down switches") << 1 << false << QByteArray("negative") << -1 << downStatus;
}

void ItemDetailViewModelTest::votes() {
    QFETCH(int, myVote);
    QFETCH(bool, up);
    QFETCH(QByteArray, sent);
    QFETCH(int, vote);
    QFETCH(QString, status);
    const Ref<FeedItem> item = Sample().With([&](FeedItem& copy) { copy.MyVote = myVote; });
    // The peer serves the same starting vote, so the first load does not overwrite the one given
    // to the page.
    fixture->peer->SetContent(ContentWith({item}));
    auto page = Open(item);
    QVERIFY(Settled(*page));
    QCOMPARE(page->IsUpvoted(), myVote == 1);
    // Created after the load, so only the announcement caused by the vote is counted.
    QSignalSpy scoreText(page.get(), &ItemDetailViewModel::ScoreTextChanged);
    Command* command = up ? page->UpvoteCommand() : page->DownvoteCommand();
    QVERIFY(command->canExecute());
    QCoro::waitFor(command->ExecuteAsync());
    QCOMPARE(fixture->Targets().last(), "/api/feed/item/item-1/vote?value=" + sent);
    QCOMPARE(page->Item()->MyVote, vote);
    QCOMPARE(page->Item()->Score, 12); // the server's new score comes with the next load
    QCOMPARE(page->ScoreText(), u"추천 수 12개"_s);
    QCOMPARE(scoreText.count(), 1); // announced with the item, unchanged
    QCOMPARE(page->IsUpvoted(), vote == 1);
    QCOMPARE(page->IsDownvoted(), vote == -1);
    QCOMPARE(page->UpvoteText(),
             (vote == 1 ? ItemDetailViewModel::UpvotedText : ItemDetailViewModel::NotUpvotedText)
                 .toString());
    QCOMPARE(page->DownvoteText(), (vote == -1 ? ItemDetailViewModel::DownvotedText
                                               : ItemDetailViewModel::NotDownvotedText)
                                       .toString());
    // The load had put the item's own status here, so an empty expectation also shows that a vote
    // removes that text.
    QCOMPARE(page->StatusText(), status);

    // The down-vote's status goes with the next vote.
    QCoro::waitFor(page->VoteAsync(vote == -1 ? 1 : -1));
    // A row that ended at -1 now votes up, which leaves a null status. The others, at 0 or 1, vote
    // down and get the down-vote's text.
    QCOMPARE(page->StatusText().isNull(), vote == -1);
}

void ItemDetailViewModelTest::vote_feedRowFollows() {
    fixture->peer->SetContent(ContentWith({Sample(u"a"_s), Sample(u"b"_s)}));
    auto feed = MakeShared<FeedPageViewModel>(nullptr, fixture->Client());
    QVERIFY(QTest::qWaitFor([&] { return feed->Items().Count() == 2 && !feed->IsBusy(); }, 5000));
    // The page starts from the record of the second row and is given the feed, which ties later
    // changes to that row.
    auto page = Open(feed->Items().At(1).Record(), feed);
    QVERIFY(Settled(*page));
    QCoro::waitFor(page->UpvoteAsync());
    QVERIFY(feed->Items().At(1).IsUpvoted());
    // The row holds the page's very record and not an equal copy, so the two cannot drift apart.
    QVERIFY(feed->Items().At(1).Record().IsSameObject(page->Item()));
    page->setNoteText(u"  새 메모 "_s);
    QCoro::waitFor(page->SaveNoteAsync());
    // The surrounding spaces are trimmed before the note is saved, and the feed row gets the
    // trimmed text.
    QCOMPARE(feed->Items().At(1).Record()->Note, u"새 메모"_s);
    // Saving the note builds on the voted record, so the earlier vote is not lost.
    QVERIFY(feed->Items().At(1).IsUpvoted());
    QVERIFY(!feed->Items().At(0).IsUpvoted());
}

void ItemDetailViewModelTest::note_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // null: saved as no note
    QTest::newRow("spaces only") << u"   "_s << QString();
    QTest::newRow("padded") << u"  with friends \n"_s << u"with friends"_s;
    QTest::newRow("empty") << u""_s << QString();
}

void ItemDetailViewModelTest::note() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    page->setNoteText(typed);
    QCoro::waitFor(page->SaveNoteCommand()->ExecuteAsync());
    // The body of the last request shows what was really sent: a note that is blank after trimming
    // goes out as JSON null, not as an empty string.
    const QByteArray body = fixture->peer->Server().Requests().last().Body;
    // The expected JSON is put together by hand without escaping, so stored texts in the table
    // must not contain quotes, backslashes or control characters.
    QCOMPARE(body, stored.isNull() ? QByteArray(R"({"note":null})")
                                   : R"({"note":")" + stored.toUtf8() + R"("})");
    QCOMPARE(page->Item()->Note, stored);
    // The comparison above takes null and empty as equal, so this tells "no note" from an empty
    // one.
    QCOMPARE(page->Item()->Note.isNull(), stored.isNull());
    // Saving does not rewrite the editor: "  with friends \n" stays as typed, although the record
    // now holds "with friends".
    QCOMPARE(page->NoteText(), typed);
    QCOMPARE(page->StatusText(), ItemDetailViewModel::NoteSavedText.toString());
    // The editor and the saved note agree, so the next load shows the server's note.
    QCoro::waitFor(page->LoadAsync(false));
    QCOMPARE(page->NoteText(), stored);
}

void ItemDetailViewModelTest::note_failedSaveChangesNothing() {
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    // Kept to show that a failed save leaves the record object itself in place, not just equal
    // values.
    const Ref<FeedItem> before = page->Item();
    fixture->peer->ScriptOnce(ServiceOperation::SaveFeedItemNote, ResultReply(409, u"충돌"_s));
    page->setNoteText(u"새 메모"_s);
    QCoro::waitFor(page->SaveNoteAsync());
    QCOMPARE(page->StatusText(), u"충돌"_s);
    QVERIFY(page->Item().IsSameObject(before));
    // The peer still has the old note. The editor differs from the last saved text, so the load
    // must not replace it.
    QCoro::waitFor(page->LoadAsync(false));
    QCOMPARE(page->NoteText(), u"새 메모"_s); // still an unsaved edit
}

void ItemDetailViewModelTest::note_editDuringSaveStaysUnsaved() {
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    fixture->peer->Hold(ServiceOperation::SaveFeedItemNote);
    page->setNoteText(u"보낸 메모"_s);
    // The coroutine runs up to its request and is awaited only after the release; waiting here
    // would never end, since the reply is held.
    auto save = page->SaveNoteAsync();
    QVERIFY(fixture->WaitHeld(ServiceOperation::SaveFeedItemNote));
    page->setNoteText(u"보낸 메모, 그리고 더"_s); // typed while the save is on its way
    fixture->peer->Release(ServiceOperation::SaveFeedItemNote);
    QCoro::waitFor(std::move(save));
    // The record takes the text that was sent, not what the editor holds when the reply arrives.
    QCOMPARE(page->Item()->Note, u"보낸 메모"_s);
    QCoro::waitFor(page->LoadAsync(false));
    // The later text differs from the saved one, so it counts as an unsaved edit and outlives the
    // load.
    QCOMPARE(page->NoteText(), u"보낸 메모, 그리고 더"_s);
}

void ItemDetailViewModelTest::load_keepsAnUnsavedEdit() {
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    page->setNoteText(u"쓰는 중"_s);
    // Name and note both change on the server, to show that the load updates the record fully and
    // spares only the editor's text.
    fixture->peer->SetContent(ContentWith({Sample().With([](FeedItem& copy) {
        copy.Note = u"다른 기기의 메모"_s;
        copy.Name = u"새 이름"_s;
    })}));
    QCoro::waitFor(page->LoadAsync(true));
    QCOMPARE(page->Item()->Name, u"새 이름"_s);
    QCOMPARE(page->Item()->Note, u"다른 기기의 메모"_s);
    QCOMPARE(page->NoteText(), u"쓰는 중"_s);
}

void ItemDetailViewModelTest::attributes_data() {
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("label and value") << u"주최: 재단"_s << QStringList{u"주최=재단"_s};
    // Of five lines one is left: the others have no colon, no label, a blank value or no text at
    // all.
    QTest::newRow("no separator, leading separator, blank value")
        << u"그냥 글\n: 값\n문의:  \n\n후원: 구청"_s << QStringList{u"후원=구청"_s};
    // Lines are split at the line feed alone, so the carriage return stays in the value. Only the
    // first colon separates, which keeps "10: 00" whole.
    QTest::newRow("CR kept, first separator splits")
        << u"시간: 10: 00\r\n"_s << QStringList{u"시간=10: 00\r"_s};
    QTest::newRow("none") << QString() << QStringList{};
}

void ItemDetailViewModelTest::attributes() {
    QFETCH(QString, attributes);
    QFETCH(QStringList, lines);
    // Not on the server: the load fails and the constructor's details stay.
    auto page = Open(FeedItem{.Id = u"missing"_s, .Attributes = attributes});
    QVERIFY(Settled(*page));
    QCOMPARE(Lines(page->Details()), lines);
    // The flag has to follow the rows: attributes that yield no line count as no details.
    QCOMPARE(page->HasDetails(), !lines.isEmpty());
}

// The counts first, then the item's own fields in a fixed order (blank ones left out), then the
// attribute lines.
void ItemDetailViewModelTest::detailRows_inTheirOrder() {
    // Type is blank and must not produce a row. Every other field set here, apart from the id and
    // name, feeds one of the expected rows.
    const Ref<FeedItem> item = FeedItem{.Id = u"item-1"_s,
                                        .Name = u"성수 팝업"_s,
                                        .MetaText1 = u"서울"_s,
                                        .Type = u"  "_s,
                                        .MetaText3 = u"2026.03.01"_s,
                                        .DetailText1 = u"연무장길 1"_s,
                                        .DetailText2 = u"10:00 ~ 20:00"_s,
                                        .DetailText3 = u"무료"_s,
                                        .Website = u"events.example.kr"_s,
                                        .DetailText4 = u"입구는 뒤편"_s,
                                        .Attributes = u"주최: 재단\n후원: 구청"_s,
                                        .Count = 3,
                                        .CountUnit = u"명"_s};
    fixture->peer->SetContent(ContentWith({item}));
    auto page = Open(item);
    QVERIFY(Settled(*page));
    QStringList expected;
    // The count rows come from the shared text builder, called with the count and unit of this
    // item, so their wording is not fixed here.
    for (const auto& [label, value] : FeedItemText::BuildDetailPairs(3, {}, {}, {}, u"명"_s, {}))
        expected << label + u'=' + value;
    // Without any count rows the test would say nothing about their place before the others.
    QVERIFY(!expected.isEmpty());
    using P = ItemDetailViewModel;
    // The website row shows the stored text as it is; the scheme is added only when the address is
    // opened.
    expected << P::RegionLabel + u"=서울"_s << P::DateLabel + u"=2026.03.01"_s
             << P::AddressLabel + u"=연무장길 1"_s << P::HoursLabel + u"=10:00 ~ 20:00"_s
             << P::FeeLabel + u"=무료"_s << P::WebsiteLabel + u"=events.example.kr"_s
             << P::GuideLabel + u"=입구는 뒤편"_s << u"주최=재단"_s << u"후원=구청"_s;
    QCOMPARE(Lines(page->Details()), expected);
}

void ItemDetailViewModelTest::provisionalItem() {
    // Scripted for one request and before the page exists, so the first load fails and the later
    // one gets the real item.
    fixture->peer->ScriptOnce(ServiceOperation::GetFeedItem, ResultReply(409, u"없음"_s));
    auto page =
        MakeShared<ItemDetailViewModel>(nullptr, fixture->Client(), u"item-1"_s, u"부모 항목"_s);
    QCOMPARE(page->Item()->Name, u"부모 항목"_s);
    QVERIFY(page->Item()->Tags == EmptyTextArray());
    QVERIFY(page->Item()->Note.isNull());
    QVERIFY(!page->HasDetails());
    QVERIFY(!page->SaveNoteCommand()->canExecute());

    // A failed first load leaves it provisional.
    QVERIFY(Settled(*page));
    QCOMPARE(page->StatusText(), u"없음"_s);
    QVERIFY(!page->UpvoteCommand()->canExecute());
    QVERIFY(!page->SaveNoteCommand()->canExecute());
    const qsizetype before = fixture->RequestCount();
    // The coroutines are called directly, past the disabled commands, to show that they refuse by
    // themselves and send nothing.
    QCoro::waitFor(page->VoteAsync(1));
    QCoro::waitFor(page->SaveNoteAsync());
    QCOMPARE(fixture->RequestCount(), before);

    // Buttons bound to the command rely on this signal to become enabled when the real item
    // replaces the provisional one.
    QSignalSpy enabled(page->UpvoteCommand(), &Command::canExecuteChanged);
    QCoro::waitFor(page->LoadAsync(false));
    QCOMPARE(page->Item()->Name, u"성수 팝업"_s);
    QVERIFY(enabled.count() > 0);
    QVERIFY(page->UpvoteCommand()->canExecute());
    QCoro::waitFor(page->UpvoteAsync());
    QCOMPARE(page->Item()->MyVote, 1);
}

void ItemDetailViewModelTest::duringLoad_votesAndSavesRefused() {
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    fixture->peer->Hold(ServiceOperation::GetFeedItem);
    auto load = page->LoadAsync(true);
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItem));
    QVERIFY(!page->UpvoteCommand()->canExecute());
    QVERIFY(!page->DownvoteCommand()->canExecute());
    QVERIFY(!page->SaveNoteCommand()->canExecute());
    const qsizetype before = fixture->RequestCount();
    // Both calls return although the load is still held, so they give up at once instead of
    // queueing behind it.
    QCoro::waitFor(page->DownvoteAsync());
    QCoro::waitFor(page->SaveNoteAsync());
    QCOMPARE(fixture->RequestCount(), before);
    fixture->peer->Release(ServiceOperation::GetFeedItem);
    QCoro::waitFor(std::move(load));
    QVERIFY(page->SaveNoteCommand()->canExecute());

    // Up- and down-vote share one running state.
    fixture->peer->Hold(ServiceOperation::VoteFeedItem);
    // Started without waiting, because the reply is held and the check has to happen while the
    // vote is running.
    page->UpvoteCommand()->execute();
    QVERIFY(fixture->WaitHeld(ServiceOperation::VoteFeedItem));
    QVERIFY(!page->DownvoteCommand()->canExecute());
    fixture->peer->Release(ServiceOperation::VoteFeedItem);
    // The vote's end has to travel through the event loop, so this polls until the shared state is
    // released.
    QTRY_VERIFY(page->DownvoteCommand()->canExecute());
    QCOMPARE(page->Item()->MyVote, 1);
}

void ItemDetailViewModelTest::overlappingLoads_olderReplyDropped() {
    auto page = Open(Sample());
    QVERIFY(Settled(*page));
    const auto named = [](const QString& name) {
        return ContentWith({Sample().With([&](FeedItem& copy) { copy.Name = name; })});
    };
    // Both replies wait at the peer; the newer one goes first, each with the content of its time.
    fixture->peer->Hold(ServiceOperation::GetFeedItem);
    // Both loads are kept and awaited separately, so the test controls which one finishes first.
    auto older = page->LoadAsync(false);
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItem));
    auto newer = page->LoadAsync(true);
    // Waits for two held requests; otherwise the release could pick the older one as the newest.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetFeedItem, 2));
    fixture->peer->SetContent(named(u"새"_s));
    fixture->peer->ReleaseNewest(ServiceOperation::GetFeedItem);
    QCoro::waitFor(std::move(newer));
    QCOMPARE(page->Item()->Name, u"새"_s);
    QVERIFY(page->IsBusy()); // the older load still runs
    fixture->peer->SetContent(named(u"옛"_s));
    fixture->peer->Release(ServiceOperation::GetFeedItem);
    QCoro::waitFor(std::move(older));
    // The older load received a valid reply with the older name, but a newer load has already
    // delivered, so it is dropped. The page becomes idle only when both have ended.
    QCOMPARE(page->Item()->Name, u"새"_s);
    QVERIFY(!page->IsBusy());
}

void ItemDetailViewModelTest::open_data() {
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("openedSource"); // null: nothing opened
    QTest::addColumn<QString>("openedLink");
    QTest::newRow("prefix added") << u"events.example.kr/a"_s << u"https://x.example/b"_s
                                  << u"https://events.example.kr/a"_s << u"https://x.example/b"_s;
    // The upper-case scheme is recognised and not prefixed again; QUrl then writes it in lower
    // case.
    QTest::newRow("HTTP kept") << u"HTTP://events.example.kr/"_s << u"http://x.example/"_s
                               << u"http://events.example.kr/"_s << u"http://x.example/"_s;
    // Starting with the letters "http" is not enough, since the whole scheme has to match.
    QTest::newRow("httpx refused")
        << u"httpx://events.example.kr/"_s << u"file:///etc/passwd"_s << QString() << QString();
    QTest::newRow("javascript refused")
        << u"javascript:alert(1)"_s << u"javascript:alert(1)"_s << QString() << QString();
    QTest::newRow("relative link refused") << QString() << u"/popup/1"_s << QString() << QString();
}

void ItemDetailViewModelTest::open() {
    QFETCH(QString, website);
    QFETCH(QString, link);
    QFETCH(QString, openedSource);
    QFETCH(QString, openedLink);
    // The peer has no item with this id, so the addresses given here survive the failed load.
    const Ref<FeedItem> item = FeedItem{.Id = u"missing"_s, .Website = website, .LinkUrl = link};
    auto page = Open(item);
    QVERIFY(Settled(*page));
    QCoro::waitFor(page->OpenSourceAsync()); // no opener: nothing
    QList<QUrl> opened;
    page->OpenUri = [&opened](QUrl url) -> QCoro::Task<> {
        opened << url;
        co_return;
    };
    // The source is opened before the link, and the expected list is built in that same order.
    // Refused addresses are simply left out of it.
    QCoro::waitFor(page->OpenSourceCommand()->ExecuteAsync());
    QCoro::waitFor(page->OpenLinkCommand()->ExecuteAsync());
    QStringList expected;
    for (const QString& address : {openedSource, openedLink})
        if (!address.isNull())
            expected << address;
    QStringList got;
    for (const QUrl& url : opened)
        got << url.toString();
    QCOMPARE(got, expected);
}

void ItemDetailViewModelTest::open_throwingOpenerReported() {
    auto page = Open(Sample(u"missing"_s));
    QVERIFY(Settled(*page));
    page->OpenUri = [](QUrl) -> QCoro::Task<> {
        throw std::runtime_error("no browser");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of travelling through the task.
        co_return;
    };
    QCoro::waitFor(page->OpenLinkCommand()->ExecuteAsync());
    // The exception ends up in the handler exactly once and does not reach the caller awaiting the
    // command.
    QCOMPARE(escaped, QStringList{u"no browser"_s});
    // The failed run must also end the command's running state, or the link could not be tried
    // again.
    QVERIFY(page->OpenLinkCommand()->canExecute());
}

QTEST_GUILESS_MAIN(ItemDetailViewModelTest)
#include "ItemDetailViewModelTest.moc"
