// The error-diffusion kernels on hand-made bands: empty and full blocks, partial last words,
// large dots from the matrix in two-bit mode, and repeatability from equal generator states.
#include <ErrorDiffusion.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs one error-diffusion kernel on a small band held in plain vectors and checks the dots,
// counters and error lines it leaves. A Band picks the threshold table and kernel for a set number
// and wires the line records and matrix to its own buffers; a test then fills in tone, ink and
// edges, calls run and reads the rows and counters. The error lines, generator and counters are
// kept between runs, so repeated calls act like successive bands down a page. The pointers lead
// into the Band's own vectors, so it must not be copied.
struct Band : MemoryScope {
    explicit Band(ED_PARAM_NO set, int count)
        : count(count)
    {
        int32_t status = -1;
        rand = QRVInitRand(memory, &status);
        // Two error lines of count + 60 entries share one block. Each is entered 30 entries in, so
        // a kernel can reach 30 places before the first pixel or past the last without leaving its
        // line.
        buffer.assign(2 * size_t(count + 60), 0);
        lines.words[0] = buffer.data() + 30;
        lines.words[1] = buffer.data() + count + 60 + 30;
        EXPECT_EQ(QRVEdThresholdTable(set, thresholds), QRV_OK);
        kernel = QRVEdKernelFor(set);
        matrix.thresholds = cells.data();
        matrix.width = 2;
        matrix.height = 2;
        // One ink word stands for a block of two by two pixels and one edge bit for a block, so an
        // edge word covers 64 columns.
        ink.assign(size_t(count) / 2 + 2, 0);
        edges.assign(size_t(count) / 64 + 2, 0);
        // A quarter byte a pixel is enough for two-bit dots. The 0xee filling shows which bytes a
        // kernel left alone.
        rowA.assign(size_t(count) / 4 + 8, 0xee);
        rowB = rowA;
    }
    void run()
    {
        uint8_t* rows[2] = {rowA.data(), rowB.data()};
        HV_STRUCT_TAG phase{0, 0};
        kernel(rows, &lines, &tone, &matrix, &phase, thresholds, rand, ink.data(), edges.data(), count, counters);
    }
    int count;
    MPS_RAND_STRUCT* rand = nullptr;
    std::vector<int32_t> buffer;
    ED_LINE_RECORD lines{};
    int32_t thresholds[256];
    EdKernel kernel = nullptr;
    // Four cells of the 2 x 2 matrix and two wrap entries, just under a full tone of 4080.
    std::vector<uint32_t> cells = std::vector<uint32_t>(6, 4079);
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    ToneTable tone = {};
    std::vector<uint32_t> ink, edges;
    std::vector<uint8_t> rowA, rowB;
    uint32_t counters[7] = {};
};

} // namespace

TEST(EdKernel, EmptyBandWritesNothingAndCountsEmptyWords)
{
    Band band(7, 64);
    band.buffer.assign(band.buffer.size(), 0);
    band.run();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(band.rowA[size_t(i)] | band.rowB[size_t(i)], 0) << i;
    EXPECT_EQ(band.counters[0], 4u) << "two words per row";
    EXPECT_EQ(band.counters[1], 0u);
}

TEST(EdKernel, FullFlatBlocksGetFourDotsAndPassTheirErrorOn)
{
    Band band(7, 33);
    for (auto& row : band.tone)
        row[0] = 4080;
    band.ink.assign(band.ink.size(), 255);
    band.run();
    EXPECT_EQ(band.rowA[0], 0xff);
    EXPECT_EQ(band.rowB[3], 0xff);
    // 33 columns need 17 blocks and the last one is set whole: 34 dots a row, 68 on both. A row
    // stores (33 + 7) / 8 = 5 bytes, so byte 5 keeps its filling.
    EXPECT_EQ(band.rowA[4], 0xc0) << "count 33: the second word's one block, one byte stored";
    EXPECT_EQ(band.rowA[5], 0xee);
    EXPECT_EQ(band.counters[1], 2u * 34u);
}

TEST(EdKernel, EdgeBitClearIgnoresTheOtherBytes)
{
    Band band(7, 32);
    for (int v = 0; v < 256; ++v)
        band.tone[v][0] = static_cast<uint32_t>(v * 16);
    // With the edge bit clear the low byte speaks for the whole block, here 0. Had the upper bytes
    // been read, their tone of 255 * 16 = 4080 would have set dots.
    band.ink.assign(band.ink.size(), 0xffffff00);
    band.run();
    EXPECT_EQ(band.counters[1], 0u);
}

TEST(EdKernel, EqualGeneratorStatesGiveEqualBands)
{
    auto runOnce = [](uint32_t draws) {
        // A new Band on each call sets up the generator again and starts from empty error lines,
        // so the number of draws is the one thing that differs between calls.
        Band band(2, 256);
        for (int v = 0; v < 256; ++v) {
            band.tone[v][0] = static_cast<uint32_t>(v * 16);
            band.tone[v][1] = static_cast<uint32_t>(v * 10);
            band.tone[v][2] = static_cast<uint32_t>(v * 4);
        }
        for (size_t i = 0; i < band.ink.size(); ++i)
            band.ink[i] = 5 + uint32_t(i % 7);  // light: single dots at noisy corners
        for (uint32_t i = 0; i < draws; ++i)
            QRVGetRandUint32(band.rand);
        // Light error reaches a dot only across bands: the error lines carry it down the page.
        std::vector<uint8_t> rows;
        for (int pass = 0; pass < 8; ++pass) {
            // The next pass overwrites the rows, so they are copied out after each one.
            band.run();
            rows.insert(rows.end(), band.rowA.begin(), band.rowA.end());
            rows.insert(rows.end(), band.rowB.begin(), band.rowB.end());
        }
        // Without a dot somewhere, two blank results would pass as equal.
        EXPECT_GT(band.counters[1] + band.counters[2], 0u);
        return std::make_pair(rows, band.buffer);
    };
    EXPECT_EQ(runOnce(0), runOnce(0));
    EXPECT_NE(runOnce(0).first, runOnce(3).first) << "another generator state moves the light dots";
}

TEST(EdKernel, TwoBitLargeDotsFromTheMatrixStayLarge)
{
    Band band(2, 17);
    // The size stays at six, so the vector keeps its storage and the matrix pointer from the
    // constructor still holds. The largest size's tone of 3000 lies far above these cells.
    band.cells.assign(6, 100);
    for (auto& row : band.tone) {
        row[0] = row[1] = 4000;
        row[2] = 3000;
    }
    band.ink.assign(band.ink.size(), 200);
    band.run();
    EXPECT_EQ(band.rowA[0], 0xff);
    EXPECT_EQ(band.rowB[1], 0xff);
    // 17 columns make nine blocks, so 18 large dots a row and 36 in all. The ninth block's two
    // fields of 11 fill the upper half of byte 4.
    EXPECT_EQ(band.rowA[4], 0xf0) << "count 17: one byte of the second word";
    EXPECT_EQ(band.rowA[5], 0xee);
    EXPECT_EQ(band.counters[3], 2u * 18u);
    EXPECT_EQ(band.counters[1] + band.counters[2], 0u);
}

// Every set's kernel on twelve bands of 301 pixels that run from blank through every amount band
// to full blocks, with edge blocks beside flat ones and large dots from a varied matrix: the
// rows, the error lines and the counts, as digests recorded from the plain kernels.
TEST(EdKernel, EverySetKeepsItsRecordedBands)
{
    struct Case {
        ED_PARAM_NO set;
        const char* digest;
    };
    const Case cases[] = {{1, "6cc3dcc0df418029"}, {2, "3a334e626088ee24"}, {3, "d12f1f0459bde6bc"},
        {4, "bce3d1397fd3d7e1"}, {5, "5acfcc39f293395b"}, {6, "623db2b5a8b3d01c"},
        {7, "aff3974c84809195"}, {8, "6a4c9cdc145eb1bf"}, {9, "684037873387f8fb"},
        {10, "0cf6201ac3aa6f01"}, {11, "a0930457200648e5"}, {12, "504962ab55fb07d3"},
        {13, "8696be40b499bb74"}};
    for (const Case& c : cases) {
        Band band(c.set, 301);
        // Growing the vector may move it, so the matrix pointer is set again below.
        band.cells.resize(4 * 4 + 2);
        for (size_t k = 0; k < band.cells.size(); ++k)
            band.cells[k] = uint32_t(k * 613 % 4080);
        band.matrix.thresholds = band.cells.data();
        band.matrix.width = 4;
        band.matrix.height = 4;
        band.matrix.vShift = 2;
        for (uint32_t v = 0; v < 256; ++v) {
            band.tone[v][0] = 16 * v;
            band.tone[v][1] = 12 * v;
            band.tone[v][2] = 10 * v;
        }
        // A 64-bit FNV-1a hash, which depends on the order of the bytes as well as their values:
        // the calls to add must keep their sequence or the recorded digests no longer fit.
        uint64_t h = 0xcbf29ce484222325ull;
        auto add = [&h](const void* data, size_t n) {
            for (size_t i = 0; i < n; ++i)
                h = (h ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
        };
        uint32_t noise = 99;
        for (int pass = 0; pass < 12; ++pass) {
            for (size_t i = 0; i < band.ink.size(); ++i) {
                noise = noise * 1103515245u + 12345u;
                // The slope changes with pass % 3 and the start moves up by 37 a pass. On pass 2,
                // block 110 gives 110 * 255 / 150 + 74 = 261, which is over 255 and so becomes
                // base 0; block 150 gives 329, which wraps to 29.
                const uint32_t ramp = (uint32_t(i) * 85 * uint32_t(pass % 3 + 1) / 150 + 37 * uint32_t(pass)) % 300;
                const uint32_t base = ramp > 255 ? 0 : ramp;  // a blank stretch on every band
                uint32_t word = 0;
                for (int p = 0; p < 4; ++p) {
                    const uint32_t wobble = (noise >> (8 * p)) & 15;
                    // The wobble adds 0 to 7, so the four bytes of a block differ and it matters
                    // whether its edge bit is set. The cap keeps a base of 252 plus 7 from
                    // spilling into the next byte.
                    word = word << 8 | std::min<uint32_t>(255, base + wobble / 2);
                }
                band.ink[i] = word;
            }
            for (size_t i = 0; i < band.edges.size(); ++i) {
                noise = noise * 1103515245u + 12345u;
                band.edges[i] = noise ^ (noise << 7);
            }
            // Fresh filling makes unwritten bytes enter the digest as 0xee instead of as leftovers
            // of the pass before.
            band.rowA.assign(band.rowA.size(), 0xee);
            band.rowB = band.rowA;
            band.run();
            add(band.rowA.data(), band.rowA.size());
            add(band.rowB.data(), band.rowB.size());
        }
        // The error lines, margins included, and the counters go in once, after the last pass.
        // They are hashed as raw memory, so the digests belong to one byte order.
        add(band.buffer.data(), band.buffer.size() * sizeof(int32_t));
        add(band.counters, sizeof band.counters);
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        EXPECT_EQ(std::string(text), c.digest) << "set " << c.set;
    }
}
