// Pixels per second through the image colour map (lookup tables built once per image, one getRGB per
// pixel) for an 8-bit Indexed RGB image and an 8-bit DeviceRGB image, against reading the same colours
// straight from a precomputed table of fixed-point RGB values, measured in the same run. The "ratio"
// counter is the map's time over the baseline's.
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxIndexedColorSpace.h"
#include "pdf/Object.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPixels = 1 << 20;

std::vector<std::uint8_t> samples(int components)
{
    std::vector<std::uint8_t> data(std::size_t(kPixels) * std::size_t(components));
    std::uint32_t seed = 12345;
    for (auto& byte : data) {
        seed = seed * 1103515245u + 12345u;
        byte = std::uint8_t(seed >> 24);
    }
    return data;
}

// The baseline: the pixel's colour read from a table of GfxRGB, as a plain memory-bound pass.
double baselineSeconds(const std::vector<std::uint8_t>& data, int components, const std::vector<GfxRGB>& table)
{
    auto start = std::chrono::steady_clock::now();
    long sum = 0;
    for (int i = 0; i < kPixels; ++i) {
        const GfxRGB& rgb = table[data[std::size_t(i) * std::size_t(components)]];
        sum += rgb.r + rgb.g + rgb.b;
    }
    benchmark::DoNotOptimize(sum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runMap(benchmark::State& state, GfxColorSpace* space, int components)
{
    Object decode;
    decode.initNull();
    GfxImageColorMap map(8, &decode, space);
    auto data = samples(components);
    std::vector<GfxRGB> table(256);
    for (int v = 0; v < 256; ++v) {
        std::uint8_t pixel[4] = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
        map.getRGB(pixel, &table[std::size_t(v)]);
    }
    double mapTime = 0, baseTime = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        long sum = 0;
        for (int i = 0; i < kPixels; ++i) {
            GfxRGB rgb;
            map.getRGB(&data[std::size_t(i) * std::size_t(components)], &rgb);
            sum += rgb.r + rgb.g + rgb.b;
        }
        benchmark::DoNotOptimize(sum);
        mapTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        baseTime += baselineSeconds(data, components, table);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    state.counters["ratio"] = baseTime > 0 ? mapTime / baseTime : 0;
}

void BM_IndexedImageColorMap(benchmark::State& state)
{
    auto* indexed = new GfxIndexedColorSpace(new GfxDeviceRGBColorSpace(), 255);
    for (int i = 0; i < 256 * 3; ++i)
        indexed->getLookup()[i] = std::uint8_t(i * 7);
    runMap(state, indexed, 1);
}

void BM_DeviceRGBImageColorMap(benchmark::State& state) { runMap(state, new GfxDeviceRGBColorSpace(), 3); }

} // namespace

BENCHMARK(BM_IndexedImageColorMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeviceRGBImageColorMap)->Unit(benchmark::kMillisecond);
