// The raster converters: the 16-to-8 dither reduction, band layouts, 8-bit copies and colour emulation.
#include <driver/filter/raster/CPTERasterConverter.h>
#include <driver/filter/raster/CRaster.h>
#include <driver/filter/raster/CRasterConvert16to8.h>
#include <driver/filter/raster/CRasterConvertColorEmulation.h>

#include <driver/utility/CCGBitmapContext.h>

#include <platform/graphics/ColorProfile.h>

#include "TestJob.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace raster_test;
using platform::graphics::AlphaInfo;
namespace ByteOrder = platform::graphics::ByteOrder;

// The six cases fit (value - value / 256 + r) / 256 in whole numbers. 257 with r 0 gives (257 - 1)
// / 256 = 1, while 256 gives 255 / 256 = 0. At the ends, 65535 with r 255 still gives 255 and 0
// with r 255 still gives 0, so the dither neither overflows white nor lifts black.
TEST(RasterReductionTest, DitherRounding)
{
    struct Case {
        std::uint16_t value;
        std::uint32_t r;
        std::uint8_t expected;
    };
    const Case cases[] = {{65535, 255, 255}, {0, 255, 0}, {32768, 0, 127}, {32768, 255, 128}, {257, 0, 1}, {256, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with r " << c.r);
        const std::uint16_t pixel[4] = {c.value, c.value, c.value, c.value};
        std::uint8_t out[4] = {};
        // The dither amount r is the top byte of the 32-bit state, so shifting it up by 24 picks r
        // for the first pixel directly.
        std::uint32_t state = c.r << 24;
        rgb16to8(pixel, out, 1, 1, &state);
        // One r serves a whole pixel, so equal components must come out equal.
        EXPECT_EQ(out[0], c.expected);
        EXPECT_EQ(out[2], c.expected);
        // The call above has moved the state on, so it is set again to give the four-component
        // routine the same r.
        state = c.r << 24;
        xrgb16to8(pixel, out, 1, 1, &state);
        EXPECT_EQ(out[3], c.expected) << "the fourth component like the others";
    }
}

// Each pixel takes r from the state as it stands, and then the state becomes state * 48828125 + 1,
// modulo 2^32. From 111 that is 5419921876 - 4294967296 = 1124954580, whose top byte is 67.
TEST(RasterReductionTest, StateStepsOncePerPixel)
{
    std::uint32_t state = CRasterConvert16to8::kInitialDitherState;
    const std::uint16_t pixels[6] = {32768, 32768, 32768, 32768, 32768, 32768};
    std::uint8_t out[6] = {};
    rgb16to8(pixels, out, 1, 1, &state);
    EXPECT_EQ(out[0], 127) << "the job's first pixel uses r = 0";
    EXPECT_EQ(state, 1124954580u);
    // The same state variable goes in again, so this call carries on where the first pixel left
    // off. The result is 32707 / 256 = 127.
    rgb16to8(pixels + 3, out + 3, 1, 1, &state);
    EXPECT_EQ(out[3], (32768 - 128 + 67) / 256) << "the second pixel uses r = 67";
    // Two rows in one call run on as one.
    std::uint32_t once = 111, split = 111;
    // Twelve components make three four-component pixels. Both calls below cover all three, so
    // both must step the state three times, however the pixels are split into rows.
    std::uint16_t run[12] = {};
    std::uint8_t sink[12];
    xrgb16to8(run, sink, 1, 3, &once);
    xrgb16to8(run, sink, 3, 1, &split);
    EXPECT_EQ(once, split);
}

// The raster always has 8 bits per component, even from the 16-bit bitmap. A skipped alpha still
// takes its byte, so colour stays at four bytes per pixel, and only the position of that byte
// selects the format.
TEST(CRasterConvert16to8Test, RasterDescriptionFromTheLayout)
{
    struct Case {
        bool gray;
        std::uint32_t info, bpc;
        DriverStatus status;
        std::int32_t bytesPerPixel, format;
    };
    const Case cases[] = {
        {false, std::uint32_t(AlphaInfo::PremultipliedLast), 8, kDriverNoErr, 4, SRasterInfo::kFormatAlphaLast},
        {false, std::uint32_t(AlphaInfo::NoneSkipLast), 8, kDriverNoErr, 4, SRasterInfo::kFormatAlphaLast},
        {false, std::uint32_t(AlphaInfo::PremultipliedFirst), 8, kDriverNoErr, 4, SRasterInfo::kFormatAlphaFirst},
        {false, std::uint32_t(AlphaInfo::NoneSkipFirst), 16, kDriverNoErr, 4, SRasterInfo::kFormatAlphaFirst},
        {true, std::uint32_t(AlphaInfo::None), 8, kDriverNoErr, 1, SRasterInfo::kFormatGray},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "info " << c.info << " bpc " << c.bpc);
        CCGBitmapContext bitmap;
        ASSERT_EQ(c.gray ? bitmap.CreateGlay(6, 2, c.info, c.bpc) : bitmap.CreateARGB(6, 2, c.info, c.bpc, nullptr), kDriverNoErr);
        CRasterConvert16to8 converter;
        CRaster raster;
        ASSERT_EQ(converter.Get(&bitmap, &raster), c.status);
        EXPECT_EQ(raster.GetRasterInfo().bitsPerComponent, 8);
        EXPECT_EQ(raster.GetRasterInfo().bytesPerPixel, c.bytesPerPixel);
        EXPECT_EQ(raster.GetRasterInfo().pixelFormat, c.format);
        EXPECT_EQ(raster.GetRasterWidth(), 6u);
        EXPECT_EQ(raster.GetRasterHeight(), 2u);
        // Six by two is 12 pixels, so 48 bytes for colour and 12 for grey, with no row padding
        // counted.
        EXPECT_EQ(raster.GetSize(), std::uint32_t(c.bytesPerPixel) * 12);
    }
    CRasterConvert16to8 converter;
    CRaster raster;
    CCGBitmapContext bitmap;
    // This bitmap was never created, and it gets the same status as a null pointer.
    EXPECT_EQ(converter.Get(&bitmap, &raster), kDriverMemFullErr) << "no context";
    EXPECT_EQ(converter.Get(nullptr, &raster), kDriverMemFullErr);
}

TEST(CRasterConvert16to8Test, EightBitRowsAreCopiedWithoutThePadding)
{
    // Five pixels of RGBA take 20 bytes; the bitmap rows are padded to 32.
    CCGBitmapContext bitmap;
    ASSERT_EQ(bitmap.CreateARGB(5, 3, std::uint32_t(AlphaInfo::PremultipliedLast), 8, nullptr), kDriverNoErr);
    // The offsets checked below depend on this padded row length, so the test stops here if it
    // differs.
    ASSERT_EQ(bitmap.GetBytesPerRow(), 32u);
    // The padding is filled too, so padding copied by mistake would show up. The offsets compared
    // run only to 2 * 32 + 19 = 83, so no two of them hold the same byte value.
    for (std::uint32_t i = 0; i < bitmap.GetSize(); ++i)
        bitmap.GetData()[i] = std::uint8_t(i);
    CRasterConvert16to8 converter;
    CRaster raster;
    ASSERT_EQ(converter.Get(&bitmap, &raster), kDriverNoErr);
    ASSERT_EQ(raster.GetSize(), 60u);
    // Packed row y starts at y * 20 and its source at y * 32, so byte 20 of the raster must hold
    // 32, not 20.
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 20; ++x)
            ASSERT_EQ(raster.GetBuffer()[y * 20 + x], std::uint8_t(y * 32 + x));
    EXPECT_EQ(converter.GetDitherState(), CRasterConvert16to8::kInitialDitherState) << "no dither for 8 bits";
}

TEST(CRasterConvert16to8Test, SixteenBitBandsCarryTheDitherOn)
{
    CCGBitmapContext bitmap;
    // The 16-bit little-endian order matches the way the test stores its components below, as
    // native integers on a little-endian machine.
    ASSERT_EQ(bitmap.CreateARGB(2, 2, std::uint32_t(AlphaInfo::PremultipliedLast) | ByteOrder::Little16, 16, nullptr),
        kDriverNoErr);
    auto* components = reinterpret_cast<std::uint16_t*>(bitmap.GetData());
    // The row length in bytes, halved, is the step in components. It includes any padding, so the
    // second row must be reached through it and not by assuming 8.
    const std::uint32_t perRow = bitmap.GetBytesPerRow() / 2;
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t i = 0; i < 8; ++i)
            components[y * perRow + i] = 32768;
    CRasterConvert16to8 converter;
    CRaster first, second;
    ASSERT_EQ(converter.Get(&bitmap, &first), kDriverNoErr);
    ASSERT_EQ(first.GetSize(), 16u);
    EXPECT_EQ(first.GetBuffer()[0], 127) << "state 111: r = 0";
    EXPECT_EQ(first.GetBuffer()[3], 127) << "alpha reduced like the colours";
    EXPECT_EQ(first.GetBuffer()[4], (32768 - 128 + 67) / 256);
    // The state continues into the next band instead of starting again.
    std::uint32_t expected = CRasterConvert16to8::kInitialDitherState;
    // Two by two pixels take four steps, one per pixel and not one per component. The unsigned
    // product wraps modulo 2^32, as the state does.
    for (int i = 0; i < 4; ++i)
        expected = expected * 48828125u + 1;
    EXPECT_EQ(converter.GetDitherState(), expected);
    ASSERT_EQ(converter.Get(&bitmap, &second), kDriverNoErr);
    // The second band's first pixel uses the top byte of the state that the first band left
    // behind, before any further step.
    std::uint32_t r = expected >> 24;
    EXPECT_EQ(second.GetBuffer()[0], std::uint8_t((32768 - 128 + r) / 256));
}

namespace {

// Settings with colour emulation on or off and, when given, an emulation source profile path.
platform::Value emulationSettings(bool on, const std::string& sourceProfile)
{
    platform::Value settings = baseSettings(4, 4);
    settings.set("ColorEmulation", on ? 1 : 0);
    // Without a path the key is left out altogether, so that case tests a missing setting.
    if (!sourceProfile.empty())
        settings.set("ColorEmulationSrcProfilePath", sourceProfile);
    return settings;
}

// Saves the platform's own sRGB profile as a file for the emulation to load. The temporary stream
// closes at the end of its statement, so the file is complete before the path is returned.
std::string writeSRGBProfile(const std::filesystem::path& folder)
{
    auto bytes = platform::graphics::ColorProfile::sRGB()->data();
    auto path = folder / "emulated.icc";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

} // namespace

TEST(CPTERasterConverterTest, EmulationRunsOnlyWhenAskedAndNeedsItsProfile)
{
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("raster-emulation-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string profile = writeSRGBProfile(folder);
    struct Case {
        bool on;
        std::string path;
        DriverStatus status;
    };
    const Case cases[] = {
        {false, "", kDriverNoErr},                                  // off: no profile is read at all
        {true, "", kDriverParamErr},                                // on without a profile
        {true, (folder / "missing.icc").string(), kDriverParamErr}, // on with a missing file
        {true, profile, kDriverNoErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.on ? "on " : "off ") << c.path);
        Job job(makePdf(4, 4, {{}}), emulationSettings(c.on, c.path), 4, 4);
        ASSERT_EQ(job.status(), kDriverNoErr);
        CPTERasterConverter converter;
        // Initialising succeeds even when the profile is missing. The error appears only when a
        // raster is converted.
        ASSERT_EQ(converter.OnInitialize(job.data()), kDriverNoErr);
        CCGBitmapContext bitmap;
        ASSERT_EQ(bitmap.CreateARGB(4, 4, std::uint32_t(AlphaInfo::PremultipliedLast), 8, nullptr), kDriverNoErr);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < 4; ++x) {
                std::uint8_t* p = bitmap.GetData() + y * bitmap.GetBytesPerRow() + x * 4;
                // The three colours differ, so swapped channels would not pass the comparison
                // below.
                p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
            }
        CRaster raster;
        ASSERT_EQ(converter.GetConvertedRaster(bitmap, &raster), c.status);
        if (c.status != kDriverNoErr)
            continue;
        // With the platform's drawing the band keeps its values; what matters here is that every pixel
        // comes through, opaque, from the band as it stood.
        for (std::uint32_t i = 0; i < 16; ++i)
            ASSERT_EQ(pixelAt(raster.GetBuffer(), 4, i % 4, i / 4), (RGBA{200, 100, 50, 255}));
    }
    std::filesystem::remove_all(folder);
}
