// The per-page conversion: a page redrawn into a one-page PDF of the conversion size, turned by the
// job's rotation angle.
#include <driver/filter/raster/CPTEPDFConverter.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGPDFPage.h>

#include <platform/graphics/PixelFormat.h>

#include "TestJob.h"

#include <gtest/gtest.h>

using namespace raster_test;
using platform::graphics::Rect;

namespace {

// The page drawn 1:1 into an RGBA bitmap of its media box, rows top first.
std::vector<std::uint8_t> render(const CCGPDFPage& page, std::uint32_t width, std::uint32_t height)
{
    CCGBitmapContext bitmap;
    EXPECT_EQ(bitmap.CreateARGB(width, height, std::uint32_t(platform::graphics::AlphaInfo::PremultipliedLast), 8, nullptr),
        kDriverNoErr);
    bitmap.SetShouldAntialias(0);
    bitmap.DrawWhiteBackground();
    EXPECT_EQ(bitmap.DrawImage(page), kDriverNoErr);
    std::vector<std::uint8_t> rows(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        std::copy_n(bitmap.GetData() + std::size_t(y) * bitmap.GetBytesPerRow(), width * 4, rows.begin() + std::ptrdiff_t(y) * width * 4);
    return rows;
}

// Whether the pixel at (x, y) of PDF space (y up) is red.
bool redAt(const std::vector<std::uint8_t>& rows, std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t y)
{
    return pixelAt(rows.data(), width, x, height - 1 - y) == kRed;
}

} // namespace

TEST(CPTEPDFConverterTest, RotationAngles)
{
    // A 60 x 80 portrait page with a mark at x 50-54, y 30-34.
    struct Case {
        long angle;
        std::uint32_t x, y; // the mark's lower left corner after the turn
    };
    const Case cases[] = {
        {0, 50, 30},
        {180, 50, 30}, // not this converter's business
        {90, 30, 6},   // (x, y) -> (y, 60 - x)
        {270, 46, 50}, // (x, y) -> (80 - y, x)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        platform::Value settings = baseSettings(60, 80);
        settings.set("RotateAngle", int(c.angle));
        Job job(makePdf(60, 80, {{{Rect{50, 30, 4, 4}, 1, 0, 0}}}), settings, 60, 80);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTEPDFConverter converter;
        ASSERT_EQ(converter.OnInitialize(job.data(), job.document()), kDriverNoErr);
        CCGPDFPage page;
        ASSERT_EQ(converter.GetConvertedPDFPage(1, &page), kDriverNoErr);
        auto rows = render(page, 60, 80);
        EXPECT_TRUE(redAt(rows, 60, 80, c.x + 1, c.y + 1));
        EXPECT_TRUE(redAt(rows, 60, 80, c.x + 2, c.y + 2));
        EXPECT_FALSE(redAt(rows, 60, 80, c.x + 5, c.y + 1));
        EXPECT_FALSE(redAt(rows, 60, 80, c.x + 1, c.y - 2));
    }
}

TEST(CPTEPDFConverterTest, PaperOfTheConversionSize)
{
    struct Case {
        bool landscape;
        double borderless, zoom;
        float width, height;
    };
    const Case cases[] = {
        {false, 1.0, 1.0, 60, 80},
        {false, 0.9, 1.0, 60, 80}, // a borderless factor below 1 is ignored
        {false, 1.5, 1.0, 90, 120},
        {false, 1.0, 0.5, 30, 40},
        {true, 1.0, 1.0, 60, 80},  // a landscape job's 80 x 60 page gets upright paper
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.landscape ? "landscape " : "") << c.borderless << " x " << c.zoom);
        const float width = c.landscape ? 80 : 60, height = c.landscape ? 60 : 80;
        platform::Value settings = baseSettings(60, 80);
        settings.set("Landscape", c.landscape ? 1 : 0);
        settings.set("BorderlessScalingFactor", c.borderless);
        settings.set("ZoomExpandRate", c.zoom);
        Job job(makePdf(width, height, {{}}), settings, 60, 80);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTEPDFConverter converter;
        ASSERT_EQ(converter.OnInitialize(job.data(), job.document()), kDriverNoErr);
        CCGPDFPage page;
        ASSERT_EQ(converter.GetConvertedPDFPage(1, &page), kDriverNoErr);
        Rect box;
        page.GetMediaBoxRect(&box);
        EXPECT_FLOAT_EQ(box.width, c.width);
        EXPECT_FLOAT_EQ(box.height, c.height);
    }
}

TEST(CPTEPDFConverterTest, PagesBeyondTheDocumentAndMissingSettings)
{
    Job job(makePdf(60, 80, {{{Rect{0, 0, 60, 80}, 1, 0, 0}}}), baseSettings(60, 80), 60, 80);
    CPTEPDFConverter converter;
    ASSERT_EQ(converter.OnInitialize(job.data(), job.document()), kDriverNoErr);
    CCGPDFPage page;
    ASSERT_EQ(converter.GetConvertedPDFPage(2, &page), kDriverNoErr) << "the back of an odd two-sided job";
    auto rows = render(page, 60, 80);
    EXPECT_FALSE(redAt(rows, 60, 80, 30, 40)) << "blank";

    for (const char* key : {"RotateAngle", "ZoomExpandRate", "BorderlessScalingFactor"}) {
        SCOPED_TRACE(key);
        platform::Value settings = baseSettings(60, 80);
        settings.remove(key);
        Job missing(makePdf(60, 80, {{}}), settings, 60, 80);
        CPTEPDFConverter failing;
        ASSERT_EQ(failing.OnInitialize(missing.data(), missing.document()), kDriverNoErr);
        EXPECT_EQ(failing.GetConvertedPDFPage(1, &page), kDriverParamErr);
    }
}
