// Colour emulation changes a band's values: its pixels, read as the emulated device's, are matched to
// the band's own profile.
#include <driver/filter/raster/CPTERasterConverter.h>
#include <driver/filter/raster/CRaster.h>

#include <driver/utility/CCGBitmapContext.h>
#include <driver/utility/CCGColorSpace.h>

#include <platform/graphics/ColorProfile.h>

#include "TestJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace raster_test;
using platform::graphics::AlphaInfo;
using platform::graphics::ColorProfile;

namespace {

// Returns the path as a string so that a case can write its profile right in its initialiser. The
// temporary stream closes at the end of its statement, so the file is complete before the path is
// used.
std::string writeProfile(const std::filesystem::path& path, const platform::Ref<ColorProfile>& profile)
{
    auto bytes = profile->data();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

} // namespace

// Fills an Adobe RGB bitmap with pure red and converts it under emulation with two different
// source profiles. The second case is the control: reading the pixels as the space they already
// have must leave them exactly as they were.
TEST(ColorEmulationTest, BandOfAdobeRGBReadAsSRGBTakesTheMatchedValues)
{
    // The process id keeps test runs that overlap in time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("raster-emulated-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* what;
        std::string sourceProfile;
        RGBA expected;
        // Applies to red alone; green, blue and alpha are compared exactly.
        int tolerance;
    };
    // sRGB's red is (219, 0, 0) in Adobe RGB (1998); the band's own profile moves nothing.
    const Case cases[] = {
        {"emulating an sRGB device", writeProfile(folder / "srgb.icc", ColorProfile::sRGB()), {219, 0, 0, 255}, 1},
        {"emulating the band's own space", writeProfile(folder / "adobe.icc", ColorProfile::adobeRGB1998()), kRed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Value settings = baseSettings(4, 4);
        // The first setting switches emulation on, the second names the profile the pixels are to
        // be read as.
        settings.set("ColorEmulation", 1);
        settings.set("ColorEmulationSrcProfilePath", c.sourceProfile);
        Job job(makePdf(4, 4, {{}}), settings, 4, 4);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterConverter converter;
        ASSERT_EQ(converter.OnInitialize(job.data()), kDriverNoErr);
        // This is the space the results are expressed in, so the expected values are Adobe RGB
        // numbers.
        CCGColorSpace space;
        ASSERT_EQ(space.CreateWithName("AdobeRGB1998"), kDriverNoErr);
        CCGBitmapContext bitmap;
        ASSERT_EQ(bitmap.CreateARGB(4, 4, std::uint32_t(AlphaInfo::PremultipliedLast), 8, &space), kDriverNoErr);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                // Rows are found through GetBytesPerRow, as a row may be longer than its 16 bytes
                // of pixels. With alpha 255 the premultiplied components equal the plain ones.
                std::uint8_t* p = bitmap.GetData() + y * bitmap.GetBytesPerRow() + x * 4;
                p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
            }
        CRaster raster;
        ASSERT_EQ(converter.GetConvertedRaster(bitmap, &raster), kDriverNoErr);
        // Walks the 4 x 4 pixels row by row: i = 6 is column 2 of row 1.
        for (std::uint32_t i = 0; i < 16; ++i) {
            RGBA p = pixelAt(raster.GetBuffer(), 4, i % 4, i / 4);
            EXPECT_LE(std::abs(int(p.r) - int(c.expected.r)), c.tolerance) << p;
            EXPECT_EQ(p.g, c.expected.g) << p;
            EXPECT_EQ(p.b, c.expected.b) << p;
            EXPECT_EQ(p.a, 255) << p;
        }
    }
    std::filesystem::remove_all(folder);
}
