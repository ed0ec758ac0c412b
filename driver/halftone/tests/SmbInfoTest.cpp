// Dot-size-rate resources of every version: the same numbers come out of each layout, the
// version-specific rules hold, and broken fields are refused.
#include <OutputColor.h>
#include <QrvStatus.h>
#include <SmbInfo.h>

#include <halftone/tools/SmbBuilder.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <memory>

using stipplex::tools::Bytes;
using stipplex::tools::SmbBuilder;

namespace {

// Everything one parse needs. The base is constructed before the members and destroyed after them,
// so what MemoryScope sets up is there when the constructor allocates the rate tables and still
// there when total is freed.
struct Reader : MemoryScope {
    Reader()
    {
        total = std::make_unique<SmbTotalInfo>();
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and do not
        // compile in a constructor. A failed set-up is recorded and the test goes on.
        EXPECT_EQ(qrv_alloc_dot_rate(total->table, kSmbLevels, memory), QRV_OK);
        EXPECT_EQ(QRVOutputColorCreate(&colors, 1, 0, 0), QRV_OK);
    }
    // May be called again on the same Reader. The tables are allocated once, in the constructor,
    // and a later resource is read into the same ones.
    int32_t read(const Bytes& bytes)
    {
        return qrv_read_smb_resource(total.get(), bytes.data(), static_cast<uint32_t>(bytes.size()), &colors,
            QRVColorSmbFuncList());
    }
    std::unique_ptr<SmbTotalInfo> total;
    QrvColorInfo colors;
};

// Gives each cell its own value, so a swapped column or shifted row shows up. With three sizes no
// two cells agree, since 3 * levels would have to equal 100 or 200. The final 1 keeps cell (0, 0)
// different from an unwritten zero.
uint32_t rate(int level, int size)
{
    return static_cast<uint32_t>(level * 3 + size * 100 + 1);
}

} // namespace

TEST(SmbInfo, EveryVersionGivesTheSameRates)
{
    for (int version : {2, 3, 4, 5}) {
        SCOPED_TRACE(version);
        SmbBuilder b;
        b.version = version;
        b.rate = rate;
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        int ink = 3;  // black
        // The table is reached through the ink's index because its place depends on the version:
        // version 2 puts black in table 0 and the colours in table 1.
        const SmbBasicInfo& table = r.total->table[r.total->ink[ink].tableIndex];
        EXPECT_EQ(table.sizeCount, 3);
        EXPECT_EQ(table.rates[0][0], 1u);
        // rate(200, 2) is 600 + 200 + 1 = 801, too large for 8 bits, so a value cut to one byte
        // would fail here.
        EXPECT_EQ(table.rates[200][2], rate(200, 2));
        // Without a level map of its own the builder yields the identity, held as level * 256:
        // entry 255 is 65280.
        EXPECT_EQ(r.total->ink[ink].levelMap[255], 255 * 256);
        EXPECT_EQ(r.total->inkCount, 4);
        if (version != 2) {
            EXPECT_EQ(table.dotWeight[1], 25);
        }
    }
}

TEST(SmbInfo, VersionSpecificRules)
{
    {
        SCOPED_TRACE("version 2 splits black and colour tables");
        SmbBuilder b;
        b.version = 2;
        b.bits = 8;
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        EXPECT_EQ(r.total->tableCount, 2);
        EXPECT_EQ(r.total->ink[3].tableIndex, 0);
        EXPECT_EQ(r.total->ink[0].tableIndex, 1);
        // Values of 8 bits have the maximum 2^8 - 1 = 255.
        EXPECT_EQ(r.total->table[0].maxValue, 255);
    }
    {
        SCOPED_TRACE("version 3 with 512 levels takes every second row");
        SmbBuilder b;
        b.version = 3;
        b.levels = 512;
        b.rate = rate;
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        // 512 stored levels are folded into 256 rows, so row 100 comes from stored row 200: 600 +
        // 100 + 1 = 701.
        EXPECT_EQ(r.total->table[0].rates[100][1], rate(200, 1));
        EXPECT_EQ(r.total->table[0].dotWeight[2], 40);
        EXPECT_EQ(r.total->table[0].maxValue, (256 << 8) - 1);
    }
    {
        SCOPED_TRACE("version 4 inks sharing a block share a table");
        SmbBuilder b;
        b.version = 4;
        b.tables = 2;
        // Inks 0 and 3 name block 0, inks 1 and 2 name block 1. A count of two tables shows that a
        // block used twice is not loaded twice.
        b.inkTable = {0, 1, 1, 0};
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        EXPECT_EQ(r.total->tableCount, 2);
        EXPECT_EQ(r.total->ink[1].tableIndex, r.total->ink[2].tableIndex);
        EXPECT_EQ(r.total->ink[0].tableIndex, r.total->ink[3].tableIndex);
    }
    {
        SCOPED_TRACE("version 5 with rate mode 0 places columns by their size entry");
        SmbBuilder b;
        // The columns are stored in reverse. Mode 0 puts them back by their size entry, so column
        // 2 again holds rate(10, 2) = 231 and column 0 holds rate(10, 0) = 31.
        b.sizeMap = {2, 1, 0};
        b.rate = rate;
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        EXPECT_EQ(r.total->table[0].rates[10][2], rate(10, 2));
        EXPECT_EQ(r.total->table[0].rates[10][0], rate(10, 0));
        EXPECT_EQ(r.total->table[0].dotWeight[2], 40);
        // The same builder in mode 1 keeps the stored order, so column 0 now holds 231, the value
        // of size 2.
        b.rateMode = 1;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        EXPECT_EQ(r.total->table[0].rates[10][0], rate(10, 2));
    }
    // Narrow and wide map entries are scaled to 8 bits: 0x800 of 12 bits is shifted right by four
    // to 0x80, 0x10 of 6 bits left by two to 0x40, and 77 of 8 bits stays as it is.
    struct MapCase {
        int bits;
        uint32_t stored, expected;
    } maps[] = {{12, 0x800, 0x80}, {6, 0x10, 0x40}, {8, 77, 77}};
    for (const MapCase& m : maps) {
        SCOPED_TRACE(testing::Message() << "level map of " << m.bits << " bits");
        SmbBuilder b;
        b.levelMapBits = m.bits;
        b.levelMap = [&](int) { return m.stored; };
        Reader r;
        ASSERT_EQ(r.read(b.build()), QRV_OK);
        EXPECT_EQ(r.total->ink[2].levelMap[9], static_cast<int32_t>(m.expected));
    }
}

TEST(SmbInfo, OneDotSizeModeKeepsTheLargeDot)
{
    SmbBuilder b;
    b.rate = rate;
    Reader r;
    ASSERT_EQ(r.read(b.build()), QRV_OK);
    // The table is rewritten in place and 1 reports the change: the large dot's rates and weight
    // move from column 2 to column 0, and the vacated column 2 is cleared.
    EXPECT_EQ(qrv_trans_dotrate(r.total.get(), 1, kSmbLevels), 1);
    const SmbBasicInfo& table = r.total->table[0];
    EXPECT_EQ(table.sizeCount, 1);
    EXPECT_EQ(table.rates[50][0], rate(50, 2));
    EXPECT_EQ(table.rates[50][2], 0u);
    EXPECT_EQ(table.dotWeight[0], 40);
    // The next read has to restore a table that was just reduced to one size. With two sizes, mode
    // 1 answers 0 and mode 2 answers 1, and the mode 1 call comes first, so it must leave the
    // table fit for the second.
    b.sizes = 2;
    ASSERT_EQ(r.read(b.build()), QRV_OK);
    EXPECT_EQ(qrv_trans_dotrate(r.total.get(), 1, kSmbLevels), 0);
    EXPECT_EQ(qrv_trans_dotrate(r.total.get(), 2, kSmbLevels), 1);
}

TEST(SmbInfo, RefusesBrokenResources)
{
    // Takes a plain function pointer, which the lambdas in the table convert to because they
    // capture nothing.
    auto with = [](void (*change)(SmbBuilder&)) {
        SmbBuilder b;
        change(b);
        return b.build();
    };
    Bytes v5 = SmbBuilder().build();
    Bytes directoryPastEnd = v5;
    // Two bytes of an otherwise valid resource are changed, so the refusal can be traced to this
    // field.
    directoryPastEnd[12] = 0xFF;
    directoryPastEnd[13] = 0xFF;
    // The built resource must be at least 600 bytes long, and the version 3 one below at least
    // 1000; an iterator past the end would be undefined.
    Bytes cut(v5.begin(), v5.begin() + 600);
    SmbBuilder v3;
    v3.version = 3;
    Bytes v3Bytes = v3.build();
    Bytes v3Cut(v3Bytes.begin(), v3Bytes.begin() + 1000);
    Bytes headerless(64, 0);
    // Each case departs from a valid resource in one respect or is no resource at all. The
    // seven-size case also resizes the weights, so that the builder has one for every size.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"version 6", with([](SmbBuilder& b) { b.version = 6; })},
        {"headerless", headerless},
        {"no signature", Bytes(64, 7)},
        {"too short for a header", Bytes{0, 0}},
        {"directory beyond the resource", directoryPastEnd},
        {"version 5 cut short", cut},
        {"version 3 body cut short", v3Cut},
        {"ink missing from the resource", with([](SmbBuilder& b) { b.inkCodes = {1, 2, 3}; })},
        {"seven dot sizes", with([](SmbBuilder& b) { b.version = 3; b.sizes = 7; b.weights.resize(7, 1); })},
        {"version 4 with 12-bit values", with([](SmbBuilder& b) { b.version = 4; b.bits = 12; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Reader for each case, so no result rests on what an earlier case left in the
        // tables.
        Reader r;
        EXPECT_EQ(r.read(c.bytes), QRV_ERR_SMB_RESOURCE);
    }
}
