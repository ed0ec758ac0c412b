// Regridding the resource LUT onto the fixed 64-node grid: worked numbers, packing, the light-ink
// clean-up, the grey axis and the refusals.
#include <Lut3d.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Holds a source LUT, its node storage and the regridded result. Both structures start zeroed, so
// a test sets only the fields it is about.
struct Fixture : MemoryScope {
    Fixture()
    {
        std::memset(&lut, 0, sizeof(lut));
        std::memset(&out, 0, sizeof(out));
    }

    // A cubic LUT of n nodes per axis; value(r, g, b, c) fills the nodes.
    void make(int channels, std::vector<uint8_t> positions, uint8_t (*value)(int, int, int, int, const uint8_t*))
    {
        int n = static_cast<int>(positions.size());
        lut.channelCount = channels;
        lut.dimension = 3;
        // Equal gammas leave the curve straight, so the results follow from the node values alone.
        lut.dblGamma[0] = lut.dblGamma[1] = 100;
        for (int a = 0; a < 3; ++a) {
            lut.gridCount[a] = n;
            std::memcpy(lut.gridPos[a], positions.data(), n);
        }
        // The storage may move here, so lut.nodes is set again after filling; a second make() call
        // in one test is therefore fine. Red varies slowest and the channel fastest.
        nodes.assign(size_t(n) * n * n * channels, 0);
        for (int r = 0; r < n; ++r)
            for (int g = 0; g < n; ++g)
                for (int b = 0; b < n; ++b)
                    for (int c = 0; c < channels; ++c)
                        nodes[((size_t(r) * n + g) * n + b) * channels + c] = value(r, g, b, c, positions.data());
        lut.nodes = nodes.data();
    }
    int32_t run(int inkCount, std::vector<int32_t> codes)
    {
        return QRVSetLut3d(&out, &lut, inkCount, codes.data(), 64, memory);
    }
    // Reads packed word w of a node on the 64-node grid. Nodes take one or more words depending on
    // the channel count, and the first channel sits in the top byte.
    uint32_t word(int r, int g, int b, int w) const
    {
        return out.rebuild_lut[((size_t(r) * 64 + g) * 64 + b) * QRVLut3dWords(lut.channelCount) + w];
    }
    LutInfo lut;
    std::vector<uint8_t> nodes;
    HT_LUT_STRUCT_TAG out;
};

// Positions 0, 16, up to 240 and then 255, since 256 doesn't fit a byte and the last position has
// to be 255.
std::vector<uint8_t> seventeen()
{
    std::vector<uint8_t> p;
    for (int i = 0; i < 16; ++i)
        p.push_back(static_cast<uint8_t>(16 * i));
    p.push_back(255);
    return p;
}

} // namespace

TEST(Lut3d, FixedGridsAndPreTable)
{
    int32_t grid[64];
    // The marker value shows that an unsupported size such as 48 leaves the array untouched.
    std::fill(std::begin(grid), std::end(grid), -7);
    EXPECT_EQ(QRVGetLut3dGrid(grid, 48), 1);
    EXPECT_EQ(grid[0], -7);
    ASSERT_EQ(QRVGetLut3dGrid(grid, 32), 0);
    EXPECT_EQ(grid[27], 239);
    ASSERT_EQ(QRVGetLut3dGrid(grid, 64), 0);
    EXPECT_EQ(grid[8], 37);
    EXPECT_EQ(grid[58], 243);
    // Maps a colour value to its grid index times 256. Node 1 lies at 5, so value 5 gives 256;
    // value 1 is a fifth of the way, 51.2, and is stored as 52. The last node gives 63 * 256 =
    // 16128.
    int32_t pre[256];
    ASSERT_EQ(QRVGetPreTable(pre, grid, 64), 0);
    EXPECT_EQ(pre[0], 0);
    EXPECT_EQ(pre[1], 52);
    EXPECT_EQ(pre[5], 256);
    EXPECT_EQ(pre[255], 16128);
    EXPECT_EQ(QRVGetPreTable(nullptr, grid, 64), 1);
}

// Every node holds its own red position, so interpolation must return the position of the new
// node. Node 8 lies at 37, between the source positions 32 and 48, and must give 37 whatever green
// and blue are.
TEST(Lut3d, IdentityGammaReproducesTheRedPosition)
{
    Fixture f;
    f.make(1, seventeen(), [](int r, int, int, int, const uint8_t* p) { return p[r]; });
    ASSERT_EQ(f.run(1, {0}), QRV_OK);
    EXPECT_EQ(f.word(8, 3, 60, 0) >> 24, 37u);
    EXPECT_EQ(f.word(58, 0, 0, 0) >> 24, 243u);
    EXPECT_EQ(f.word(63, 63, 63, 0) >> 24, 255u);
    EXPECT_EQ(f.word(0, 63, 63, 0), 0u);
    EXPECT_EQ(f.out.rebuild_lut_words, f.out.rebuild_lut);
    EXPECT_EQ(f.out.pre_table[255], 16128);
}

// Seven inks need a LUT of eight channels: seven channels are refused, and so are four inks with
// eight channels.
TEST(Lut3d, InkCountMustFitTheChannels)
{
    Fixture f;
    f.make(7, {0, 255}, [](int, int, int, int c, const uint8_t*) { return static_cast<uint8_t>(c); });
    EXPECT_EQ(f.run(7, {1, 2, 3, 0, 4, 5, 6}), QRV_ERR_LUT_CHANNELS);
    f.make(8, {0, 255}, [](int, int, int, int c, const uint8_t*) { return static_cast<uint8_t>(10 + c); });
    ASSERT_EQ(f.run(7, {1, 2, 3, 0, 4, 5, 6}), QRV_OK);
    // c4, c6, c5, c7 in the second word.
    EXPECT_EQ(f.word(5, 5, 5, 1), (14u << 24) | (16u << 16) | (15u << 8) | 17u);
    EXPECT_EQ(f.run(4, {1, 2, 3, 0}), QRV_ERR_LUT_CHANNELS);
}

// All channels hold 1 except c4, which holds 2. The clean-up may remove a 1 but must leave the 2.
TEST(Lut3d, LightInkCleanUpClearsOnlyValuesOfOne)
{
    Fixture f;
    auto ones = [](int, int, int, int c, const uint8_t*) { return static_cast<uint8_t>(c == 4 ? 2 : 1); };
    f.make(6, {0, 255}, ones);
    ASSERT_EQ(f.run(6, {1, 2, 3, 0, 4, 5}), QRV_OK);
    // c0 and c2 cleared, c1 and c3 kept in word 0; c4 (2) kept, c5 cleared in word 1.
    EXPECT_EQ(f.word(9, 9, 9, 0), (0u << 24) | (1u << 16) | (0u << 8) | 1u);
    EXPECT_EQ(f.word(9, 9, 9, 1), 2u << 24);

    // With four channels the same function gives 1 everywhere, and nothing is cleared although ink
    // codes 4 and 5 are present.
    Fixture four;
    four.make(4, {0, 255}, ones);
    ASSERT_EQ(four.run(4, {1, 2, 4, 5}), QRV_OK);
    EXPECT_EQ(four.word(9, 9, 9, 0), 0x01010101u);
}

// The cube is all zeros, so any other value must come from the grey table. It applies only where
// the three indices are equal: node (8, 8, 9) stays 0.
TEST(Lut3d, GreyAxisFromTheExtendedGreyTable)
{
    Fixture f;
    f.make(4, {0, 255}, [](int, int, int, int, const uint8_t*) { return uint8_t(0); });
    ExGrayInfo gray{};
    gray.kind = 8;
    gray.pointCount = 3;
    gray.valueCount = 4;
    gray.pos[0] = 0;
    gray.pos[1] = 37;  // grid index 8 exactly
    gray.pos[2] = 255;
    // One row of four channel values per point. Point 1 sits exactly on node 8, so its row 9, 8,
    // 7, 6 appears without interpolation.
    int32_t values[12] = {200, 100, 50, 7, 9, 8, 7, 6, 0, 0, 0, 0};
    gray.values = values;
    f.lut.exGray = &gray;
    ASSERT_EQ(f.run(4, {1, 2, 3, 0}), QRV_OK);
    EXPECT_EQ(f.word(8, 8, 8, 0), 0x09080706u);
    EXPECT_EQ(f.word(0, 0, 0, 0), (200u << 24) | (100u << 16) | (50u << 8) | 7u);
    EXPECT_EQ(f.word(8, 8, 9, 0), 0u);
    gray.kind = 7;
    EXPECT_EQ(f.run(4, {1, 2, 3, 0}), QRV_ERR_BAD_OBJECT);
}

TEST(Lut3d, Refusals)
{
    Fixture f;
    f.make(1, seventeen(), [](int r, int, int, int, const uint8_t* p) { return p[r]; });
    f.lut.dblGamma[0] = 100;
    // The second gamma is above the first, which is refused; 180 with 120 is accepted in the last
    // test.
    f.lut.dblGamma[1] = 120;
    EXPECT_EQ(f.run(1, {0}), QRV_ERR_BAD_OBJECT);
    f.lut.dblGamma[1] = 0;
    f.lut.dblGamma[0] = 0;
    EXPECT_EQ(f.run(1, {0}), QRV_ERR_BAD_OBJECT);  // a double gamma of 0 would divide by zero
    f.lut.dblGamma[0] = f.lut.dblGamma[1] = 100;
    EXPECT_EQ(QRVSetLut3d(&f.out, &f.lut, 1, std::vector<int32_t>{0}.data(), 48, f.memory), QRV_ERR_BAD_OBJECT);
    // The last grid position must be 255, otherwise the top of the range would lie outside the
    // table.
    f.lut.gridPos[0][16] = 250;
    EXPECT_EQ(f.run(1, {0}), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVSetLut3d(nullptr, &f.lut, 1, nullptr, 64, f.memory), QRV_ERR_BAD_OBJECT);
}

// Unequal gammas bend the curve between the ends, so the test fixes only 0 and 255 and asks that a
// middle node lie strictly between them.
TEST(Lut3d, DoubleGammaCurveKeepsTheEnds)
{
    Fixture f;
    f.make(1, {0, 255}, [](int r, int, int, int, const uint8_t*) { return uint8_t(r ? 255 : 0); });
    f.lut.dblGamma[0] = 180;
    f.lut.dblGamma[1] = 120;
    ASSERT_EQ(f.run(1, {0}), QRV_OK);
    EXPECT_EQ(f.word(0, 0, 0, 0) >> 24, 0u);
    EXPECT_EQ(f.word(63, 0, 0, 0) >> 24, 255u);
    uint32_t mid = f.word(31, 0, 0, 0) >> 24;
    EXPECT_GT(mid, 0u);
    EXPECT_LT(mid, 255u);
}
