// The tables behind the halftoner: error-diffusion parameter sets and thresholds, dither matrix
// resources, dot-size level tables, dot counting and ink weight, text enhancement.
#include <DitherMatrix.h>
#include <DotCount.h>
#include <ErrorDiffusion.h>
#include <QrvStatus.h>
#include <SmlTable.h>
#include <TextEnhance.h>

#include "MemoryScope.h"

#include <halftone/tools/DitherBuilder.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stipplex::tools;

// Checks the tables behind the halftoner on small inputs whose results can be worked out by hand.
// Matrix resources are built as bytes, read through MatrixReader and walked with MatrixWalk; the
// dither kernels are held against fixed bytes and against a slow rule written out in the test.
// ratesWith supplies the rate tables for the level tables, the host callback and the dot counter.
// The callback keeps its answers and call counts in file-wide variables that are not reset, while
// the other tests build their state locally.
TEST(ErrorDiffusionSets, ChosenByRatioDepthAndInkCount)
{
    // The last two numbers are the expected sets, with 0 where there is none. The ink count
    // matters at two bits: 720 x 720 gives set 2 with four inks and set 1 with six.
    struct Case {
        int x, y, bits, inks;
        ED_PARAM_NO photo, lineArt;
    } cases[] = {
        {720, 720, 2, 4, 2, 0}, {720, 720, 2, 6, 1, 0}, {720, 720, 1, 4, 7, 12}, {1440, 720, 2, 5, 4, 0},
        {1440, 720, 2, 6, 3, 0}, {2880, 720, 2, 1, 5, 0}, {360, 720, 2, 4, 6, 11}, {180, 720, 2, 4, 6, 0},
        {360, 720, 1, 4, 10, 13}, {180, 720, 1, 4, 10, 0}, {720, 240, 2, 4, 0, 0}, {720, 240, 1, 4, 0, 0},
        {720, 720, 3, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "x" << c.y << " " << c.bits << " bits " << c.inks << " inks");
        EXPECT_EQ(QRVGetEdParaNo(c.x, c.y, c.bits, c.inks), c.photo);
        EXPECT_EQ(QRVGetLineEdParaNo(c.x, c.y, c.bits, c.inks), c.lineArt);
    }
}

TEST(ErrorDiffusionSets, ThresholdTablesFollowTheirPointLists)
{
    int32_t table[256];
    ASSERT_EQ(QRVEdThresholdTable(7, table), QRV_OK);
    // The entries between two points lie on a straight line, rounded to the nearest: from 592 at
    // index 3 to 680 at index 6 the step is 88 / 3, so 621.3 and 650.7 become 621 and 651.
    EXPECT_EQ(std::vector<int32_t>(table, table + 8), (std::vector<int32_t>{356, 356, 474, 592, 621, 651, 680, 736}));
    EXPECT_EQ(table[255], 2568);
    EXPECT_EQ(table[12], 4 * 254);
    EXPECT_EQ(table[13], 4 * 170) << "the table falls where the list falls";
    ASSERT_EQ(QRVEdThresholdTable(6, table), QRV_OK);
    EXPECT_EQ(table[6], 1020);
    EXPECT_EQ(table[11], 676);
    for (ED_PARAM_NO set : {11, 12, 13}) {
        ASSERT_EQ(QRVEdThresholdTable(set, table), QRV_OK);
        EXPECT_EQ(table[0], 0) << set;
    }
    // Sets run from 1 to 13, so the numbers on either side are refused.
    EXPECT_EQ(QRVEdThresholdTable(0, table), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVEdThresholdTable(14, table), QRV_ERR_BAD_OBJECT);
}

TEST(ErrorDiffusionSets, RecordBuffersAndPageEndClear)
{
    MemoryScope scope;
    NML_HT_KINDS_INFO kinds{};
    // Eleven inks are too many, and set 0 is refused as soon as there are inks to diffuse. Both
    // refusals must leave the ed pointer null.
    EXPECT_EQ(QRVInitEdHt(&kinds, 100, 11, 7, scope.memory), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(kinds.ed, nullptr);
    EXPECT_EQ(QRVInitEdHt(&kinds, 100, 4, 0, scope.memory), QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(kinds.ed, nullptr);
    ASSERT_EQ(QRVInitEdHt(&kinds, 100, 4, 7, scope.memory), QRV_OK);
    ERROR_DIFFUSION_STRUCT* ed = kinds.ed;
    // 100 pixels plus 60 spare entries make 160 a line, and the two lines of an ink lie one behind
    // the other. Both are entered 30 entries in, past their left margin.
    EXPECT_EQ(ed->bufferLength, 2 * 160);
    EXPECT_EQ(ed->lines[2].words[0], ed->base[2] + 30);
    EXPECT_EQ(ed->lines[2].words[1], ed->base[2] + 160 + 30);
    // Values from 1 to 320 leave no entry at zero beforehand, so the check below also catches
    // margins that were not cleared.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < ed->bufferLength; ++j)
            ed->base[i][j] = j + 1;
    EXPECT_EQ(QRVClearErrorBuffer(ed, 4), QRV_OK);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < ed->bufferLength; ++j)
            ASSERT_EQ(ed->base[i][j], 0);
    EXPECT_EQ(QRVClearErrorBuffer(nullptr, 4), QRV_ERR_BAD_OBJECT);
    NML_HT_KINDS_INFO none{};
    // With no inks the call succeeds and gives a record without buffers.
    ASSERT_EQ(QRVInitEdHt(&none, 100, 0, 7, scope.memory), QRV_OK);
    EXPECT_EQ(none.ed->base[0], nullptr);
}

namespace {

// Reads a matrix resource from bytes in memory and keeps the result for the test to look at. The
// matrix is emptied before each read, so the fields seen afterwards cannot be left over from an
// earlier resource.
struct MatrixReader : MemoryScope {
    int32_t read(const Bytes& bytes, int inks = 4)
    {
        matrix = {};
        return read_matrix_resource(&matrix, offsets, inks, 0, memory, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    HV_STRUCT_TAG offsets[10] = {};
};

} // namespace

TEST(DitherMatrix, VersionTwoValuesArePairInterleavedWithWrapEntries)
{
    MatrixReader reader;
    DitherResourceBuilder builder;
    builder.matrix = {4, 2, {0, 1, 2, 3, 4, 5, 6, 7}};
    ASSERT_EQ(reader.read(builder.build()), QRV_OK);
    // Rows 0 1 2 3 and 4 5 6 7 are stored as one row pair, column by column: 0 over 4, then 1 over
    // 5. The first column follows again at the end, so a block that starts in column 3 can read 3,
    // 7, 0, 4 in one stretch.
    EXPECT_EQ(std::vector<uint32_t>(reader.matrix.thresholds, reader.matrix.thresholds + 10),
        (std::vector<uint32_t>{0, 4, 1, 5, 2, 6, 3, 7, 0, 4}));
}

namespace {

// A version-2 ubec resource of one 4 x 4 cell (4 x 4 matrix) with the given shifts.
Bytes ubecResource(int32_t horizontal, int32_t vertical)
{
    ByteWriter w;
    static constexpr uint8_t kKind[4] = {0xe7, 0xcb, 0x0d, 0x1e};
    // The header fills 72 bytes, which is also the data offset it states at byte 12. The two
    // shifts go to bytes 52 and 56.
    w.u32(0).append(kKind).u32(2).u32(72).u32(16).u32(4).u32(4).u32(1).u32(4).u32(4).u32(4080);
    w.zeros(8).u32(static_cast<uint32_t>(horizontal)).u32(static_cast<uint32_t>(vertical)).zeros(8).u32(0);
    for (uint32_t k = 0; k < 16; ++k)
        w.u16((k << 12) | (k * 255));
    return w.take();
}

} // namespace

TEST(DitherMatrix, ShiftsActModuloTheMatrixSize)
{
    // The stored shift has to lie between 0 and the size less one: 40 in a height of 16 gives 8,
    // and -6 in a width of 4 gives 2. A plain C++ remainder would keep the minus sign. INT32_MIN
    // is a multiple of 4 and gives 0, but cannot be negated in 32 bits on the way there.
    struct Case {
        const char* name;
        Bytes resource;
        int32_t hShift, vShift;
    } cases[] = {
        {"vertical shift past the height", [] { DitherResourceBuilder b; b.matrix = scaled(bayerMatrix(16), 4079); b.shift = 40; return b.build(); }(), 0, 8},
        {"horizontal shift past the width", [] { DitherResourceBuilder b; b.matrix = scaled(bayerMatrix(16), 4079); b.shift = 34; b.horizontalShift = true; return b.build(); }(), 2, 0},
        {"vertical shift of the height", [] { DitherResourceBuilder b; b.matrix = scaled(bayerMatrix(4), 4079); b.shift = 4; return b.build(); }(), 0, 0},
        {"negative ubec vertical shift", ubecResource(0, -2), 0, 2},
        {"negative ubec horizontal shift", ubecResource(-6, 0), 2, 0},
        {"most negative ubec shift", ubecResource(0, INT32_MIN), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatrixReader reader;
        ASSERT_EQ(reader.read(c.resource), QRV_OK);
        EXPECT_EQ(reader.matrix.hShift, c.hShift);
        EXPECT_EQ(reader.matrix.vShift, c.vShift);
        // A walk over many repeats of the matrix stays inside its block.
        MatrixWalk walk(&reader.matrix, {0, 0});
        const uint32_t* first = reader.matrix.thresholds;
        // A block reads four entries from where the walk stands, and the last start may run into
        // the two wrap entries, hence end + 2. In a 4-wide matrix 1000 blocks pass the width 500
        // times, enough for a shift that is not reduced to lead out of the block.
        const uint32_t* end = first + reader.matrix.width * uint32_t(reader.matrix.height);
        for (int block = 0; block < 1000; ++block, walk.next())
            ASSERT_TRUE(walk.cells() >= first && walk.cells() + 4 <= end + 2) << "block " << block;
    }
}

TEST(DitherMatrix, BadResourcesAreRefused)
{
    MatrixReader reader;
    DitherResourceBuilder builder;
    builder.matrix = scaled(bayerMatrix(4), 4079);
    Bytes good = builder.build();
    // Each case changes one byte of a fresh copy of the good resource, so the refusal belongs to
    // that byte alone.
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
        int32_t expected;
    } cases[] = {
        {"33 bits per value", 23, 9, QRV_ERR_DITHER_MATRIX},
        {"odd width", 12, 5, QRV_ERR_DITHER_MATRIX},
        {"version 4", 9, 4, QRV_ERR_DITHER_MATRIX},
        {"reserved byte set", 25, 1, QRV_ERR_DITHER_MATRIX},
        {"offset flag 7", 26, 7, QRV_ERR_DITHER_MATRIX},
        {"unknown kind", 4, 0, QRV_ERR_DITHER_MATRIX},
        {"data offset past the end", 11, 0xff, QRV_ERR_DITHER_MATRIX},
        {"odd shift", 24, 3, QRV_ERR_DITHER_MATRIX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        bad[c.at] = c.value;
        EXPECT_EQ(reader.read(bad), c.expected);
    }
    // Input that ends too soon is refused as well: first half a resource, then 20 zero bytes.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_EQ(reader.read(truncated), QRV_ERR_DITHER_MATRIX);
    EXPECT_EQ(reader.read(Bytes(20, 0)), QRV_ERR_DITHER_MATRIX);
}

TEST(DitherMatrix, UbecResourceOfScale4095IsRefused)
{
    MatrixReader reader;
    // 72 header bytes and 16 entries of two bytes. The numbers are written low byte first.
    Bytes ubec(72 + 32, 0);
    const uint8_t kind[4] = {0xe7, 0xcb, 0x0d, 0x1e};
    std::copy(kind, kind + 4, ubec.begin() + 4);
    auto u32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            ubec[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    u32(8, 2);
    u32(12, 72);
    u32(16, 16);
    u32(20, 4);
    u32(24, 4);
    u32(28, 1);
    u32(32, 4);
    u32(36, 4);
    u32(40, 4080);
    for (uint32_t k = 0; k < 16; ++k) {
        ubec[72 + 2 * k] = static_cast<uint8_t>(k * 200);
        // The upper byte shares its space: bits 8 to 11 of the threshold go below and k above. 15
        // * 200 = 3000 has 11 as its high part, which fits the four bits.
        ubec[73 + 2 * k] = static_cast<uint8_t>(((k * 200) >> 8) | (k << 4));
    }
    // The unchanged resource has to be read first, so that the refusals below can be put down to
    // the one field changed.
    ASSERT_EQ(reader.read(ubec), QRV_OK);
    EXPECT_EQ(reader.matrix.thresholds[0], 0u);
    EXPECT_EQ(reader.matrix.thresholds[1], 800u) << "row 1, column 0 is cell entry 4";
    u32(40, 4095);
    EXPECT_EQ(reader.read(ubec), QRV_ERR_UBEC_MATRIX);
    // The scale goes back to 4080 so that the cell width is the only thing wrong in the next read.
    u32(40, 4080);
    u32(20, 3);
    EXPECT_EQ(reader.read(ubec), QRV_ERR_UBEC_MATRIX) << "a 3-wide cell";
}

TEST(DitherKernel, TwoBitLevelsAndPartialWords)
{
    DITHER_MATRIX_INFO_STRUCT_TAG m{};
    std::vector<uint32_t> thresholds(2 * 2 + 2, 1500);
    m.thresholds = thresholds.data();
    m.width = 2;
    m.height = 2;
    ToneTable tone = {};
    // Against 1500 the first two sizes lie above the threshold, 3000 and 2000, and the third does
    // not at 1000. The largest that does is taken, so four fields of level 2 give binary 10101010.
    tone[9][0] = 3000;
    tone[9][1] = 2000;
    tone[9][2] = 1000;
    tone[7][0] = tone[7][1] = tone[7][2] = 4080;
    std::vector<uint32_t> ink(32, 9);
    std::vector<uint32_t> edges(2, 0);
    std::vector<uint8_t> a(16, 0xee), b(16, 0xee);
    uint8_t* lines[2] = {a.data(), b.data()};
    uint32_t counters[7] = {};
    HV_STRUCT_TAG phase{0, 0};
    ink_halftone_dt_2bit(lines, &tone, &m, &phase, ink.data(), edges.data(), 18, counters);
    EXPECT_EQ(a[0], 0xaa) << "level 2 against 1500";
    // 18 pixels at two bits are 36 bits, so five bytes are stored and byte 5 keeps its filling.
    EXPECT_EQ(a[4], 0xa0) << "the partial word stores one byte, its fields past the end empty";
    EXPECT_EQ(a[5], 0xee);
    EXPECT_EQ(counters[2], 2u * 18u);
    thresholds.assign(6, 999);
    std::fill(counters, counters + 7, 0);
    // Byte 7 is the upper left pixel and the other three are 0. In an edge block a 0 is looked up
    // like other values; its tone of 0 does not lie above 999, so no dot comes of it.
    ink[0] = 0x07000000;  // an edge block: only the first line's even column is dark
    edges[0] = 1;
    ink_halftone_dt_2bit(lines, &tone, &m, &phase, ink.data(), edges.data(), 2, counters);
    // Two pixels take four bits, so the upper half of the byte is what matters: 11 for the dark
    // pixel and 00 for its neighbour.
    EXPECT_EQ(a[0] >> 4, 0xc) << "level 3 on the edge block's first pixel, none beside it";
    EXPECT_EQ(b[0] >> 4, 0x0);
}

TEST(DitherKernel, FlatBlockWithZeroByteGetsNoDots)
{
    DITHER_MATRIX_INFO_STRUCT_TAG m{};
    // With thresholds of 0 and a full tone in row 0 as well, looking up the value 0 would set a
    // dot. The rows stay empty because a flat block whose low byte is 0 is skipped before the
    // lookup.
    std::vector<uint32_t> thresholds(6, 0);
    m.thresholds = thresholds.data();
    m.width = m.height = 2;
    ToneTable tone = {};
    for (auto& row : tone)
        row[0] = 4080;
    std::vector<uint32_t> ink(32, 0x09090900);
    std::vector<uint32_t> edges(2, 0);
    std::vector<uint8_t> a(8, 0xff);
    // Both lines share one buffer, which does no harm here as both write the same empty bytes.
    uint8_t* lines[2] = {a.data(), a.data()};
    uint32_t counters[7] = {};
    HV_STRUCT_TAG phase{0, 0};
    ink_halftone_dt_1bit(lines, &tone, &m, &phase, ink.data(), edges.data(), 40, counters);
    EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + 6), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0xff}))
        << "4 bytes and then 1 byte for 40 positions";
    EXPECT_EQ(counters[1], 0u);
}

// The one- and two-bit kernels against the plain rule, pixel by pixel: the largest size whose tone
// value for the pixel's value lies above the threshold of the cell the walk gives it (one-bit dots
// read the first size alone), a smooth block's one value standing for its four pixels and a value of
// 0 setting none; the counters as QRVCountWord counts the words. The tone shapes include a falling
// step and a first size above the lowest threshold, where no comparison of values alone agrees;
// matrices narrower than a word's blocks, shifted ones, odd phases and part words are all taken.
TEST(DitherKernel, DotsFollowTheToneAndTheMatrixCells)
{
    // FallingStep drops value 150 to a tone of 100 between 2384 and 2416, so a darker value can
    // lose the dot a lighter one has. RisingFromAbove starts at 900 for value 0, so a 0 in an edge
    // block can set a dot while a flat 0 cannot.
    enum Shape { Rising, RisingFromAbove, FallingStep, Flat, SmallerSizesFall };
    struct Case {
        int bits;
        Shape tone;
        uint32_t width;
        int32_t height, vShift;
        HV_STRUCT_TAG phase;
        int pixels;
        int edgeShare;  // one block in this many is an edge block; 0: none
    } cases[] = {
        {1, Rising, 16, 16, 0, {0, 0}, 200, 3},
        {1, Rising, 16, 16, 0, {5, 6}, 200, 3},
        {1, Rising, 16, 16, 0, {2, 0}, 200, 0},
        {1, Rising, 16, 16, 0, {2, 4}, 200, 1},
        {1, Rising, 6, 4, 0, {3, 2}, 131, 3},
        {1, Rising, 2, 2, 0, {1, 0}, 64, 3},
        {1, Rising, 40, 8, 0, {38, 6}, 333, 3},
        {1, Rising, 16, 16, 4, {2, 14}, 200, 3},
        {1, RisingFromAbove, 16, 16, 0, {0, 0}, 200, 3},
        {1, FallingStep, 16, 16, 0, {4, 2}, 200, 3},
        {1, Flat, 8, 8, 0, {7, 4}, 96, 3},
        {2, Rising, 16, 16, 0, {0, 0}, 200, 3},
        {2, Rising, 16, 16, 0, {5, 6}, 200, 3},
        {2, Rising, 16, 16, 0, {2, 0}, 200, 0},
        {2, Rising, 16, 16, 0, {2, 4}, 200, 1},
        {2, Rising, 6, 4, 0, {3, 2}, 131, 3},
        {2, Rising, 2, 2, 0, {1, 0}, 64, 3},
        {2, Rising, 40, 8, 0, {38, 6}, 333, 3},
        {2, Rising, 16, 16, 4, {2, 14}, 200, 3},
        {2, RisingFromAbove, 16, 16, 0, {0, 0}, 200, 3},
        {2, FallingStep, 16, 16, 0, {4, 2}, 200, 3},
        {2, Flat, 8, 8, 0, {7, 4}, 96, 3},
        {2, SmallerSizesFall, 16, 16, 0, {3, 1}, 200, 3},
    };
    uint32_t seed = 7;
    // The lowest eight bits, which repeat soonest, are dropped, so a draw has 24 bits.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, tone " + std::to_string(c.tone) + ", " + std::to_string(c.width)
            + " wide, shift " + std::to_string(c.vShift) + ", phase " + std::to_string(c.phase.h) + ","
            + std::to_string(c.phase.v) + ", " + std::to_string(c.pixels) + " pixels, edges " + std::to_string(c.edgeShare));
        const uint32_t cells = c.width * static_cast<uint32_t>(c.height);
        std::vector<uint32_t> thresholds(cells + 2);
        for (uint32_t k = 0; k < cells; ++k)
            thresholds[k] = next() % 4080;
        // The wrap entries repeat the first column pair, so a block starting in the last column
        // reads the cells that follow on around the edge.
        thresholds[cells] = thresholds[0];
        thresholds[cells + 1] = thresholds[1];
        DITHER_MATRIX_INFO_STRUCT_TAG m{};
        m.thresholds = thresholds.data();
        m.width = c.width;
        m.height = c.height;
        m.vShift = c.vShift;
        const int sizes = c.bits == 1 ? 1 : 3;
        ToneTable tone = {};
        for (uint32_t v = 0; v < 256; ++v) {
            for (int size = 0; size < sizes; ++size) {
                // The test before the subtraction keeps the unsigned value from wrapping: value
                // 100 at size 2 has 1600 against 2400 and becomes 0, while value 200 has 3200 and
                // becomes 800.
                const uint32_t rising = v * 16 > 1200u * size ? v * 16 - 1200u * size : 0;
                switch (c.tone) {
                case Rising: tone[v][size] = rising; break;
                case RisingFromAbove: tone[v][size] = 900 + v * 12 - 300u * size; break;
                case FallingStep: tone[v][size] = v == 150 ? 100 : rising; break;
                case Flat: tone[v][size] = 2000; break;
                // Small dots give way to larger ones in the dark tones.
                case SmallerSizesFall: tone[v][size] = size < 2 && v > 200 ? rising / 2 : rising; break;
                }
            }
        }
        // An odd width takes its last block whole: 131 pixels make 66 blocks and 132 columns.
        const int blocks = (c.pixels + 1) / 2;
        std::vector<uint32_t> ink(size_t(blocks) + 16), edges(size_t(blocks) / 32 + 2);
        for (int b = 0; b < blocks; ++b) {
            // A share of 1 makes each block an edge block, as a remainder by 1 is 0. A share of 0
            // stops before the division.
            const bool edge = c.edgeShare != 0 && next() % uint32_t(c.edgeShare) == 0;
            const uint32_t r = next();
            edges[size_t(b) / 32] |= uint32_t(edge) << (b % 32);
            // A draw has 24 bits, so without the multiplication the top byte, the upper left
            // pixel, would stay 0 in each edge block. Flat blocks are blank at least one time in
            // five so that the skipping of 0 is met often.
            ink[size_t(b)] = edge ? r * 2654435761u : (r % 5 == 0 ? 0 : r & 0xff);
        }
        const int perWord = 32 / c.bits;
        // Room for whole 32-bit words: 200 one-bit pixels take seven words, or 28 bytes. The four
        // bytes added behind them are there to show a write past the last word.
        const size_t bytes = (size_t(c.pixels) + perWord - 1) / perWord * 4;
        std::vector<uint8_t> a(bytes + 4, 0xee), b(bytes + 4, 0xee);
        uint8_t* lines[2] = {a.data(), b.data()};
        uint32_t counters[7] = {};
        (c.bits == 1 ? ink_halftone_dt_1bit : ink_halftone_dt_2bit)(lines, &tone, &m, &c.phase, ink.data(), edges.data(),
            c.pixels, counters);

        std::vector<uint8_t> wantA(bytes, 0), wantB(bytes, 0);
        // The walk moves on once a block, also past blocks that set nothing, so its cells stay in
        // step with the columns.
        MatrixWalk walk(&m, c.phase);
        for (int blk = 0; blk < blocks; ++blk, walk.next()) {
            const uint32_t value = ink[size_t(blk)];
            const bool edge = (edges[size_t(blk) / 32] >> (blk % 32)) & 1;
            // Upper left, lower left, upper right, lower right, as the cells.
            const uint32_t pixel[4] = {value >> 24, (value >> 8) & 0xff, (value >> 16) & 0xff, value & 0xff};
            for (int k = 0; k < 4; ++k) {
                const uint32_t v = edge ? pixel[k] : value & 0xff;
                const int x = 2 * blk + k / 2;
                if ((!edge && v == 0) || x >= c.pixels + (c.pixels % 2))
                    continue;
                uint32_t level = 0;
                // The loop does not stop at a size that fails, since a larger one may still pass.
                // With SmallerSizesFall, value 250 has tones 2000, 1400 and 1600: against a cell
                // of 1500 the second fails and the third passes, so the level is 3.
                for (int size = 0; size < sizes; ++size)
                    if (tone[v][size] > walk.cells()[k])
                        level = c.bits == 1 ? 1 : std::max<uint32_t>(level, size + 1);
                auto& line = k % 2 ? wantB : wantA;
                // Fields fill a byte from the top. At two bits column 5 is field 1 of byte 1, and
                // its level is shifted up by 8 - 2 * 2 = 4.
                const int field = x % (8 / c.bits);
                line[size_t(x) / (8 / c.bits)] |= static_cast<uint8_t>(level << (8 - c.bits * (field + 1)));
            }
        }
        // Counting works on whole words with the first byte on top, so the empty fields behind a
        // part word are counted along with it.
        uint32_t wantCounters[7] = {};
        for (const auto* line : {&wantA, &wantB})
            for (size_t w = 0; w < bytes; w += 4)
                QRVCountWord(uint32_t((*line)[w]) << 24 | uint32_t((*line)[w + 1]) << 16 | uint32_t((*line)[w + 2]) << 8
                        | (*line)[w + 3],
                    c.bits, wantCounters);
        // The comparison stops at the last byte holding pixels: 131 one-bit pixels store 17 bytes
        // of a 20-byte word range.
        const size_t stored = (size_t(c.pixels) * c.bits + 7) / 8;
        EXPECT_EQ(std::vector<uint8_t>(a.begin(), a.begin() + stored),
            std::vector<uint8_t>(wantA.begin(), wantA.begin() + stored));
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + stored),
            std::vector<uint8_t>(wantB.begin(), wantB.begin() + stored));
        EXPECT_EQ(a[bytes], 0xee) << "nothing past the last word";
        EXPECT_EQ(std::vector<uint32_t>(counters, counters + 4), std::vector<uint32_t>(wantCounters, wantCounters + 4));
    }
}

namespace {

// Builds rate tables in which the inks share one table of 100, 200 and 300 for the three sizes.
// Values 1 and 2 hold 4095 and 1 instead, for checking the scaling. The rows lie in the caller's
// storage, which must outlive the result and must not be resized while it is in use.
SmbTotalInfo ratesWith(int inks, int maxValue, int sizes, std::vector<uint32_t>& storage)
{
    SmbTotalInfo total{};
    total.inkCount = inks;
    total.tableCount = 1;
    storage.assign(256 * 6, 0);
    auto* rows = reinterpret_cast<SmbRateRow*>(storage.data());
    for (int v = 0; v < 256; ++v) {
        rows[v][0] = 100;
        rows[v][1] = 200;
        rows[v][2] = 300;
    }
    rows[1][0] = 4095;
    rows[2][0] = 1;
    total.table[0] = {maxValue, sizes, rows, {10, 25, 40}};
    for (int i = 0; i < inks; ++i)
        for (int v = 0; v < 256; ++v)
            total.ink[i].levelMap[v] = v * 256;
    return total;
}

} // namespace

TEST(SmlTable, ScalesToTheFullDotAndAccumulatesInTwoBitMode)
{
    MemoryScope scope;
    std::vector<uint32_t> storage;
    SmbTotalInfo total = ratesWith(2, 4095, 3, storage);
    int32_t status = -1;
    SML_TABLE* one = QRVSetSmlTable(&total, 1, scope.memory, &status);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->entryCount, 1u) << "both inks share the table";
    EXPECT_EQ(one->inkEntry[1], 0);
    // Rates on a scale of 4095 are brought to 4080. The 1 shows the rounding: 1 * 4080 / 4095 is
    // 0.996, which must become 1 and not be cut to 0.
    EXPECT_EQ(one->entries[0].rows[1][0], 4080u);
    EXPECT_EQ(one->entries[0].rows[2][0], 1u);
    total.table[0].maxValue = 4080;
    SML_TABLE* two = QRVSetSmlTable(&total, 2, scope.memory, &status);
    ASSERT_NE(two, nullptr);
    // In two-bit mode a size takes in the rates of the larger ones: 300 alone, then 200 + 300 =
    // 500, then 100 + 500 = 600. The scale is already 4080, so nothing else changes.
    EXPECT_EQ(std::vector<uint32_t>(two->entries[0].rows[5], two->entries[0].rows[5] + 6),
        (std::vector<uint32_t>{600, 500, 300, 0, 0, 0}));
    // One and two bits are accepted; three gives null and sets the status.
    EXPECT_EQ(QRVSetSmlTable(&total, 3, scope.memory, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
}

namespace {

uint32_t answer[2][256];
int calls = 0;
int firstCount = -1, secondCount = -1;

// Stands in for the host's tone correction. It notes the ink count of the first call and of the
// latest one after it, and hands out pointers to file-wide arrays, which stay valid after it
// returns.
int toneCallback(void*, BrsRequest* request, int, uint32_t** results)
{
    (calls == 0 ? firstCount : secondCount) = request->inkCount;
    ++calls;
    results[0] = answer[0];
    results[1] = answer[1];
    return 0;
}

} // namespace

TEST(SmlTable, ModifyDataFromBaseCurvesOrTheHostCallback)
{
    MemoryScope scope;
    std::vector<uint32_t> storage;
    SmbTotalInfo total = ratesWith(2, 4080, 3, storage);
    BrsParam none{};
    int32_t status = -1;
    SML_CORRECT_INFO* plain = QRVSetSmlCorrectInfo(&total, &none, scope.memory, &status);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(QRVGetBrsModifyData(plain->brs, &plain->modify, 4), 0);
    // Without a callback the curve comes straight from the level map, so value 77 stays at 77 *
    // 256.
    EXPECT_EQ(plain->modify[1][77], 77 * 256);

    for (int j = 0; j < 256; ++j)
        answer[0][j] = answer[1][j] = 0x0018;
    answer[1][9] = 0x0ff0;
    BrsParam brs{reinterpret_cast<void*>(&toneCallback), nullptr};
    SML_CORRECT_INFO* host = QRVSetSmlCorrectInfo(&total, &brs, scope.memory, &status);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(QRVGetBrsModifyData(host->brs, &host->modify, 5), 0);
    // The second fetch is made for the call count: it lets the callback see what the request holds
    // after the first one.
    ASSERT_EQ(QRVGetBrsModifyData(host->brs, &host->modify, 7), 0);
    EXPECT_EQ(host->modify[0][3], 256 + 128) << "base[1] + (base[2] - base[1]) * 128 / 256";
    EXPECT_EQ(host->modify[1][9], 255 * 256);
    EXPECT_EQ(firstCount, 2);
    EXPECT_EQ(secondCount, 0) << "the ink count travels with the first call only";
}

TEST(DotCount, CarriesMillionsAndRoundsByScale)
{
    MemoryScope scope;
    std::vector<uint32_t> storage;
    SmbTotalInfo total = ratesWith(1, 4080, 3, storage);
    int32_t status = -1;
    DOT_COUNT_INFO* info = QRVInitDotCount(&total, 1, scope.memory, &status);
    ASSERT_NE(info, nullptr);
    BandCounters band = {};
    band[0][1] = 1500000;
    ASSERT_EQ(QRVDotCountAdd(info, &band), QRV_OK);
    // Counter n of the band goes to size n - 1, and 1500000 splits into one million and 500000
    // units.
    EXPECT_EQ(info->counts[0][0].units, 500000u);
    EXPECT_EQ(info->counts[0][0].millions, 1u);
    // The first counter is cleared so that its dots are not added twice.
    band[0][1] = 0;
    band[0][2] = 1000000;
    ASSERT_EQ(QRVDotCountAdd(info, &band), QRV_OK);
    // Exactly one million stays in the units; the carry takes place above it.
    EXPECT_EQ(info->counts[0][1].units, 1000000u);
    EXPECT_EQ(info->counts[0][1].millions, 0u);

    // The total is divided by ten to the power of the scale, and a half rounds up: 2500000 at
    // scale 6 is 2.5 and gives 3, while 2499999 gives 2. 5000 million at scale 0 exceeds
    // 4294967295, so the result is held at the largest 32-bit value and the status tells which
    // reading overflowed.
    struct Case {
        uint32_t units, millions;
        int scale;
        bool weight;
        uint32_t expected;
        int32_t status;
    } cases[] = {
        {500000, 2, 6, true, 3, QRV_OK}, {499999, 2, 6, true, 2, QRV_OK}, {1499, 0, 3, false, 1, QRV_OK},
        {1500, 0, 3, false, 2, QRV_OK}, {0, 5000, 0, true, 0xffffffffu, QRV_ERR_INK_WEIGHT_OVERFLOW},
        {0, 5000, 0, false, 0xffffffffu, QRV_ERR_DOT_COUNT_OVERFLOW}, {0, 25, 7, false, 3, QRV_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.millions << "M+" << c.units << " scale " << c.scale);
        *info = {};
        // A weight of 1 makes the ink weight equal to the dot count, so both readings can use the
        // same numbers.
        info->weights[0][0] = 1;
        info->sizeCount[0] = 3;
        info->counts[0][0] = {c.units, c.millions};
        uint32_t out[3] = {};
        EXPECT_EQ(c.weight ? QRVGetInkWeight(info, 1, c.scale, out) : QRVGetDotCount(info, 1, c.scale, out), c.status);
        EXPECT_EQ(out[0], c.expected);
        // The counts are cleared after an overflow too.
        EXPECT_EQ(info->counts[0][0].units + info->counts[0][0].millions, 0u) << "the read clears";
    }
}

TEST(TextEnhance, BlackWhitePairsBecomeMediumBlack)
{
    MemoryScope scope;
    int32_t status = -1;
    TEXT_ENHANCE_INFO* on = QRVInitTextEnhance(3, -1, 2, 4, 3, scope.memory, &status);
    ASSERT_NE(on, nullptr);
    // One-bit dots, six inks or type 0 each turn the enhancement off. The call still returns a
    // record, so the flag is what tells.
    for (auto [dotMode, inks, type] : {std::tuple{1, 4, -1}, {2, 6, -1}, {2, 4, 0}})
        EXPECT_EQ(QRVInitTextEnhance(3, type, dotMode, inks, 3, scope.memory, &status)->enabled, 0);
    // Two pairs of four-byte pixels, each black beside white. The first has a full 0 against 255
    // in its first byte and the second falls one short at 254.
    const uint8_t line0[16] = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 254, 255, 255, 0};
    const uint8_t line1[16] = {};
    // The output starts with its two-bit fields at 11, so both a cleared field and one lowered to
    // 10 can be seen. The four bytes of a line are one for each plane.
    std::vector<uint8_t> out(8, 0xff);
    uint8_t* output[2] = {out.data(), out.data() + 4};
    const uint8_t* input[2] = {line0, line1};
    ASSERT_EQ(QRVTextEnhance(output, on, input, 2, 0, 1, 2), QRV_OK);
    EXPECT_EQ(out[0], 0x3f) << "plane 0, first line: the pair's field cleared";
    EXPECT_EQ(out[3], 0xbf) << "black plane: field 10; the (0, 254) pair is left alone";
    EXPECT_EQ(out[4], 0xff) << "the second line is judged by its own pair";
}
