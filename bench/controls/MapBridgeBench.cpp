/*
 * Times MapBridge::MarkersScript on lists of made-up groups, 500 and 5000 long, and fits how its
 * time grows with the length.
 */
#include "controls/web/MapBridge.h"

#include <benchmark/benchmark.h>

using namespace Brenvik;

namespace {

// Groups as a browse refresh gives them: every field set, coordinates around one city.
QList<Ref<GroupInfo>> Groups(int count) {
    QList<Ref<GroupInfo>> groups;
    groups.reserve(count);
    for (int i = 0; i < count; ++i) {
        GroupInfo group;
        group.Id = QStringLiteral("group-%1").arg(i);
        group.Kind = QStringLiteral("Festival");
        group.GroupName = QStringLiteral("동네 모임 %1").arg(i);
        // The title holds double quotes, so the script builder also meets text with a character
        // that is special inside quoted strings.
        group.Title = QStringLiteral("가을 축제 \"%1\" 안내").arg(i);
        group.Url = QStringLiteral("https://example.test/g/%1").arg(i);
        group.PrimaryInfo = QStringLiteral("토요일 오후 2시");
        group.Region = QStringLiteral("서울 종로구");
        group.SizeInfo = QStringLiteral("참가 %1명").arg(i % 90);
        group.Countdown = i % 10;
        group.Latitude = 37.5 + i * 1e-5;
        group.Longitude = 126.9 + i * 1e-5;
        group.ExtraLabel = QStringLiteral("입장료");
        group.ExtraValue = QStringLiteral("무료");
        groups.append(group);
    }
    return groups;
}

void MarkersScript(benchmark::State& state) {
    // Built before the loop, so the timing covers the script and not the making of the groups.
    const QList<Ref<GroupInfo>> groups = Groups(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString script = MapBridge::MarkersScript(groups);
        benchmark::DoNotOptimize(script.size());
    }
    // Complexity() below fits its growth curve against this number; without it the fit has no
    // sizes to work with.
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(MarkersScript)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();

BENCHMARK_MAIN();
