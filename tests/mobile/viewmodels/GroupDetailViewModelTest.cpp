/*
 * Exercises a group's detail page against a peer that answers its requests with prepared content,
 * scripted errors or replies held back until released. Two static text builders are tested from
 * data tables without a page. The other tests build a page from the Picked record, which starts
 * loading on construction, so the peer's content, scripts and holds must be in place before that.
 * They then wait for the page to stop being busy and compare its properties with the Served
 * record, and often the request targets with what should have been sent.
 */
#include "viewmodels/GroupDetailViewModel.h"

#include "mobile/viewmodels/PageFixture.h"
#include "support/NotificationRecorder.h"
#include "text/AddressLinkifier.h"
#include "viewmodels/Command.h"
#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/GroupEntryViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// Registered with the meta-type system so that test data columns can hold these types and QFETCH
// can read them back.
Q_DECLARE_METATYPE(Brenvik::GroupInfo)
Q_DECLARE_METATYPE(QList<Brenvik::Ref<Brenvik::GroupEntry>>)

namespace {

// The record the page has before its load ends. It shares Id and Url with Served but differs in
// Kind, GroupName, Title and IsFollowed, so a check can tell which of the two a value came from.
const GroupInfo Picked{.Id = u"g1"_s,
                       .Kind = u"Art"_s,
                       .GroupName = u"고른 모임"_s,
                       .Title = u"고른 제목"_s,
                       .Url = u"https://example.com/g1"_s,
                       .IsFollowed = true};

// The peer's version of the same group. IsFollowed is the opposite of Picked's, which lets the
// tests show that a load does not take it over, and the Countdown of 2 is what ends up as "D-2".
const GroupInfo Served{.Id = u"g1"_s,
                       .Kind = u"Shop"_s,
                       .GroupName = u"서버의 모임"_s,
                       .Title = u"서버의 제목"_s,
                       .Url = u"https://example.com/g1"_s,
                       .PrimaryInfo = u"매일 10시"_s,
                       .Region = u"서울 중구"_s,
                       .Countdown = 2,
                       .IsFollowed = false};

// The number also forms the name, so entry 1 is called "항목 1". Without a url the entry's Url is a
// null string.
Ref<GroupEntry> Entry(int number, bool hasDocument, QString url = {}) {
    return GroupEntry{.Number = number,
                      .Name = u"항목 %1"_s.arg(number),
                      .Url = std::move(url),
                      .HasDocument = hasDocument};
}

// Leaving out the description passes a null one, which is what makes the page show its placeholder
// text.
GroupDetail DetailWith(QList<Ref<GroupEntry>> entries, QString description = {}) {
    return GroupDetail{.Group = Served,
                       .Description = std::move(description),
                       .Entries = List<GroupEntry>(std::move(entries)),
                       .Highlights = u"이번 주 소식"_s};
}

// A document, version 3, is stored for entry 1 of g1 whatever entries the detail lists.
// HasDocument on the entry is set separately, so a test that expands an entry has to use number 1
// and set the flag itself.
ServiceContent ContentWith(const GroupDetail& detail) {
    ServiceContent content;
    content.Groups.append(detail);
    content.Documents.insert(ServiceContent::DocumentKey(u"g1"_s, 1), EntryDocument{.Version = 3});
    return content;
}

} // namespace

class GroupDetailViewModelTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = std::make_unique<PageFixture>(); }
    // Pages were built with the fixture's client, so they are deleted while the fixture still
    // exists.
    void cleanup() {
        DeletePages();
        fixture.reset();
    }

    void infoLine_data();
    void infoLine();
    void details_data();
    void details();
    void load_announcesTheServedGroup();
    void load_shellTitleFollows();
    void load_placeholderAndNoEntries();
    void load_failure();
    void highlights_data();
    void highlights();
    void follow_failureKeepsTheToggle();
    void entry_expandCollapseExpand_oneRequest();
    void entry_failureThenRetry();
    void entry_expandDuringItsRequest_noSecond();
    void open_data();
    void open();

private:
    // Returns null if the page is still busy after 5 seconds, so callers check the pointer before
    // using it. A failed load also ends the busy state, so a returned page need not have been
    // loaded successfully. Replies must be scripted before this call because the request goes out
    // from here.
    std::shared_ptr<GroupDetailViewModel> LoadedPage(const GroupDetail& detail) {
        fixture->peer->SetContent(ContentWith(detail));
        auto page = MakeShared<GroupDetailViewModel>(fixture->Client(), Picked);
        // Attached before the wait, so the row changes made by the load itself are checked too.
        entriesTester = TestModel(&page->Entries());
        if (!QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000))
            return nullptr;
        return page;
    }
    // Counts the recorded targets that ask for an entry's document: "/api/group/id/g1/entry/1/doc"
    // adds one, the page's own "/api/group/id/g1" adds nothing.
    int DocumentRequests() const {
        int count = 0;
        for (const QByteArray& target : fixture->Targets())
            count += target.endsWith("/doc");
        return count;
    }

    std::unique_ptr<PageFixture> fixture;
    // Holds one tester at a time; another LoadedPage call replaces it.
    std::unique_ptr<QAbstractItemModelTester> entriesTester;
};

void GroupDetailViewModelTest::infoLine_data() {
    QTest::addColumn<GroupInfo>("group");
    QTest::addColumn<QString>("expected");
    // Taken from the formatter rather than written out, so these rows test how the line is put
    // together and not how a distance is worded.
    const QString distance = DistanceFormatter::FormatDistance(2.5);
    QTest::newRow("region alone") << GroupInfo{.Region = u"부산"_s} << u"부산"_s;
    // A null region is replaced by the unknown-region text, while the empty but non-null one in
    // the next row is kept as it is.
    QTest::newRow("no region") << GroupInfo{} << SharedTexts::UnknownRegion.toString();
    QTest::newRow("empty region") << GroupInfo{.Region = u""_s} << u""_s;
    QTest::newRow("with distance")
        << GroupInfo{.Region = u"부산"_s, .Distance = 2.5}
        << u"부산"_s + SharedTexts::PartSeparator + GroupDetailViewModel::DistancePrefix + distance;
    // The fallback text takes the region's place before the distance is added, so the separator
    // and prefix follow it as they would a real region.
    QTest::newRow("no region, distance")
        << GroupInfo{.Distance = 2.5}
        << SharedTexts::UnknownRegion + SharedTexts::PartSeparator +
               GroupDetailViewModel::DistancePrefix + distance;
}

void GroupDetailViewModelTest::infoLine() {
    QFETCH(GroupInfo, group);
    QFETCH(QString, expected);
    QCOMPARE(GroupDetailViewModel::InfoLineOf(group), expected);
}

// Null parts are left out, present ones get their prefix even when empty, and the parts are joined
// by line breaks without one at the end.
void GroupDetailViewModelTest::details_data() {
    QTest::addColumn<GroupInfo>("group");
    QTest::addColumn<QString>("expected");
    const QString primary = GroupDetailViewModel::PrimaryInfoPrefix.toString();
    const QString secondary = GroupDetailViewModel::SecondaryInfoPrefix.toString();
    const QString size = GroupDetailViewModel::SizeInfoPrefix.toString();
    const QString topics = GroupDetailViewModel::TopicsPrefix.toString();
    QTest::newRow("all absent") << GroupInfo{} << u""_s;
    // A secondary text that repeats the primary one is dropped, so "a" and "a" give one line.
    QTest::newRow("secondary equal to primary")
        << GroupInfo{.PrimaryInfo = u"a"_s, .SecondaryInfo = u"a"_s} << primary + u"a"_s;
    QTest::newRow("secondary without primary")
        << GroupInfo{.SecondaryInfo = u"b"_s} << secondary + u"b"_s;
    // Three empty texts give only two lines: primary and size appear as bare prefixes, but the
    // secondary text equals the primary one and is dropped by the same rule as above.
    QTest::newRow("empty texts present")
        << GroupInfo{.PrimaryInfo = u""_s, .SecondaryInfo = u""_s, .SizeInfo = u""_s}
        << primary + u"\n"_s + size;
    // Fixes the order as primary, secondary, size, topics, with the topics joined by a comma and a
    // space on a single line.
    QTest::newRow("every part") << GroupInfo{.PrimaryInfo = u"a"_s,
                                             .SecondaryInfo = u"b"_s,
                                             .SizeInfo = u"30명"_s,
                                             .Topics = TextArray(QStringList{u"책"_s, u"영화"_s})}
                                << primary + u"a\n"_s + secondary + u"b\n"_s + size + u"30명\n"_s +
                                       topics + u"책, 영화"_s;
    QTest::newRow("absent topics") << GroupInfo{.Topics = TextArray()} << u""_s;
}

void GroupDetailViewModelTest::details() {
    QFETCH(GroupInfo, group);
    QFETCH(QString, expected);
    QCOMPARE(GroupDetailViewModel::DetailsOf(group), expected);
}

void GroupDetailViewModelTest::load_announcesTheServedGroup() {
    fixture->peer->SetContent(ContentWith(DetailWith({Entry(1, false)}, u"소개"_s)));
    auto page = MakeShared<GroupDetailViewModel>(fixture->Client(), Picked);
    // The recorder and the spy are attached before the event loop runs again, so they see the
    // notifications that the reply causes. The three checks below them still see the picked
    // record.
    NotificationRecorder recorder(page.get());
    QSignalSpy titles(page.get(), &ViewModelBase::TitleChanged);
    QCOMPARE(page->Title(), u"고른 모임"_s);
    QVERIFY(page->IsBusy());
    QVERIFY(page->IsFollowed());
    QVERIFY(QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000));

    // Comparing the whole list also proves that loading the page takes a single request.
    QCOMPARE(fixture->Targets(), QList<QByteArray>{"/api/group/id/g1"});
    QCOMPARE(page->Title(), u"서버의 모임"_s);
    QCOMPARE(titles.count(), 1);
    // These properties derive from the group, so replacing it has to announce them all. The name
    // is passed as the message to show which one was missed.
    for (const char* name : {"Group", "Title", "BadgeBrush", "ProgressText", "HasProgress",
                             "LevelBrush", "InfoLine", "Details"})
        QVERIFY2(recorder.Entries().contains(u"notify "_s + QLatin1StringView(name)), name);
    QCOMPARE(page->InfoLine(), u"서울 중구"_s);
    QCOMPARE(page->ProgressText(), u"D-2"_s);
    // Title in the record is a separate field from GroupName, which is the one the page uses as
    // its own title.
    QCOMPARE(page->GroupValue().Title(), u"서버의 제목"_s);
    QVERIFY(page->IsFollowed()); // only the toggle changes it
    QCOMPARE(page->Description(), u"소개"_s);
    QCOMPARE(page->Entries().Count(), 1);
    QVERIFY(page->HasEntries());
    QCOMPARE(page->Entries().At(0)->Name(), u"항목 1"_s);
    // A null status means that the load left no message.
    QVERIFY(page->StatusText().isNull());
}

void GroupDetailViewModelTest::load_shellTitleFollows() {
    fixture->peer->SetContent(ContentWith(DetailWith({})));
    ShellViewModel shell(ShellViewModel::Environment{
        .DefaultAddress = fixture->peer->BaseUrl().toString(), .Pages = {}});
    // Held before the page is built, so the reply cannot arrive until the shell shows the page and
    // the spy is listening.
    fixture->peer->Hold(ServiceOperation::GetGroup);
    auto page = MakeShared<GroupDetailViewModel>(fixture->Client(), Picked);
    shell.NavigateTo(page);
    QCOMPARE(shell.Title(), u"고른 모임"_s);
    // Created after the navigation, whose own title change would otherwise be counted with the one
    // from the load.
    QSignalSpy titles(&shell, &ShellViewModel::TitleChanged);
    fixture->peer->Release(ServiceOperation::GetGroup);
    QVERIFY(QTest::qWaitFor([&] { return !page->IsBusy(); }, 5000));
    QCOMPARE(shell.Title(), u"서버의 모임"_s);
    QCOMPARE(titles.count(), 1);
}

void GroupDetailViewModelTest::load_placeholderAndNoEntries() {
    auto page = LoadedPage(DetailWith({}));
    QVERIFY(page);
    QCOMPARE(page->Description(), GroupDetailViewModel::NoDescriptionText.toString());
    QCOMPARE(page->Entries().Count(), 0);
    QVERIFY(!page->HasEntries());
}

void GroupDetailViewModelTest::load_failure() {
    // Scripted before LoadedPage because the page sends its request on construction. The scripted
    // reply takes precedence over the content set there, so the entry in it must not show up.
    fixture->peer->Script(ServiceOperation::GetGroup, ResultReply(409, u"서버 점검 중"_s));
    auto page = LoadedPage(DetailWith({Entry(1, false)}));
    QVERIFY(page);
    QVERIFY(page->StatusText().contains(u"서버 점검 중"_s));
    QCOMPARE(page->Title(), u"고른 모임"_s);
    // Null, not the placeholder: that text stands for a served group without a description, not
    // for a failed load.
    QVERIFY(page->Description().isNull());
    QVERIFY(!page->HasEntries());
}

// Highlights are shown as long as no entry has a document, which includes an empty list. One entry
// with a document is enough to hide them.
void GroupDetailViewModelTest::highlights_data() {
    QTest::addColumn<QList<Ref<GroupEntry>>>("entries");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no entries") << QList<Ref<GroupEntry>>{} << true;
    QTest::newRow("none with documents")
        << QList<Ref<GroupEntry>>{Entry(1, false), Entry(2, false)} << true;
    QTest::newRow("some with documents")
        << QList<Ref<GroupEntry>>{Entry(1, true), Entry(2, false)} << false;
    QTest::newRow("all with documents")
        << QList<Ref<GroupEntry>>{Entry(1, true), Entry(2, true)} << false;
}

void GroupDetailViewModelTest::highlights() {
    QFETCH(QList<Ref<GroupEntry>>, entries);
    QFETCH(bool, shown);
    auto page = LoadedPage(DetailWith(entries));
    QVERIFY(page);
    QCOMPARE(page->Highlights(), shown ? u"이번 주 소식"_s : QString());
}

void GroupDetailViewModelTest::follow_failureKeepsTheToggle() {
    auto page = LoadedPage(DetailWith({}));
    QVERIFY(page);
    // The page starts as followed because it kept Picked's flag, so the first toggle switches it
    // off, although the peer served the group as not followed.
    QCoro::waitFor(page->ToggleFollowCommand()->ExecuteAsync());
    QVERIFY(!page->IsFollowed());
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/group/id/g1/follow?enabled=False"));
    QVERIFY(page->StatusText().isNull());

    fixture->peer->Script(ServiceOperation::SetGroupFollowed, ResultReply(503, u"잠시 후"_s));
    QCoro::waitFor(page->ToggleFollowCommand()->ExecuteAsync());
    // The failed request does not roll the toggle back: the flag goes from false to true and stays
    // there, and only the status tells of the error.
    QVERIFY(page->IsFollowed());
    QVERIFY(page->StatusText().contains(u"잠시 후"_s));
}

void GroupDetailViewModelTest::entry_expandCollapseExpand_oneRequest() {
    auto page = LoadedPage(DetailWith({Entry(1, true)}));
    QVERIFY(page);
    GroupEntryViewModel* entry = page->Entries().At(0);
    QVERIFY(entry->HasDocument());
    QVERIFY(entry->DocumentValue().isNull());
    entry->setIsExpanded(true);
    // Checked without running the event loop in between, so expanding has to set the loading text
    // at once.
    QCOMPARE(entry->EntryStatus(), GroupEntryViewModel::LoadingText.toString());
    QVERIFY(QTest::qWaitFor([&] { return bool(entry->Document()); }, 5000));
    QVERIFY(entry->EntryStatus().isNull());
    QCOMPARE(entry->Document()->Version, 3);
    QCOMPARE(entry->DocumentValue().value<Ref<EntryDocument>>(), entry->Document());
    entry->setIsExpanded(false);
    entry->setIsExpanded(true);
    // A request that should not happen gives nothing to wait for, so this leaves a wrong second
    // one time to reach the peer before the count.
    QTest::qWait(50);
    QCOMPARE(DocumentRequests(), 1);
    QCOMPARE(fixture->Targets().last(), QByteArray("/api/group/id/g1/entry/1/doc"));
    // Loading a document is the entry's own affair and leaves neither a busy state nor a status on
    // the page.
    QVERIFY(!page->IsBusy());
    QVERIFY(page->StatusText().isNull());
}

void GroupDetailViewModelTest::entry_failureThenRetry() {
    auto page = LoadedPage(DetailWith({Entry(1, true)}));
    QVERIFY(page);
    GroupEntryViewModel* entry = page->Entries().At(0);
    // Applies to the next document request only, so the retry gets the stored document.
    fixture->peer->ScriptOnce(ServiceOperation::GetEntryDocument, ResultReply(409, u"문서 오류"_s));
    entry->setIsExpanded(true);
    QVERIFY(QTest::qWaitFor([&] { return entry->EntryStatus().contains(u"문서 오류"_s); }, 5000));
    QVERIFY(!entry->Document());
    // The error belongs to the entry that failed and is not repeated on the page.
    QVERIFY(page->StatusText().isNull());
    // Nothing was loaded, so expanding again asks once more. That makes two requests, where a
    // loaded document would have kept it at one.
    entry->setIsExpanded(false);
    entry->setIsExpanded(true);
    QVERIFY(QTest::qWaitFor([&] { return bool(entry->Document()); }, 5000));
    QVERIFY(entry->EntryStatus().isNull());
    QCOMPARE(DocumentRequests(), 2);
}

void GroupDetailViewModelTest::entry_expandDuringItsRequest_noSecond() {
    auto page = LoadedPage(DetailWith({Entry(1, true)}));
    QVERIFY(page);
    GroupEntryViewModel* entry = page->Entries().At(0);
    QSignalSpy documents(entry, &GroupEntryViewModel::DocumentChanged);
    fixture->peer->Hold(ServiceOperation::GetEntryDocument);
    entry->setIsExpanded(true);
    // Makes sure the request has reached the peer before the entry is toggled; otherwise the
    // second expansion might not overlap it.
    QVERIFY(fixture->WaitHeld(ServiceOperation::GetEntryDocument));
    entry->setIsExpanded(false);
    entry->setIsExpanded(true);
    fixture->peer->Release(ServiceOperation::GetEntryDocument);
    QVERIFY(QTest::qWaitFor([&] { return bool(entry->Document()); }, 5000));
    QTest::qWait(50);
    QCOMPARE(DocumentRequests(), 1);
    // One change signal shows that the toggling in between did not deliver the document twice.
    QCOMPARE(documents.count(), 1);
}

// A null "opened" means that the opener must not be called. That holds without an opener, for a
// blank query, and for entry links that are relative or have a script scheme.
void GroupDetailViewModelTest::open_data() {
    QTest::addColumn<int>("command"); // 0 website, 1 map search, 2 entry link
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withOpener");
    QTest::addColumn<QString>("opened");
    const QString site = u"https://example.com/g1"_s;
    QTest::newRow("website") << 0 << QString() << true << site;
    QTest::newRow("website without opener") << 0 << QString() << false << QString();
    QTest::newRow("query") << 1 << u"서울 중구 세종대로 110"_s << true
                           << AddressLinkifier::BuildMapSearchUrl(u"서울 중구 세종대로 110");
    QTest::newRow("blank query") << 1 << u"  "_s << true << QString();
    QTest::newRow("query without opener") << 1 << u"세종대로"_s << false << QString();
    QTest::newRow("entry link") << 2 << u"https://example.com/e/1"_s << true
                                << u"https://example.com/e/1"_s;
    QTest::newRow("relative entry link") << 2 << u"/e/1"_s << true << QString();
    QTest::newRow("script entry link") << 2 << u"javascript:alert(1)"_s << true << QString();
}

void GroupDetailViewModelTest::open() {
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(bool, withOpener);
    QFETCH(QString, opened);
    // The text becomes the entry's link in every row, but only the entry link command reads it
    // from there; the map search gets it as its argument.
    auto page = LoadedPage(DetailWith({Entry(1, false, text)}));
    QVERIFY(page);
    QStringList calls;
    if (withOpener)
        page->OpenUri = [&calls](QUrl address) -> QCoro::Task<> {
            calls << address.toString(QUrl::FullyEncoded);
            co_return;
        };
    switch (command) {
    case 0:
        QCoro::waitFor(page->OpenWebsiteCommand()->ExecuteAsync());
        break;
    case 1:
        QCoro::waitFor(page->OpenUrlCommand()->ExecuteAsync(text));
        break;
    default:
        // Cast to the base class so that the variant holds a QObject pointer and not one of the
        // derived type.
        QCoro::waitFor(page->OpenEntryLinkCommand()->ExecuteAsync(
            QVariant::fromValue(static_cast<QObject*>(page->Entries().At(0)))));
        break;
    }
    // Both sides are compared in fully encoded form, so Korean text in a map query matches by its
    // percent escapes.
    const QStringList expected =
        opened.isNull() ? QStringList() : QStringList{QUrl(opened).toString(QUrl::FullyEncoded)};
    QCOMPARE(calls, expected);
}

// The generated moc source is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(GroupDetailViewModelTest)
#include "GroupDetailViewModelTest.moc"
