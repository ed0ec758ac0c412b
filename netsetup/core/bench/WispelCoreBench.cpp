// Speed of the core library against baselines measured in the same run: building a 1 MB string in
// small pieces against std::string, MD5 and RC4 throughput against OpenSSL on the same buffer.
// Each benchmark reports "ratio", our time divided by the baseline's, and "speed_vs_baseline",
// its inverse.
#include <netsetup/core/CKLARC4.h>
#include <netsetup/core/CKLMD5.h>
#include <netsetup/core/CKLString.h>

#include <benchmark/benchmark.h>

#include <testing/ThreadTime.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <string>
#include <vector>

namespace {

// Each iteration does the same work twice, first with the library and then with the baseline, and
// adds the thread time of each side to its own sum. Taking both in one iteration lets a change in
// the machine's speed touch both sides alike. After the loop reportRatio turns the two sums into
// the counters.
constexpr size_t kTotal = 1 << 20;
constexpr size_t kPiece = 13;

double seconds(double from)
{
    return threadSeconds() - from;
}

void reportRatio(benchmark::State& state, double ours, double baseline, size_t bytesPerIteration)
{
    // A sum of 0 gives a counter of 0 instead of a division by zero. With 3 s against 2 s the
    // ratio is 1.5 and the speed about 0.67.
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    // The same comparison as a speed: 1 or more is at least the baseline's speed.
    state.counters["speed_vs_baseline"] = ours > 0 ? baseline / ours : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
}

void BM_StringAppendRatio(benchmark::State& state)
{
    // The extra element holds the terminating zero by which the append finds the end of the piece.
    const char piece[kPiece + 1] = "0123456789abc";
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = threadSeconds();
        CKLString built;
        // 13 does not divide 1048576, so the loop runs 80660 times and builds 1048580 characters,
        // 4 more than kTotal; the baseline loop does the same.
        for (size_t n = 0; n < kTotal; n += kPiece)
            built += piece;
        // Using the result keeps the compiler from dropping the work. Both strings live until the
        // end of the iteration, so freeing them falls outside both timed spans.
        benchmark::DoNotOptimize(built.GetLength());
        ours += seconds(start);

        start = threadSeconds();
        std::string plain;
        for (size_t n = 0; n < kTotal; n += kPiece)
            plain += piece;
        benchmark::DoNotOptimize(plain.size());
        baseline += seconds(start);
    }
    reportRatio(state, ours, baseline, kTotal);
}
BENCHMARK(BM_StringAppendRatio)->Unit(benchmark::kMillisecond);

std::vector<unsigned char> sampleBuffer()
{
    std::vector<unsigned char> buffer(kTotal);
    // The pattern is the same in every run: 7, 138, 13 and so on, modulo 256. As 131 is odd, any
    // 256 consecutive bytes hold each value once.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<unsigned char>(i * 131 + 7);
    return buffer;
}

void BM_MD5Ratio(benchmark::State& state)
{
    const std::vector<unsigned char> buffer = sampleBuffer();
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = threadSeconds();
        CKLMD5 md5;
        md5.MakeMessageDigest(buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(md5.GetMessageDigest()[0]);
        ours += seconds(start);

        start = threadSeconds();
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(buffer.data(), buffer.size(), digest, &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest[0]);
        baseline += seconds(start);
    }
    reportRatio(state, ours, baseline, kTotal);
}
BENCHMARK(BM_MD5Ratio)->Unit(benchmark::kMillisecond);

void BM_ARC4Ratio(benchmark::State& state)
{
    // OpenSSL keeps RC4 in its legacy provider.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one, so
    // it is loaded by hand to keep the other algorithms available.
    OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    EVP_CIPHER* rc4 = EVP_CIPHER_fetch(nullptr, "RC4", nullptr);
    if (!rc4) {
        state.SkipWithError("OpenSSL offers no RC4 here");
        return;
    }
    const std::vector<unsigned char> buffer = sampleBuffer();
    std::vector<unsigned char> out(buffer.size() + 16);
    // The 16 elements not listed are zero; both sides are keyed with all 32 bytes.
    const unsigned char key[32] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    double ours = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = threadSeconds();
        // A new object for each pass puts the key setup inside the timed span, as the new context
        // does for OpenSSL.
        CKLARC4 cipher;
        cipher.Initialize(key, 32);
        cipher.Encrypt(out.data(), buffer.data(), static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(out[0]);
        ours += seconds(start);

        start = threadSeconds();
        EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
        int length = 0;
        // The order matters: the cipher is chosen first, then the key length, and only then is the
        // key read. RC4 defaults to 16 bytes, so without the length call half the key would be
        // ignored and the two sides would do different work.
        EVP_EncryptInit_ex2(context, rc4, nullptr, nullptr, nullptr);
        EVP_CIPHER_CTX_set_key_length(context, 32);
        EVP_EncryptInit_ex2(context, nullptr, key, nullptr, nullptr);
        EVP_EncryptUpdate(context, out.data(), &length, buffer.data(), static_cast<int>(buffer.size()));
        EVP_CIPHER_CTX_free(context);
        benchmark::DoNotOptimize(out[0]);
        baseline += seconds(start);
    }
    reportRatio(state, ours, baseline, kTotal);
    // The fetched cipher belongs to a provider, so it is released before the providers are
    // unloaded.
    EVP_CIPHER_free(rc4);
    if (standard)
        OSSL_PROVIDER_unload(standard);
    if (legacy)
        OSSL_PROVIDER_unload(legacy);
}
BENCHMARK(BM_ARC4Ratio)->Unit(benchmark::kMillisecond);

} // namespace
