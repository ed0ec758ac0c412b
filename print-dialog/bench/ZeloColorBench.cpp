// One preview pass of the ZELO engine over a 300 x 300 picture (mode 3, toning, and mode 0, circle
// colour with saturation) against the plain bound of such a pass: every pixel mapped through three
// 256-entry tables, measured in the same run. The "ratio" counter is the engine's time over the
// plain loop's, table building included.
#include <calderin/UIZeloColor.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

// One row is 300 * 4 = 1200 bytes and the whole picture 360,000 bytes.
constexpr int64_t kSide = 300;

// Holds the buffers, the engine handle made from them and the baseline's tables. The handle is
// released in the destructor body, while the source buffer still exists, since members are
// destroyed after it.
struct Picture {
    ZeloColorStrBitmapInfo info {};
    std::vector<uint8_t> source, destination;
    UIHdlZeloColor* handle = nullptr;
    uint8_t tables[3][256] {};

    Picture()
    {
        info.sbiWidth = info.sbiHeight = kSide;
        info.sbiBitCount = 32;
        info.sbiFormat = kZeloFormatXRGB;
        info.sbiBytePerLine = kSide * 4;
        source.resize(std::size_t(kSide * kSide * 4));
        destination.resize(source.size());
        // i / 1200 is the row number, which shifts the pattern from row to row. The first byte of
        // row 1 is 8400 + 1 = 8401, stored as 209; without the row term it would be 208.
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = uint8_t(i * 7 + i / 1200);
        zelo::createZeloColor(&info, source.data(), &handle);
        // Each table is an inversion shifted by its channel, so the three differ: table 1 maps 0
        // to 254 and 255 to 255.
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 256; ++i)
                tables[c][i] = uint8_t(255 - (i + c) % 256);
    }
    ~Picture() { zelo::deleteZeloColor(handle); }
};

Picture& picture()
{
    // Built on the first call and shared by both benchmarks. compare() calls this before its loop,
    // so creating the handle is not timed.
    static Picture p;
    return p;
}

ZeloColorInfo parameters(int64_t mode)
{
    ZeloColorInfo info {};
    info.mode = mode;
    info.circle_x = 40;
    info.circle_y = -30;
    info.gamma = mode == 3 ? 200 : 220;
    info.brightness = 5;
    info.contrast = -4;
    // The mode decides which part of color is filled: stZelo for mode 3, stColor otherwise. Fields
    // not set here stay zero from the initializer.
    if (mode == 3)
        info.color.stZelo.max_od = -10;
    else
        info.color.stColor.saturation = 12;
    return info;
}

void engine(Picture& p, const ZeloColorInfo& info)
{
    zelo::procZeloColor(p.handle, &info, &p.info, p.destination.data());
    benchmark::DoNotOptimize(p.destination.data());
}

void plainTables(Picture& p)
{
    const uint8_t* in = p.source.data();
    uint8_t* out = p.destination.data();
    // Steps by one four-byte pixel and maps bytes 1 to 3. Byte 0, the unused X of XRGB, is not
    // written and keeps what the destination already held.
    for (std::size_t i = 0; i < p.source.size(); i += 4) {
        out[i + 1] = p.tables[0][in[i + 1]];
        out[i + 2] = p.tables[1][in[i + 2]];
        out[i + 3] = p.tables[2][in[i + 3]];
    }
    benchmark::DoNotOptimize(out);
}

void compare(benchmark::State& state, int64_t mode)
{
    auto& p = picture();
    auto info = parameters(mode);
    double ours = 0, baseline = 0;
    // Both passes run in every iteration, writing to the same destination, so a change in machine
    // load during the run falls on both sums.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine(p, info);
        auto t1 = std::chrono::steady_clock::now();
        plainTables(p);
        auto t2 = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        baseline += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    // Counts 90,000 pixels per iteration, one picture, while an iteration's time covers both
    // passes.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_ZeloPassVsPlainTables(benchmark::State& state) { compare(state, 3); }
void BM_CircleColourPassVsPlainTables(benchmark::State& state) { compare(state, 0); }

} // namespace

BENCHMARK(BM_ZeloPassVsPlainTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CircleColourPassVsPlainTables)->Unit(benchmark::kMicrosecond);
