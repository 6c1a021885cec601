// Reading and writing a 50-item feed page: the metadata-driven reader against simdjson's bare DOM
// parse of the same bytes and against QJsonDocument plus a hand-written walk into the same
// records; the writer against QJsonDocument::toJson of the equivalent object.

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

namespace {

constexpr int ItemCount = 50;

QString Korean(const char* text) {
    return QString::fromUtf8(text);
}

Ref<FeedItem> MakeItem(int i) {
    static const QString places[] = {Korean("서울 성동구 성수동"), Korean("부산 해운대구 우동"),
                                     Korean("대구 중구 동성로"), Korean("광주 동구 충장로"),
                                     Korean("제주 제주시 연동")};
    static const QString kinds[] = {Korean("행사"), Korean("축제"), Korean("전시"), Korean("공연")};
    const QString place = places[i % 5];
    const QString number = QString::number(i);
    return Ref<FeedItem>(FeedItem{
        .Id = u"feed-2026-03-" + number,
        .Name = place + Korean(" 봄맞이 주말 팝업스토어 ") + number + Korean("호점 오픈"),
        .MetaText1 = place,
        .Type = kinds[i % 4],
        .MetaText3 = QStringLiteral("2026.03.01"),
        .DetailText1 = place + Korean(" 연무장길 ") + number,
        .DetailText2 = Korean("오전 11시 ~ 오후 8시"),
        .DetailText3 = i % 3 ? Korean("무료 입장") : QString(),
        .Website = u"https://events.example.kr/popup/" + number,
        .DetailText4 = Korean("주차 불가, 대중교통 이용"),
        .MetaText4 = Korean("문화"),
        .Summary = Korean(
            "봄 시즌 한정 팝업스토어가 열립니다. 지역 작가들의 작품과 굿즈를 만나볼 수 있으며 "
            "현장 방문객에게는 선착순으로 기념품을 드립니다. 자세한 일정은 홈페이지를 "
            "참고해 주세요."),
        .Attributes = Korean("주최: 지역문화재단\n후원: 구청 문화체육과\n문의: 02-1234-5678"),
        .LinkUrl = u"https://events.example.kr/popup/2026/" + number,
        .ItemStatus = Korean("진행 중"),
        .Note = i % 4 == 0 ? Korean("친구와 토요일 오후에 방문하기") : QString(),
        .MyVote = i % 3 - 1,
        .Score = 10 + i * 7,
        .AuxNumber = i,
        .AuxTime = QDateTime(QDate(2026, 3, 1 + i % 28), QTime(9, 30, i % 60), Qt::OffsetFromUTC,
                             9 * 3600),
        .Tags =
            TextArray(QStringList{Korean("팝업"), Korean("주말"), kinds[i % 4], Korean("가족")}),
        .Count = 100 + i,
        .Amount = 152500000LL + i * 12345,
        .SecondCount = i % 7,
        .ThirdCount = i % 5 ? std::optional<int>(i % 5) : std::nullopt,
        .CountUnit = Korean("명"),
        .CountText = i % 2 ? Korean("사전 예약 마감") : QString(),
    });
}

FeedItemPage MakePage() {
    QList<Ref<FeedItem>> items;
    for (int i = 0; i < ItemCount; ++i)
        items.append(MakeItem(i));
    return FeedItemPage{
        List<FeedItem>(items), 1280,
        TextList(QStringList{Korean("행사"), Korean("축제"), Korean("전시"), Korean("공연")})};
}

QJsonValue Text(const QString& text) {
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}
template <class T> QJsonValue Optional(const std::optional<T>& value) {
    return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue();
}

QJsonObject ToQJson(const FeedItem& item) {
    QJsonArray tags;
    for (const QString& tag : *item.Tags)
        tags.append(tag);
    return QJsonObject{
        {QStringLiteral("id"), Text(item.Id)},
        {QStringLiteral("name"), Text(item.Name)},
        {QStringLiteral("metaText1"), Text(item.MetaText1)},
        {QStringLiteral("type"), Text(item.Type)},
        {QStringLiteral("metaText3"), Text(item.MetaText3)},
        {QStringLiteral("detailText1"), Text(item.DetailText1)},
        {QStringLiteral("detailText2"), Text(item.DetailText2)},
        {QStringLiteral("detailText3"), Text(item.DetailText3)},
        {QStringLiteral("website"), Text(item.Website)},
        {QStringLiteral("detailText4"), Text(item.DetailText4)},
        {QStringLiteral("metaText4"), Text(item.MetaText4)},
        {QStringLiteral("summary"), Text(item.Summary)},
        {QStringLiteral("attributes"), Text(item.Attributes)},
        {QStringLiteral("linkUrl"), Text(item.LinkUrl)},
        {QStringLiteral("itemStatus"), Text(item.ItemStatus)},
        {QStringLiteral("note"), Text(item.Note)},
        {QStringLiteral("myVote"), item.MyVote},
        {QStringLiteral("score"), item.Score},
        {QStringLiteral("auxNumber"), item.AuxNumber},
        {QStringLiteral("auxTime"),
         item.AuxTime ? QJsonValue(item.AuxTime->toString(Qt::ISODateWithMs)) : QJsonValue()},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("count"), Optional(item.Count)},
        {QStringLiteral("amount"), Optional(item.Amount)},
        {QStringLiteral("secondCount"), Optional(item.SecondCount)},
        {QStringLiteral("thirdCount"), Optional(item.ThirdCount)},
        {QStringLiteral("countUnit"), Text(item.CountUnit)},
        {QStringLiteral("countText"), Text(item.CountText)}};
}

QJsonObject ToQJson(const FeedItemPage& page) {
    QJsonArray items;
    for (const Ref<FeedItem>& item : *page.Items)
        items.append(ToQJson(*item));
    QJsonArray categories;
    for (const QString& category : *page.Categories)
        categories.append(category);
    return QJsonObject{{QStringLiteral("items"), items},
                       {QStringLiteral("total"), page.Total},
                       {QStringLiteral("categories"), categories}};
}

QString TextOf(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isNull() ? QString() : value.toString();
}

template <class T> std::optional<T> OptionalOf(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    return value.isNull() ? std::nullopt : std::optional<T>(static_cast<T>(value.toInteger()));
}

// The walk a hand-written QJsonDocument client does to fill the same records.
Ref<FeedItemPage> FromQJson(const QJsonObject& root) {
    QList<Ref<FeedItem>> items;
    const QJsonArray array = root.value(QLatin1StringView("items")).toArray();
    items.reserve(array.size());
    for (const QJsonValue& element : array) {
        const QJsonObject o = element.toObject();
        QStringList tags;
        for (const QJsonValue& tag : o.value(QLatin1StringView("tags")).toArray())
            tags.append(tag.toString());
        const QJsonValue auxTime = o.value(QLatin1StringView("auxTime"));
        using L = QLatin1StringView;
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

const FeedItemPage& Page() {
    static const FeedItemPage page = MakePage();
    return page;
}

// The page as a server sends it: compact UTF-8 with the Korean text unescaped.
const QByteArray& PageBytes() {
    static const QByteArray bytes = QJsonDocument(ToQJson(Page())).toJson(QJsonDocument::Compact);
    return bytes;
}

// One operation each; every one returns something that depends on all of its work.
qsizetype ReadRecordsOnce() {
    const JsonResult<Ref<FeedItemPage>> page =
        ContractsJsonContext::Default().Read<Ref<FeedItemPage>>(PageBytes());
    return page.Ok() ? page.Value()->Items->size() : -1;
}

qsizetype DomParseOnce() {
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(PageBytes().constData(), std::size_t(PageBytes().size())).get(root))
        return -1;
    return qsizetype(root["items"].get_array().size());
}

// The least any reader into QString members must do: the DOM parse plus one QString per string
// of the document (a record reader adds member matching, numbers and the records themselves).
qsizetype CountStrings(simdjson::dom::element element, QList<QString>& strings) {
    switch (element.type()) {
    case simdjson::dom::element_type::STRING: {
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
    default:
        return 0;
    }
}

qsizetype DomParseAndStringsOnce() {
    static simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(PageBytes().constData(), std::size_t(PageBytes().size())).get(root))
        return -1;
    QList<QString> strings;
    return CountStrings(root, strings);
}

qsizetype QJsonReadAndWalkOnce() {
    return FromQJson(QJsonDocument::fromJson(PageBytes()).object())->Items->size();
}

qsizetype WriteRecordsOnce() {
    return ContractsJsonContext::Default().Write(Page()).Value().size();
}

const QJsonDocument& EquivalentDocument() {
    static const QJsonDocument document(ToQJson(Page()));
    return document;
}

qsizetype QJsonWriteOnce() {
    return EquivalentDocument().toJson(QJsonDocument::Compact).size();
}

template <qsizetype (*Operation)()> void Run(benchmark::State& state) {
    for (auto _ : state) {
        const qsizetype result = Operation();
        if (result <= 0)
            state.SkipWithError("operation failed");
        benchmark::DoNotOptimize(result);
    }
}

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
    const auto time = [repeat](qsizetype (*operation)()) {
        const auto start = Clock::now();
        qsizetype sink = 0;
        for (int i = 0; i < repeat; ++i)
            sink += operation();
        benchmark::DoNotOptimize(sink);
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double best = 1e9;
    double bestReference = 1e9;
    for (int round = 0; round < rounds; ++round) {
        best = std::min(best, time(measured));
        bestReference = std::min(bestReference, time(reference));
    }
    return best / bestReference;
}

} // namespace

BENCHMARK(SimdjsonDomParse);
BENCHMARK(DomParseAndStrings);
BENCHMARK(ReadRecords);
BENCHMARK(QJsonReadAndWalk);
BENCHMARK(WriteRecords);
BENCHMARK(QJsonWrite);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (ReadRecordsOnce() != ItemCount || DomParseOnce() != ItemCount)
        return 1;
    std::printf("\nFeed page of %d items, %lld bytes (ratios from alternating rounds):\n",
                ItemCount, static_cast<long long>(PageBytes().size()));
    std::printf("  read into records / simdjson DOM parse speed: %.2f (target >= 0.5)\n",
                PairedRatio(&DomParseOnce, &ReadRecordsOnce));
    std::printf("  read into records / DOM parse + a QString per string: %.2f\n",
                PairedRatio(&DomParseAndStringsOnce, &ReadRecordsOnce));
    std::printf("  read into records vs QJsonDocument + walk:    %.2fx faster (target >= 3)\n",
                PairedRatio(&QJsonReadAndWalkOnce, &ReadRecordsOnce));
    std::printf("  write vs QJsonDocument::toJson:              %.2fx faster (target >= 2)\n",
                PairedRatio(&QJsonWriteOnce, &WriteRecordsOnce));
    benchmark::Shutdown();
    return 0;
}
