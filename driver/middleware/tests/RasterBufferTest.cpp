// Storing rows into raster buffers, the ring index and writes that cannot find room.
#include "FbInstanceFixture.h"
#include "PassDriver.h"
#include "RasterBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace linewright {
namespace {

struct Stored {
    std::vector<uint8_t> row;
    uint32_t leading = 0, trailing = 0;
    uint8_t empty = 0;
    int32_t ok = 0;
};

// The row is filled with 0xEE beforehand, so any byte that is not written stays visible, including
// the blanks at both ends.
Stored store(const std::vector<uint8_t>& data, uint32_t rowLength, uint32_t leftBlank, int32_t shift)
{
    Stored s;
    s.row.assign(rowLength, 0xEE);
    s.ok = SaveDataToMem(s.row.data(), rowLength, data.data(), leftBlank, static_cast<uint32_t>(data.size()), shift,
        &s.leading, &s.trailing, &s.empty);
    return s;
}

TEST(LinewrightRaster, BlankCountsOfStoredRows)
{
    const Stored plain = store({0x00, 0x00, 0x7F, 0x00}, 16, 2, 0);
    // Two blank bytes plus two zero data bytes make 4 leading, and 16 - 5 = 11 trailing bytes
    // follow the 0x7F, the zero data byte among them.
    ASSERT_EQ(plain.ok, 1);
    EXPECT_EQ(plain.leading, 4u);
    EXPECT_EQ(plain.trailing, 11u);
    EXPECT_EQ(plain.empty, 0);
    EXPECT_EQ(plain.row[4], 0x7F);
    EXPECT_EQ(plain.row[15], 0x00);

    const Stored shifted = store({0x80}, 16, 0, 3);
    ASSERT_EQ(shifted.ok, 1);
    // Shifted right by 3, 0x80 becomes 0x10 and the carry byte is 0. That byte still counts as
    // part of the data, so 14 bytes trail and not 15.
    EXPECT_EQ(shifted.row[0], 0x10);
    EXPECT_EQ(shifted.row[1], 0x00);
    EXPECT_EQ(shifted.trailing, 14u);  // the fill after the carry byte

    const Stored blank = store({0, 0, 0}, 16, 1, 0);
    EXPECT_EQ(blank.empty, 1);
    // A row without dots reports the full row length on both sides instead of splitting it.
    EXPECT_EQ(blank.leading, 16u);
    EXPECT_EQ(blank.trailing, 16u);
}

TEST(LinewrightRaster, RowsThatWouldReachPastTheRowFail)
{
    EXPECT_EQ(store(std::vector<uint8_t>(16, 1), 16, 0, 0).ok, 1);
    // One blank byte and 16 data bytes need 17, one more than the row has.
    EXPECT_EQ(store(std::vector<uint8_t>(16, 1), 16, 1, 0).ok, 0);
    EXPECT_EQ(store(std::vector<uint8_t>(16, 1), 16, 0, 1).ok, 0);  // the carry byte has no room
    // A negative shift is refused even though the data would fit.
    EXPECT_EQ(store({1}, 16, 0, -1).ok, 0);
}

TEST(LinewrightRaster, MirroredRowsAreReversed)
{
    std::vector<uint8_t> row(8, 0xEE);
    uint32_t leading = 0, trailing = 0;
    uint8_t empty = 0;
    const uint8_t data[] = {0x80, 0x03};
    ASSERT_EQ(SaveDataToMemRev(row.data(), 8, 1, 1, data, 0, 2, 0, &leading, &trailing, &empty), 1);
    // Byte order and bit order are both reversed: 0x03 comes first as 0xC0, then 0x80 as 0x01,
    // with one blank byte at the right end.
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xC0, 0x01, 0}));
    EXPECT_EQ(leading, 5u);
    EXPECT_EQ(trailing, 1u);
}

TEST(LinewrightRaster, BufferClassIsNeverNegative)
{
    FbInstanceFixture f;
    f.fb->init.nozzlePitch = 2;
    // In C++ -3 % 2 is -1, which would be unusable as an index, so the class has to be brought
    // back to 1.
    EXPECT_EQ(FBGetBuffOffset(f.fb, -3), 1);
    EXPECT_EQ(FBGetBuffOffset(f.fb, -4), 0);
    EXPECT_EQ(FBGetBuffOffset(f.fb, 7), 1);
}

// An index of two classes with three entries each, filled by the ring's own search.
struct Ring : FbInstanceFixture {
    Ring()
    {
        fb->init.nozzlePitch = 2;
        fb->init.planeCount = 1;
        fb->init.rowLength = 8;
        for (int32_t& cursor : fb->searchCursor)
            cursor = -1;
        // Six entries over two classes give three each; the slot calculation in the ring test
        // relies on that.
        EXPECT_EQ(FB_BuffInit(fb, 6, 8), 1);
    }
    ~Ring() { FbFreeRasterBuffers(fb); }
    RASTERIDX_REC* put(int32_t raster)
    {
        RASTERIDX_REC* entry = FB_SpaceSearch(fb, raster);
        if (entry) {
            // The search only hands out an entry. Setting the raster and clearing isFree claims
            // it; until then a later search could return the same one.
            entry->raster = raster;
            entry->isFree = 0;
        }
        return entry;
    }
};

TEST(LinewrightRaster, RingFindsRastersByNumberWithinTheirClass)
{
    Ring ring;
    // Rasters -3 to 2 fill both classes exactly: -3, -1 and 1 are odd, -2, 0 and 2 are even.
    for (int32_t r = -3; r <= 2; ++r)
        ASSERT_NE(ring.put(r), nullptr) << r;
    for (int32_t r = -3; r <= 2; ++r) {
        RASTERIDX_REC* entry = FB_IndexSearch(ring.fb, r);
        ASSERT_NE(entry, nullptr) << r;
        EXPECT_EQ(entry->raster, r);
        const int64_t slot = entry - ring.fb->index;
        EXPECT_EQ(slot / 3, FBGetBuffOffset(ring.fb, r)) << "raster " << r << " stays in its class's ring";
    }
    // Numbers far away map into the ring too, and are simply not found.
    for (int32_t r : {INT32_MIN, INT32_MIN + 1, -1000001, 999999, INT32_MAX})
        EXPECT_EQ(FB_IndexSearch(ring.fb, r), nullptr) << r;
    // A full class refuses a new raster until an entry is done.
    EXPECT_EQ(ring.put(3), nullptr);
    RASTERIDX_REC* oldest = FB_IndexSearch(ring.fb, -3);
    // The entry can be reused once its plane is done and its mask is full, although isFree is
    // still 0. Raster 3 is odd and takes the place of -3, which can then no longer be found.
    oldest->done[0] = 1;
    oldest->printedMask = 0xFFFF;
    EXPECT_EQ(ring.put(3), oldest);
    EXPECT_EQ(FB_IndexSearch(ring.fb, 3), oldest);
    EXPECT_EQ(FB_IndexSearch(ring.fb, -3), nullptr);
}

TEST(LinewrightRaster, NoWaitAndNoRoomGivesStatus1)
{
    Ring ring;
    for (int32_t r = 0; r < 6; ++r)
        ASSERT_NE(ring.put(r), nullptr);
    // Raster 6 is even and its class is full with 0, 2 and 4. The last argument of 0 asks not to
    // wait, so the call returns null and leaves the reason in the status.
    EXPECT_EQ(GetFreeBuffer(ring.fb, 6, 0), nullptr);
    EXPECT_EQ(ring.fb->status, FB_STATUS_NO_BUFFER);
}

} // namespace
} // namespace linewright
