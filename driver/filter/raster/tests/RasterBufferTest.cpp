// The band record and the band buffer: limits, reads, discards and compaction.
#include <driver/filter/raster/CRaster.h>
#include <driver/filter/raster/CRasterDataBuffer.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Values count up from start and wrap after 255, so within the first 256 bytes a value read back
// tells its position. In counting(1000) byte 256 is 0 again.
std::vector<std::uint8_t> counting(std::size_t size, std::uint8_t start = 0)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

} // namespace

TEST(CRasterTest, AllocatesPackedZeroedRows)
{
    CRaster raster;
    // Five pixels of four one-byte components make a row of 20 bytes without padding, and three
    // such rows make 60.
    SRasterInfo info{8, 4, SRasterInfo::kFormatAlphaLast, 0, 5, 3};
    ASSERT_EQ(raster.OnInitialize(info, 1), kDriverNoErr);
    EXPECT_EQ(raster.GetRowBytes(), 20u);
    ASSERT_EQ(raster.GetSize(), 60u);
    EXPECT_TRUE(std::all_of(raster.GetBuffer(), raster.GetBuffer() + 60, [](std::uint8_t b) { return b == 0; }));

    CRaster described;
    EXPECT_EQ(described.OnInitialize(info, 0), kDriverNoErr);
    EXPECT_EQ(described.GetBuffer(), nullptr) << "without allocation only the description is kept";
    CRaster empty;
    // The last field is the number of rows: with none there is nothing to allocate, and the
    // request fails instead of giving an empty buffer.
    EXPECT_EQ(empty.OnInitialize(SRasterInfo{8, 4, 5, 0, 5, 0}, 1), kDriverMemFullErr);
}

// Filling the buffer exactly to kFullLimit is still allowed: 1000 unread bytes plus kFullLimit -
// 1000 fit, one byte more does not.
TEST(CRasterDataBufferTest, FullLimitIsExact)
{
    CRasterDataBuffer buffer;
    ASSERT_EQ(buffer.OnInitialize(16), kDriverNoErr);
    auto bytes = counting(1000);
    ASSERT_EQ(buffer.Append(bytes.data(), 1000), kDriverNoErr);
    EXPECT_FALSE(buffer.IsBufferFull(CRasterDataBuffer::kFullLimit - 1000));
    EXPECT_TRUE(buffer.IsBufferFull(CRasterDataBuffer::kFullLimit - 999));
    EXPECT_TRUE(buffer.HasRaster(1000));
    EXPECT_FALSE(buffer.HasRaster(1001));
}

TEST(CRasterDataBufferTest, ReadsInOrderAndRefusesMoreThanUnread)
{
    CRasterDataBuffer buffer;
    ASSERT_EQ(buffer.OnInitialize(4), kDriverNoErr);
    auto bytes = counting(12);
    ASSERT_EQ(buffer.Append(bytes.data(), 12), kDriverNoErr);
    std::uint8_t out[12] = {};
    ASSERT_EQ(buffer.Read(4, out), kDriverNoErr);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 3);
    // Twelve bytes less the four read leave eight, so nine is the smallest request that must fail.
    EXPECT_EQ(buffer.Read(9, out), kDriverParamErr);
    EXPECT_EQ(buffer.GetUsableLength(), 8u) << "a refused read takes nothing";
    ASSERT_EQ(buffer.Read(8, out), kDriverNoErr) << "exactly the unread count";
    EXPECT_EQ(out[7], 11);
    EXPECT_EQ(buffer.GetUsableLength(), 0u);
}

TEST(CRasterDataBufferTest, DiscardDropsTheNextUnreadBytes)
{
    CRasterDataBuffer buffer;
    ASSERT_EQ(buffer.OnInitialize(4), kDriverNoErr);
    auto bytes = counting(20);
    ASSERT_EQ(buffer.Append(bytes.data(), 20), kDriverNoErr);
    std::uint8_t out[8] = {};
    ASSERT_EQ(buffer.Read(6, out), kDriverNoErr);
    // Six read and four dropped leave 10 of 20. As each byte equals its index, the next value read
    // must be 10.
    ASSERT_EQ(buffer.Discard(4), kDriverNoErr);
    EXPECT_EQ(buffer.GetUsableLength(), 10u);
    ASSERT_EQ(buffer.Read(2, out), kDriverNoErr);
    EXPECT_EQ(out[0], 10) << "bytes 6 to 9 were dropped";
    EXPECT_EQ(out[1], 11);
    // Eight bytes are left, and asking for 100 still succeeds.
    ASSERT_EQ(buffer.Discard(100), kDriverNoErr);
    EXPECT_EQ(buffer.GetUsableLength(), 0u) << "at most the unread bytes go";
}

TEST(CRasterDataBufferTest, ReadsAcrossBlocksAndGivesEachBackOnceTaken)
{
    // Three bands: one copied, two lent. A band goes, or back to its lender, when its last byte has
    // been read or dropped, and not before.
    CRasterDataBuffer buffer;
    ASSERT_EQ(buffer.OnInitialize(4), kDriverNoErr);
    auto first = counting(8), lentA = counting(24), lentB = counting(40);
    std::vector<int> given;
    ASSERT_EQ(buffer.Append(first.data(), 8), kDriverNoErr);
    // The lent pointers start 8 and 16 bytes into their arrays so that the values carry on from
    // the copied band: 0 to 7, 8 to 15, 16 to 23. A byte's value is then its position in the whole
    // stream, across all three bands.
    ASSERT_EQ(buffer.Lend(lentA.data() + 8, 8, [&] { given.push_back(1); }), kDriverNoErr);
    ASSERT_EQ(buffer.Lend(lentB.data() + 16, 8, [&] { given.push_back(2); }), kDriverNoErr);
    EXPECT_EQ(buffer.GetUsableLength(), 24u);
    EXPECT_EQ(buffer.GetBlockCount(), 3u);
    std::uint8_t out[24] = {};
    // Twelve bytes are the whole copied band and half of the first lent one. The read position of
    // 4 checked below counts within the band now in front, not from the start of the stream.
    ASSERT_EQ(buffer.Read(12, out), kDriverNoErr);
    EXPECT_EQ(out[7], 7);
    EXPECT_EQ(out[8], 8) << "the lent bytes follow the copied ones";
    EXPECT_EQ(out[11], 11);
    EXPECT_EQ(buffer.GetBlockCount(), 2u) << "the copied band went once read";
    EXPECT_EQ(buffer.GetReadPosition(), 4u);
    EXPECT_TRUE(given.empty()) << "half of the first lent band is still unread";
    // Six bytes are the last four of the first lent band and two of the next, so one call gives
    // back one band and stops inside another.
    ASSERT_EQ(buffer.Discard(6), kDriverNoErr);
    EXPECT_EQ(given, std::vector<int>{1}) << "dropping its rest gives it back";
    // Takes the remaining values 18 to 23, which empties the queue and gives back the second lent
    // band.
    ASSERT_EQ(buffer.Read(6, out), kDriverNoErr);
    EXPECT_EQ(out[0], 18) << "the next band's first two bytes were dropped";
    EXPECT_EQ(given, (std::vector<int>{1, 2}));
    EXPECT_EQ(buffer.GetBlockCount(), 0u);
    ASSERT_EQ(buffer.Lend(lentA.data(), 4, [&] { given.push_back(3); }), kDriverNoErr);
    buffer.Clear();
    EXPECT_EQ(given, (std::vector<int>{1, 2, 3})) << "a band never read is given back when the buffer drops it";
    // A null pointer is refused before a block is queued, so the buffer takes on nothing to give
    // back.
    EXPECT_EQ(buffer.Lend(nullptr, 4, [] {}), kDriverParamErr);
}
