// Sealing and opening 64 KiB envelopes against a bare AES-256-GCM pass over the same buffer, and
// sealed requests and replies with a 64 KiB body (adding the JSON and base64 work). Prints,
// after the table, the throughput ratios measured in this run.

#include "security/EnvelopeCrypto.h"
#include "support/BenchmarkRunner.h"

#include "json/ContractsJsonContext.h"
#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <openssl/evp.h>
#include <vector>

namespace {

using namespace Brenvik;

constexpr qsizetype PayloadSize = 64 * 1024;

// Gives repeatable bytes without a random source: the low eight bits of i * 131 + seed. With seed
// 3 they start 3, 134, 9 (265 - 256). As 131 is odd, each run of 256 bytes holds every byte value
// once. The array starts uninitialised because the loop writes all of it.
QByteArray Filled(qsizetype size, int seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 131 + seed);
    return bytes;
}

const QByteArray& Key() {
    // A function-local static is built on the first call and then shared, so the benchmarks and
    // the ratios all work with the same key. Payload and AssociatedData follow the same pattern.
    static const QByteArray key = Filled(EnvelopeCrypto::KeySize, 3);
    return key;
}

const QByteArray& Payload() {
    static const QByteArray payload = Filled(PayloadSize, 11);
    return payload;
}

const QByteArray& AssociatedData() {
    // The bare passes and EnvelopeCrypto are given the same associated data. It goes into the GCM
    // tag, so BareDecrypt could not accept what SealBytes made if the two differed.
    static const QByteArray ad =
        EnvelopeCrypto::ResponseAssociatedData(QStringLiteral("0123456789abcdefghijkl"));
    return ad;
}

// OpenSSL takes unsigned char pointers while QByteArray gives char; the two overloads convert and
// keep constness.
const unsigned char* U(const char* data) {
    return reinterpret_cast<const unsigned char*>(data);
}
unsigned char* U(char* data) {
    return reinterpret_cast<unsigned char*>(data);
}

// The reference: one context, one pass, into a buffer allocated once outside the loop.
bool BareEncrypt(const QByteArray& nonce, const QByteArray& in, char* out, char* tag) {
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    // The order is fixed by GCM: key and nonce first, then the associated data (the call with a
    // null output), then the text, and the tag only after the final step. No nonce length is set
    // because 12 bytes is OpenSSL's default for GCM. The first failing call stops the chain, and
    // the context is still freed below.
    const bool ok =
        EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, U(Key().data()), U(nonce.data())) &&
        EVP_EncryptUpdate(context, nullptr, &length, U(AssociatedData().data()),
                          int(AssociatedData().size())) &&
        EVP_EncryptUpdate(context, U(out), &length, U(in.data()), int(in.size())) &&
        EVP_EncryptFinal_ex(context, U(out) + in.size(), &length) &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_GET_TAG, 16, tag);
    EVP_CIPHER_CTX_free(context);
    return ok;
}

bool BareDecrypt(const QByteArray& sealed, char* out) {
    // The sealed bytes are read as a 12-byte nonce, the ciphertext and a 16-byte tag. For a
    // 65536-byte payload the ciphertext starts at 12 and the tag at 12 + 65536 = 65548.
    const int length = int(sealed.size() - EnvelopeCrypto::Overhead);
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    // The tag has to be set before the final call, since that is where it is compared. The
    // plaintext is written to `out` before this check, so its content counts only when the result
    // is true. The const_cast is there because the control call takes a non-const pointer, though
    // setting a tag only reads from it.
    const bool ok = EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, U(Key().data()),
                                       U(sealed.data())) &&
                    EVP_DecryptUpdate(context, nullptr, &written, U(AssociatedData().data()),
                                      int(AssociatedData().size())) &&
                    EVP_DecryptUpdate(context, U(out), &written, U(sealed.data()) + 12, length) &&
                    EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, 16,
                                        const_cast<char*>(sealed.data()) + 12 + length) &&
                    EVP_DecryptFinal_ex(context, U(out) + length, &written) > 0;
    EVP_CIPHER_CTX_free(context);
    return ok;
}

void BareEvpEncrypt(benchmark::State& state) {
    // Made once outside the loop, so the bare pass is not charged for producing a nonce.
    const QByteArray nonce = Filled(EnvelopeCrypto::NonceSize, 5);
    // Sized like a sealed envelope, with the ciphertext placed at offset 12 and the tag right
    // behind it; the first 12 bytes stay unwritten.
    QByteArray out(PayloadSize + EnvelopeCrypto::Overhead, Qt::Uninitialized);
    for (auto _ : state) {
        if (!BareEncrypt(nonce, Payload(), out.data() + 12, out.data() + 12 + PayloadSize))
            state.SkipWithError("encrypt failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the plaintext alone, without nonce, tag or associated data. All six benchmarks count
    // this way, so their rates can be compared directly.
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

void SealBytes(benchmark::State& state) {
    for (auto _ : state) {
        // The result is a new byte array in each iteration, so its allocation is part of the time,
        // unlike in the bare pass with its reused buffer.
        std::optional<QByteArray> sealed =
            EnvelopeCrypto::SealBytes(Key(), Payload(), AssociatedData());
        benchmark::DoNotOptimize(sealed);
    }
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

void BareEvpDecrypt(benchmark::State& state) {
    // Sealed by EnvelopeCrypto and opened by the bare code, so this benchmark depends on both
    // agreeing about the layout, the key and the associated data.
    const QByteArray sealed = *EnvelopeCrypto::SealBytes(Key(), Payload(), AssociatedData());
    QByteArray out(PayloadSize, Qt::Uninitialized);
    for (auto _ : state) {
        if (!BareDecrypt(sealed, out.data()))
            state.SkipWithError("decrypt failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

void OpenBytes(benchmark::State& state) {
    const QByteArray sealed = *EnvelopeCrypto::SealBytes(Key(), Payload(), AssociatedData());
    for (auto _ : state) {
        std::optional<QByteArray> opened =
            EnvelopeCrypto::OpenBytes(Key(), sealed, AssociatedData());
        // Opening yields an empty optional on failure, so the key and associated data must match
        // those used for sealing above.
        if (!opened)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

const QString& RequestId() {
    // The same text that AssociatedData uses. SealedResponse is bound to this id, and OpenResponse
    // has to be given it again.
    static const QString id = QStringLiteral("0123456789abcdefghijkl");
    return id;
}

const EnvelopeRequest& Request() {
    // Static, so filling the request and its 64 KiB body is not repeated in each iteration;
    // SealRequest then turns this same object into an envelope every time.
    static const EnvelopeRequest request{
        .Method = QStringLiteral("POST"),
        .Path = QStringLiteral("/api/items/42/note"),
        .Headers = TextTextMap(OrderedEntries<QString>{
            {QStringLiteral("Content-Type"), QStringLiteral("application/json")}}),
        .Body = ByteArray(Payload()),
        .SentAt = 1'700'000'000,
        .RequestId = RequestId()};
    return request;
}

const QByteArray& SealedResponse() {
    // The lambda runs once, on the first call: it writes the response as JSON, seals those bytes
    // with associated data made from the request id, and lets the intermediate objects go. Only
    // the sealed bytes are kept.
    static const QByteArray sealed = [] {
        const EnvelopeResponse response{
            .Status = 200,
            .Headers = TextTextMap(OrderedEntries<QString>{
                {QStringLiteral("Content-Type"), QStringLiteral("application/json")}}),
            .Body = ByteArray(Payload())};
        return *EnvelopeCrypto::SealBytes(Key(),
                                          ContractsJsonContext::Default().Write(response).Value(),
                                          EnvelopeCrypto::ResponseAssociatedData(RequestId()));
    }();
    return sealed;
}

void SealRequest(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<QByteArray> sealed = EnvelopeCrypto::SealRequest(Key(), Request());
        benchmark::DoNotOptimize(sealed);
    }
    // The raw body size, not the longer JSON text that is really encrypted, so the extra work
    // shows up as a lower rate.
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

void OpenResponse(benchmark::State& state) {
    for (auto _ : state) {
        Ref<EnvelopeResponse> response =
            EnvelopeCrypto::OpenResponse(Key(), RequestId(), SealedResponse());
        if (!response)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(response);
    }
    state.SetBytesProcessed(state.iterations() * PayloadSize);
}

// Each bare pass is registered just before its EnvelopeCrypto counterpart, so the two stand next
// to each other in the table.
BENCHMARK(BareEvpEncrypt);
BENCHMARK(SealBytes);
BENCHMARK(BareEvpDecrypt);
BENCHMARK(OpenBytes);
BENCHMARK(SealRequest);
BENCHMARK(OpenResponse);

// Throughput of `measured` relative to `reference` (1.0: as fast): the median over many
// adjacent pairs of single calls, so that load on the machine hits both sides alike.
template <class Measured, class Reference>
double PairedRatio(Measured measured, Reference reference, int pairs = 4000) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    ratios.reserve(pairs);
    for (int i = 0; i < pairs; ++i) {
        const auto t0 = Clock::now();
        reference();
        // One reading ends the reference and starts the measured call, so nothing runs between the
        // two halves of a pair.
        const auto t1 = Clock::now();
        measured();
        const auto t2 = Clock::now();
        // Reference time over measured time gives relative throughput: 20 µs against 25 µs is 0.8,
        // so the measured call reaches 80% of the reference speed.
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::chrono::duration<double>(t2 - t1).count());
    }
    // Only the middle element has to be in its place, so a full sort is not needed. For 4000 pairs
    // this is index 2000, the upper of the two middle values. `pairs` must be at least 1.
    std::nth_element(ratios.begin(), ratios.begin() + pairs / 2, ratios.end());
    return ratios[pairs / 2];
}

void PrintRatios() {
    const QByteArray nonce = Filled(EnvelopeCrypto::NonceSize, 5);
    QByteArray out(PayloadSize + EnvelopeCrypto::Overhead, Qt::Uninitialized);
    const QByteArray sealed = *EnvelopeCrypto::SealBytes(Key(), Payload(), AssociatedData());
    // Both bare lambdas write into the one `out` buffer. They overwrite each other's bytes, which
    // does not matter because neither reads what was there before.
    const auto bareEncrypt = [&] {
        BareEncrypt(nonce, Payload(), out.data() + 12, out.data() + 12 + PayloadSize);
        benchmark::DoNotOptimize(out.data());
    };
    const auto bareDecrypt = [&] {
        BareDecrypt(sealed, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    const auto seal = [] {
        auto result = EnvelopeCrypto::SealBytes(Key(), Payload(), AssociatedData());
        benchmark::DoNotOptimize(result);
    };
    const auto open = [&] {
        auto result = EnvelopeCrypto::OpenBytes(Key(), sealed, AssociatedData());
        benchmark::DoNotOptimize(result);
    };
    std::printf("\nthroughput relative to the reference (median of paired calls, 64 KiB):\n");
    // The first argument is the measured side, the second the reference; swapping them would print
    // the inverse.
    std::printf("  SealBytes / bare EVP encrypt: %.3f\n", PairedRatio(seal, bareEncrypt));
    std::printf("  OpenBytes / bare EVP decrypt: %.3f\n", PairedRatio(open, bareDecrypt));

    const auto sealRequest = [] {
        auto result = EnvelopeCrypto::SealRequest(Key(), Request());
        benchmark::DoNotOptimize(result);
    };
    const auto openResponse = [] {
        auto result = EnvelopeCrypto::OpenResponse(Key(), RequestId(), SealedResponse());
        benchmark::DoNotOptimize(result);
    };
    std::printf("with the JSON and base64 work (64 KiB body, relative to SealBytes of 64 KiB):\n");
    // Here `seal` changes role and becomes the reference. These calls do more work each, and 1000
    // pairs are taken instead of 4000.
    std::printf("  SealRequest / SealBytes:  %.3f\n", PairedRatio(sealRequest, seal, 1000));
    std::printf("  OpenResponse / SealBytes: %.3f\n", PairedRatio(openResponse, seal, 1000));
}

} // namespace

int main(int argc, char** argv) {
    // The callback returns 0 whatever the ratios are: they are printed for reading, and no
    // threshold turns them into a failure.
    return RunBenchmarksThenReport(argc, argv, [] {
        PrintRatios();
        return 0;
    });
}
