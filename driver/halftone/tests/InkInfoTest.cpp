// Ink line buffers and the noise generator.
#include <InkInfo.h>
#include <QrvStatus.h>
#include <Rand.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

namespace {

// Ink buffers for a line of the given capacity, four inks unless a test asks otherwise. The memory
// scope stays available for further calls in the test.
struct Buffers : MemoryScope {
    explicit Buffers(unsigned capacity = 100, int inks = 4)
    {
        int32_t status = 0;
        info = QRVInitInkInfo(capacity, inks, memory, &status);
        EXPECT_EQ(status, QRV_OK);
    }
    INK_INFO* info;
};

} // namespace

TEST(InkInfo, SizesAndInkCountLimits)
{
    Buffers b;
    EXPECT_EQ(b.info->stride, 56);
    // Lines lie one after another at stride distance, counted in 32-bit words: ink 2 starts at 2 *
    // 56 = 112.
    EXPECT_EQ(QRVGetInkBuffer(b.info, 2), b.info->lines + 112);
    EXPECT_EQ(QRVCheckInkInfo(b.info), 0);
    EXPECT_EQ(QRVCheckInkInfo(nullptr), 1);
    int32_t status = 0;
    // These are the first counts outside the valid range of 1 to 10; the call with 10 below must
    // succeed.
    for (int inks : {0, 11}) {
        EXPECT_EQ(QRVInitInkInfo(100, inks, b.memory, &status), nullptr);
        EXPECT_EQ(status, QRV_ERR_UNSUPPORTED);
    }
    EXPECT_NE(QRVInitInkInfo(100, 10, b.memory, &status), nullptr);
    EXPECT_EQ(QRVInitInkInfo(100, 4, nullptr, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
}

// A word holds two pixels. Pixel 5 is the odd one of word 5 / 2 = 2 and owns the second and fourth
// bytes, so BB and DD are written while 11 and 33 stay. The edge bit has the word's number, 2.
// Clearing pixel 4 then zeroes only the first and third bytes.
TEST(InkInfo, OnePixelTouchesOnlyItsBytesAndEdgeBit)
{
    Buffers b;
    for (int k = 0; k < 4; ++k)
        QRVGetInkBuffer(b.info, k)[2] = 0x11223344;
    const uint32_t values[4] = {0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD};
    ASSERT_EQ(QRVSetInk1Pix(b.info, values, 5), QRV_OK);
    EXPECT_EQ(QRVGetInkBuffer(b.info, 3)[2], 0x11BB33DDu);
    EXPECT_EQ(b.info->edges[0], 1u << 2);
    ASSERT_EQ(QRVSetDummy(b.info, 4), QRV_OK);
    EXPECT_EQ(QRVGetInkBuffer(b.info, 0)[2], 0x00BB00DDu);
}

// One edge bit covers two pixels and the end is exclusive: 10 to 20 sets bits 5 to 9, which is
// 0x3E0. A new range replaces the old one.
TEST(InkInfo, EdgeRangesAndLeftBits)
{
    Buffers b(200);
    QRVSetInkInfoEdge(b.info, 10, 20);
    EXPECT_EQ(b.info->edges[0], 0x3E0u);
    QRVSetInkInfoEdge(b.info, 0, 4);
    EXPECT_EQ(b.info->edges[0], 0x3u);
    // Bits 35 to 64 are set, which is bit 3 upward in word 1 and bit 0 in word 2.
    QRVSetInkInfoEdge(b.info, 70, 130);
    EXPECT_EQ(b.info->edges[1], 0xFFFFFFF8u);
    EXPECT_EQ(b.info->edges[2], 0x1u);
    // The result keeps the bits of the pixel's own word up to and including its bit. Pixel 75 is
    // bit 5 of word 1, so bits 3 to 5 remain: 0x38.
    EXPECT_EQ(QRVGetEdgeUnitLeftVal(b.info, 69), 0u);
    EXPECT_EQ(QRVGetEdgeUnitLeftVal(b.info, 71), 0x8u);
    EXPECT_EQ(QRVGetEdgeUnitLeftVal(b.info, 75), 0x38u);
    EXPECT_EQ(QRVGetEdgeUnitLeftVal(b.info, 63), 0u);
    // A range that ends before it starts changes nothing.
    QRVSetInkInfoEdge(b.info, 20, 10);
    EXPECT_EQ(b.info->edges[2], 0x1u);
}

TEST(InkInfo, OutputOrder)
{
    Buffers b;
    EXPECT_EQ(QRVGetOutInkOrder(b.info, 2), 2);
    EXPECT_EQ(QRVGetOutInkOrder(b.info, -1), -1);
    EXPECT_EQ(QRVGetOutInkOrder(b.info, 4), -1);
    // The 10 is no valid ink, so the call returns 1 and position 2 keeps its former value, while
    // the valid entries are still taken over.
    const int order[4] = {3, 2, 10, 0};
    EXPECT_EQ(QRVSetOutInkOrder(b.info, order), 1);
    EXPECT_EQ(QRVGetOutInkOrder(b.info, 0), 3);
    EXPECT_EQ(QRVGetOutInkOrder(b.info, 2), 2);
}

TEST(Rand, SeedVectorsAndStartValues)
{
    MemoryScope scope;
    int32_t status = 0;
    MPS_RAND_STRUCT* rand = QRVInitRand(scope.memory, &status);
    ASSERT_NE(rand, nullptr);
    for (uint32_t expected : {0x234a0147u, 0x8799b659u, 0x595e0960u, 0x7c393a00u})
        EXPECT_EQ(QRVGetRandUint32(rand), expected);
    // Reseeding restarts the sequence that a new generator begins with.
    QRVSetRandSeed(rand);
    EXPECT_EQ(QRVGetHtStartRand(rand), 0x234a0147u);
    QRVSetRandSeed(rand);
    EXPECT_EQ(QRVGetRandUint32(rand), 0x234a0147u);

    // Read as signed numbers, 0x00800000 and its negative lie too close to zero and are pushed
    // outward, the first by 0x07ffffff. Plus and minus 0x01000000 are the nearest values here that
    // pass unchanged.
    struct Case {
        uint32_t drawn, expected;
    } cases[] = {{0x00800000u, 0x087fffffu}, {0xff800000u, 0xf77fffffu}, {0x01000000u, 0x01000000u},
        {0xff000000u, 0xff000000u}};
    for (const Case& c : cases) {
        // Make the next step produce `drawn`: with w1 = w3 = 0 and w2 < 2^31, the step returns w0 >> 29
        // mixed in, so set the words to give it directly.
        MPS_RAND_STRUCT r{0, c.drawn >> 3, 0, 0};
        r.w0 = (c.drawn & 7u) << 29;
        EXPECT_EQ(QRVGetHtStartRand(&r), c.expected) << std::hex << c.drawn;
    }
    EXPECT_EQ(QRVGetRandUint32(nullptr), 0u);
    EXPECT_EQ(QRVGetHtStartRand(nullptr), 0u);
}
