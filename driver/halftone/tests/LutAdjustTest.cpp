// Colour LUT adjustment: the worked numbers of the curve steps and the node rebuilds.
#include <LutAdjust.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The neutral curve: after an adjustment, entry i shows directly where level i went.
std::vector<int32_t> identity()
{
    std::vector<int32_t> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = i;
    return v;
}

// A small three-channel LUT with a neutral adjustment and a copy of its nodes for comparison. A
// test changes single fields before the call.
struct Fixture : MemoryScope {
    Fixture()
    {
        int32_t status = 0;
        std::memset(&lut, 0, sizeof(lut));
        std::memset(&adjust, 0, sizeof(adjust));
        // Zero isn't neutral for gamma as it is for the other fields; -1 means that no gamma is
        // requested.
        adjust.gamma = -1;
        lut.dimension = 3;
        lut.channelCount = 3;
        lut.targetGamma = 150;
        const int n = 5;
        const uint8_t pos[n] = {0, 64, 128, 192, 255};
        for (int a = 0; a < 3; ++a) {
            lut.gridCount[a] = n;
            std::memcpy(lut.gridPos[a], pos, n);
        }
        lut.nodes = static_cast<uint8_t*>(QRVMemAlloc(memory, n * n * n * 3, 1, &status));
        // Channel c of node (r, g, b) holds 255 minus the position of axis c: an inverting table.
        for (int r = 0; r < n; ++r)
            for (int g = 0; g < n; ++g)
                for (int b = 0; b < n; ++b) {
                    uint8_t* node = lut.nodes + ((r * n + g) * n + b) * 3;
                    node[0] = 255 - pos[r], node[1] = 255 - pos[g], node[2] = 255 - pos[b];
                }
        original.assign(lut.nodes, lut.nodes + n * n * n * 3);
    }
    // Reads through lut.nodes at the time of the call, so it shows the nodes after the adjustment,
    // while original keeps the first state.
    std::vector<uint8_t> nodes() const { return std::vector<uint8_t>(lut.nodes, lut.nodes + original.size()); }
    LutInfo lut;
    CmStruct adjust;
    std::vector<uint8_t> original;
};

} // namespace

// At 50 the lower part doubles, so 63 gives 126. Level 64 gives 129 and not 128, because a second
// segment begins there and runs to 255. Negative values darken and keep 0 in place.
TEST(LutAdjust, BrightnessFiftyOnTheIdentity)
{
    std::vector<int32_t> v = identity();
    adjust_brightness(v.data(), 50);
    EXPECT_EQ(v[63], 126);
    EXPECT_EQ(v[64], 129);
    EXPECT_EQ(v[255], 255);
    std::vector<int32_t> zero = identity();
    adjust_brightness(zero.data(), 0);
    EXPECT_EQ(zero, identity());
    std::vector<int32_t> dark = identity();
    adjust_brightness(dark.data(), -50);
    EXPECT_LT(dark[100], 100);
    EXPECT_EQ(dark[0], 0);
}

TEST(LutAdjust, ContrastFiftyHasThreeRegions)
{
    std::vector<int32_t> v = identity();
    // Level 96 is 32 below the centre and lands at 128 - 64 = 64; level 159 is 31 above and lands
    // at 128 + 62 = 190. Outside these levels the curve goes on towards the ends.
    adjust_contrast(v.data(), 50);
    // Slope 2 through (128, 128) between 96 and 159.
    EXPECT_EQ(v[96], 64);
    EXPECT_EQ(v[128], 128);
    EXPECT_EQ(v[159], 190);
    EXPECT_LT(v[95], 64);
    EXPECT_GT(v[160], 190);
    std::vector<int32_t> flat = identity();
    // At -50 the slope is about one half around 128, so the range shrinks to 64 through 191.
    adjust_contrast(flat.data(), -50);
    EXPECT_EQ(flat[0], 64);
    EXPECT_EQ(flat[255], 191);
}

// The exponent is the requested gamma over the target gamma: 150 / 150 changes nothing and 180 /
// 150 = 1.2 darkens the middle while both ends stay.
TEST(LutAdjust, GammaAgainstTheTargetGamma)
{
    LUT_ADJUST_STRUCT_tag same;
    LUT_ADJUST_STRUCT_tag darker;
    for (int i = 0; i < 256; ++i) {
        same.red[i] = same.green[i] = same.blue[i] = i;
        darker.red[i] = darker.green[i] = darker.blue[i] = i;
    }
    adjust_rgb_strength_gamma(&same, 0, 0, 0, 150, 150);
    EXPECT_EQ(same.red[128], 128);
    adjust_rgb_strength_gamma(&darker, 0, 0, 0, 180, 150);
    EXPECT_LT(darker.red[128], 128);
    EXPECT_EQ(darker.red[0], 0);
    EXPECT_EQ(darker.red[255], 255);
    // round(255 * (128 / 255) ^ 1.2) = 112.
    EXPECT_NEAR(darker.red[128], 112, 1);
    // The first call left this table unchanged, so it can be used again. The red strength is
    // added, 100 + 10 = 110, and the green result is held at 0 instead of going negative.
    adjust_rgb_strength_gamma(&same, 10, -300, 0, 150, 150);
    EXPECT_EQ(same.red[100], 110);
    EXPECT_EQ(same.green[100], 0);
}

// The nodes must come back exactly, without rounding drift. The duty factor -1 means no scaling,
// and the fourth argument ends up in clearInkOff.
TEST(LutAdjust, NeutralAdjustmentReproducesEveryNode)
{
    Fixture f;
    ASSERT_EQ(QRVCmAdjustLut(&f.lut, &f.adjust, -1, 1, f.memory), QRV_OK);
    EXPECT_EQ(f.nodes(), f.original);
    EXPECT_EQ(f.lut.clearInkOff, 1);
}

TEST(LutAdjust, SaturationKeepsWhiteAndBlack)
{
    Fixture f;
    f.adjust.saturation = 50;
    ASSERT_EQ(QRVCmAdjustLut(&f.lut, &f.adjust, -1, 0, f.memory), QRV_OK);
    // The table inverts, so the first node (0, 0, 0) holds three times 255 and the last one three
    // times 0. Equal channels carry no saturation and must survive, while the coloured nodes have
    // to change.
    std::vector<uint8_t> after = f.nodes();
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 3), std::vector<uint8_t>(3, 255));
    EXPECT_EQ(std::vector<uint8_t>(after.end() - 3, after.end()), std::vector<uint8_t>(3, 0));
    EXPECT_NE(after, f.original);
}

// The duty factor counts in 1024ths. At 512 a node is halved with rounding: 127 gives (127 * 512 +
// 512) >> 10 = 64. At 2048 it doubles up to the limit: 127 gives 254 and 191 gives 255.
TEST(LutAdjust, DutyFactorScalesNodes)
{
    Fixture half;
    ASSERT_EQ(QRVCmAdjustLut(&half.lut, &half.adjust, 512, 0, half.memory), QRV_OK);
    Fixture twice;
    ASSERT_EQ(QRVCmAdjustLut(&twice.lut, &twice.adjust, 2048, 0, twice.memory), QRV_OK);
    for (size_t i = 0; i < half.original.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(half.lut.nodes[i], (half.original[i] * 512 + 512) >> 10);
        EXPECT_EQ(twice.lut.nodes[i], std::min(255, twice.original[i] * 2));
    }
    Fixture coded;
    // Scaling works on plain node values, so a LUT with this encoding is refused.
    coded.lut.encodeInfo = 2;
    EXPECT_EQ(QRVCmAdjustLut(&coded.lut, &coded.adjust, 512, 0, coded.memory), QRV_ERR_LUT_RESOURCE);
}

// Probes the first values outside the limits: 50 either way for brightness and blue, 100 to 300
// for gamma. With adjustIntent 2 the chroma is added to the saturation, and the sum is treated
// unevenly: 45 + 20 = 65 is cut to 50 and accepted, -65 is refused.
TEST(LutAdjust, RangeChecksAndChroma)
{
    struct Case {
        const char* name;
        void (*change)(CmStruct&, GRAPH_STRUCT&);
        int32_t expected;
    } cases[] = {
        {"brightness 51", [](CmStruct& a, GRAPH_STRUCT&) { a.brightness = 51; }, QRV_ERR_INIT_ARGUMENT},
        {"blue -51", [](CmStruct& a, GRAPH_STRUCT&) { a.blue = -51; }, QRV_ERR_INIT_ARGUMENT},
        {"gamma 99", [](CmStruct& a, GRAPH_STRUCT&) { a.gamma = 99; }, QRV_ERR_INIT_ARGUMENT},
        {"gamma 301", [](CmStruct& a, GRAPH_STRUCT&) { a.gamma = 301; }, QRV_ERR_INIT_ARGUMENT},
        {"saturation plus chroma above 50 is cut", [](CmStruct& a, GRAPH_STRUCT& g) { a.adjustIntent = 2; a.saturation = 45; g.chroma = 20; }, QRV_OK},
        {"saturation plus chroma below -50", [](CmStruct& a, GRAPH_STRUCT& g) { a.adjustIntent = 2; a.saturation = -45; g.chroma = -20; }, QRV_ERR_INIT_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Lives for one pass of the loop, like the fixture that points to it.
        GRAPH_STRUCT graph{};
        graph.gammaConvert[0] = 255;
        f.adjust.graph = &graph;
        c.change(f.adjust, graph);
        EXPECT_EQ(QRVCmAdjustLut(&f.lut, &f.adjust, -1, 0, f.memory), c.expected);
    }
    Fixture f;
    f.lut.dimension = 0;
    EXPECT_EQ(QRVCmAdjustLut(&f.lut, &f.adjust, -1, 0, f.memory), QRV_ERR_LUT_RESOURCE);
    // A four-dimensional LUT is left alone: the brightness of 99 isn't refused, the duty factor
    // isn't applied, and the call still succeeds.
    Fixture four;
    four.lut.dimension = 4;
    four.adjust.brightness = 99;
    EXPECT_EQ(QRVCmAdjustLut(&four.lut, &four.adjust, 512, 1, four.memory), QRV_OK);
    EXPECT_EQ(four.nodes(), four.original);
}

// The extended grey table survives a neutral adjustment with its values intact. An offset on red
// alone would tint the greys, and the LUT then comes back without the table.
TEST(LutAdjust, ExtendedGreyFollowsOrIsDropped)
{
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "red offset drops it" : "neutral keeps it");
        Fixture f;
        int32_t status = 0;
        auto* gray = QRVMemNew<ExGrayInfo>(f.memory, &status);
        gray->kind = 8;
        gray->pointCount = 3;
        gray->valueCount = 3;
        // Equal to the target gamma of the fixture's LUT.
        gray->gamma = 150;
        gray->pos[0] = 0, gray->pos[1] = 128, gray->pos[2] = 255;
        gray->values = QRVMemNew<int32_t>(f.memory, &status, 9);
        for (int i = 0; i < 9; ++i)
            gray->values[i] = 250 - 30 * i;
        f.lut.exGray = gray;
        if (dropped)
            f.adjust.red = 3;
        ASSERT_EQ(QRVCmAdjustLut(&f.lut, &f.adjust, -1, 0, f.memory), QRV_OK);
        if (dropped) {
            EXPECT_EQ(f.lut.exGray, nullptr);
        } else {
            ASSERT_NE(f.lut.exGray, nullptr);
            // Entry 4 is the middle channel of the middle point: 250 - 120 = 130.
            EXPECT_EQ(f.lut.exGray->values[4], 250 - 30 * 4);
        }
    }
}
