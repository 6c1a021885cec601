// Reading and writing a 50-item feed page: the metadata-driven reader against simdjson's bare DOM
// parse of the same bytes and against QJsonDocument plus a hand-written walk into the same
// records; the writer against QJsonDocument::toJson of the equivalent object.

#include "support/FeedPageSample.h"

#include "json/ContractsJsonContext.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <simdjson.h>

using namespace Brenvik;
using namespace Brenvik::FeedPageSample;

namespace {

// A null value and a key that is absent both end as a null QString: the first by the test here,
// the second because toString() gives a null string for a value that is not a string.
QString TextOf(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isNull() ? QString() : value.toString();
}

// An explicit JSON null becomes an empty optional. A number is read through the 64-bit toInteger()
// and then cast to T, so one template serves the int fields and the 64-bit amount.
template <class T>
[[nodiscard]] std::optional<T> OptionalOf(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isNull() ? std::nullopt : std::optional<T>(static_cast<T>(value.toInteger()));
}

// The walk a hand-written QJsonDocument client does to fill the same records.
Ref<FeedItemPage> FromQJson(const QJsonObject& root) {
    QList<Ref<FeedItem>> items;
    const QJsonArray array = root.value(QLatin1StringView("items")).toArray();
    // The array already knows its length, so the list is allocated once and the walk is not
    // charged for regrowth.
    items.reserve(array.size());
    for (const QJsonValue& element : array) {
        const QJsonObject o = element.toObject();
        QStringList tags;
        for (const QJsonValue& tag : o.value(QLatin1StringView("tags")).toArray())
            tags.append(tag.toString());
        // Kept in a variable because it is looked at twice below: once for null, which gives an
        // empty optional, and once for its text, which is parsed as an ISO date with milliseconds.
        const QJsonValue auxTime = o.value(QLatin1StringView("auxTime"));
        using L = QLatin1StringView;
        // The values are matched to the record's members by position alone. Most of them are
        // strings, so two swapped lines would still compile and fill the wrong members; a new
        // member needs its line at the same place here. The tags list is rebuilt for each item, so
        // it can be moved out.
        items.append(Ref<FeedItem>(FeedItem{TextOf(o, L("id")),
                                            TextOf(o, L("name")),
                                            TextOf(o, L("metaText1")),
                                            TextOf(o, L("type")),
                                            TextOf(o, L("metaText3")),
                                            TextOf(o, L("detailText1")),
                                            TextOf(o, L("detailText2")),
                                            TextOf(o, L("detailText3")),
                                            TextOf(o, L("website")),
                                            TextOf(o, L("detailText4")),
                                            TextOf(o, L("metaText4")),
                                            TextOf(o, L("summary")),
                                            TextOf(o, L("attributes")),
                                            TextOf(o, L("linkUrl")),
                                            TextOf(o, L("itemStatus")),
                                            TextOf(o, L("note")),
                                            o.value(L("myVote")).toInt(),
                                            o.value(L("score")).toInt(),
                                            o.value(L("auxNumber")).toInt(),
                                            auxTime.isNull()
                                                ? std::nullopt
                                                : std::optional<QDateTime>(QDateTime::fromString(
                                                      auxTime.toString(), Qt::ISODateWithMs)),
                                            TextArray(std::move(tags)),
                                            OptionalOf<int>(o, L("count")),
                                            OptionalOf<std::int64_t>(o, L("amount")),
                                            OptionalOf<int>(o, L("secondCount")),
                                            OptionalOf<int>(o, L("thirdCount")),
                                            TextOf(o, L("countUnit")),
                                            TextOf(o, L("countText"))}));
    }
    QStringList categories;
    for (const QJsonValue& category : root.value(QLatin1StringView("categories")).toArray())
        categories.append(category.toString());
    return Ref<FeedItemPage>(FeedItemPage{List<FeedItem>(std::move(items)),
                                          root.value(QLatin1StringView("total")).toInt(),
                                          TextList(std::move(categories))});
}

// One operation each; every one returns something that depends on all of its work.
qsizetype ReadRecordsOnce() {
    const JsonResult<Ref<FeedItemPage>> page =
        ContractsJsonContext::Default().Read<Ref<FeedItemPage>>(PageBytes());
    // The item count stands for the whole read, and -1 marks a failed one, which Run reports as an
    // error and main rejects against ItemCount.
    return page.Ok() ? page.Value()->Items->size() : -1;
}

qsizetype DomParseOnce() {
    // Static, so the parser keeps its buffers from call to call and repeated runs measure parsing
    // rather than allocation. The elements it hands out point into those buffers and hold only
    // until its next parse.
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    // get() returns an error code in which success is zero, so a true condition means that the
    // parse failed.
    if (parser.parse(PageBytes().constData(), std::size_t(PageBytes().size())).get(root))
        return -1;
    // Nothing is converted to Qt types here; the strings stay as UTF-8 in the parser's own memory.
    return qsizetype(root["items"].get_array().size());
}

// The least any reader into QString members must do: the DOM parse plus one QString per string
// of the document (a record reader adds member matching, numbers and the records themselves).
qsizetype CountStrings(simdjson::dom::element element, QList<QString>& strings) {
    // Walks the tree depth first, appends a QString for each string value and returns how many
    // there were. Object keys are not converted or counted: {"a":"x","b":["y","z"]} appends x, y
    // and z and returns 1 + 2 = 3.
    switch (element.type()) {
    case simdjson::dom::element_type::STRING: {
        // value_unsafe() skips the error check, which is fine only because the switch has already
        // established that the element is a string. The view points into the parser's memory;
        // fromUtf8 makes the copy that is being measured.
        const std::string_view text = element.get_string().value_unsafe();
        strings.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        return 1;
    }
    case simdjson::dom::element_type::ARRAY: {
        qsizetype count = 0;
        simdjson::dom::array array;
        if (element.get_array().get(array) == simdjson::SUCCESS)
            for (simdjson::dom::element item : array)
                count += CountStrings(item, strings);
        return count;
    }
    case simdjson::dom::element_type::OBJECT: {
        qsizetype count = 0;
        simdjson::dom::object object;
        if (element.get_object().get(object) == simdjson::SUCCESS)
            for (auto [key, item] : object)
                count += CountStrings(item, strings);
        return count;
    }
    // Numbers, booleans and nulls need no QString, so they add nothing to the count.
    default:
        return 0;
    }
}

qsizetype DomParseAndStringsOnce() {
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(PageBytes().constData(), std::size_t(PageBytes().size())).get(root))
        return -1;
    // A fresh list in each call, so growing it and freeing all its strings are part of the
    // measured time, as they would be for a reader that builds and drops its records.
    QList<QString> strings;
    return CountStrings(root, strings);
}

qsizetype QJsonReadAndWalkOnce() {
    // When the text does not parse, fromJson gives a null document, its object is empty and the
    // count is 0, which Run treats as a failure just like -1.
    return FromQJson(QJsonDocument::fromJson(PageBytes()).object())->Items->size();
}

qsizetype WriteRecordsOnce() {
    return ContractsJsonContext::Default().Write(Page()).Value().size();
}

const QJsonDocument& EquivalentDocument() {
    // Converted once and kept, so QJsonWriteOnce times the serialising alone and not the building
    // of the QJson tree.
    static const QJsonDocument document(ToQJson(Page()));
    return document;
}

qsizetype QJsonWriteOnce() {
    // The compact form leaves out indentation and line breaks, so the reference is not slowed by
    // writing white space.
    return EquivalentDocument().toJson(QJsonDocument::Compact).size();
}

// The operation is a template argument rather than a run-time pointer, so each instance calls a
// function known at compile time. A result of zero or less counts as failure, which is why the
// operations return a size or a count.
template <qsizetype (*Operation)()> void Run(benchmark::State& state) {
    for (auto _ : state) {
        const qsizetype result = Operation();
        if (result <= 0)
            state.SkipWithError("operation failed");
        benchmark::DoNotOptimize(result);
    }
}

// This and the next five functions exist for the table: BENCHMARK names a row after the function
// it is given, so each operation gets a plain name in place of a template expression.
void SimdjsonDomParse(benchmark::State& state) {
    Run<&DomParseOnce>(state);
}
void DomParseAndStrings(benchmark::State& state) {
    Run<&DomParseAndStringsOnce>(state);
}
void ReadRecords(benchmark::State& state) {
    Run<&ReadRecordsOnce>(state);
}
void QJsonReadAndWalk(benchmark::State& state) {
    Run<&QJsonReadAndWalkOnce>(state);
}
void WriteRecords(benchmark::State& state) {
    Run<&WriteRecordsOnce>(state);
}
void QJsonWrite(benchmark::State& state) {
    Run<&QJsonWriteOnce>(state);
}

// Time of `measured` over time of `reference`, from rounds that alternate the two so that load
// from other processes falls on both alike; the fastest round of each counts.
double PairedRatio(qsizetype (*measured)(), qsizetype (*reference)(), int rounds = 300,
                   int repeat = 10) {
    using Clock = std::chrono::steady_clock;
    // One sample covers `repeat` calls, ten by default, so that the cost of reading the clock is
    // small beside the work. The results are summed and handed to DoNotOptimize so that the calls
    // cannot be dropped as unused.
    const auto time = [repeat](qsizetype (*operation)()) {
        const auto start = Clock::now();
        qsizetype sink = 0;
        for (int i = 0; i < repeat; ++i)
            sink += operation();
        benchmark::DoNotOptimize(sink);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // A starting value in seconds, far above any real sample, so the first round replaces it.
    double best = 1e9;
    double bestReference = 1e9;
    for (int round = 0; round < rounds; ++round) {
        // Interference can only add time, so the minimum over the rounds is the sample closest to
        // the undisturbed cost. With the defaults each side gets 300 samples of 10 calls.
        best = std::min(best, time(measured));
        bestReference = std::min(bestReference, time(reference));
    }
    // A ratio of times: 2 ms for `measured` against 1 ms for `reference` gives 2.0, meaning that
    // `measured` is the slower one.
    return best / bestReference;
}

} // namespace

BENCHMARK(SimdjsonDomParse);
BENCHMARK(DomParseAndStrings);
BENCHMARK(ReadRecords);
BENCHMARK(QJsonReadAndWalk);
BENCHMARK(WriteRecords);
BENCHMARK(QJsonWrite);

// Written out instead of BENCHMARK_MAIN because the ratios are printed after the table. They are
// measured afresh by PairedRatio, so a filter on the command line does not affect them.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Both readers must find the expected number of items before any ratio is printed; otherwise
    // the speeds would compare work that was not done, and the program ends with 1.
    if (ReadRecordsOnce() != ItemCount || DomParseOnce() != ItemCount)
        return 1;
    std::printf("\nFeed page of %d items, %lld bytes (ratios from alternating rounds):\n",
                ItemCount, static_cast<long long>(PageBytes().size()));
    // The DOM parse is passed as `measured` and the record reader as `reference`, so the ratio of
    // times reads as the reader's relative speed: 60 µs for the parse and 80 µs for the reader
    // print 0.75.
    std::printf("  read into records / simdjson DOM parse speed: %.2f (target >= 0.5)\n",
                PairedRatio(&DomParseOnce, &ReadRecordsOnce));
    std::printf("  read into records / DOM parse + a QString per string: %.2f\n",
                PairedRatio(&DomParseAndStringsOnce, &ReadRecordsOnce));
    // The slower side is again expected first, so the number is how many times faster the reader
    // is: 320 µs for the walk against 80 µs prints 4.00x.
    std::printf("  read into records vs QJsonDocument + walk:    %.2fx faster (target >= 3)\n",
                PairedRatio(&QJsonReadAndWalkOnce, &ReadRecordsOnce));
    // Same order as above: the time of toJson over the time of the record writer, so larger is
    // better for the writer.
    std::printf("  write vs QJsonDocument::toJson:              %.2fx faster (target >= 2)\n",
                PairedRatio(&QJsonWriteOnce, &WriteRecordsOnce));
    benchmark::Shutdown();
    return 0;
}
