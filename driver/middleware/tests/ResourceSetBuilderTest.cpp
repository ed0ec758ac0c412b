// The synthetic resource sets: their encoding and their table layouts.
#include "HostServices.h"

#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

using linewright::LocalArea;
using linewright::ResourceSetBuilder;
using linewright::ResourceValues;

TEST(LinewrightResources, ValuesAreEncodedBigEndian)
{
    // Each value takes two bytes, high byte first, and negatives are in two's complement: -2 is
    // 0xFFFE.
    EXPECT_EQ(ResourceSetBuilder::encode({0x1234, -2, 0}), (std::vector<uint8_t>{0x12, 0x34, 0xFF, 0xFE, 0, 0}));
}

TEST(LinewrightResources, TableLayouts)
{
    EXPECT_EQ(ResourceSetBuilder::counted({5, 6}), (ResourceValues{2, 5, 6}));
    EXPECT_EQ(ResourceSetBuilder::countedRows({{1, 2}, {3, 4}}), (ResourceValues{2, 1, 2, 3, 4}));
    // The leading 3 is the width of the longest row. Shorter rows are filled up with zeros, so {4}
    // becomes 4, 0, 0.
    EXPECT_EQ(ResourceSetBuilder::widthRows({{1, 2, 3}, {4}}), (ResourceValues{3, 1, 2, 3, 4, 0, 0}));
    // After the number of patterns, each one is stored as its key, its length and its values: 7,
    // 2, 1, 2 and then 9, 1, 3.
    EXPECT_EQ(ResourceSetBuilder::patternTable({{7, {1, 2}}, {9, {3}}}), (ResourceValues{2, 7, 2, 1, 2, 9, 1, 3}));
    EXPECT_EQ(ResourceSetBuilder::qualityTable({{1000, 3, {4, 5}}}), (ResourceValues{1, 1000, 3, 2, 4, 5}));
    const ResourceValues blocks = ResourceSetBuilder::sixPhaseBlocks({{4, std::vector<ResourceValues>(6, {1})}});
    // Three header values, six rows padded to 15 values and the closing -1 make 94.
    ASSERT_EQ(blocks.size(), 3u + 6 * 15 + 1);
    EXPECT_EQ((ResourceValues{blocks[0], blocks[1], blocks[2], blocks[3], blocks[4]}), (ResourceValues{4, 6, 15, 1, 0}));
    EXPECT_EQ(blocks.back(), -1);
}

TEST(LinewrightResources, MaskSourcesCoverEveryBlock)
{
    for (int bits : {1, 2}) {
        const ResourceValues source = ResourceSetBuilder::maskSource(bits);
        // One leading value and 26 tables of 256 entries make 6657. The one-column tables start
        // after 20 of them, at 1 + 20 * 256 = 5121.
        ASSERT_EQ(source.size(), 6657u);
        // The odd dots are the lower pixel of each pair: bits 0, 2, 4 and 6 at one bit a pixel,
        // and the low two bits of each nibble at two.
        const int16_t odd = bits == 1 ? 0x55 : 0x33;
        EXPECT_EQ(source[1 + 0xFF], 0xF0);           // two passes, row 0, column 0: odd dots, left half
        EXPECT_EQ(source[1 + 256 + 0xFF], 0x0F);     // column 1: the right half
        EXPECT_EQ(source[1 + 512 + odd], 0);         // row 1 prints none of the odd dots
        EXPECT_EQ(source[5121 + 0xFF], odd);         // one column: row 0 keeps the odd dots in place
        EXPECT_EQ(source[5121 + odd], odd);          // and is idempotent, as a permutation must be
        // Entries are 16 bits wide but stand for output bytes. The test also catches negative
        // values, whose high bits are set.
        for (int16_t value : source)
            EXPECT_EQ(value & ~0xFF, 0);
    }
}

TEST(LinewrightResources, PresetsHoldEveryResourceTheMiddlewareReads)
{
    for (const ResourceSetBuilder& set : {ResourceSetBuilder::bandPrinting(), ResourceSetBuilder::interleaved(),
             ResourceSetBuilder::twoPassMasked()}) {
        // The comparison works both ways: the four unused numbers must be absent, just as the
        // others must be present.
        for (int number = 1000; number <= 1021; ++number) {
            const bool unused = number == 1008 || number == 1009 || number == 1017 || number == 1019;
            EXPECT_EQ(set.has(number), !unused) << number;
        }
    }
}

TEST(LinewrightResources, TheDictionaryReadsBackAsTheValues)
{
    const ResourceSetBuilder set = ResourceSetBuilder::twoPassMasked();
    LocalArea area(set);
    for (const auto& [number, values] : set.resources()) {
        SCOPED_TRACE(number);
        int32_t count = 0;
        // The values have gone through the encoded dictionary and back. The vector is built with
        // the returned count, so a wrong length fails the comparison as well as a wrong value.
        int16_t* copy = FB_GetResource(number, area.local, &count);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ResourceValues(copy, copy + count), values);
        FB_ReleaseResource(copy, area.local);
    }
}
