/*
 * Checks what a table of API operations puts on the wire, once as plain HTTP requests and once
 * sealed in an envelope. A row pairs a client call with the method, target and body it must
 * produce, and both tests walk the same rows by index, so a new row is tested both ways. The plain
 * test compares the recorded request directly. The sealed test compares the opened envelope with
 * the same values and checks that the outer request shows none of the identifying headers.
 */
#include "mobile/services/ApiTestSupport.h"

#include <QMutex>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using namespace Brenvik::ApiTesting;
using Brenvik::Testing::RecordedRequest;
using Brenvik::Testing::TestHttpServer;
using Brenvik::Testing::TestReply;

namespace {

// Runs one operation to its end; what it returned does not matter here, only what it sent.
using Operation = std::function<QCoro::Task<QString>(ApiClient&)>;

// Brings operations with different result types to the one task type that Operation can hold. The
// task is taken by value because the calling lambda has returned by the time it is awaited, so the
// coroutine must own it. The ApiClient behind the task is only referenced and must outlive the
// wait.
template <class T> QCoro::Task<QString> Finish(QCoro::Task<Ref<T>> task) {
    const Outcome<T> outcome = co_await Capture(std::move(task));
    co_return outcome.Message;
}

// One row for both tests. Method, Target and Body hold the exact bytes expected, so Target
// includes the query with its escapes and its parameter order.
struct Case {
    const char* Name;
    Operation Run;
    QByteArray Method;
    QByteArray Target;
    QByteArray Body; // JSON; empty for none
};

// Holds characters that would end or split a path segment if sent raw. Escaped as one segment it
// becomes a%2Fb%3Fc%23d%20%C3%A9, where the last two bytes are the UTF-8 form of é.
const QString OddId = u"a/b?c#d é"_s;
// Half of a surrogate pair has no UTF-8 form of its own. The expected target carries the
// replacement character U+FFFD in its place, as %EF%BF%BD.
const QString LoneSurrogateId = u"x"_s + QChar(0xD800);

// Kind and the field flag are not set here, yet the JSON expected by "save entity form" writes
// them out as Plain and false, so a changed default breaks that row. Hint is empty and must appear
// as "" rather than null.
FormField Field() {
    return FormField{.Id = u"f1"_s, .Label = u"이름"_s, .Value = u"값"_s, .Hint = u""_s};
}

// Several rows come in pairs that pin the difference between a missing and an empty value. A
// missing location sends no near parameter, but an empty one sends "near=". A false flag on a feed
// item drops refresh, while the follow and form flags are sent as True or False. A missing note
// still sends a body, with null in it.
const std::vector<Case>& Cases() {
    // Built once on first use and kept until the program ends, so the references the tests take
    // into it stay valid.
    static const std::vector<Case> cases{
        {"status",
         [](ApiClient& c) { return Finish(c.GetStatusAsync()); },
         "GET",
         "/api/status",
         {}},
        {"search bare",
         [](ApiClient& c) { return Finish(c.SearchEntitiesAsync({}, 0, 50)); },
         "GET",
         "/api/entities?offset=0&limit=50&primaryFlag=True&secondFlag=False",
         {}},
        {"search blank query and override",
         [](ApiClient& c) {
             // Text and override hold only spaces and count as absent. The target must equal that
             // of the bare search, with neither q nor place in it.
             return Finish(
                 c.SearchEntitiesAsync({.Text = u"  "_s, .LocationOverride = u" "_s}, 0, 50));
         },
         "GET",
         "/api/entities?offset=0&limit=50&primaryFlag=True&secondFlag=False",
         {}},
        {"search with every piece",
         [](ApiClient& c) {
             // The query order is fixed by the code under test, not by the order of these members:
             // place comes before q, and near comes last. Free text is escaped, so the & in the
             // search text becomes %26, but the commas in category and near stay as they are.
             // Location and LocationOverride do not exclude each other; both are sent.
             return Finish(c.SearchEntitiesAsync(
                 {.Text = u"카페 & 빵"_s,
                  .Categories = {EntityCategory::Restaurant, EntityCategory::Market},
                  .FirstFilter = false,
                  .SecondFilter = true,
                  .SortKey = u"distance"_s,
                  .Location = u"37.5665,126.978"_s,
                  .LocationOverride = u"서울 종로"_s},
                 50, 25));
         },
         "GET",
         "/api/entities?offset=50&limit=25&primaryFlag=False&secondFlag=True"
         "&place=%EC%84%9C%EC%9A%B8%20%EC%A2%85%EB%A1%9C"
         "&q=%EC%B9%B4%ED%8E%98%20%26%20%EB%B9%B5&category=Restaurant,Market&sort=distance"
         "&near=37.5665,126.978",
         {}},
        {"facets",
         [](ApiClient& c) { return Finish(c.GetBrowseFacetsAsync(u"primary"_s)); },
         "GET",
         "/api/browsing/facets?scope=primary",
         {}},
        {"groups with query",
         [](ApiClient& c) {
             // Pairs keep the order given here. The value of q contains & and =, which must go out
             // as %26 and %3D or the server would read a second parameter. With no pairs at all,
             // as in the next row, the target still ends in a question mark.
             return Finish(c.GetGroupsAsync(
                 {{u"offset"_s, u"0"_s}, {u"limit"_s, u"50"_s}, {u"q"_s, u"a&b=c 한글"_s}}));
         },
         "GET",
         "/api/browsing?offset=0&limit=50&q=a%26b%3Dc%20%ED%95%9C%EA%B8%80",
         {}},
        {"groups without query",
         [](ApiClient& c) { return Finish(c.GetGroupsAsync({})); },
         "GET",
         "/api/browsing?",
         {}},
        {"group, odd id, no location",
         [](ApiClient& c) { return Finish(c.GetGroupAsync(OddId, {})); },
         "GET",
         "/api/group/id/a%2Fb%3Fc%23d%20%C3%A9",
         {}},
        {"group, empty location",
         [](ApiClient& c) { return Finish(c.GetGroupAsync(u"g1"_s, u""_s)); },
         "GET",
         "/api/group/id/g1?near=",
         {}},
        {"group with location",
         [](ApiClient& c) { return Finish(c.GetGroupAsync(u"g1"_s, u"37.5,-127.25"_s)); },
         "GET",
         "/api/group/id/g1?near=37.5,-127.25",
         {}},
        {"entry document",
         [](ApiClient& c) { return Finish(c.GetEntryDocumentAsync(u"g 1"_s, 3)); },
         "GET",
         "/api/group/id/g%201/entry/3/doc",
         {}},
        {"follow group",
         [](ApiClient& c) { return Finish(c.SetGroupFollowedAsync(u"g1"_s, true)); },
         "POST",
         "/api/group/id/g1/follow?enabled=True",
         {}},
        {"save tags",
         [](ApiClient& c) {
             return Finish(c.SaveTagsAsync({u"t1"_s, u"태그"_s}));
         },
         "PUT", "/api/browsing/my-topics", R"({"topics":["t1","\uD0DC\uADF8"]})"},
        {"browse action",
         [](ApiClient& c) { return Finish(c.RunBrowseActionAsync()); },
         "POST",
         "/api/browsing/task",
         {}},
        {"feed page",
         [](ApiClient& c) {
             return Finish(c.GetFeedItemsAsync({{u"offset"_s, u"50"_s}, {u"limit"_s, u"50"_s}}));
         },
         "GET",
         "/api/feed/list?offset=50&limit=50",
         {}},
        {"feed item, lone surrogate, flag false",
         [](ApiClient& c) { return Finish(c.GetFeedItemAsync(LoneSurrogateId, false)); },
         "GET",
         "/api/feed/item/x%EF%BF%BD",
         {}},
        {"feed item, flag true",
         [](ApiClient& c) { return Finish(c.GetFeedItemAsync(u"i1"_s, true)); },
         "GET",
         "/api/feed/item/i1?refresh=True",
         {}},
        {"save note",
         [](ApiClient& c) { return Finish(c.SaveFeedItemNoteAsync(u"i1"_s, u"메모"_s)); }, "PUT",
         "/api/feed/item/i1/note", R"({"note":"\uBA54\uBAA8"})"},
        {"save no note", [](ApiClient& c) { return Finish(c.SaveFeedItemNoteAsync(u"i1"_s, {})); },
         "PUT", "/api/feed/item/i1/note", R"({"note":null})"},
        {"vote",
         [](ApiClient& c) { return Finish(c.VoteFeedItemAsync(u"i1"_s, u"up"_s)); },
         "POST",
         "/api/feed/item/i1/vote?value=up",
         {}},
        {"entity, odd id",
         [](ApiClient& c) { return Finish(c.GetEntityAsync(OddId)); },
         "GET",
         "/api/entities/a%2Fb%3Fc%23d%20%C3%A9",
         {}},
        {"entity form is a POST",
         [](ApiClient& c) { return Finish(c.GetEntityFormAsync(u"e1"_s, false)); },
         "POST",
         "/api/entities/e1/form/reset?clear=False",
         {}},
        {"save entity form",
         [](ApiClient& c) {
             // The list holds references to fields, hence the explicit QList of Ref around the
             // single Field().
             return Finish(
                 c.SaveEntityFormAsync(u"e1"_s, List<FormField>(QList<Ref<FormField>>{Field()})));
         },
         "PUT", "/api/entities/e1/input",
         R"({"fields":[{"id":"f1","label":"\uC774\uB984","value":"\uAC12","kind":"Plain","hint":"","fieldFlag":false,"isBlank":false}]})"},
        {"unfollow entity",
         [](ApiClient& c) { return Finish(c.SetEntityFollowedAsync(u"e1"_s, false)); },
         "POST",
         "/api/entities/e1/follow?enabled=False",
         {}},
        {"entity action",
         [](ApiClient& c) { return Finish(c.RunEntityActionAsync(u"e1"_s)); },
         "POST",
         "/api/entities/e1/actions/default",
         {}},
        {"search action",
         [](ApiClient& c) { return Finish(c.RunSearchActionAsync()); },
         "POST",
         "/api/task",
         {}},
    };
    return cases;
}

// Only the index travels through the test data, so Case needs no registration as a Qt metatype. A
// failing row is reported under its Name.
void AddCaseRows() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(Cases().size()); ++i)
        QTest::newRow(Cases()[size_t(i)].Name) << i;
}

} // namespace

class ApiOperationsTest : public QObject {
    Q_OBJECT
    IdentitySandbox identity_;

private slots:
    void plainRequests_data() { AddCaseRows(); }

    void plainRequests() {
        QFETCH(int, index);
        const Case& c = Cases()[size_t(index)];
        TestHttpServer origin;
        // Answers whatever is asked, so a wrong target shows up as a clear mismatch below and not
        // as a failed request.
        origin.SetFallback([](const RecordedRequest&) { return TestReply::Json("{}"); });
        {
            // The block ends the client's scope before the log is read, so the count of one covers
            // all it sent in that time.
            const ScopedClient client(PlainProfile(origin.BaseUrl()));
            (void)QCoro::waitFor(c.Run(*client.Get()));
        }
        const QList<RecordedRequest> requests = origin.Requests();
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& request = requests.front();
        QCOMPARE(request.Method, c.Method);
        QCOMPARE(request.Target, c.Target);
        QCOMPARE(request.Body, c.Body);
        QCOMPARE(request.Header("Authorization"), QByteArray("Bearer access-secret"));
        QCOMPARE(request.Header("X-Installation"), DeviceIdentity::InstallationId().toUtf8());
        QCOMPARE(request.Header("X-App-Platform-Name"), QByteArray("QtDesktop"));
        // Rows without a body must send no content type, even for POST. Null and empty byte arrays
        // compare equal in Qt, so either form of an absent header passes.
        QCOMPARE(request.Header("Content-Type"),
                 c.Body.isEmpty() ? QByteArray() : QByteArray("application/json; charset=utf-8"));
        QCOMPARE(request.Header("X-Relay-Route-Key"), QByteArray());
    }

    void sealedRequests_data() { AddCaseRows(); }

    // Runs the same rows with a sealed profile. The real method, target and headers must now be
    // found inside the envelope, while the outer request looks the same for each row.
    void sealedRequests() {
        QFETCH(int, index);
        const Case& c = Cases()[size_t(index)];
        TestHttpServer origin;
        QMutex mutex;
        QList<EnvelopeRequest> envelopes;
        origin.Route("POST", "/api/env", SealedEndpoint([&](const EnvelopeRequest& envelope) {
                         // Guards the list in case the handler runs off the test's thread. The
                         // reads further down need no lock, since the client's call has ended by
                         // then.
                         const QMutexLocker lock(&mutex);
                         envelopes.append(envelope);
                         return std::pair{200, QByteArray("{}")};
                     }));
        {
            const ScopedClient client(SealedProfile(origin.BaseUrl()));
            (void)QCoro::waitFor(c.Run(*client.Get()));
        }
        const QList<RecordedRequest> requests = origin.Requests();
        QCOMPARE(requests.size(), 1);
        const RecordedRequest& outer = requests.front();
        QCOMPARE(outer.Method, QByteArray("POST"));
        QCOMPARE(outer.Target, QByteArray("/api/env"));
        QCOMPARE(outer.Header("Content-Type"), QByteArray("application/octet-stream"));
        QCOMPARE(outer.Header("Authorization"), QByteArray());
        QCOMPARE(outer.Header("X-Installation"), QByteArray());
        QCOMPARE(outer.Header("X-App-Platform-Name"), QByteArray());

        QCOMPARE(envelopes.size(), 1);
        const EnvelopeRequest& inner = envelopes.front();
        QCOMPARE(inner.Method.toLatin1(), c.Method);
        // The targets are pure ASCII, so the conversion to Latin-1 loses nothing. The inner path
        // includes the query string.
        QCOMPARE(inner.Path.toLatin1(), c.Target);
        QCOMPARE(inner.RequestId.size(), 22);
        // Whole seconds since the epoch; five seconds either way allow for a slow run.
        QVERIFY(qAbs(inner.SentAt - QDateTime::currentSecsSinceEpoch()) <= 5);
        OrderedEntries<QString> expectedHeaders{
            {u"x-installation"_s, DeviceIdentity::InstallationId()},
            {u"x-app-platform-name"_s, u"QtDesktop"_s}};
        if (!c.Body.isEmpty())
            expectedHeaders.append({u"content-type"_s, u"application/json; charset=utf-8"_s});
        // The whole list is compared, so an additional inner header fails the test too. That
        // includes an authorization header, which the plain request has and the envelope must not
        // have.
        QCOMPARE(*inner.Headers, expectedHeaders);
        // A missing inner body and an empty one count as the same here.
        QCOMPARE(inner.Body ? *inner.Body : QByteArray(), c.Body);
    }
};

// The test needs no GUI, so this main creates a QCoreApplication. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ApiOperationsTest)
#include "ApiOperationsTest.moc"
