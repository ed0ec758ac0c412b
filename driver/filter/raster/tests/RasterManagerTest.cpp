// The raster manager: band layout, pages rendered into rows, margins and expansion, the object map,
// thumbnails, and the waits and discards between the raster thread and the reader.
#include <driver/filter/raster/CPTEColorSpace.h>
#include <driver/filter/raster/CPTEPDFConverter.h>
#include <driver/filter/raster/CPTERasterConverter.h>
#include <driver/filter/raster/CPTERasterManager.h>
#include <driver/filter/raster/CRaster.h>
#include <driver/filter/raster/SZIDIRuzWriteRasterData.h>

#include <driver/utility/CBuffer.h>
#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGLayer.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CMarginRect.h>

#include <platform/graphics/ColorProfile.h>

#include "TestJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace raster_test;
using platform::graphics::Rect;

namespace {

// Reads the whole page of a started manager, then discards the rest and waits for its thread.
std::vector<std::uint8_t> readPage(platform::VirtualClock& clock, CPTERasterManager& manager, DriverStatus* status = nullptr)
{
    CBuffer rows;
    DriverStatus read = runPumped(clock, [&] { return manager.ReadRaster(manager.GetRasterHeight(), rows); });
    EXPECT_EQ(runPumped(clock, [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
    if (status)
        *status = read;
    else
        EXPECT_EQ(read, kDriverNoErr);
    if (read != kDriverNoErr)
        return {};
    return std::vector<std::uint8_t>(rows.GetBuffer(), rows.GetBuffer() + rows.GetSize());
}

// The first and last rows (from the top) whose pixel in column `x` is `colour`; -1 when none.
std::pair<int, int> rowSpan(const std::vector<std::uint8_t>& rows, std::uint32_t width, std::uint32_t x, RGBA colour)
{
    int first = -1, last = -1;
    const std::uint32_t height = std::uint32_t(rows.size() / (std::size_t(width) * 4));
    for (std::uint32_t y = 0; y < height; ++y) {
        if (pixelAt(rows.data(), width, x, y) == colour) {
            if (first < 0)
                first = int(y);
            last = int(y);
        }
    }
    return {first, last};
}

// The object record the manager gives a chunk of `lines` rows from `row` on.
SObjectInfo objectInfo(const CPTERasterManager& manager, std::uint32_t row, std::uint32_t lines, std::uint32_t width)
{
    SObjectInfo record;
    SZIDIRuzWriteRasterData block;
    block.lineCount = lines;
    block.rasterWidth = width;
    block.objectInfo = &record;
    EXPECT_EQ(manager.GetObjectInfo(&block, row), kDriverNoErr);
    return record;
}

// The rows of the page's bands drawn one by one, each with the whole page drawn into a band-sized layer
// translated so that only the band's rows fall inside it, as every band once was. The manager's bands
// must come out the same to the byte.
std::vector<std::uint8_t> bandsDrawnOneByOne(Job& job, std::uint32_t width, std::uint32_t height)
{
    CPTEDataManager* data = job.data();
    CPTEPDFConverter pages;
    CPTERasterConverter converter;
    CPTEColorSpace colorSpace;
    CCGPDFPage page;
    EXPECT_EQ(pages.OnInitialize(data, job.document()), kDriverNoErr);
    EXPECT_EQ(pages.GetConvertedPDFPage(1, &page), kDriverNoErr);
    EXPECT_EQ(converter.OnInitialize(data), kDriverNoErr);
    EXPECT_EQ(colorSpace.OnInitialize(data), kDriverNoErr);
    EXPECT_EQ(colorSpace.InitializeColorSpace(job.document()), kDriverNoErr);
    CMarginRect margin;
    EXPECT_EQ(data->GetPrintSettings()->GetPaperAndPage()->GetMargin(&margin, 1), kDriverNoErr);
    double enlarge = 0;
    EXPECT_EQ(data->GetPrintSettings()->GetResolution()->GetPDFToRasterEnlarge(&enlarge), kDriverNoErr);
    CPTERasterManager::LayerParameter layout;
    EXPECT_EQ(CPTERasterManager::CalcLayerParameter(width, height, &layout), kDriverNoErr);
    std::vector<std::uint8_t> rows;
    for (std::uint32_t band = 1; band <= layout.bandCount; ++band) {
        const std::uint32_t n = layout.bandCount, bandRows = band == n ? layout.lastBandHeight : layout.bandHeight;
        const float offset = band == n ? 0.0f : -float(std::uint64_t(layout.bandHeight) * (n - band - 1) + layout.lastBandHeight);
        CCGBitmapContext bitmap;
        CCGLayer layer;
        CCGContext context;
        EXPECT_EQ(bitmap.CreateARGB(width, bandRows, std::uint32_t(platform::graphics::AlphaInfo::PremultipliedLast), 8, &colorSpace), kDriverNoErr);
        bitmap.SetShouldAntialias(0);
        EXPECT_EQ(layer.Create(bitmap, float(width), float(bandRows), nullptr), kDriverNoErr);
        EXPECT_EQ(layer.GetContext(&context), kDriverNoErr);
        context.SetShouldAntialias(0);
        context.SaveGState();
        context.TranslateCTM(float(-margin.left), float(offset - float(margin.bottom)));
        context.ScaleCTM(float(enlarge), float(enlarge));
        context.ClearRect(Rect{0, 0, float(width), float(height)});
        context.DrawImage(page);
        bitmap.DrawWhiteBackground();
        layer.DrawLayer(bitmap, {0, 0});
        bitmap.SaveGState();
        bitmap.SetBlendMode(0);
        layer.DrawLayer(bitmap, {0, 0});
        bitmap.RestoreGState();
        context.RestoreGState();
        CRaster raster;
        EXPECT_EQ(converter.GetConvertedRaster(bitmap, &raster), kDriverNoErr);
        for (std::uint32_t y = 0; y < bandRows; ++y) {
            const std::uint8_t* row = raster.GetBuffer() + std::size_t(y) * raster.GetRowBytes();
            rows.insert(rows.end(), row, row + std::size_t(width) * 4);
        }
    }
    return rows;
}

// A manager of 4096-pixel rows (16 KiB each) and a band of 4096 rows, which fills the 64 MiB buffer.
struct WideJob {
    static constexpr std::uint32_t kWidth = 4096;
    WideJob() : job(makePdf(8, 4, {{}}), baseSettings(kWidth, 8), kWidth, 8)
    {
        EXPECT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        EXPECT_EQ(full.OnInitialize(SRasterInfo{8, 4, 5, 0, kWidth, 4096}, 1), kDriverNoErr);
    }
    Job job;
    CPTERasterManager manager;
    CRaster full;
};

} // namespace

TEST(CPTERasterManagerTest, BandLayout)
{
    struct Case {
        std::uint32_t width, height, bandHeight, bandCount, lastHeight;
    };
    const Case cases[] = {
        {4096, 3072, 1024, 3, 1024}, // a multiple of the band height
        {4096, 2500, 1024, 3, 452},
        {4096, 700, 700, 1, 700},    // shorter than one band
        {4096, 0, 0, 0, 0},          // no band at all
        {1048576, 10, 4, 3, 2},      // very wide: four rows per band
        {0, 50, 50, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CPTERasterManager::LayerParameter layout;
        ASSERT_EQ(CPTERasterManager::CalcLayerParameter(c.width, c.height, &layout), kDriverNoErr);
        EXPECT_EQ(layout.bandHeight, c.bandHeight);
        EXPECT_EQ(layout.bandCount, c.bandCount);
        EXPECT_EQ(layout.lastBandHeight, c.lastHeight);
    }
    CPTERasterManager::LayerParameter layout;
    EXPECT_EQ(CPTERasterManager::CalcLayerParameter(4194305, 10, &layout), kDriverParamErr)
        << "no room for one row in a band";
}

TEST(CPTERasterManagerTest, PageRowsMatchThePage)
{
    // 16-bit bands come out the same: full and empty components reduce exactly whatever the dither.
    // Emulating a device whose profile is the output's own changes no colour either.
    const auto profile = std::filesystem::temp_directory_path() / ("raster-rows-" + std::to_string(::getpid()) + ".icc");
    {
        auto bytes = platform::graphics::ColorProfile::sRGB()->data();
        std::ofstream(profile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    struct Case {
        std::uint32_t bits;
        bool emulation;
    };
    for (const Case c : {Case{8, false}, Case{16, false}, Case{8, true}, Case{16, true}}) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits per colour" << (c.emulation ? ", emulated" : ""));
        platform::ScopedVirtualClock clock;
        platform::Value settings = baseSettings(40, 30);
        if (c.emulation) {
            settings.set("ColorEmulation", 1);
            settings.set("ColorEmulationSrcProfilePath", profile.string());
            settings.set("TargetPrinterDestProfilePath", profile.string());
        }
        // PDF space grows upwards: the red square covers rows 30 - 5 - 10 = 15 to 24 from the top.
        Job job(makePdf(40, 30, {{{Rect{10, 5, 10, 10}, 1, 0, 0}}}), settings, 40, 30, "", c.bits);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterManager manager;
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        EXPECT_EQ(manager.GetRasterRowBytes(), 160u);
        ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
        auto rows = readPage(clock.clock(), manager);
        ASSERT_EQ(rows.size(), 40u * 30 * 4);
        for (std::uint32_t y = 0; y < 30; ++y) {
            for (std::uint32_t x = 0; x < 40; ++x) {
                bool inside = x >= 10 && x < 20 && y >= 15 && y < 25;
                ASSERT_EQ(pixelAt(rows.data(), 40, x, y), inside ? kRed : kWhite) << "x " << x << " y " << y;
            }
        }
        EXPECT_EQ(manager.GetRasterThreadState(), XThread::kFinished);
    }
    std::filesystem::remove(profile);
}

TEST(CPTERasterManagerTest, BandsJoinWithoutSeams)
{
    platform::ScopedVirtualClock clock;
    // 4200 pixels give bands of 998 rows: 998, 998 and 104 for 2100 rows. The stripes cross both seams.
    const std::uint32_t w = 4200, h = 2100;
    Job job(makePdf(float(w), float(h), {{{Rect{0, float(h - 1010), 100, 20}, 0, 0, 1}, {Rect{0, float(h - 2000), 100, 8}, 0, 0, 1}}}),
        baseSettings(w, h), w, h);
    ASSERT_EQ(job.status(), kDriverNoErr);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    auto rows = readPage(clock.clock(), manager);
    ASSERT_EQ(rows.size(), std::size_t(w) * h * 4);
    std::vector<std::uint8_t> upper(rows.begin(), rows.begin() + std::ptrdiff_t(std::size_t(w) * 1500 * 4));
    EXPECT_EQ(rowSpan(upper, w, 50, kBlue), std::make_pair(990, 1009));
    std::vector<std::uint8_t> lower(rows.begin() + std::ptrdiff_t(std::size_t(w) * 1500 * 4), rows.end());
    EXPECT_EQ(rowSpan(lower, w, 50, kBlue), std::make_pair(1992 - 1500, 1999 - 1500));
    EXPECT_EQ(pixelAt(rows.data(), w, 150, 1000), kWhite);
}

TEST(CPTERasterManagerTest, BandsAreTheSameAsEachBandDrawnFromTheWholePage)
{
    // 500 x 90 points at 720 dpi: 5000 x 900 pixels in bands of 838 and 62 rows. The margins fall between
    // pixels, so the page's place in each band is a fraction of a pixel off the pixel grid.
    struct Case {
        double left, bottom, right, top;
    } cases[] = {{9.638, 3.4, 2.9, 5.05}};
    const float pageWidth = 500, pageHeight = 90;
    const std::uint32_t w = 5000, h = 900;
    for (const auto& c : cases) {
        platform::ScopedVirtualClock clock;
        platform::Value settings = baseSettings(w, h);
        settings.set("InputResolutionV", 720.0);
        settings.set("InputResolutionH", 720.0);
        settings.set("BaseResolution", 720);
        settings.set("OriginalPaperRect", platform::Value::array({0, 0, double(pageHeight), double(pageWidth)}));
        settings.set("OriginalPageRect", platform::Value::array({c.top, c.left, pageHeight - c.bottom, pageWidth - c.right}));
        Job job(mixedPdf(pageWidth, pageHeight), settings, w, h);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterManager manager;
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
        auto rows = readPage(clock.clock(), manager);
        auto expected = bandsDrawnOneByOne(job, w, h);
        ASSERT_EQ(rows.size(), expected.size());
        auto differs = std::mismatch(rows.begin(), rows.end(), expected.begin());
        EXPECT_TRUE(differs.first == rows.end()) << "first difference in row " << (differs.first - rows.begin()) / (w * 4)
            << ", column " << (differs.first - rows.begin()) % (w * 4) / 4;
        // The page is not blank: the comparison means something.
        EXPECT_GT(std::count(rows.begin(), rows.end(), std::uint8_t(0)), std::ptrdiff_t(w));
    }
}

TEST(CPTERasterManagerTest, MarginsAndExpansionPlaceThePage)
{
    struct Case {
        double zoom, resolution;
        std::uint32_t left, bottom;
        std::pair<int, int> columns, rows;
    };
    // The square spans points 10 to 20 across and 5 to 15 up on a 40 x 30 point page; the raster is
    // 80 x 60 pixels, its last row on the page's bottom edge.
    const Case cases[] = {
        {1.0, 72, 0, 0, {10, 19}, {45, 54}},
        {1.0, 72, 4, 2, {6, 15}, {47, 56}},  // margins move the page left and down
        {1.0, 144, 0, 0, {20, 39}, {30, 49}}, // twice the resolution
        {2.0, 72, 2, 0, {16, 35}, {30, 49}},  // expansion scales the margins too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " dpi " << c.resolution << " margins " << c.left << "," << c.bottom);
        platform::ScopedVirtualClock clock;
        const std::uint32_t w = 80, h = 60;
        platform::Value settings = baseSettings(w, h);
        settings.set("ZoomExpandRate", c.zoom);
        settings.set("InputResolutionV", c.resolution);
        settings.set("InputResolutionH", c.resolution);
        settings.set("OriginalPaperRect", platform::Value::array({0, 0, 30, 40}));
        settings.set("OriginalPageRect", platform::Value::array({0, double(c.left), 30 - double(c.bottom), 40}));
        settings.set("BaseResolution", int(c.resolution));
        Job job(makePdf(40, 30, {{{Rect{10, 5, 10, 10}, 1, 0, 0}}}), settings, w, h);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterManager manager;
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
        auto rows = readPage(clock.clock(), manager);
        ASSERT_FALSE(rows.empty());
        std::uint32_t middleRow = std::uint32_t(c.rows.first + c.rows.second) / 2;
        std::vector<std::uint8_t> row(rows.begin() + std::ptrdiff_t(std::size_t(middleRow) * w * 4),
            rows.begin() + std::ptrdiff_t(std::size_t(middleRow + 1) * w * 4));
        std::pair<int, int> columns{-1, -1};
        for (std::uint32_t x = 0; x < w; ++x) {
            if (pixelAt(row.data(), w, x, 0) == kRed) {
                if (columns.first < 0)
                    columns.first = int(x);
                columns.second = int(x);
            }
        }
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rowSpan(rows, w, std::uint32_t(c.columns.first + c.columns.second) / 2, kRed), c.rows);
    }
}

TEST(CPTERasterManagerTest, ObjectMapMarksPaintedColumns)
{
    platform::ScopedVirtualClock clock;
    // 20 rows: rows 2-4 hold a black bar at columns 3-7, rows 10-11 a white bar at 12-18 (white on
    // white paper is still an object), the last row a single pixel in the last column.
    const std::uint32_t w = 21, h = 20;
    Job job(makePdf(float(w), float(h),
                {{{Rect{3, 15, 5, 3}, 0, 0, 0}, {Rect{12, 8, 7, 2}, 1, 1, 1}, {Rect{20, 0, 1, 1}, 0, 0, 0}}}),
        [&] {
            platform::Value settings = baseSettings(w, h);
            settings.set("ObjectDistinction", 1);
            return settings;
        }(),
        w, h);
    ASSERT_EQ(job.status(), kDriverNoErr);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);

    struct Chunk {
        std::uint32_t rows;
        SObjectInfo expected;
    };
    const Chunk chunks[] = {
        {2, {SObjectInfo::kNoObject, w, 0, {}}},  // rows 0-1: nothing
        {4, {SObjectInfo::kHasObject, 3, 7, {}}}, // rows 2-5
        {4, {SObjectInfo::kNoObject, w, 0, {}}},  // rows 6-9
        {9, {SObjectInfo::kHasObject, 12, 18, {}}},
        {1, {SObjectInfo::kHasObject, w - 1, w - 1, {}}},
    };
    for (const auto& chunk : chunks) {
        SCOPED_TRACE(testing::Message() << "chunk from row " << manager.GetProcessingLineCount());
        CBuffer rows;
        ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(chunk.rows, rows); }), kDriverNoErr);
        SObjectInfo record = objectInfo(manager, manager.GetProcessingLineCount(), chunk.rows, w);
        EXPECT_EQ(record.kind, chunk.expected.kind);
        EXPECT_EQ(record.firstColumn, chunk.expected.firstColumn);
        EXPECT_EQ(record.lastColumn, chunk.expected.lastColumn);
    }
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
}

TEST(CPTERasterManagerTest, ObjectMapOfEachBandHoldsOnlyItsOwnObjects)
{
    // Bands of 512 rows, drawn one after the other by one worker into the grey layer it keeps, on two
    // pages: a bar in the first band and one in the third, the bands between and after bare.
    platform::ScopedVirtualClock clock;
    const std::uint32_t w = 8192, h = 1600;
    const std::vector<Fill> page = {{Rect{100, float(h - 20), 100, 10}, 0, 0, 0}, {Rect{5000, float(h - 1210), 100, 10}, 1, 1, 1}};
    Job job(makePdf(float(w), float(h), {page, page}),
        [&] {
            platform::Value settings = baseSettings(w, h);
            settings.set("ObjectDistinction", 1);
            return settings;
        }(),
        w, h);
    ASSERT_EQ(job.status(), kDriverNoErr);
    CPTERasterManager manager;
    manager.SetBandWorkers(1);
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    struct Chunk {
        std::uint32_t rows;
        SObjectInfo expected;
    };
    const Chunk bands[] = {
        {512, {SObjectInfo::kHasObject, 100, 199, {}}},
        {512, {SObjectInfo::kNoObject, w, 0, {}}},
        {512, {SObjectInfo::kHasObject, 5000, 5099, {}}},
        {64, {SObjectInfo::kNoObject, w, 0, {}}},
    };
    for (std::uint32_t number = 1; number <= 2; ++number) {
        SCOPED_TRACE(testing::Message() << "page " << number);
        ASSERT_EQ(manager.RasterizePage(number, 0), kDriverNoErr);
        CBuffer rows;
        std::uint32_t first = 0;
        for (const auto& band : bands) {
            SCOPED_TRACE(testing::Message() << "band from row " << first);
            first += band.rows;
            ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(band.rows, rows); }), kDriverNoErr);
            SObjectInfo record = objectInfo(manager, manager.GetProcessingLineCount(), band.rows, w);
            EXPECT_EQ(record.kind, band.expected.kind);
            EXPECT_EQ(record.firstColumn, band.expected.firstColumn);
            EXPECT_EQ(record.lastColumn, band.expected.lastColumn);
        }
        EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
    }
}

TEST(CPTERasterManagerTest, ObjectMapOfRastersNarrowerThanAGroup)
{
    platform::ScopedVirtualClock clock;
    platform::Value settings = baseSettings(3, 2);
    settings.set("ObjectDistinction", 1);
    Job job(makePdf(3, 2, {{{Rect{1, 1, 1, 1}, 0, 0, 0}}}), settings, 3, 2);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    readPage(clock.clock(), manager);
    SObjectInfo record = objectInfo(manager, 0, 1, 3);
    EXPECT_EQ(record.kind, SObjectInfo::kHasObject);
    EXPECT_EQ(record.firstColumn, 1u);
    EXPECT_EQ(record.lastColumn, 1u);
    EXPECT_EQ(objectInfo(manager, 1, 1, 3).kind, SObjectInfo::kNoObject);
}

TEST(CPTERasterManagerTest, ObjectMapOffLeavesTheRecordZero)
{
    const platform::Value values[] = {platform::Value(), platform::Value(0), platform::Value(2)};
    for (const auto& value : values) {
        SCOPED_TRACE(value.toString("missing"));
        platform::ScopedVirtualClock clock;
        platform::Value settings = baseSettings(8, 4);
        if (!value.isNull())
            settings.set("ObjectDistinction", value);
        Job job(makePdf(8, 4, {{{Rect{0, 0, 8, 4}, 0, 0, 0}}}), settings, 8, 4);
        CPTERasterManager manager;
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
        readPage(clock.clock(), manager);
        SObjectInfo record = objectInfo(manager, 0, 4, 8);
        EXPECT_EQ(record.kind, SObjectInfo::kNoInformation);
        EXPECT_EQ(record.firstColumn, 0u);
        EXPECT_EQ(record.lastColumn, 0u);
    }
}

TEST(CPTERasterManagerTest, ThumbnailSizeAndExpandRate)
{
    platform::ScopedVirtualClock clock;
    platform::Value settings = baseSettings(40, 30);
    // Image size [.., .., height, width]; the page is drawn at a half.
    settings.set("ThumbnailPrintSetting",
        platform::Value::dictionary({{"ImageSize", platform::Value::array({0, 0, 15, 20})}, {"ThumbnailExpandRate", 2}}));
    Job job(makePdf(40, 30, {{{Rect{10, 6, 10, 10}, 1, 0, 0}}}), settings, 40, 30);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 1), kDriverNoErr);
    EXPECT_EQ(manager.GetRasterWidth(), 20u);
    EXPECT_EQ(manager.GetRasterHeight(), 15u);
    auto rows = readPage(clock.clock(), manager);
    ASSERT_EQ(rows.size(), 20u * 15 * 4);
    EXPECT_EQ(rowSpan(rows, 20, 7, kRed), std::make_pair(7, 11)) << "points 3 to 8 up of 15";

    // The dictionary without the rate cannot be drawn: the thread ends without rows.
    platform::Value noRate = baseSettings(40, 30);
    noRate.set("ThumbnailPrintSetting", platform::Value::dictionary({{"ImageSize", platform::Value::array({0, 0, 15, 20})}}));
    Job broken(makePdf(40, 30, {{}}), noRate, 40, 30);
    CPTERasterManager failing;
    ASSERT_EQ(failing.OnInitialize(broken.data(), broken.document(), broken.document()), kDriverNoErr);
    ASSERT_EQ(failing.RasterizePage(1, 1), kDriverNoErr);
    DriverStatus status = kDriverNoErr;
    readPage(clock.clock(), failing, &status);
    EXPECT_EQ(status, kDriverParamErr);
}

TEST(CPTERasterManagerTest, ReaderFailsWhenTheThreadEndsWithoutItsRows)
{
    platform::ScopedVirtualClock clock;
    platform::Value settings = baseSettings(8, 4);
    settings.remove("RotateAngle"); // the page conversion fails on the raster thread
    Job job(makePdf(8, 4, {{}}), settings, 8, 4);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    CBuffer rows;
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(1, rows); }), kDriverParamErr);
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipTopRaster(2); }), kDriverParamErr);
    EXPECT_EQ(manager.SkipRestRaster(), kDriverNoErr) << "one discard once the thread has finished";
}

TEST(CPTERasterManagerTest, SkippedRowsAndLeftoversNeverReachTheNextPage)
{
    platform::ScopedVirtualClock clock;
    // Page 1 has a red band in rows 10-14 (from the top), page 2 is blank; page 3 lies beyond the
    // document and comes out blank without an error.
    Job job(makePdf(16, 20, {{{Rect{0, 5, 16, 5}, 1, 0, 0}}, {}}), baseSettings(16, 20), 16, 20);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.SkipTopRaster(10); }), kDriverNoErr);
    CBuffer rows;
    ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(6, rows); }), kDriverNoErr);
    EXPECT_EQ(manager.GetProcessingLineCount(), 10u);
    EXPECT_EQ(pixelAt(rows.GetBuffer(), 16, 3, 0), kRed) << "row 10";
    EXPECT_EQ(pixelAt(rows.GetBuffer(), 16, 3, 4), kRed) << "row 14";
    EXPECT_EQ(pixelAt(rows.GetBuffer(), 16, 3, 5), kWhite) << "row 15";
    ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);

    for (std::uint32_t page : {2u, 3u}) {
        SCOPED_TRACE(page);
        ASSERT_EQ(manager.RasterizePage(page, 0), kDriverNoErr);
        auto blank = readPage(clock.clock(), manager);
        ASSERT_EQ(blank.size(), 16u * 20 * 4);
        EXPECT_EQ(rowSpan(blank, 16, 3, kWhite), std::make_pair(0, 19));
    }
}

TEST(CPTERasterManagerTest, CancelledJobRendersNoBand)
{
    platform::ScopedVirtualClock clock;
    Job job(makePdf(8, 4, {{}}), baseSettings(8, 4), 8, 4);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    manager.CancelJob();
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    CBuffer rows;
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(1, rows); }), kDriverParamErr);
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
    EXPECT_EQ(manager.GetRasterThreadState(), XThread::kFinished);
}

TEST(CPTERasterManagerTest, ProducerWaitsWhileTheBufferIsFull)
{
    platform::ScopedVirtualClock clock;
    WideJob wide;
    CPTERasterManager& manager = wide.manager;
    CRaster& full = wide.full;
    CRaster more;
    ASSERT_EQ(more.OnInitialize(SRasterInfo{8, 4, 5, 0, WideJob::kWidth, 2}, 1), kDriverNoErr);
    more.GetBuffer()[0] = 0x7E;
    ASSERT_EQ(manager.CopyToCurrentRasterizeBuffer(full), kDriverNoErr);

    std::atomic<bool> done{false};
    DriverStatus appended = kDriverParamErr;
    std::thread producer([&] {
        appended = manager.CopyToCurrentRasterizeBuffer(more);
        done.store(true);
    });
    clock->awaitWaiters(1);
    clock->advance(std::chrono::milliseconds(499));
    clock->awaitWaiters(1);
    EXPECT_FALSE(done.load()) << "still full";
    CBuffer rows;
    ASSERT_EQ(manager.ReadRaster(2, rows), kDriverNoErr) << "rows already there need no wait";
    clock->advance(std::chrono::milliseconds(1));
    producer.join();
    EXPECT_EQ(appended, kDriverNoErr);
    ASSERT_EQ(manager.SkipTopRaster(4094), kDriverNoErr);
    ASSERT_EQ(manager.ReadRaster(2, rows), kDriverNoErr);
    EXPECT_EQ(rows.GetBuffer()[0], 0x7E) << "the waiting band came in after the rows before it";

    // Cancelling ends the wait without the band.
    ASSERT_EQ(manager.CopyToCurrentRasterizeBuffer(full), kDriverNoErr);
    std::thread cancelled([&] { appended = manager.CopyToCurrentRasterizeBuffer(more); });
    clock->awaitWaiters(1);
    manager.CancelJob();
    clock->advance(std::chrono::milliseconds(500));
    cancelled.join();
    EXPECT_EQ(appended, kDriverParamErr);
    CRaster empty;
    EXPECT_EQ(manager.CopyToCurrentRasterizeBuffer(empty), kDriverParamErr);
}

TEST(CPTERasterManagerTest, ReadLargerThanTheBufferFailsInsteadOfWaitingForEver)
{
    platform::ScopedVirtualClock clock;
    WideJob wide;
    CPTERasterManager& manager = wide.manager;
    // The buffer is full, so the page's thread keeps running, waiting for room.
    ASSERT_EQ(manager.CopyToCurrentRasterizeBuffer(wide.full), kDriverNoErr);
    ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
    clock->awaitWaiters(1);
    ASSERT_EQ(manager.GetRasterThreadState(), XThread::kRunning);
    CBuffer rows;
    EXPECT_EQ(manager.ReadRaster(4097, rows), kDriverParamErr);
    manager.CancelJob();
    EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
}

TEST(CPTERasterManagerTest, RasterTooWideForABandIsRefusedAtTheStart)
{
    Job job(makePdf(8, 4, {{}}), baseSettings(4194305, 2), 4194305, 2);
    CPTERasterManager manager;
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    EXPECT_EQ(manager.RasterizePage(1, 0), kDriverParamErr);
    EXPECT_EQ(manager.GetRasterThreadState(), XThread::kNotStarted);
}

TEST(CPTERasterManagerTest, DestroyedWhileItsThreadWaitsForRoom)
{
    platform::ScopedVirtualClock clock;
    auto wide = std::make_unique<WideJob>();
    ASSERT_EQ(wide->manager.CopyToCurrentRasterizeBuffer(wide->full), kDriverNoErr);
    ASSERT_EQ(wide->manager.RasterizePage(1, 0), kDriverNoErr);
    clock->awaitWaiters(1);
    // A job that fails ends without reading the page: the thread stops before the buffer goes.
    EXPECT_TRUE(runPumped(clock.clock(), [&] {
        wide.reset();
        return true;
    }));
}

TEST(CPTERasterManagerTest, BandWorkersGiveTheRowsOfOneWorker)
{
    // Three bands of 4096-pixel rows (1024, 1024 and 452 rows) under a shading, half-transparent fills, text
    // and an image: rendered by one worker and by three, to the byte. A copy budget smaller than the
    // page's recording leaves the page to the raster thread alone.
    const std::uint32_t w = 4096, h = 2500;
    const struct {
        unsigned workers;
        std::size_t budget;
        unsigned rendering;
    } cases[] = {{1, CPTERasterManager::kCopyBudget, 1}, {3, CPTERasterManager::kCopyBudget, 3}, {3, 1, 1}};
    std::vector<std::uint8_t> rows[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].workers << " band workers, budget " << cases[i].budget);
        platform::ScopedVirtualClock clock;
        Job job(mixedPdf(float(w), float(h)), baseSettings(w, h), w, h);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterManager manager;
        manager.SetBandWorkers(cases[i].workers);
        manager.SetCopyBudget(cases[i].budget);
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        ASSERT_EQ(manager.RasterizePage(1, 0), kDriverNoErr);
        rows[i] = readPage(clock.clock(), manager);
        ASSERT_EQ(rows[i].size(), std::size_t(w) * h * 4);
        EXPECT_EQ(manager.GetLastPageWorkers(), cases[i].rendering);
        auto differs = std::mismatch(rows[0].begin(), rows[0].end(), rows[i].begin());
        EXPECT_TRUE(differs.first == rows[0].end()) << "first difference in row " << (differs.first - rows[0].begin()) / (w * 4);
    }
    EXPECT_GT(std::count(rows[0].begin(), rows[0].end(), std::uint8_t(0)), std::ptrdiff_t(w)) << "not a blank page";
}

TEST(CPTERasterManagerTest, FacesOfTextInManyFontsOpenedByBandWorkersAtOnceAreAllClosed)
{
    // Four bands of a page of lines in eight embedded font programs (the standard fonts the set-up
    // installs): each worker's copy opens its own faces of them as the workers start together, page after
    // page, and each page's faces close when it is done. Every page comes out as one worker renders it,
    // and the sanitizers see the faces' openings and closings take turns: a face lost on the way is a
    // leak at the end of the run.
    const std::uint32_t w = 4096, h = 3100;
    const char* fonts[] = {"NimbusSans-Regular", "NimbusSans-Bold", "NimbusRoman-Regular", "NimbusRoman-Italic",
        "NimbusMonoPS-Regular", "NimbusMonoPS-Bold", "C059-Roman", "P052-Roman"};
    PdfFixture pdf;
    std::string resources, content;
    for (int f = 0; f < 8; ++f) {
        std::ifstream file(std::string("/usr/share/fonts/opentype/urw-base35/") + fonts[f] + ".otf", std::ios::binary);
        const std::string program((std::istreambuf_iterator<char>(file)), {});
        ASSERT_FALSE(program.empty()) << fonts[f];
        const int font = 20 + 3 * f;
        pdf.set(font, "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(fonts[f]) + " /FontDescriptor "
            + std::to_string(font + 1) + " 0 R >>");
        pdf.set(font + 1, "<< /Type /FontDescriptor /FontName /" + std::string(fonts[f]) + " /Flags 32 /FontBBox [0 -300 1000 1000]"
            " /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 " + std::to_string(font + 2) + " 0 R >>");
        pdf.set(font + 2, PdfFixture::stream(program, "/Subtype /OpenType"));
        resources += " /F" + std::to_string(f) + " " + std::to_string(font) + " 0 R";
        for (int line = 0; line < 4; ++line)
            content += "BT /F" + std::to_string(f) + " 60 Tf 40 " + std::to_string(60 + (f * 4 + line) * 95)
                + " Td (Bands of text " + std::to_string(line) + ") Tj ET\n";
    }
    constexpr int kPages = 3;
    std::string kids;
    for (int page = 0; page < kPages; ++page) {
        kids += std::to_string(4 + page) + " 0 R ";
        pdf.set(4 + page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " + std::to_string(h)
            + "] /Contents 3 0 R /Resources << /Font <<" + resources + " >> >> >>");
    }
    pdf.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    pdf.set(3, PdfFixture::stream(content));
    const unsigned workers[] = {1, 4};
    std::vector<std::uint8_t> rows[2][kPages];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << workers[i] << " band workers");
        platform::ScopedVirtualClock clock;
        Job job(pdf.bytes(), baseSettings(w, h), w, h);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterManager manager;
        manager.SetBandWorkers(workers[i]);
        ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
        for (int page = 0; page < kPages; ++page) {
            SCOPED_TRACE(testing::Message() << "page " << page + 1);
            ASSERT_EQ(manager.RasterizePage(std::uint32_t(page + 1), 0), kDriverNoErr);
            rows[i][page] = readPage(clock.clock(), manager);
            EXPECT_EQ(manager.GetLastPageWorkers(), workers[i]);
            EXPECT_TRUE(rows[i][page] == rows[0][page]);
        }
    }
    EXPECT_GT(std::count(rows[0][0].begin(), rows[0][0].end(), std::uint8_t(0)), std::ptrdiff_t(w)) << "no text drawn";
}

TEST(CPTERasterManagerTest, PagesOfLargeTextRenderOnTheRasterThreadAloneFromTheFirstOn)
{
    // Two pages under 1500-pixel text, whose glyph images come to megabytes for each document that draws
    // them; the copy budget holds the recordings but not those glyphs. The recording alone makes no glyph
    // image, yet the first page already renders on the raster thread alone, as the second does: the same
    // rows each time.
    const std::uint32_t w = 4096, h = 2500;
    platform::ScopedVirtualClock clock;
    Job job(mixedPdf(float(w), float(h), 2), baseSettings(w, h), w, h);
    ASSERT_EQ(job.status(), kDriverNoErr);
    CPTERasterManager manager;
    manager.SetBandWorkers(3);
    manager.SetCopyBudget(std::size_t(4) << 20);
    ASSERT_EQ(manager.OnInitialize(job.data(), job.document(), job.document()), kDriverNoErr);
    // Read as the printer-command stage reads, in chunks into one block, so that the reader holds the
    // same memory while the page's copies go.
    constexpr std::uint32_t kChunk = 100;
    std::vector<std::uint8_t> pages[2];
    CBuffer rows;
    const unsigned rendering[2] = {1, 1};
    for (std::uint32_t page = 1; page <= 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        pages[page - 1].resize(std::size_t(w) * h * 4);
        ASSERT_EQ(manager.RasterizePage(page, 0), kDriverNoErr);
        for (std::uint32_t row = 0; row < h; row += kChunk) {
            ASSERT_EQ(runPumped(clock.clock(), [&] { return manager.ReadRaster(kChunk, rows); }), kDriverNoErr);
            std::copy_n(rows.GetBuffer(), rows.GetSize(), pages[page - 1].begin() + std::ptrdiff_t(row) * w * 4);
        }
        EXPECT_EQ(runPumped(clock.clock(), [&] { return manager.SkipRestRaster(); }), kDriverNoErr);
        EXPECT_EQ(manager.GetLastPageWorkers(), rendering[page - 1]);
    }
    EXPECT_TRUE(pages[0] == pages[1]);
}
