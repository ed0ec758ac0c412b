// Pixels per second of the colour path on an A4-wide band at 1440 x 720 dpi, by dither and by
// error diffusion, against a plain loop that reads the same band and writes the same planes with
// a fixed threshold (the memory bound), measured in the same run. "ratio" is the colour path's
// throughput over the plain loop's (1 would be the memory bound).
#include <halftone/Stipplex.h>

#include <halftone/tools/ColourPathResources.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace stipplex::tools;

namespace {

constexpr unsigned kWidth = 11906;  // 8.27 inches at 1440 dpi
constexpr unsigned kInks = 4;
constexpr unsigned long kStride = (kWidth * 2 + 7) / 8;

struct Band {
    std::vector<uint8_t> source = std::vector<uint8_t>(kWidth * 4 * 2);
    std::vector<uint8_t> out = std::vector<uint8_t>(kStride * kInks * 2);
    Band()
    {
        for (unsigned x = 0; x < kWidth; ++x) {
            for (unsigned l = 0; l < 2; ++l) {
                uint8_t* p = source.data() + (l * kWidth + x) * 4;
                p[0] = static_cast<uint8_t>(x * 255 / kWidth);
                p[1] = static_cast<uint8_t>((x / 7 + l * 40) & 0xff);
                p[2] = static_cast<uint8_t>(255 - x * 255 / kWidth);
            }
        }
    }
    const uint8_t* input[2] = {source.data(), source.data() + kWidth * 4};
    uint8_t* output[2] = {out.data(), out.data() + kStride * kInks};
};

struct Path {
    explicit Path(uint32_t method)
    {
        ColourPathResources resources;
        for (auto& row : resources.base.table.rows)
            row.resolutionX = 1440;
        dictionary = resources.build().dictionary();
        cmm.colorMode = 1;
        ht.method = method;
        ht.inputKind = 1;
        ht.inkSetCode = 1;
        ht.resolutionX = 1440;
        ht.resolutionY = 720;
        ht.dotMode = 2;
        ht.lineCapacity = kWidth;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
        VemtInit(&handle, 1, &info);
    }
    ~Path() { VemtEnd(handle); }
    void run(Band& band, unsigned y)
    {
        benchmark::DoNotOptimize(Halftone(handle, band.input, band.output, kStride, 0, kWidth, 0, 2, y, 0, nullptr));
    }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
    HalftoneHandle* handle = nullptr;
};

void plainLoop(Band& band)
{
    for (unsigned l = 0; l < 2; ++l) {
        const uint8_t* in = band.input[l];
        for (unsigned k = 0; k < kInks; ++k) {
            uint8_t* plane = band.output[l] + k * kStride;
            for (unsigned x = 0; x < kWidth; x += 4) {
                uint8_t byte = 0;
                for (unsigned i = 0; i < 4 && x + i < kWidth; ++i) {
                    const uint8_t v = k < 3 ? static_cast<uint8_t>(255 - in[(x + i) * 4 + k]) : 0;
                    byte = static_cast<uint8_t>(byte | ((v > 128 ? 3 : 0) << (6 - 2 * i)));
                }
                plane[x / 4] = byte;
            }
        }
    }
    benchmark::DoNotOptimize(band.out.data());
}

void measure(benchmark::State& state, uint32_t method)
{
    using Clock = std::chrono::steady_clock;
    Path path(method);
    Band band;
    double ours = 0, plain = 0;
    unsigned y = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        path.run(band, y);
        auto t1 = Clock::now();
        plainLoop(band);
        auto t2 = Clock::now();
        y += 2;
        ours += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    const double pixels = double(state.iterations()) * kWidth * 2;
    state.counters["pixels_per_second"] = ours > 0 ? pixels / ours : 0;
    state.counters["plain_pixels_per_second"] = plain > 0 ? pixels / plain : 0;
    state.counters["ratio"] = ours > 0 ? plain / ours : 0;
}

void BM_ColourPathDither(benchmark::State& state)
{
    measure(state, 3);
}

void BM_ColourPathErrorDiffusion(benchmark::State& state)
{
    measure(state, 1);
}

} // namespace

BENCHMARK(BM_ColourPathDither)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourPathErrorDiffusion)->Unit(benchmark::kMillisecond);
