// The RGB and grey to ink converter over every conversion type and every ink count it serves:
// a LUT whose channels hold constant values shows which channel reaches which ink, and flat lines
// show that every output pixel of the band is written.
#include <ColorChange.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <halftone/tools/LutBuilder.h>

#include <gtest/gtest.h>

#include <vector>

using namespace stipplex::tools;

namespace {

// One ink set as the converter sees it: `code` selects it in the LUT reader, the output colours
// and the HT_INFO, and `channelOfInk[k]` is the LUT channel expected in ink k. `channels` may
// exceed `inks`: set 4 builds eight channels but prints seven inks, so its channel 7 must reach
// none of them.
struct InkSet {
    int code;
    int inks;
    int channels;
    std::vector<int> channelOfInk;
};

const InkSet kInkSets[] = {
    {0, 1, 1, {0}},
    {1, 4, 4, {0, 1, 2, 3}},
    {24, 5, 5, {0, 1, 2, 3, 4}},
    {3, 6, 6, {0, 2, 4, 5, 1, 3}},
    {4, 7, 8, {0, 2, 4, 5, 1, 3, 6}},
    {9, 8, 8, {0, 2, 4, 5, 1, 3, 6, 7}},
    {16, 10, 10, {0, 2, 4, 5, 1, 3, 6, 7, 8, 9}},
};

// Type -1 is run on the halving converter; the others share the expanding one and differ only by
// the pattern set before each band.
constexpr int kTypes[] = {0, 1, 2, 3, 7, 15, 1027, 2051, -1};

// Channel 0 gives 10 and channel 9 gives 190, so each value fits a byte. Neighbours lie 20 apart,
// far more than the tolerance of 1 in the checks, so a swapped channel cannot pass as rounding.
uint32_t channelValue(int channel)
{
    return 10 + 20 * static_cast<uint32_t>(channel);
}

// Builds a LUT in memory, reads it back and sets up everything one band needs. The order matters:
// QRVInitCmyk takes the filled HT_INFO, the LUT and the colour codes. The later objects come from
// the memory block of the base class, which outlives these members.
struct Converter : MemoryScope {
    Converter(const InkSet& set, int type, unsigned capacity = 64)
    {
        LutBuilder builder;
        builder.inkCodes.clear();
        // Channel 3 gets ink code 0 and the others their index plus one, so four channels carry
        // the codes 1, 2, 3, 0.
        for (int c = 0; c < set.channels; ++c)
            builder.inkCodes.push_back(static_cast<uint8_t>(c == 3 ? 0 : c + 1));
        // The node ignores its grid position, so the result does not depend on the input colour
        // and interpolation between nodes cannot change it.
        builder.node = [](int, int, int, int c) { return static_cast<uint8_t>(channelValue(c)); };
        // 77 is no channel value (the nearest is 70), so a one-ink result shows that the mono
        // table was read and not a colour channel.
        builder.monoValues.assign(size_t(builder.monoGrid), 77);
        const Bytes bytes = builder.build();
        int32_t status = -1;
        EXPECT_EQ(QRVLUTRead(&lut, &adjust, bytes.data(), static_cast<uint32_t>(bytes.size()), set.code, memory), QRV_OK);
        EXPECT_EQ(QRVOutputColorCreate(&colors, set.code, 0, 0), QRV_OK);
        ht.inputKind = set.inks == 1 ? 0 : 1;
        ht.hConvType = type;
        ht.inkSetCode = static_cast<uint32_t>(set.code);
        cc = QRVInitCmyk(&ht, &lut, nullptr, &colors, 0, set.inks, colors.codes, memory, &status);
        EXPECT_EQ(status, QRV_OK);
        ink = QRVInitInkInfo(capacity, set.inks, memory, &status);
        rand = QRVInitRand(memory, &status);
    }
    // The value of ink k at output pixel x of line l, by the block's form.
    uint32_t value(int k, int x, int l)
    {
        // One word serves two neighbouring pixels, and one edge bit tells its form: for x = 70
        // that is word 35, bit 3 of edge word 1. With the bit clear, the low byte holds for both
        // pixels on both lines.
        const uint32_t word = QRVGetInkBuffer(ink, k)[x / 2];
        if (!((QRVGetEdgeBuffer(ink)[x / 64] >> ((x / 2) % 32)) & 1))
            return word & 0xff;
        return (word >> (24 - 16 * l - 8 * (x & 1))) & 0xff;
    }
    LutInfo lut{};
    CmStruct adjust{};
    QrvColorInfo colors{};
    HT_INFO ht{};
    COLOR_CHANGE_STRUCT* cc = nullptr;
    INK_INFO* ink = nullptr;
    MPS_RAND_STRUCT* rand = nullptr;
};

} // namespace

TEST(ColorChange, EveryTypeAndInkCountFillsTheBandFromItsChannels)
{
    for (const InkSet& set : kInkSets) {
        // The regridded LUT is the costly part: one converter for the expanding types, which
        // differ only in their patterns, and one for halving.
        Converter expanding(set, 0), halving(set, -1);
        ASSERT_NE(expanding.cc, nullptr);
        ASSERT_NE(halving.cc, nullptr);
        for (int type : kTypes) {
            SCOPED_TRACE(testing::Message() << set.inks << " inks, type " << type);
            Converter& c = type == -1 ? halving : expanding;
            ASSERT_EQ(QRVSetHConvInfo(&c.cc->h_conv, type), QRV_OK);
            int32_t status = -1;
            // Each type gets a fresh ink block. The previous type left the same expected values in
            // the old one, so a pixel that was never written would pass unnoticed.
            c.ink = QRVInitInkInfo(64, set.inks, c.memory, &status);
            const int width = 48;
            // Halving reads more input than it gives output, so there is room for two four-byte
            // pixels per output pixel, 4 * 2 * 48 = 384 bytes, plus 64 spare.
            std::vector<uint8_t> line0(4 * 2 * width + 64, 0), line1(line0.size(), 0);
            for (size_t i = 0; i < line0.size(); ++i)
                line0[i] = line1[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : 90 + i % 4);
            const uint8_t* input[2] = {line0.data(), line1.data()};
            ASSERT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, width, 0, 2), QRV_OK);
            for (int k = 0; k < set.inks; ++k) {
                const uint32_t expected = set.inks == 1 ? 77 : channelValue(set.channelOfInk[size_t(k)]);
                for (int x = 0; x < width; ++x)
                    for (int l = 0; l < 2; ++l)
                        ASSERT_NEAR(double(c.value(k, x, l)), double(expected), 1.0) << "ink " << k << " pixel " << x;
            }
        }
    }
}

// Type 1027 refuses a width of 6 but takes 8, type 1 refuses an odd start, and halving takes both
// an odd width and an odd start. A new converter for each block keeps one band's edge bits out of
// the next check.
TEST(ColorChange, WidthAndStartChecksComeBeforeAnyPixel)
{
    const InkSet& four = kInkSets[1];
    std::vector<uint8_t> line(4 * 64, 128);
    const uint8_t* input[2] = {line.data(), line.data()};
    {
        Converter c(four, 1027);
        EXPECT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 6, 0, 2), QRV_ERR_HALFTONE_ARGUMENT);
        EXPECT_EQ(QRVGetEdgeBuffer(c.ink)[0], 0u) << "nothing written";
        EXPECT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 8, 0, 2), QRV_OK);
    }
    {
        Converter c(four, 1);
        EXPECT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 8, 1, 2), QRV_ERR_HALFTONE_ARGUMENT) << "odd start";
    }
    {
        Converter c(four, -1);
        EXPECT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 7, 3, 2), QRV_OK) << "halving takes any width";
    }
    // The refused type is stored in the record all the same, while the read pattern keeps its
    // earlier 1. After an error the two no longer belong together, so a caller has to go by the
    // return code.
    H_CONV_STRUCT_TAG record{0, 1, 2, 3};
    EXPECT_EQ(QRVSetHConvInfo(&record, 4), QRV_ERR_UNSUPPORTED);
    EXPECT_EQ(record.type, 4);
    EXPECT_EQ(record.read_pattern, 1u);
}

// The band covers pixels 3 to 8. Pixels 2 and 9 share a word with a band pixel, and the words of
// 0, 1, 10 and 11 hold padding alone; all six must read 0, which needs the four-value form where a
// word is shared.
TEST(ColorChange, OddStartAndEndUseSinglePixelsAndDummiesAround)
{
    Converter c(kInkSets[1], 0);
    std::vector<uint8_t> line(4 * 16, 200);
    const uint8_t* input[2] = {line.data(), line.data()};
    ASSERT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 6, 3, 2), QRV_OK);
    const uint32_t* edges = QRVGetEdgeBuffer(c.ink);
    for (int x : {0, 1, 2, 9, 10, 11}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE((edges[0] >> (x / 2)) & 1) << "dummy pixels are in four-value form";
        EXPECT_EQ(c.value(0, x, 0), 0u);
    }
    for (int x = 3; x < 9; ++x)
        EXPECT_NEAR(double(c.value(2, x, 1)), double(channelValue(2)), 1.0) << x;
}

// The colour difference between the two lines decides the form of a block: 26 gives an edge and 25
// does not. Sixteen pixels make eight words, hence the mask 0xff on the edge bits.
TEST(ColorChange, EdgesBetweenLinesGiveFourValues)
{
    Converter c(kInkSets[1], 1);
    std::vector<uint8_t> line0(4 * 16, 100), line1(4 * 16, 100);
    for (size_t i = 0; i < line1.size(); i += 4)
        line1[i] = 126;  // red 26 higher on the second line: an edge under doubling
    const uint8_t* input[2] = {line0.data(), line1.data()};
    ASSERT_EQ(QRVChangeCmyk(c.ink, c.cc, input, c.rand, 16, 0, 2), QRV_OK);
    EXPECT_EQ(QRVGetEdgeBuffer(c.ink)[0] & 0xff, 0xffu);
    for (size_t i = 0; i < line1.size(); i += 4)
        line1[i] = 125;  // exactly 25 stays smooth
    // A second converter starts with clear edge bits; in the first one the bits of the band above
    // are still set.
    Converter d(kInkSets[1], 1);
    ASSERT_EQ(QRVChangeCmyk(d.ink, d.cc, input, d.rand, 16, 0, 2), QRV_OK);
    EXPECT_EQ(QRVGetEdgeBuffer(d.ink)[0] & 0xff, 0u);
}
