// Rasterising an A4 page through the raster manager (the page drawn once into its band source, bands,
// layers, conversion, band buffer, chunked reads) at the filter's resolutions, against rendering the same
// page once straight into one bitmap. The page holds a shading, text, a transparent fill, a line and an
// image, which cost a page interpretation each time the page is rendered.
#include <driver/filter/raster/CPTERasterManager.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGPDFPage.h>

#include <platform/core/TestHook.h>
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/PixelFormat.h>

#include "../tests/TestJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

using namespace raster_test;

namespace {

constexpr float kA4Width = 595, kA4Height = 842;
constexpr std::uint32_t kLinesPerWrite = 128;

std::vector<std::uint8_t> a4Page() { return mixedPdf(kA4Width, kA4Height); }

platform::Value settingsAt(double dpi, std::uint32_t width, std::uint32_t height)
{
    platform::Value settings = baseSettings(width, height);
    settings.set("InputResolutionV", dpi);
    settings.set("InputResolutionH", dpi);
    settings.set("BaseResolution", int(dpi));
    settings.set("OriginalPaperRect", platform::Value::array({0, 0, double(kA4Height), double(kA4Width)}));
    settings.set("OriginalPageRect", platform::Value::array({0, 0, double(kA4Height), double(kA4Width)}));
    return settings;
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::uint32_t pixels(double dpi, float points) { return std::uint32_t(points * dpi / 72.0); }

// The baseline: the page drawn once, scaled, into one 8-bit RGBA bitmap of the whole page.
void drawStraight(CCGPDFDocument* document, double dpi)
{
    CCGPDFPage page;
    document->GetPDFPage(1, &page);
    CCGBitmapContext bitmap;
    bitmap.CreateARGB(pixels(dpi, kA4Width), pixels(dpi, kA4Height), std::uint32_t(platform::graphics::AlphaInfo::PremultipliedLast), 8, nullptr);
    bitmap.SetShouldAntialias(0);
    bitmap.DrawWhiteBackground();
    bitmap.ScaleCTM(float(dpi / 72.0), float(dpi / 72.0));
    bitmap.DrawImage(page);
    benchmark::DoNotOptimize(bitmap.GetData());
}

// One page through the manager, read the way the printer-command binding reads it.
void rasterizePage(CPTERasterManager& manager, std::uint32_t page)
{
    manager.RasterizePage(page, 0);
    std::uint32_t left = manager.GetRasterHeight();
    CBuffer rows;
    while (left > 0) {
        std::uint32_t chunk = std::min(left, kLinesPerWrite);
        if (manager.ReadRaster(chunk, rows) != kDriverNoErr)
            break;
        benchmark::DoNotOptimize(rows.GetBuffer());
        left -= chunk;
    }
    manager.SkipRestRaster();
}

void BM_StraightIntoBitmap(benchmark::State& state)
{
    const double dpi = double(state.range(0));
    Document document(a4Page());
    for (auto _ : state)
        drawStraight(document.get(), dpi);
}

void BM_RasterManager(benchmark::State& state)
{
    const double dpi = double(state.range(0));
    const std::uint32_t w = pixels(dpi, kA4Width), h = pixels(dpi, kA4Height);
    Job job(a4Page(), settingsAt(dpi, w, h), w, h);
    CPTERasterManager manager;
    if (manager.OnInitialize(job.data(), job.document(), job.document()) != kDriverNoErr) {
        state.SkipWithError("raster manager did not initialise");
        return;
    }
    // The baseline of the same run, for the ratio: the fastest of three, as a shared machine only ever
    // makes a run slower.
    double straight = 0;
    for (int run = 0; run < 3; ++run) {
        auto started = std::chrono::steady_clock::now();
        drawStraight(job.document(), dpi);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        straight = run == 0 ? seconds : std::min(straight, seconds);
    }

    double total = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        rasterizePage(manager, 1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    state.counters["vs_straight"] = total / double(state.iterations()) / straight;
    state.counters["rows"] = h;
}

// The raster stage on the 10-page document at 720 dpi, its contexts converting to and from cairo's
// pixels a row at a time (as they do) and one sample at a time (as they did before the row
// conversions), in the same run; "vs_sample_by_sample" is the speed over the per-sample one's. The
// processor time of all the stage's threads, as a loaded machine stretches the wall clock unevenly.
void BM_RasterStageTenPages(benchmark::State& state)
{
    constexpr int kPages = 10;
    constexpr double kDpi = 720;
    const std::uint32_t w = pixels(kDpi, kA4Width), h = pixels(kDpi, kA4Height);
    Job job(mixedPdf(kA4Width, kA4Height, kPages), settingsAt(kDpi, w, h), w, h);
    CPTERasterManager manager;
    if (manager.OnInitialize(job.data(), job.document(), job.document()) != kDriverNoErr) {
        state.SkipWithError("raster manager did not initialise");
        return;
    }
    const auto allPages = [&](bool sampleBySample) {
        using SampleBySample = platform::graphics::BitmapContext::SampleBySample;
        std::optional<platform::TestHook<SampleBySample>::Scoped> scope;
        if (sampleBySample)
            scope.emplace(std::make_shared<SampleBySample>());
        const double begin = processSeconds();
        for (std::uint32_t page = 1; page <= kPages; ++page)
            rasterizePage(manager, page);
        const double seconds = processSeconds() - begin;
        return seconds;
    };
    double rows = 0, samples = 0;
    for (auto _ : state) {
        rows += allPages(false);
        samples += allPages(true);
    }
    state.counters["pages_per_cpu_second"] = kPages * double(state.iterations()) / rows;
    state.counters["pages_per_cpu_second_sample_by_sample"] = kPages * double(state.iterations()) / samples;
    state.counters["vs_sample_by_sample"] = samples / rows;
}

} // namespace

BENCHMARK(BM_RasterStageTenPages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StraightIntoBitmap)->Arg(300)->Arg(360)->Arg(600)->Arg(720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterManager)->Arg(300)->Arg(360)->Arg(600)->Arg(720)->Unit(benchmark::kMillisecond);
