// The API client over loopback HTTP: the 50-item feed page sealed against plain, and the status
// call at 1, 6 and 32 requests in flight against bare access-manager GETs of the same reply.

#include "peer/TestHttpServer.h"
#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"
#include "services/ApiClient.h"
#include "services/DeviceIdentity.h"
#include "support/BenchmarkRunner.h"
#include "support/FeedPageSample.h"

#include "json/ContractsJsonContext.h"
#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using Brenvik::Testing::RecordedRequest;
using Brenvik::Testing::TestHttpServer;
using Brenvik::Testing::TestReply;

namespace {

// The client calls and the bare GETs both receive this body, so their ratio compares the callers
// and not the payloads.
constexpr auto StatusBody = "{\"displayName\":\"벤치마크 서버\",\"version\":\"1.0\"}";

// One key serves both ends: MakeClient encodes it into the sealed client's profile and
// AnswerSealedFeedPage opens and seals with the raw bytes. If the two came from different keys, no
// sealed request would open and each would get a 401.
const QByteArray& ChannelKey() {
    static const QByteArray key(EnvelopeCrypto::KeySize, '\x42');
    return key;
}

// Opens a sealed feed request and answers the sample page sealed for it.
TestReply AnswerSealedFeedPage(const RecordedRequest& request) {
    // An empty result means that the body did not open with this key and associated data. The
    // envelope then stays null and the request is answered with 401 below.
    const std::optional<QByteArray> opened = EnvelopeCrypto::OpenBytes(
        ChannelKey(), request.Body, EnvelopeCrypto::RequestAssociatedData());
    const Ref<EnvelopeRequest> envelope =
        opened ? ContractsJsonContext::Default().Read<Ref<EnvelopeRequest>>(*opened).Value()
               : Ref<EnvelopeRequest>();
    if (!envelope)
        return TestReply::Json({}, 401);
    // The page travels as bytes inside the envelope, which is itself written as JSON and then
    // sealed. This happens in the handler, so it counts towards the sealed timing, while the plain
    // route's reply is built once in the Fixture constructor.
    const EnvelopeResponse response{.Status = 200, .Body = ByteArray(FeedPageSample::PageBytes())};
    const QByteArray json = ContractsJsonContext::Default().Write(response).Value();
    // The associated data is derived from the request's id, which ties this reply to the request
    // it answers.
    return TestReply{
        .Body = *EnvelopeCrypto::SealBytes(
            ChannelKey(), json, EnvelopeCrypto::ResponseAssociatedData(envelope->RequestId)),
        .ContentType = "application/octet-stream"};
}

// Both kinds of client get the same address and token. Only the key differs, so the gap between
// the two feed benchmarks comes from sealing.
std::shared_ptr<ApiClient> MakeClient(const QUrl& base, bool sealed) {
    ConnectionProfile profile{.BaseUrl = base.toString(), .AccessToken = u"bench-token"_s};
    if (sealed)
        profile.Key = Base64Url::Base64UrlEncode(ChannelKey());
    return ApiClient::Create(profile);
}

// The loopback peer and the clients of one run. Torn down before the application object, so
// that the clients close their keep-alive connections before the peer stops.
struct Fixture {
    // Must stay the first member: members are initialised in declaration order, and the two
    // clients below ask the server for its BaseUrl().
    TestHttpServer Server;
    std::shared_ptr<ApiClient> Plain = MakeClient(Server.BaseUrl(), false);
    std::shared_ptr<ApiClient> Sealed = MakeClient(Server.BaseUrl(), true);
    QNetworkAccessManager Bare;

    Fixture() {
        Server.Route("GET", "/api/feed/list", TestReply::Json(FeedPageSample::PageBytes()));
        Server.Route("GET", "/api/status", TestReply::Json(StatusBody));
        Server.Route("POST", "/api/env", &AnswerSealedFeedPage);
    }
    // The body runs before any member is destroyed, so the server is still up while the clients go
    // away.
    ~Fixture() {
        Plain.reset();
        Sealed.reset();
        // Objects released through deleteLater() normally wait for an event loop, and none is
        // running by now. Delivering the deferred deletes here destroys them before the server
        // member goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Benchmark functions receive nothing but their state, so they reach the fixture through this
// pointer. main sets it before the run starts; the accessors below dereference it without a test.
Fixture* TheFixture = nullptr;

ApiClient& PlainClient() {
    return *TheFixture->Plain;
}

ApiClient& SealedClient() {
    return *TheFixture->Sealed;
}

// Each returns how many requests succeeded; they never throw, so they are safe to wait on.
QCoro::Task<int> FeedPages(ApiClient& client, int count) {
    const QueryPairs query{{u"offset"_s, u"0"_s}, {u"limit"_s, u"50"_s}};
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        try {
            const Ref<FeedItemPage> page = co_await client.GetFeedItemsAsync(query);
            // A page counts only when it holds all 50 items. A ServiceException adds nothing and
            // the loop goes on, so 20 pages with two failures give 18.
            ok += page->Items->size() == FeedPageSample::ItemCount ? 1 : 0;
        } catch (const ServiceException&) {
        }
    }
    co_return ok;
}

// Each call is awaited before the next one starts, so one caller never has more than one request
// in flight. InFlight relies on this: the number of callers is the concurrency.
QCoro::Task<int> StatusCalls(ApiClient& client, int count) {
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        try {
            const Ref<ServerStatus> status = co_await client.GetStatusAsync();
            ok += status ? 1 : 0;
        } catch (const ServiceException&) {
        }
    }
    co_return ok;
}

// The URL is taken by value because the caller passes a temporary. A reference would dangle as
// soon as the coroutine suspends at its first co_await. The manager may be a reference since it
// lives in the fixture.
QCoro::Task<int> BareGets(QNetworkAccessManager& manager, QUrl url, int count) {
    int ok = 0;
    for (int i = 0; i < count; ++i) {
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        co_await reply;
        ok += reply->readAll().isEmpty() ? 0 : 1;
        // The coroutine can be resumed from the reply's own finished signal, so the reply must not
        // be deleted directly here.
        reply->deleteLater();
    }
    co_return ok;
}

QNetworkAccessManager& BareManager() {
    return TheFixture->Bare;
}

QUrl StatusUrl() {
    QUrl url = TheFixture->Server.BaseUrl();
    url.setPath(u"/api/status"_s);
    return url;
}

// `total` requests spread over `inFlight` concurrent callers; the number that succeeded.
template <class StartCaller> int InFlight(int inFlight, int total, StartCaller start) {
    // A QCoro task starts running when it is called, up to its first suspension. Filling this
    // vector therefore puts the first request of every caller under way before any of them is
    // waited on.
    std::vector<QCoro::Task<int>> callers;
    // The division drops a remainder, so total must be a multiple of inFlight or fewer requests
    // are sent than the caller expects. With 6 in flight and a total of 24, each caller sends 4.
    for (int i = 0; i < inFlight; ++i)
        callers.push_back(start(total / inFlight));
    int ok = 0;
    // Waiting in order does not serialise the callers: waitFor runs an event loop in which the
    // others advance too.
    for (QCoro::Task<int>& caller : callers)
        ok += QCoro::waitFor(std::move(caller));
    return ok;
}

int ClientStatus(int inFlight, int total) {
    return InFlight(inFlight, total, [](int count) { return StatusCalls(PlainClient(), count); });
}

int BareStatus(int inFlight, int total) {
    return InFlight(inFlight, total,
                    [](int count) { return BareGets(BareManager(), StatusUrl(), count); });
}

void Check(benchmark::State& state, int ok, int expected) {
    if (ok != expected)
        state.SkipWithError("a request failed");
}

void PlainFeedPage(benchmark::State& state) {
    for (auto _ : state)
        Check(state, QCoro::waitFor(FeedPages(PlainClient(), 1)), 1);
}

void SealedFeedPage(benchmark::State& state) {
    for (auto _ : state)
        Check(state, QCoro::waitFor(FeedPages(SealedClient(), 1)), 1);
}

// The argument is the number of callers, each sending four requests per iteration: 32 callers make
// 128 requests, and the item count below uses the same product.
void StatusInFlight(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    for (auto _ : state)
        Check(state, ClientStatus(inFlight, inFlight * 4), inFlight * 4);
    state.SetItemsProcessed(state.iterations() * inFlight * 4);
}

void BareGetInFlight(benchmark::State& state) {
    const int inFlight = int(state.range(0));
    for (auto _ : state)
        Check(state, BareStatus(inFlight, inFlight * 4), inFlight * 4);
    state.SetItemsProcessed(state.iterations() * inFlight * 4);
}

using Clock = std::chrono::steady_clock;

template <class Run> double Seconds(Run run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest of alternating rounds of the two, so that load from other processes falls on
// both alike: {measured seconds, reference seconds}.
template <class Measured, class Reference>
std::pair<double, double> Paired(Measured measured, Reference reference, int rounds) {
    // The starting value is far above a real round, so the first round replaces it.
    double best = 1e9;
    double bestReference = 1e9;
    for (int round = 0; round < rounds; ++round) {
        best = std::min(best, Seconds(measured));
        bestReference = std::min(bestReference, Seconds(reference));
    }
    return {best, bestReference};
}

int Report() {
    constexpr int Pages = 20;
    const auto [sealed, plain] =
        Paired([] { (void)QCoro::waitFor(FeedPages(SealedClient(), Pages)); },
               [] { (void)QCoro::waitFor(FeedPages(PlainClient(), Pages)); }, 15);
    std::printf("\nFeed page of %d items over loopback (fastest of alternating rounds):\n",
                FeedPageSample::ItemCount);
    // The pair holds seconds, so throughput ratios are inverted time ratios. If 20 pages take
    // 0.010 s plain and 0.020 s sealed, this prints 2000 and 1000 pages/s and a ratio of 0.50.
    std::printf("  plain %.0f pages/s, sealed %.0f pages/s: sealed/plain throughput %.2f "
                "(target >= 0.5)\n",
                Pages / plain, Pages / sealed, plain / sealed);

    std::printf("\nGetStatusAsync against bare QNetworkAccessManager GETs of the same reply:\n");
    int status = 0;
    for (const int inFlight : {1, 6, 32}) {
        const int total = inFlight * 8;
        const auto [client, bare] = Paired([&] { (void)ClientStatus(inFlight, total); },
                                           [&] { (void)BareStatus(inFlight, total); }, 15);
        const double ratio = bare / client;
        std::printf("  %2d in flight: client %.0f req/s, bare %.0f req/s, ratio %.2f "
                    "(target >= 0.8)\n",
                    inFlight, total / client, total / bare, ratio);
    }
    // The timed runs above discard their success counts, so this last small run decides the exit
    // status. A ratio below its target is only printed and does not change the status.
    if (ClientStatus(6, 12) != 12 || QCoro::waitFor(FeedPages(SealedClient(), 1)) != 1)
        status = 1;
    return status;
}

} // namespace

// Much of each iteration is spent waiting for the loopback reply, which CPU time would leave out,
// so rates are based on wall time.
BENCHMARK(PlainFeedPage)->UseRealTime();
BENCHMARK(SealedFeedPage)->UseRealTime();
BENCHMARK(StatusInFlight)->Arg(1)->Arg(6)->Arg(32)->UseRealTime();
BENCHMARK(BareGetInFlight)->Arg(1)->Arg(6)->Arg(32)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Declared before the fixture, so the directory is removed only after the clients are gone.
    const QTemporaryDir identityDir;
    DeviceIdentity::SetFilePath(identityDir.filePath(u"installation-id"_s));
    // Must come after the application object, so that it is destroyed first: its destructor still
    // delivers posted events.
    Fixture fixture;
    TheFixture = &fixture;
    return RunBenchmarksThenReport(argc, argv, &Report);
}
