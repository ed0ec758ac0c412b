// The resource builders: matrices, the dither resource's bit stream, host records, and the
// resource set on disk.
#include <halftone/tools/DitherBuilder.h>
#include <halftone/tools/HostRecordBuilder.h>
#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SyntheticResources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <unistd.h>

using namespace stipplex::tools;

namespace {

// Pins the exact output of the builders, so that a change in layout shows up as a changed byte.
// Small inputs are built in memory and read back at fixed positions, while larger matrices are
// checked by property through isPermutation(). The last test sends a whole set through a file and
// compares it with the original.
bool isPermutation(const Matrix& m)
{
    std::vector<uint32_t> sorted = m.values;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, rank i must sit at index i. A duplicate or a gap breaks this: {0, 0, 2} fails
    // at index 1.
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != i)
            return false;
    }
    return true;
}

} // namespace

TEST(Builders, MatricesAreRankPermutations)
{
    Matrix bayer = bayerMatrix(4);
    ASSERT_EQ(bayer.width, 4);
    EXPECT_EQ(bayer.values, (std::vector<uint32_t>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
    Matrix cluster = voidAndClusterMatrix(16);
    EXPECT_EQ(cluster.values.size(), 256u);
    EXPECT_TRUE(isPermutation(cluster));
    // A second call must give the same matrix, so the generator has to be deterministic.
    EXPECT_EQ(voidAndClusterMatrix(16).values, cluster.values);
    // Index 12 holds rank 15, the highest, which must reach the full scale value exactly.
    EXPECT_EQ(scaled(bayer, 4080).values[12], 4080u);
    EXPECT_EQ(scaled(bayer, 4080).values[0], 0u);
}

TEST(Builders, DitherResourcePacksValuesLowBitsFirst)
{
    DitherResourceBuilder b;
    b.matrix = {4, 2, {0, 1, 2, 3, 4, 5, 6, 7}};
    Bytes bytes = b.build();
    // Eight 12-bit values pack into 96 bits, or 12 bytes, after the 32-byte header.
    ASSERT_EQ(bytes.size(), 32u + 12u);
    EXPECT_EQ(bytes[9], 2);
    EXPECT_EQ(bytes[10], 32);
    EXPECT_EQ(bytes[12], 4);
    EXPECT_EQ(bytes[14], 2);
    EXPECT_EQ(bytes[22], 1);
    EXPECT_EQ(bytes[23], 4);
    // Value 0 then value 1: 00, 10, 00; values 2 and 3: 02, 30, 00.
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 38), (Bytes{0x00, 0x10, 0x00, 0x02, 0x30, 0x00}));
    b.offsets = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    Bytes withOffsets = b.build();
    EXPECT_EQ(withOffsets[26], 25);
    EXPECT_EQ(withOffsets[32], 1);
    // The offsets are eight 16-bit values from byte 32, low byte first, so the last one lies at 32
    // + 7 * 2 = 46.
    EXPECT_EQ(withOffsets[46], 8);
    Bytes sw = ditherSwitchResource({10, 11, 12, 13});
    EXPECT_EQ(sw[8], 1);
    EXPECT_EQ(sw[9], 4);
    EXPECT_EQ(sw[16], 10);
    EXPECT_EQ(sw[0], 24);
}

TEST(Builders, OptionListLayout)
{
    OptionList options;
    options.addInt(1, 180).addInts(769, {512}).addNull(768);
    const auto* block = static_cast<const uint8_t*>(options.data());
    int32_t count;
    std::memcpy(&count, block, 4);
    EXPECT_EQ(count, 3);
    int32_t id;
    const int32_t* value;
    // Entries start at byte 8 and take 16 bytes each, with the id at +0 and a value pointer at +8.
    // The third entry's pointer is therefore at 8 + 2 * 16 + 8 = 48.
    std::memcpy(&id, block + 8, 4);
    std::memcpy(&value, block + 16, 8);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(*value, 180);
    std::memcpy(&id, block + 24, 4);
    std::memcpy(&value, block + 32, 8);
    EXPECT_EQ(id, 769);
    // addInts() puts the number of values ahead of them, whereas addInt() points straight at its
    // value.
    EXPECT_EQ(value[0], 1);
    EXPECT_EQ(value[1], 512);
    std::memcpy(&value, block + 48, 8);
    EXPECT_EQ(value, nullptr);
}

TEST(Builders, ResourceSetRoundTripsThroughAPropertyList)
{
    SyntheticResources resources;
    resources.compressed = true;
    ResourceSet set = resources.build();
    // A negative number checks that the sign survives as a dictionary key.
    set.set(-5, {1, 2, 3});
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("stipplex-set-" + std::to_string(::getpid()) + ".plist");
    ASSERT_TRUE(set.writeFile(file));
    auto read = ResourceSet::readFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->resources(), set.resources());
    platform::Value dictionary = set.dictionary();
    EXPECT_TRUE(dictionary.get("-5").isData());
    EXPECT_TRUE(dictionary.get("0").isData());
}
