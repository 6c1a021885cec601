// The feed list as a screen fills it: a refresh of 50 rows, then 20 load-mores to 1,000 rows,
// each followed by one read of every role of the new rows; against reading the same 50-item page
// from JSON.

#include "support/BenchmarkRunner.h"
#include "support/FeedPageSample.h"
#include "viewmodels/FeedItemRow.h"
#include "viewmodels/ListModel.h"

#include "json/ContractsJsonContext.h"
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

using namespace Brenvik;

namespace {

constexpr int LoadMores = 20;
constexpr int Pages = LoadMores + 1;
using Clock = std::chrono::steady_clock;

// The pages of one feed: distinct items, as a server sends them page after page.
const std::array<FeedItemPage, Pages>& FeedPages() {
    static const std::array<FeedItemPage, Pages> pages = [] {
        std::array<FeedItemPage, Pages> made;
        for (int i = 0; i < Pages; ++i)
            made[i] = FeedPageSample::MakePage(i * FeedPageSample::ItemCount);
        return made;
    }();
    return pages;
}

// Reads every role of rows [first, model end), as delegates do when the rows come into view.
qsizetype ReadNewRows(const RowListModel& model, int first) {
    static const QList<int> roles = model.roleNames().keys();
    qsizetype filled = 0;
    for (int row = first; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        for (const int role : roles)
            filled += model.data(index, role).isValid() ? 1 : 0;
    }
    return filled;
}

// One refresh and the load-mores; the time of each step (the rows made from the page, put into
// the model, and read).
std::array<double, Pages> FillOnce() {
    ListModel<FeedItemRow> model;
    std::array<double, Pages> seconds{};
    qsizetype sink = 0;
    for (int page = 0; page < Pages; ++page) {
        const auto start = Clock::now();
        const int first = int(model.Count());
        if (page == 0)
            model.Rebuild(RowsOfPage<FeedItemRow>(FeedPages()[0]));
        else
            model.Append(RowsOfPage<FeedItemRow>(FeedPages()[page]));
        sink += ReadNewRows(model, first);
        seconds[page] = std::chrono::duration<double>(Clock::now() - start).count();
    }
    benchmark::DoNotOptimize(sink);
    if (model.Count() != Pages * FeedPageSample::ItemCount)
        std::abort();
    return seconds;
}

double ReadJsonOnce() {
    const auto start = Clock::now();
    const JsonResult<Ref<FeedItemPage>> page =
        ContractsJsonContext::Default().Read<Ref<FeedItemPage>>(FeedPageSample::PageBytes());
    benchmark::DoNotOptimize(page.Ok());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void FillFeedList(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(FillOnce());
    state.SetItemsProcessed(state.iterations() * Pages * FeedPageSample::ItemCount);
}

void ReadFeedPageJson(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadJsonOnce());
}

// The fastest of alternating rounds of the whole fill and the JSON read, so that load from other
// processes falls on both alike.
int PrintRatios() {
    std::array<double, Pages> best;
    best.fill(1e9);
    double bestJson = 1e9;
    for (int round = 0; round < 200; ++round) {
        const std::array<double, Pages> fill = FillOnce();
        for (int page = 0; page < Pages; ++page)
            best[page] = std::min(best[page], fill[page]);
        bestJson = std::min(bestJson, ReadJsonOnce());
    }
    double loadMores = 0;
    for (int page = 1; page < Pages; ++page)
        loadMores += best[page];
    const double perLoadMore = loadMores / LoadMores;
    std::printf("\nFeed list, %d rows per page (fastest of 200 rounds):\n",
                FeedPageSample::ItemCount);
    std::printf("  refresh:            %8.1f us\n", best[0] * 1e6);
    std::printf("  load-more (mean):   %8.1f us\n", perLoadMore * 1e6);
    std::printf("  1st / 20th append:  %8.1f / %.1f us (20th/1st %.2f)\n", best[1] * 1e6,
                best[LoadMores] * 1e6, best[LoadMores] / best[1]);
    std::printf("  JSON read of a page:%8.1f us\n", bestJson * 1e6);
    std::printf("  page into the list / JSON read: %.2f (goal < 1)\n", perLoadMore / bestJson);
    return 0;
}

} // namespace

BENCHMARK(FillFeedList);
BENCHMARK(ReadFeedPageJson);

int main(int argc, char** argv) {
    return RunBenchmarksThenReport(argc, argv, [] { return PrintRatios(); });
}
