// The packed table blob through VemtGetE3Slut: the section order of the colour (ink set 0) and the
// monochrome-photo (ink sets 9 and 16) paths, their padding and closing bytes, and the bodies of
// the LUT, grid, dot-size, matrix and offset sections.
#include <halftone/Stipplex.h>

#include <QrvStatus.h>
#include <TableBlob.h>

#include <halftone/tools/MonoPathResources.h>
#include <halftone/tools/SyntheticResources.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace stipplex::tools;

namespace {

// One section with its own copy of the body. The readers take little-endian values at byte offsets
// and do no bounds check, so tests compare the body size or the section order as well.
struct Section {
    uint32_t kind;
    std::vector<uint8_t> body;
    // The top byte is widened to uint32_t before the shift; as a promoted int, a byte of 128 or
    // more would be shifted into the sign bit.
    uint32_t u32(size_t at) const { return body[at] | body[at + 1] << 8 | body[at + 2] << 16 | uint32_t(body[at + 3]) << 24; }
    uint16_t u16(size_t at) const { return uint16_t(body[at] | body[at + 1] << 8); }
};

// Splits a blob into its sections; fails the test on a length that leaves the blob or is not padded.
std::vector<Section> sections(const uint8_t* blob, uint32_t size)
{
    std::vector<Section> out;
    size_t at = 0;
    while (true) {
        // EXPECT records the failure but does not stop, so the same condition is tested again to
        // return before reading past the blob.
        EXPECT_LE(at + 8, size);
        if (at + 8 > size)
            return out;
        uint32_t kind, length;
        // Copied bytewise, since a section header need not be aligned for a direct 32-bit read.
        std::memcpy(&kind, blob + at, 4);
        std::memcpy(&length, blob + at + 4, 4);
        at += 8;
        // Kind and length must both be zero to end the list. A zero kind with a length would be
        // kept as a section and fail the comparison of kinds.
        if (kind == 0 && length == 0)
            break;
        EXPECT_EQ(length % 4, 0u) << "section " << std::hex << kind;
        EXPECT_LE(at + length, size);
        if (at + length > size)
            return out;
        out.push_back({kind, std::vector<uint8_t>(blob + at, blob + at + length)});
        at += length;
    }
    EXPECT_EQ(at, size) << "the end header closes the blob";
    return out;
}

// Host records of a colour-path handle over the standard synthetic set.
struct ColourHost {
    // Fixes everything but the ink set, which decides how many channels the colour path has to
    // export.
    explicit ColourHost(uint32_t inkSetCode)
        : dictionary(SyntheticResources().build().dictionary())
    {
        cmm.colorMode = 1;
        ht.method = 1;
        ht.inkSetCode = inkSetCode;
        ht.resolutionX = 720;
        ht.resolutionY = 720;
        ht.dotMode = 2;
        ht.lineCapacity = 64;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
    }
    // info holds the addresses of cmm and ht in this object, so a copy would refer to the
    // original's records.
    ColourHost(const ColourHost&) = delete;
    ColourHost& operator=(const ColourHost&) = delete;
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
};

// Reduces the list to its kinds, so that the whole section order can be compared in one assertion.
std::vector<uint32_t> kinds(const std::vector<Section>& list)
{
    std::vector<uint32_t> out;
    for (const Section& s : list)
        out.push_back(s.kind);
    return out;
}

} // namespace

TEST(TableBlob, MonochromeBlobHasToneLutGridRatesMatrixAndOffsetsInOrder)
{
    const ResourceSet set = MonoPathResources().build();
    for (uint32_t inkSet : {9u, 16u}) {
        SCOPED_TRACE(inkSet);
        MonoHost host(set, inkSet, 3, 2, 64);
        HalftoneHandle* handle = nullptr;
        uint8_t* blob = nullptr;
        uint32_t size = 0;
        // One call creates the handle and the blob. The blob is read, and its bodies copied,
        // before VemtEnd at the end of the loop.
        ASSERT_EQ(VemtGetE3Slut(&handle, &blob, &size, 1, &host.info), QRV_OK);
        ASSERT_NE(blob, nullptr);
        // Ink set 9 has 8 inks and ink set 16 has 10, which gives 2 + 8 + 1 + 8 = 19 and 2 + 10 +
        // 1 + 10 = 23 sections.
        const int inks = inkSet == 9 ? 8 : 10;
        EXPECT_EQ(std::vector<uint8_t>(blob + size - 8, blob + size), std::vector<uint8_t>(8, 0));
        const std::vector<Section> list = sections(blob, size);
        std::vector<uint32_t> expected = {kSlutToneLut, kSlutGrid};
        for (int i = 0; i < inks; ++i)
            expected.push_back(0x10001 + uint32_t(i));
        expected.push_back(kSlutMatrix);
        for (int i = 0; i < inks; ++i)
            expected.push_back(0x30003 + uint32_t(i));
        // ASSERT, because the positions used below, such as list[2 + 3] and list[2 + inks], mean
        // something just when this order holds.
        ASSERT_EQ(kinds(list), expected);

        const Section& tone = list[0];
        EXPECT_EQ(tone.u32(0), 1u);
        EXPECT_EQ(tone.body[4], inks);
        EXPECT_EQ(tone.body[5], inkSet);
        EXPECT_EQ(tone.u16(6), 256);
        // A 16-byte header and two bytes per ink and level: 16 + 2 * 8 * 256 = 4112 bytes for
        // eight inks, 5136 for ten.
        EXPECT_EQ(tone.body.size(), 16u + 2 * inks * 256);
        ToneLutBuilder lut = inkSet == 9 ? MonoPathResources().eightInkTone : MonoPathResources().tenInkTone;
        // All inks of one level lie together. For eight inks, level 200 and ink 5 are at 16 + 2 *
        // (1600 + 5) = 3226.
        EXPECT_EQ(tone.u16(16 + 2 * (200 * inks + 5)), lut.valueAt(200, 5)) << "level-major values";

        const Section& grid = list[1];
        EXPECT_EQ(grid.u16(4), 256);
        // Format, node count and 256 positions make 262 bytes; two bytes of padding bring them to
        // 264.
        EXPECT_EQ(grid.body.size(), 4u + 2 + 256 + 2);
        EXPECT_EQ(grid.body[6 + 255], 255);

        // Two sections precede the dot sizes, and black is the fourth ink.
        const Section& black = list[2 + 3];
        EXPECT_EQ(black.u32(0), 2u);
        const int sizes = black.body[4];
        EXPECT_EQ(sizes, 3);
        EXPECT_EQ(black.u16(10), 512);
        EXPECT_EQ(black.u32(12), 28u + 2 * sizes);
        EXPECT_EQ(black.u32(16), 0u) << "no printer-id block without a correction record";
        EXPECT_EQ(black.u32(20), 0u);
        EXPECT_EQ(black.u32(24), 0u) << "identity level map: no tone block";
        // With three sizes the rows start at 28 + 6 = 34 and take 6 bytes each, so row 510 is at
        // 3094 and row 511 at 3100.
        const size_t rows = black.u32(12);
        for (int k = 0; k < sizes; ++k)
            EXPECT_EQ(black.u16(rows + 2 * (511 * sizes + k)), black.u16(rows + 2 * (510 * sizes + k)))
                << "row 510 is written again as row 511";
        // 34 + 3072 = 3106 bytes of content, padded to 3108.
        EXPECT_EQ(black.body.size(), (28 + 2 * sizes + 2 * sizes * 512 + 3) / 4 * 4);

        const Section& matrix = list[2 + inks];
        EXPECT_EQ(matrix.u32(0), 1u);
        EXPECT_EQ(matrix.u16(4), 16);
        EXPECT_EQ(matrix.u16(6), 16);
        EXPECT_EQ(matrix.body[8], 1);
        EXPECT_EQ(matrix.body[9], 1) << "horizontal shift 0: shift type 1 and the vertical shift";
        // Ten bytes up to the shift type, two of shift and four zeros put the 256 thresholds at
        // byte 16; with two bytes each the body has 528.
        EXPECT_EQ(matrix.body.size(), 9u + 3 + 4 + 2 * 256);
        const Section& offset = list.back();
        EXPECT_EQ(offset.body.size(), 8u);
        EXPECT_EQ(offset.u32(0), 1u);
        EXPECT_EQ(VemtEnd(handle), QRV_OK);
    }
}

TEST(TableBlob, BlackOnlyColourBlobHasTheRebuiltLutAndTheFixedGrid)
{
    ColourHost host(0);
    HalftoneHandle* handle = nullptr;
    uint8_t* blob = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(VemtGetE3Slut(&handle, &blob, &size, 1, &host.info), QRV_OK);
    const std::vector<Section> list = sections(blob, size);
    // One ink gives one dot-size and one offset section. A single matrix is written directly,
    // without the dither header and selection sections.
    ASSERT_EQ(kinds(list), (std::vector<uint32_t>{kSlutColourLut, kSlutGrid, 0x10004, kSlutMatrix, 0x30006}));
    const Section& lut = list[0];
    EXPECT_EQ(lut.body[4], 1) << "one channel";
    EXPECT_EQ(lut.body[5], 0);
    EXPECT_EQ(lut.u16(6), 64);
    // One byte per node of a 64 x 64 x 64 cube after the 16-byte header, 262160 in all.
    EXPECT_EQ(lut.body.size(), 16u + 64 * 64 * 64);
    EXPECT_GT(lut.body[16], lut.body[16 + 64 * 64 * 64 - 1]) << "black falls from the black node to the white one";
    const Section& grid = list[1];
    EXPECT_EQ(grid.u16(4), 64);
    EXPECT_EQ(grid.body[6], 0);
    EXPECT_EQ(grid.body[6 + 63], 255);
    const Section& black = list[2];
    EXPECT_EQ(black.u16(10), 256);
    EXPECT_EQ(black.u32(16), 0u) << "the export leaves the printer's correction data out";
    // 28 + 6 + 1536 = 1570 bytes of content, padded to 1572.
    EXPECT_EQ(black.body.size(), (28u + 6 + 2 * 3 * 256 + 3) / 4 * 4);
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

// VemtGetE3Slut has to build the handle before it can try the export. When the export is refused
// it must take the handle back itself, so there is nothing here to end.
TEST(TableBlob, FourChannelColourLutCannotBeExportedAndLeavesNoHandle)
{
    ColourHost host(1);
    HalftoneHandle* handle = nullptr;
    uint8_t* blob = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(VemtGetE3Slut(&handle, &blob, &size, 1, &host.info), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(handle, nullptr);
}

TEST(TableBlob, SectionKindsOfInkCodes)
{
    // The three groups share one ink position: code 0 is fourth in each, so it adds 3 to 0x10001,
    // 0x40020 and 0x30003. A code without a position gives kind 0.
    struct Case {
        int32_t code;
        uint32_t dot, select, offset;
    };
    const Case cases[] = {
        {1, 0x10001, 0x40020, 0x30003}, {0, 0x10004, 0x40023, 0x30006}, {15, 0x1000A, 0x40029, 0x3000C},
        {8, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}, {255, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QRVSlutDotSizeKind(c.code), c.dot) << c.code;
        EXPECT_EQ(QRVSlutDitherSelectKind(c.code), c.select) << c.code;
        EXPECT_EQ(QRVSlutDitherOffsetKind(c.code), c.offset) << c.code;
    }
}

// Calls the writer directly with hand-made tables, which allows two matrices with different shifts
// and one altered level map.
TEST(TableBlob, ShiftTypesAndSelectionSectionsOfSeveralMatrices)
{
    // Both matrices use this one array, so their shifts are what sets them apart in the blob.
    uint32_t thresholds[4 + 2] = {1, 2, 3, 4, 0, 0};
    DITHER_MATRIX_TOTAL_INFO_STRUCT_TAG dither{};
    for (int m = 0; m < 2; ++m) {
        dither.matrices[m].thresholds = thresholds;
        dither.matrices[m].width = 2;
        dither.matrices[m].height = 2;
    }
    // Matrix 0 has just a horizontal shift and matrix 1 has both, the two forms not seen in the
    // monochrome test.
    dither.matrices[0].hShift = 5;
    dither.matrices[1].hShift = 3;
    dither.matrices[1].vShift = 7;
    dither.matrixCount = 2;
    // The ink at position 3 uses matrix 1. The others keep index 0 from the initialisation.
    dither.matrixIndex[3] = 1;
    // Static storage starts out zeroed, so the table index of every ink is 0 and they all share
    // table[0].
    static SmbTotalInfo rates{};
    static SmbRateRow rows[256];
    rates.inkCount = 4;
    rates.table[0] = {255, 1, rows, {}};
    for (SmbInkInfo& ink : rates.ink)
        for (int k = 0; k < 256; ++k)
            ink.levelMap[k] = 256 * k;
    rates.ink[2].levelMap[9] = 1;
    const SlutSource source{1, &rates, nullptr, &dither, 4, false};
    // Two passes over the same source: a cursor without a buffer just counts, and the second one
    // writes into a buffer of exactly that size. Both passes must advance alike, or the buffer
    // would not fit.
    SlutCursor counter;
    ASSERT_TRUE(QRVWriteSlutTables(counter, source));
    std::vector<uint8_t> bytes(counter.position);
    SlutCursor cursor{bytes.data(), 0};
    ASSERT_TRUE(QRVWriteSlutTables(cursor, source));
    const std::vector<Section> list = sections(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(kinds(list), (std::vector<uint32_t>{0x10001, 0x10002, 0x10003, 0x10004, kSlutDitherHeader, 0x40010,
                               0x40011, 0x40020, 0x40021, 0x40022, 0x40023, 0x30003, 0x30004, 0x30005, 0x30006}));
    // One dot size and 256 rows end at 28 + 2 + 512 = 542, where the tone block begins. Four bytes
    // precede its entries, so entry 9 is at 542 + 4 + 18 = 564.
    EXPECT_EQ(list[2].u32(24), 28u + 2 + 2 * 256) << "a changed level map brings its tone block";
    EXPECT_EQ(list[2].u16(28 + 2 + 512), 256);
    EXPECT_EQ(list[2].u16(28 + 2 + 512 + 4 + 18), 1);
    EXPECT_EQ(list[1].u32(24), 0u);
    EXPECT_EQ(list[4].body[4], 2);
    EXPECT_EQ(list[5].body[9], 2) << "vertical shift 0: shift type 2 and the horizontal shift";
    EXPECT_EQ(list[5].u16(10), 5);
    EXPECT_EQ(list[6].u32(9), 0u) << "both shifts set: no shift bytes, then four zeros";
    // Without shift bytes the thresholds begin at byte 13, three bytes earlier than in the shifted
    // form.
    EXPECT_EQ(list[6].u16(13), 1);
    EXPECT_EQ(list[10].body[4], 1);
    EXPECT_EQ(list[9].body[4], 0);

    const SlutSource clearInk{7, &rates, nullptr, &dither, 7, false};  // ink set 7 has codes 8, 9, 10
    // The ink set is refused in the counting pass already, before a buffer would be allocated.
    SlutCursor refused;
    EXPECT_FALSE(QRVWriteSlutTables(refused, clearInk));
}
