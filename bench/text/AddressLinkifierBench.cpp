// Linkifying a realistic mixed text: prose, labelled location lines, road addresses, lists.
// Prints, after the table, the throughput on 1 MiB of UTF-16 and the time for 10x the input
// against 1x (10.0 is linear), each the fastest of interleaved runs.

#include "support/BenchmarkRunner.h"
#include "text/AddressLinkifier.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Counted in code units: 524,288 units of two bytes each are 1 MiB.
constexpr qsizetype OneMiBOfUtf16 = 512 * 1024;

const QStringList& Paragraphs() {
    static const QStringList paragraphs = {
        u"오늘 회의는 오후 3시에 시작합니다. 자료는 미리 확인해 주시고, 질문은 채팅으로 남겨 주세요.\n"_s,
        u"Meeting notes: please review the Q3 report before Friday and send comments to the team.\n"_s,
        u"근무지: 판교, 여의도 및 강남역\n"_s,
        u"주소: 서울특별시 중구 세종대로 110 (태평로1가)\n"_s,
        u"면접 장소: 강남역 (추후 변경 가능)\n"_s,
        u"• 근무 지역: 서울 전 지역, 재택 근무 협의\n"_s,
        u"오시는길\n- 2호선 강남역 11번 출구\n- 신분당선 강남역 5번 출구\n\n"_s,
        u"본사는 경기도 성남시 분당구 판교역로 235에 있으며, 지사는 부산광역시 해운대구 센텀중앙로 "
        u"79 "
        u"센텀사이언스파크 12층입니다.\n"_s,
        u"행사 장소 - 대전 유성구 대학로 99 (궁동)\n"_s,
        u"1) 회사 위치: 제주특별자치도 제주시 첨단로 242\n"_s,
        u"배송지 변경은 마이페이지 > 주문 내역에서 가능합니다. 문의: 02-1234-5678\n"_s,
        u"[모집 지역]\n서울 강남구, 서초구\n"_s,
        u"위치: 강남구 테헤란로 152 강남파이낸스센터 20층\n"_s,
        u"The office moved to 서울 마포구 월드컵북로 396 last spring; parking is available.\n"_s,
        u"다음 주 일정: 월요일 팀 회의, 수요일 고객 미팅(여의도), 금요일 워크숍.\n"_s,
        u"프로젝트 장소: 송도 (인천 연수구 송도과학로 32)\n"_s,
        u"- 준비물: 신분증, 노트북, 필기구\n- 복장: 자유\n"_s,
        u"거주지역: 경기 남부 (수원, 용인, 화성)\n"_s,
    };
    return paragraphs;
}

QString MixedText(qsizetype length) {
    // The fixed seed gives the same text in each run, so timings can be compared. It also makes a
    // longer text begin with the same paragraphs as a shorter one.
    QRandomGenerator random(42);
    QString text;
    // The loop may pass the requested length by part of one paragraph. The spare 256 units hold
    // that overshoot without a reallocation.
    text.reserve(length + 256);
    while (text.size() < length)
        text += Paragraphs()[qsizetype(random.bounded(int(Paragraphs().size())))];
    return text;
}

void BM_FindAddressLinks(benchmark::State& state) {
    // The argument is a multiplier, 1 or 10. The text is built before the loop, so making it is
    // not timed.
    const QString text = MixedText(OneMiBOfUtf16 * state.range(0));
    qsizetype links = 0;
    for (auto _ : state) {
        const List<DetectedLink> found = AddressLinkifier::FindAddressLinks(text);
        links = found->size();
        benchmark::DoNotOptimize(links);
    }
    // Uses the real size of the text, which can be slightly above the requested length.
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
    state.counters["links"] = double(links);
}
BENCHMARK(BM_FindAddressLinks)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

double Seconds(const QString& text) {
    const auto t0 = std::chrono::steady_clock::now();
    // The returned list is a temporary that dies at the end of this statement, so the time
    // includes freeing it.
    benchmark::DoNotOptimize(AddressLinkifier::FindAddressLinks(text));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of interleaved runs of both sizes, so that load from elsewhere on the machine
// affects both alike.
void PrintLinearity() {
    const QString once = MixedText(OneMiBOfUtf16);
    const QString tenTimes = MixedText(OneMiBOfUtf16 * 10);
    double t1 = 1e9;
    double t10 = 1e9;
    // Each round takes three short runs and one long one, so t1 is the best of 15 and t10 the best
    // of 5.
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 3; ++i)
            t1 = std::min(t1, Seconds(once));
        t10 = std::min(t10, Seconds(tenTimes));
    }
    // Two bytes per code unit: a 1 MiB text scanned in 20 ms prints about 50 MiB/s. If the tenfold
    // text then takes 200 ms, the line below prints 10.00.
    std::printf("\nFindAddressLinks on 1 MiB of UTF-16: %.1f ms, %.1f MiB/s\n", t1 * 1e3,
                double(once.size() * 2) / (1024.0 * 1024.0) / t1);
    std::printf("10x the input against 1x: %.2f (10.00 is linear)\n", t10 / t1);
}

} // namespace

// The status is 0 whatever the ratio turns out to be; the figures are for reading only.
int main(int argc, char** argv) {
    return RunBenchmarksThenReport(argc, argv, [] {
        PrintLinearity();
        return 0;
    });
}
