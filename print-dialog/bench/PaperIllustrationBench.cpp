// One draw of the paper illustration (4 pages per sheet, expanded, into a 140 x 140 bitmap) with its
// pictures from the cache against the same draw that reads every picture from its file again, in the
// same run. The "ratio" counter is the cached draw's time over the loading draw's.
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2PaperIllustrationPreview.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Owns a temporary folder of pictures, the paper geometry and one bitmap that every draw reuses.
// The constructor writes the files, draw() looks them up by the names the geometry asks for, and
// the destructor removes the folder. Both kinds of draw run the same code apart from emptying the
// cache first.
struct Sheet {
    std::filesystem::path folder;
    CDRXV2PaperIllustrationGeometry geometry;
    std::shared_ptr<platform::ui::BitmapImageRep> rep = *platform::ui::BitmapImageRep::create(140, 140);

    Sheet()
    {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string, and afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "calderin-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the pictures");
        folder = pattern;
        auto picture = *platform::ui::BitmapImageRep::create(64, 64);
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = 0; x < 64; ++x)
                picture->setColor(platform::ui::Color::rgb(x / 64.0, y / 64.0, 0.5), x, y);
        const auto png = picture->pngData();
        // The same PNG bytes go under each name. The callback in draw() joins a requested name to
        // this folder, so a picture is found only under a name written here.
        for (const char* name : { "Nup_1_Color.png", "Nup_2.png", "Nup_3.png", "Nup_4.png", "Expand_W.png", "Expand_H.png" })
            std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        geometry.mOriginalPaperFrame = { 0, 0, 612, 792 };
        geometry.mOriginalPageFrame = { 18, 18, 576, 756 };
        geometry.mIsExpandPage = true;
        geometry.setNUpData(2, 2, 1, true);
    }
    ~Sheet()
    {
        // With an error code remove_all reports a filesystem failure instead of throwing, which
        // would end the process from a destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    void draw(bool cached)
    {
        // Emptied inside the timed draw, so every picture has to be loaded again; that draw then
        // leaves the cache filled for the next one.
        if (!cached)
            CDRXV2IllustrationPictures::clear();
        platform::ui::GraphicsContext::setCurrent(platform::ui::GraphicsContext::withBitmapImageRep(rep));
        geometry.prepareImageRect({ 0, 0, 140, 140 });
        geometry.drawPreviewImage([&](const std::string& name) {
            return CDRXV2IllustrationPictures::pictureAtPath((folder / name).string());
        });
        platform::ui::GraphicsContext::setCurrent(nullptr);
        benchmark::DoNotOptimize(rep->bitmapData());
    }
};

void BM_CachedDrawVsLoadingDraw(benchmark::State& state)
{
    Sheet sheet;
    double cached = 0, loading = 0;
    // The loading draw goes first because it fills the cache. In the other order the first
    // iteration's cached draw would find it empty and be timed as a load.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        sheet.draw(false);
        auto t1 = std::chrono::steady_clock::now();
        sheet.draw(true);
        auto t2 = std::chrono::steady_clock::now();
        loading += std::chrono::duration<double>(t1 - t0).count();
        cached += std::chrono::duration<double>(t2 - t1).count();
    }
    // A ratio of the summed times, not a mean of ratios: 2 ms cached over 10 ms loading gives 0.2.
    state.counters["ratio"] = loading > 0 ? cached / loading : 0;
}

} // namespace

BENCHMARK(BM_CachedDrawVsLoadingDraw)->Unit(benchmark::kMicrosecond);
