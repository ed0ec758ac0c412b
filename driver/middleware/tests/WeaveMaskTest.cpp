// Mask tables from the synthetic mask source and their application to rows.
#include "HostServices.h"
#include "WeaveMask.h"

#include <ResourceSetBuilder.h>

#include <gtest/gtest.h>

#include <vector>

namespace linewright {
namespace {

// Builds the mask tables for one shape and frees them at the end of the test. The view points into
// source, so source has to stay alive and unchanged while the view is in use.
struct Tables {
    explicit Tables(int d, int p, int e = 0, int bits = 1)
        : source(ResourceSetBuilder::maskSource(bits))
    {
        data.passesPerRaster = d;
        data.interleave = p;
        data.e = e;
        view.values = source.data();
        view.count = static_cast<int32_t>(source.size());
        built = FbGetMaskTableNew(&view, &data, static_cast<uint32_t>(bits));
    }
    ~Tables() { FbFreeMaskTables(&data); }
    ResourceValues source;
    FbResource view;
    FB_DATA_REC data{};
    int32_t built = 0;
};

TEST(LinewrightMask, TwoPassesPackHalfTheColumns)
{
    Tables t(2, 2);
    ASSERT_EQ(t.built, 1);
    const std::vector<uint8_t> in{0xFF, 0x00, 0x55, 0xAA, 0xF0};
    std::vector<uint8_t> out(8, 0xEE);
    // The length is both input and output: five input bytes go in, and three packed bytes come out
    // because each output byte holds half the dots of two input bytes.
    uint32_t length = 5;
    ASSERT_EQ(FBBitMask(in.data(), out.data(), 0x5555, &length, &t.data, 1), 1);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(out[0], 0xF0);  // the odd dots of FF, then of 00
    EXPECT_EQ(out[1], 0xF0);  // 55 has every odd dot (left half), AA none
    EXPECT_EQ(out[2], t.data.mask[0][0][0][0xF0]);  // a lone last byte goes through T0
    // The previous call left 3 in length, so it is set again. The input now starts at 55, AA.
    length = 2;
    ASSERT_EQ(FBBitMask(in.data() + 2, out.data(), 0xAAAA, &length, &t.data, 1), 1);
    EXPECT_EQ(out[0], 0x0F);  // the even dots: none of 55, all of AA
}

TEST(LinewrightMask, OneColumnModesKeepTheLength)
{
    Tables t(4, 1);
    ASSERT_EQ(t.built, 1);
    // With four passes and one column, this code keeps the dots under 0x11 in place: FF gives 11,
    // 11 stays 11, and 22 has none of them.
    const std::vector<uint8_t> in{0xFF, 0x11, 0x22};
    std::vector<uint8_t> out(4);
    uint32_t length = 3;
    ASSERT_EQ(FBBitMask(in.data(), out.data(), 0x0303, &length, &t.data, 1), 1);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(out[0], 0x11);
    EXPECT_EQ(out[1], 0x11);
    EXPECT_EQ(out[2], 0x00);
}

TEST(LinewrightMask, RefusedCodesAndShapes)
{
    Tables eight(8, 1);
    std::vector<uint8_t> in(16, 0xFF), out(16);
    uint32_t length = 16;
    EXPECT_EQ(FBBitMask(in.data(), out.data(), 0x0303, &length, &eight.data, 1), 0);
    Tables two(2, 2);
    EXPECT_EQ(FBBitMask(in.data(), out.data(), 0x1234, &length, &two.data, 1), 0);
    EXPECT_EQ(FBBitMask(in.data(), out.data(), 0x5555, &length, &two.data, 3), 0);
    // Half-mask sets exist only with an overlap region.
    EXPECT_EQ(FBBitMask(in.data(), out.data(), 0x4444, &length, &two.data, 1), 0);
    // The third argument sets e to 1, the only difference from the tables above that refuse the
    // same code.
    Tables halves(2, 2, 1);
    EXPECT_EQ(FBBitMask(in.data(), out.data(), 0x4444, &length, &halves.data, 1), 1);
    Tables wrong(1, 2);
    EXPECT_EQ(wrong.built, 0);  // more columns than passes
}

TEST(LinewrightMask, EightPassTailStaysInsideTheRow)
{
    Tables t(8, 1);
    ASSERT_EQ(t.built, 1);
    // Each pass keeps one dot in eight, so 80 input dots become 10, which need two bytes. The
    // output is deliberately much shorter than the input.
    std::vector<uint8_t> in(10, 0xFF), out(4);
    uint32_t length = 10;
    ASSERT_EQ(FBBitMask(in.data(), out.data(), 0x0003, &length, &t.data, 1), 1);
    EXPECT_EQ(length, 2u);
}

TEST(LinewrightMask, ConvertDivideMask)
{
    struct Case {
        uint16_t code;
        int32_t select, passes, half;
        int32_t ok;
        uint16_t expected;
    };
    // A half code selects part of a full one: 0x4040 becomes 0x0404 when moved by a nibble, and
    // the two together give 0x4444. Likewise 0x2222 joined with 0x8888 gives 0xAAAA. A pass count
    // of 3 lets even 0x1234 through unchanged.
    const Case cases[] = {
        {0x4040, 1, 4, 3, 1, 0x4040},
        {0x4040, 1, 4, 0, 1, 0x0404},
        {0x4040, 0, 4, 0, 1, 0x4444},
        {0x5555, 1, 2, 2, 1, 0x4444},
        {0x2222, 0, 2, 0, 1, 0xAAAA},
        {0x1234, 1, 2, 1, 0, 0},
        {0x0003, 1, 8, 0, 1, 0x0003},
        {0x5555, 1, 8, 0, 0, 0},
        {0x1234, 1, 3, 0, 1, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The preset value shows that a refused code still writes its output, as 0.
        uint16_t out = 0xBEEF;
        EXPECT_EQ(ConvertDivideMask(c.code, &out, c.select, c.passes, c.half), c.ok);
        EXPECT_EQ(out, c.expected);
    }
}

} // namespace
} // namespace linewright
