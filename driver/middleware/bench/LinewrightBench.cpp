// Rasters per second through the whole middleware (weaving, masks, buffers, compression and
// command building) for an A4 page at 1440 x 720 dpi in the two-pass masked mode, against a
// plain PackBits pass over the same rows (a byte-by-byte encoder, the peer), measured in the same
// run; BM_PackBitsA4 times the middleware's own encoder alone. The "ratio" counter
// is the middleware's time over the baseline's (how many times PackBits alone it costs);
// "speed_vs_packbits" is its inverse.
#include "FbRecords.h"
#include "PassOutput.h"

#include <ResourceSetBuilder.h>
#include <SyntheticPage.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using linewright::ResourceSetBuilder;
using linewright::SyntheticPage;

namespace {

constexpr int kA4Rasters = 8417;     // 11.69 in at 720 rasters per inch
constexpr uint32_t kA4Bytes = 1488;  // 8.27 in at 1440 dots per inch, whole bytes

ResourceSetBuilder a4Preset()
{
    linewright::ModeKeyRow row;
    row.hResolution = 1440;
    row.vResolution = 720;
    row.weave = 1;
    row.modeIndex = 2;
    row.pitchDivisor = 720;
    ResourceSetBuilder set = ResourceSetBuilder::withKeyRow(row);
    set.set(1000, ResourceSetBuilder::driverValues({-3, 4, 0, 0, 1, 0, 0, 0, -1}));
    set.config().bytesPerRaster = kA4Bytes;
    set.config().pageLength = kA4Rasters;
    return set;
}

struct Fixture {
    ResourceSetBuilder set = a4Preset();
    SyntheticPage page = SyntheticPage::gradient(set.config());
    platform::Value dictionary = set.dictionary();
    uint64_t sent = 0;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

int32_t countBytes(void* context, const FB_OUTPUT_REC* record)
{
    static_cast<Fixture*>(context)->sent += record->count;
    return 0;
}

bool throughMiddleware(Fixture& f)
{
    const auto& c = f.set.config();
    FB_HOST_REC host{&f, f.dictionary.object(), &countBytes, 0, 0};
    FB_HANDLE fb = nullptr;
    if (!FbInit2(&fb, c.colorDef, c.hResolution, c.vResolution, c.paperType, c.initFlags, 0, c.bytesPerRaster,
            c.pageLength, &host, nullptr))
        return false;
    bool ok = true;
    constexpr int kBlock = 64;
    for (int y = 0; y < f.page.height && ok; y += kBlock) {
        INPUT_RASTER_2 block{};
        block.dataBytes = static_cast<uint32_t>(f.page.bytes);
        block.firstRaster = static_cast<uint32_t>(y);
        block.rasterCount = static_cast<uint32_t>(std::min(kBlock, f.page.height - y));
        for (int k = 0; k < SyntheticPage::kPlanes; ++k)
            block.planes[k] = f.page.planes[k].data() + static_cast<size_t>(y) * f.page.bytes;
        const FB_WRITE_REC record{1, 0, &block};
        ok = FbWrite2(fb, &record, 0, 1, 0) == 1;
    }
    ok = ok && FbWrite2(fb, nullptr, 1, 1, 0) == 1;
    FbEnd(fb);
    return ok;
}

void throughPackBits(Fixture& f, std::vector<uint8_t>& out)
{
    uint64_t size = 0;
    for (const auto& plane : f.page.planes)
        for (int y = 0; y < f.page.height; ++y)
            size += FB_Compress(nullptr, plane.data() + static_cast<size_t>(y) * f.page.bytes, out.data(),
                static_cast<uint32_t>(f.page.bytes), 1, -3);
    benchmark::DoNotOptimize(size);
}

// The peer: a plain PackBits pass as a general-purpose encoder writes it, byte by byte: runs of
// three or more equal bytes (up to 128) as run records, everything else as literals of up to 128.
size_t plainPackBits(const uint8_t* in, size_t n, uint8_t* out)
{
    size_t o = 0, i = 0;
    while (i < n) {
        size_t run = 1;
        while (i + run < n && run < 128 && in[i + run] == in[i])
            ++run;
        if (run >= 3) {
            out[o++] = static_cast<uint8_t>(257 - run);
            out[o++] = in[i];
            i += run;
            continue;
        }
        const size_t start = i;
        while (i < n && i - start < 128) {
            if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2])
                break;
            ++i;
        }
        out[o++] = static_cast<uint8_t>(i - start - 1);
        for (size_t k = start; k < i; ++k)
            out[o++] = in[k];
    }
    return o;
}

void throughPlainPackBits(Fixture& f, std::vector<uint8_t>& out)
{
    uint64_t size = 0;
    for (const auto& plane : f.page.planes)
        for (int y = 0; y < f.page.height; ++y)
            size += plainPackBits(plane.data() + static_cast<size_t>(y) * f.page.bytes, f.page.bytes, out.data());
    benchmark::DoNotOptimize(size);
}

void BM_MiddlewareA4(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        if (!throughMiddleware(f))
            state.SkipWithError("the middleware refused the page");
    state.SetItemsProcessed(int64_t(state.iterations()) * f.page.height);
}

void BM_PackBitsA4(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<uint8_t> out(f.page.bytes * 2 + 16);
    for (auto _ : state)
        throughPackBits(f, out);
    state.SetItemsProcessed(int64_t(state.iterations()) * f.page.height);
}

void BM_MiddlewareVsPackBits(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Fixture& f = fixture();
    std::vector<uint8_t> out(f.page.bytes * 2 + 16);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!throughMiddleware(f))
            state.SkipWithError("the middleware refused the page");
        const auto t1 = Clock::now();
        throughPlainPackBits(f, out);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        baseline += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    // As a speed: the middleware's rasters per second over PackBits alone's (the goal is 0.5).
    state.counters["speed_vs_packbits"] = ours > 0 ? baseline / ours : 0;
    state.counters["rasters_per_s"] = ours > 0 ? double(state.iterations()) * f.page.height / ours : 0;
}

} // namespace

BENCHMARK(BM_MiddlewareA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackBitsA4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MiddlewareVsPackBits)->Unit(benchmark::kMillisecond);
