// Scanning mixed Korean text for road addresses, against the floor of any scan that looks at
// every character: a bare PCRE2-JIT search for single Hangul syllables over the same text.

#include "support/BenchmarkRunner.h"
#include "text/RoadAddressPattern.h"

#include <QString>
#include <QStringList>

// Must be defined before pcre2.h is included. It maps generic names such as pcre2_compile to the
// 16-bit library, which matches the UTF-16 storage of QString.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <pcre2.h>
#include <random>
#include <vector>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype TextUnits = 512 * 1024; // 1 MiB of UTF-16

// Sentences of the kind the app shows (item descriptions, notes, location fields), about one in
// six with an address.
QString MixedKoreanText(qsizetype units) {
    static const QStringList sentences = {
        u"오늘 오후 세 시에 정기 회의가 열립니다."_s,
        u"참석하실 분은 미리 자료를 확인해 주세요."_s,
        u"장소: 서울특별시 중구 세종대로 110 (태평로1가)"_s,
        u"주차는 건물 지하 2층을 이용하시면 됩니다."_s,
        u"문의 사항은 02-1234-5678 또는 help@example.com 으로 연락 바랍니다."_s,
        u"행사 기간은 2026년 12월 1일부터 12월 24일까지입니다."_s,
        u"새 지점은 테헤란로 152, 강남파이낸스센터 20층에 있습니다."_s,
        u"배송지 경기도 성남시 분당구 판교역로 235 에이치스퀘어"_s,
        u"The quarterly report (Q4) is attached; 검토 후 의견 부탁드립니다."_s,
        u"점심은 근처 식당에서 함께 하겠습니다."_s,
        u"부산광역시 해운대구 우동 1408번지 일대에서 축제가 열립니다."_s,
        u"다음 주 월요일에는 휴무이니 참고해 주세요."_s,
        u"신청서는 온라인으로 제출하면 되고, 마감은 금요일입니다."_s,
        u"제주특별자치도 제주시 첨단로 242 방문 예정"_s,
        u"회의록은 공유 폴더에 올려 두었습니다."_s,
        u"가격은 1개에 12,000원이며 10개 이상은 할인됩니다."_s,
        u"강남구와 서초구 일대에 비 소식이 있습니다."_s,
        u"대전 유성구 대학로 99 충남대학교 정문 앞에서 만나요."_s,
        u"자세한 일정은 추후 공지하겠습니다.\n"_s,
        u"- 준비물: 노트북, 신분증, 필기구\n"_s,
    };
    // A fixed seed and a plain remainder pick the same sentences in each run, since the output of
    // mt19937 is set by the C++ standard.
    std::mt19937 random(2026);
    QString text;
    text.reserve(units + 128);
    while (text.size() < units)
        text += sentences[qsizetype(random() % sentences.size())] + u' ';
    // The last sentence usually runs past the end. Cutting it makes the text exactly the requested
    // size, even if it stops in mid-sentence.
    text.truncate(units);
    return text;
}

const QString& Text1x() {
    static const QString text = MixedKoreanText(TextUnits);
    return text;
}

const QString& Text10x() {
    // Repeating the short text keeps the mix of sentences identical, so the 10x to 1x ratio
    // reflects length and not content.
    static const QString text = Text1x().repeated(10);
    return text;
}

// Owns both PCRE2 objects and frees them in its destructor, so a copy would free them twice. The
// one instance is the static in Bare().
struct BareHangulScan {
    pcre2_code* Code = nullptr;
    pcre2_match_data* Data = nullptr;

    BareHangulScan() {
        const QString text = u"[\uAC00-\uD7A3]"_s;
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Without PCRE2_UTF the pattern works on single 16-bit units, which is enough because
        // every Hangul syllable takes one unit. PCRE2_NEVER_UTF also stops a pattern from
        // switching UTF mode on.
        Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(text.utf16()), PCRE2_SIZE(text.size()),
                             PCRE2_NEVER_UTF, &error, &offset, nullptr);
        // Count calls pcre2_jit_match, which runs only JIT-compiled code and does not fall back to
        // the interpreter, so this step is required.
        pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE);
        Data = pcre2_match_data_create_from_pattern(Code, nullptr);
    }
    ~BareHangulScan() {
        pcre2_match_data_free(Data);
        pcre2_code_free(Code);
    }

    // Every match, from left to right.
    size_t Count(const QString& text) const {
        const auto* subject = reinterpret_cast<PCRE2_SPTR16>(text.utf16());
        const PCRE2_SIZE length = PCRE2_SIZE(text.size());
        // The offsets live inside the match data and are rewritten by each match, so the pointer
        // is fetched once. Count is const yet writes there, so one instance can serve only one
        // thread at a time.
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(Data);
        size_t count = 0;
        PCRE2_SIZE from = 0;
        // A negative result, such as no further match, ends the loop.
        while (pcre2_jit_match(Code, subject, length, from, 0, Data, nullptr) >= 0) {
            ++count;
            // The end of this match is the start of the next search. A match is one unit long, so
            // the position always advances. For "가 나" it goes to 1, then to 3, and the count is 2.
            from = ovector[1];
        }
        return count;
    }
};

const BareHangulScan& Bare() {
    static const BareHangulScan scan;
    return scan;
}

size_t ScanAddresses(const QString& text) {
    return size_t(RoadAddressPattern::Instance().MatchAll(text).size());
}

void RoadAddressScan(benchmark::State& state, const QString& text) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanAddresses(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size() * 2);
    // Scans once more after the timed loop, so the match count costs the measurement nothing.
    state.counters["matches"] = double(ScanAddresses(text));
}

void BM_RoadAddressScan1x(benchmark::State& state) {
    RoadAddressScan(state, Text1x());
}

void BM_RoadAddressScan10x(benchmark::State& state) {
    RoadAddressScan(state, Text10x());
}

void BM_BareHangulClassScan1x(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Bare().Count(Text1x()));
    state.SetBytesProcessed(int64_t(state.iterations()) * Text1x().size() * 2);
}

BENCHMARK(BM_RoadAddressScan1x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoadAddressScan10x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHangulClassScan1x)->Unit(benchmark::kMillisecond);

// The work must return a value: passing it to DoNotOptimize keeps the compiler from dropping the
// scan.
template <class Work> double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy because nth_element reorders the values. The vector must not be empty. With 21
// values the result is the one at index 10 in sorted order; an even count would give the upper of
// the two middle values.
double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Medians of paired runs, so that load on a shared machine hits both sides of a ratio alike.
void PrintRatios() {
    const auto scan1x = [] { return ScanAddresses(Text1x()); };
    const auto scan10x = [] { return ScanAddresses(Text10x()); };
    const auto bare = [] { return Bare().Count(Text1x()); };
    std::vector<double> times1x, timesBare, againstBare;
    // The ratio is taken within each pair and the median comes later, so the printed ratio can
    // differ slightly from the quotient of the two median times. A single slow run, such as a
    // first one that builds the static text, barely moves a median of 21.
    for (int i = 0; i < 21; ++i) {
        times1x.push_back(Seconds(scan1x));
        timesBare.push_back(Seconds(bare));
        againstBare.push_back(times1x.back() / timesBare.back());
    }
    std::vector<double> times10x, tenfold;
    for (int i = 0; i < 5; ++i) {
        // Each long run gets a fresh short run beside it instead of reusing times1x, so both
        // halves of the ratio see similar load.
        const double once = Seconds(scan1x);
        times10x.push_back(Seconds(scan10x));
        tenfold.push_back(times10x.back() / once);
    }
    // 524,288 units of two bytes come to 1.00 MiB, so the throughput below is the inverse of the
    // median time in seconds.
    const double megabytes = double(Text1x().size()) * 2 / (1024.0 * 1024.0);
    std::printf("\nroad address scan of %.2f MiB UTF-16 (%lld code units, %zu matches), medians:\n",
                megabytes, static_cast<long long>(Text1x().size()), ScanAddresses(Text1x()));
    std::printf("  throughput: %.1f MiB/s\n", megabytes / Median(times1x));
    std::printf("  time / bare PCRE2-JIT Hangul-syllable scan: %.2f (%.2f ms against %.2f ms)\n",
                Median(againstBare), Median(times1x) * 1e3, Median(timesBare) * 1e3);
    std::printf("  1x: %.2f ms, 10x: %.2f ms, 10x / 1x: %.2f\n", Median(times1x) * 1e3,
                Median(times10x) * 1e3, Median(tenfold));
}

} // namespace

// The ratios are only printed; the exit status is 0 whatever they are.
int main(int argc, char** argv) {
    return RunBenchmarksThenReport(argc, argv, [] {
        PrintRatios();
        return 0;
    });
}
