// The monochrome-photo path's error diffusion: the five kernels on hand-made ink tables (empty
// and full areas, the frame's kept and cleared bits, the raised thresholds of the grey-cell
// rules) and, through the exports, which inks diffuse and what the lines carry across pages.
#include <halftone/Stipplex.h>

#include <QrvStatus.h>
#include <Rand.h>
#include <ZeloHalftone.h>

#include "MemoryScope.h"

#include <halftone/tools/HalftoneHost.h>
#include <halftone/tools/MonoPathResources.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

using namespace stipplex::tools;

namespace {

// Ties a parameter set number to the dot mode it belongs to and the kernel that ZeloInitEd must
// choose for it. The numbers are those QRVZeloEdParameter returns for the supported resolution
// ratios, so the table covers each set once.
struct KernelCase {
    int parameter;
    uint32_t dotMode;
    ZeloKernel kernel;
};

const KernelCase kKernels[] = {
    {7, 1, zelo_halftone_ed_1bit_mode1x1},
    {8, 1, zelo_halftone_ed_1bit_mode2x1},
    {1, 2, zelo_halftone_ed_2bit_mode1x1},
    {3, 2, zelo_halftone_ed_2bit_mode2x1},
    {5, 2, zelo_halftone_ed_2bit_mode4x1},
};

// A linear ink table: level g gives 16 g small-dot amount (4,080 at 255); the two-bit rows are
// cumulative as the driver builds them.
void linearTable(ZeloInkTable& table, uint32_t dotMode)
{
    // Level 100, for example, gives 1,600 in column 0; in two-bit mode column 1 repeats the 1,600
    // and column 2 holds 800. Level 0 is zero throughout, which the empty-area test needs.
    for (uint32_t g = 0; g < 256; ++g) {
        table[g][0] = 16 * g;
        table[g][1] = dotMode == 2 ? 16 * g : 0;
        table[g][2] = dotMode == 2 ? 8 * g : 0;
        for (int s = 3; s < 6; ++s)
            table[g][s] = 0;
    }
}

// Holds what one kernel call needs: the diffusion state, an 8 by 8 dither matrix, an ink table and
// a generator. The matrix points at the thresholds array inside the same object, so a bench must
// stay where it was built; the MemoryScope member already prevents copying. The diffusion state
// belongs to that scope and is freed with it.
struct KernelBench {
    MemoryScope scope;
    ZELO_ERROR_DIFFUSION_STRUCT* ed = nullptr;
    uint32_t thresholds[64 + 2];
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    ZeloInkTable table{};
    MPS_RAND_STRUCT rand{};

    KernelBench(const KernelCase& c, uint32_t capacity = 64)
    {
        int32_t status = -1;
        ed = ZeloInitEd(1, 8, capacity, c.dotMode, 0, c.parameter, scope.memory, &status);
        EXPECT_EQ(status, QRV_OK);
        // Fills the two entries after the 64 matrix cells as well. The largest value is 65 * 61 =
        // 3,965, below the 4,080 that the linear table gives at level 255.
        for (int k = 0; k < 66; ++k)
            thresholds[k] = uint32_t(k * 61 % 4000);
        matrix.thresholds = thresholds;
        matrix.width = 8;
        matrix.height = 8;
        matrix.vShift = 2;
        linearTable(table, c.dotMode);
        // A fixed seed makes each new bench draw the same noise.
        QRVSetRandSeed(&rand);
    }
    bool linesClear(int ink) const
    {
        // Covers the whole buffer of the ink, margins included, not only the part under the band.
        // It needs a state set up for diffusion, since a plain one has no buffers.
        for (int32_t k = 0; k < ed->lineLength; ++k)
            if (ed->buffer[ink][k] != 0)
                return false;
        return true;
    }
};

// A generator state whose first draw g gives noise n = (17 g - 1) >> 16 in the first block.
MPS_RAND_STRUCT randGivingNoise(uint32_t n)
{
    // Takes the smallest g that reaches n. For n = 16, g = 1,048,593 / 17 = 61,681, and 17 *
    // 61,681 - 1 = 1,048,576, which shifted right by 16 is 16 again. The state stores g in two
    // parts, its low three bits at the top of the first word and the rest in the second.
    const uint32_t g = ((n << 16) + 17) / 17;
    return MPS_RAND_STRUCT{(g & 7u) << 29, g >> 3, 0, 0};
}

} // namespace

TEST(MonoEdKernel, SetUpChoosesTheKernelOfTheSet)
{
    for (const KernelCase& c : kKernels) {
        KernelBench bench(c);
        ASSERT_NE(bench.ed, nullptr);
        EXPECT_EQ(bench.ed->kernel, c.kernel) << c.parameter;
    }
    MemoryScope scope;
    int32_t status = -1;
    // Method 3 is plain dithering: set-up still succeeds and returns a structure, but with neither
    // a kernel nor error lines.
    ZELO_ERROR_DIFFUSION_STRUCT* plain = ZeloInitEd(3, 8, 64, 2, 0, 0, scope.memory, &status);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kernel, nullptr);
    EXPECT_EQ(plain->buffer[0], nullptr);
}

TEST(MonoEdKernel, EmptyAreasStayEmptyAndFullAreasFull)
{
    for (const KernelCase& c : kKernels) {
        SCOPED_TRACE("set " + std::to_string(c.parameter));
        const int bits = int(c.dotMode);
        for (uint8_t grey : {uint8_t(0), uint8_t(255)}) {
            KernelBench bench(c);
            // Repeats the grey in the four bytes of a word, so both lines and both columns have
            // the same level. Here 255 stands for full ink, because the words index the ink table.
            const std::vector<uint32_t> words(32, grey * 0x01010101u);
            std::vector<uint8_t> line0(16, 0x5A), line1(16, 0x5A);
            uint8_t* rows[2] = {line0.data(), line1.data()};
            // Page position 10, 40 pixels from bit offset 0.
            c.kernel(rows, &bench.table, words.data(), &bench.matrix, 10, 40, 0, 0, &bench.rand, bench.ed, nullptr,
                5);
            // Forty pixels take 5 bytes with one-bit dots and 10 with two-bit dots. Both are whole
            // bytes, so each cell in them belongs to the band, and the next byte must keep its
            // 0x5A.
            const size_t bytes = size_t(40 * bits + 7) / 8;
            for (const auto* line : {&line0, &line1}) {
                for (size_t k = 0; k < bytes; ++k) {
                    for (int s = 0; s < 8; s += bits) {
                        // Takes one dot out of the byte. In two-bit mode a full area may use
                        // different dot sizes, so the test asks only for a level other than 0.
                        const int level = ((*line)[k] >> s) & ((1 << bits) - 1);
                        if (grey == 0)
                            ASSERT_EQ(level, 0) << "byte " << k;
                        else
                            ASSERT_NE(level, 0) << "byte " << k;
                    }
                }
                EXPECT_EQ((*line)[bytes], 0x5A) << "nothing stored past the band";
            }
            if (grey == 0) {
                EXPECT_TRUE(bench.linesClear(5)) << "an empty area leaves no error";
            }
            // The last kernel argument, 5, selects the ink whose lines are used; its neighbour 4
            // must stay at zero even after a full area.
            EXPECT_TRUE(bench.linesClear(4)) << "only the ink position's lines are touched";
        }
    }
}

TEST(MonoEdKernel, FrameKeepsTheFirstByteTopBitsAndClearsPastAnOddEnd)
{
    struct Case {
        uint8_t grey;
        int bitOffset, pixels;
        std::vector<uint8_t> expected;  // both rows
    };
    // Offset 3 with 12 pixels covers positions 3 to 14: the top three bits stay set, and position
    // 15, which completes the last pair, is cleared, giving 0xFF, 0xFE. Offset 2 with 14 pixels
    // ends exactly at position 15, so nothing is cleared. Seven pixels from offset 0 clear
    // position 7 and leave the second byte alone.
    const Case cases[] = {
        {255, 3, 12, {0xFF, 0xFE, 0x0F}},  // odd start by dither, the pixel after the end cleared
        {0, 3, 12, {0xE0, 0x00, 0x0F}},
        {255, 2, 14, {0xFF, 0xFF, 0x0F}},
        {0, 0, 7, {0x00, 0xFF, 0x0F}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE("grey " + std::to_string(t.grey) + " offset " + std::to_string(t.bitOffset));
        KernelBench bench(kKernels[0]);
        const std::vector<uint32_t> words(16, t.grey * 0x01010101u);
        // The rows start with set bits, so both a kept bit and a cleared one can be seen. The
        // third byte, 0x0F, marks the area past the band.
        std::vector<uint8_t> line0(3, 0xFF), line1(3, 0xFF);
        line0[2] = line1[2] = 0x0F;
        uint8_t* rows[2] = {line0.data(), line1.data()};
        zelo_halftone_ed_1bit_mode1x1(rows, &bench.table, words.data(), &bench.matrix, 0, t.pixels, t.bitOffset,
            0, &bench.rand, bench.ed, nullptr, 4);
        EXPECT_EQ(line0, t.expected);
        EXPECT_EQ(line1, t.expected);
    }
}

TEST(MonoEdKernel, PixelWiseBandRaisesThresholdsByTheGreyCellRules)
{
    // One 1x1 block of Z = 2,000 with an empty history: TL 1,200, BL 800. With n = 16 (R holds,
    // Q does not) every pixel but line 1 left is raised, so only BL (1,250 after TL's share)
    // dots; with n = 6 nothing is raised and TL dots first.
    struct Case {
        uint32_t n;
        uint8_t line0, line1;
    };
    for (const Case& t : {Case{16, 0x00, 0x80}, Case{6, 0x80, 0x00}}) {
        SCOPED_TRACE("n " + std::to_string(t.n));
        KernelBench bench(kKernels[0]);
        // Levels 1 and 2 are redefined as the two amounts of the block, while level 0 keeps zero
        // for the right-hand pixels.
        bench.table[1][0] = 1200;
        bench.table[2][0] = 800;
        // The threshold table is indexed by the block sum divided by 64, here 2,000 >> 6 = 31. The
        // two assertions make sure the expected dots follow from the rules: 1,200 must pass the
        // plain threshold, and 1,250 must not pass the one raised by 32 * 16 + 192 = 704.
        const int32_t T0 = bench.ed->threshold[2000 >> 6];
        ASSERT_LT(T0, 1200);
        ASSERT_GT(T0 + 32 * 16 + 192, 1250);
        bench.rand = randGivingNoise(t.n);
        const uint32_t word = 1u << 24 | 2u << 8;
        uint8_t line0 = 0, line1 = 0;
        uint8_t* rows[2] = {&line0, &line1};
        zelo_halftone_ed_1bit_mode1x1(rows, &bench.table, &word, &bench.matrix, 0, 2, 0, 0, &bench.rand, bench.ed,
            nullptr, 6);
        EXPECT_EQ(line0, t.line0);
        EXPECT_EQ(line1, t.line1);
        EXPECT_FALSE(bench.linesClear(6)) << "the block's error is left in the line";
    }
}

TEST(MonoEdKernel, ErrorLeftInTheLinesReachesTheNextCall)
{
    for (const KernelCase& c : kKernels) {
        SCOPED_TRACE("set " + std::to_string(c.parameter));
        KernelBench bench(c);
        // Level 0x61 is 97, an amount of 1,552, which lies between empty and full and so leaves
        // error behind.
        const std::vector<uint32_t> words(16, 0x61616161u);
        std::vector<std::vector<uint8_t>> outputs;
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<uint8_t> line0(8), line1(8);
            uint8_t* rows[2] = {line0.data(), line1.data()};
            // Both passes seed their own generator alike, so the only thing that can change
            // between them is the error kept in bench.ed.
            MPS_RAND_STRUCT rand{};
            QRVSetRandSeed(&rand);
            c.kernel(rows, &bench.table, words.data(), &bench.matrix, 0, 32, 0, 0, &rand, bench.ed, nullptr, 4);
            line0.insert(line0.end(), line1.begin(), line1.end());
            outputs.push_back(line0);
        }
        EXPECT_NE(outputs[0], outputs[1]) << "the same generator state with carried error";
    }
}

// Each kernel on twelve bands of 301 pixels that run from white through every amount band to full
// blocks with uneven cells: the rows and the error lines, as digests recorded from the plain kernels.
TEST(MonoEdKernel, EveryKernelKeepsItsRecordedBands)
{
    const char* const digests[] = {
        "e2821e69a2a0773b", "84cf249197d2942e", "05dd6efdc5569119", "37dc189edf4649ef", "cdbdc00e5c21d9b0"};
    for (size_t k = 0; k < std::size(kKernels); ++k) {
        const KernelCase& c = kKernels[k];
        KernelBench bench(c, 301);
        uint64_t h = 0xcbf29ce484222325ull;
        // A running FNV-1a hash: each byte is mixed in before the multiplication, so the digest
        // depends on the order of the bytes as well as on their values.
        auto add = [&h](const void* data, size_t n) {
            for (size_t i = 0; i < n; ++i)
                h = (h ^ static_cast<const uint8_t*>(data)[i]) * 0x100000001b3ull;
        };
        // Restarted for each kernel but not for each band, so the five kernels see the same twelve
        // different inputs.
        uint32_t noise = 7;
        // One word covers two columns, so 301 pixels need 151 words; the buffer has one more.
        std::vector<uint32_t> words(152);
        for (int pass = 0; pass < 12; ++pass) {
            for (size_t i = 0; i < words.size(); ++i) {
                // The slope changes with the pass, rising by about 85, 170 or 255 levels over the
                // band, and the start moves on by 37 each time. Values from 256 to 299 are turned
                // into white below, which puts empty stretches next to full ones.
                const uint32_t ramp = (uint32_t(i) * 85 * uint32_t(pass % 3 + 1) / 150 + 37 * uint32_t(pass)) % 300;
                uint32_t word = 0;
                for (int p = 0; p < 4; ++p) {
                    // A small linear congruential step gives each cell of the block its own offset
                    // of 0 to 15, so the four cells are seldom equal.
                    noise = noise * 1103515245u + 12345u;
                    word = word << 8 | std::min<uint32_t>(255, (ramp > 255 ? 0 : ramp) + ((noise >> 16) & 15));
                }
                words[i] = word;
            }
            std::vector<uint8_t> line0(80, 0x5A), line1(80, 0x5A);
            uint8_t* rows[2] = {line0.data(), line1.data()};
            // The generator and the error lines run on from band to band, so a change in one band
            // also alters the digest through later ones.
            c.kernel(rows, &bench.table, words.data(), &bench.matrix, 0, 301, 0, 0, &bench.rand, bench.ed, nullptr,
                3);
            // Hashes all 80 bytes although the widest band needs 76. A store into the 0x5A
            // remainder would therefore change the digest.
            add(line0.data(), line0.size());
            add(line1.data(), line1.size());
        }
        // The error left after the last band is part of the record, hashed as raw int32_t memory
        // and hence in the host's byte order.
        add(bench.ed->buffer[3], size_t(bench.ed->lineLength) * sizeof(int32_t));
        char text[20];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
        EXPECT_EQ(std::string(text), digests[k]) << "set " << c.parameter;
    }
}

namespace {

struct Page {
    std::vector<uint8_t> source, out;
    size_t stride;
    int inks;

    Page(int width, int inkCount, int bits)
        : source(size_t(width) * 8), out(((size_t(width) * bits + 7) / 8) * inkCount * 2),
          stride((size_t(width) * bits + 7) / 8), inks(inkCount)
    {
        for (int x = 0; x < width; ++x)
            for (int line = 0; line < 2; ++line) {
                uint8_t* p = source.data() + size_t(line) * source.size() / 2 + 4 * size_t(x);
                p[0] = p[1] = p[2] = uint8_t((x * 4 + line * 3) % 256);
            }
    }
    std::vector<uint8_t> run(HalftoneHandle* handle, int pixels)
    {
        std::fill(out.begin(), out.end(), 0);
        const uint8_t* input[2] = {source.data(), source.data() + source.size() / 2};
        uint8_t* output[2] = {out.data(), out.data() + stride * inks};
        EXPECT_EQ(Halftone(handle, input, output, stride, 0, unsigned(pixels), 0, 2, 4, 0, nullptr), QRV_OK);
        return out;
    }
    // Inks 4 to 6 differ somewhere between the outputs, every other ink is equal.
    bool onlyGreyInksDiffer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const
    {
        // The result speaks for inks 4 to 6 alone. A difference in another ink is reported as a
        // test failure on the spot and does not change what is returned.
        bool differ = false;
        for (int k = 0; k < inks; ++k) {
            if (k >= 4 && k <= 6)
                differ = differ || plane(a, k) != plane(b, k);
            else
                EXPECT_EQ(plane(a, k), plane(b, k)) << "ink " << k;
        }
        return differ;
    }
    std::vector<uint8_t> plane(const std::vector<uint8_t>& all, int ink) const
    {
        std::vector<uint8_t> both(all.begin() + long(stride * ink), all.begin() + long(stride * (ink + 1)));
        both.insert(both.end(), all.begin() + long(stride * (inks + ink)), all.begin() + long(stride * (inks + ink + 1)));
        return both;
    }
};

struct RatioCase {
    uint32_t dotMode, resolutionX;
};

// The test resources carry the 720 dpi print modes (sets 1 and 7); the kernel tests cover the rest.
const RatioCase kRatios[] = {{2, 720}, {1, 720}};

} // namespace

TEST(MonoEdKernel, OnlyTheGreyInksDiffuseAndPagesRepeatWithTheGeneratorButCarryTheError)
{
    // The test resources give the grey inks one-bit rates of zero, so only the two-bit set shows them.
    const ResourceSet set = MonoPathResources().build();
    // The third argument is the method: 3 dithers and 1 diffuses. The third host matches the
    // second, to show that two handles with equal settings start alike.
    MonoHost dither(set, 9, 3, 2, 64), diffusing(set, 9, 1, 2, 64), fresh(set, 9, 1, 2, 64);
    HalftoneHandle *dt = nullptr, *ed = nullptr, *other = nullptr;
    ASSERT_EQ(VemtInit(&dt, 1, &dither.info), QRV_OK);
    ASSERT_EQ(VemtInit(&ed, 1, &diffusing.info), QRV_OK);
    ASSERT_EQ(VemtInit(&other, 1, &fresh.info), QRV_OK);
    Page page(64, 8, 2);
    const std::vector<uint8_t> byDither = page.run(dt, 64);
    const std::vector<uint8_t> first = page.run(ed, 64);
    EXPECT_TRUE(page.onlyGreyInksDiffer(first, byDither)) << "the grey inks diffuse, the others keep the dither";
    EXPECT_EQ(page.run(other, 64), first) << "equal generator state, equal lines, equal dots";
    // Ends the page only after the first output was saved. The generator starts over while the
    // error lines are kept, so the run that follows isolates the effect of the carried error.
    ASSERT_EQ(HalftonePageEnd(ed), QRV_OK);
    EXPECT_TRUE(page.onlyGreyInksDiffer(page.run(ed, 64), first))
        << "the next page repeats the dither but receives the error left in the lines";
    for (HalftoneHandle* h : {dt, ed, other})
        EXPECT_EQ(VemtEnd(h), QRV_OK);
}

TEST(MonoEdKernel, WhitePagesTakeNoInkWithDiffusion)
{
    const ResourceSet set = MonoPathResources().build();
    for (const RatioCase& r : kRatios) {
        SCOPED_TRACE("dot mode " + std::to_string(r.dotMode) + ", " + std::to_string(r.resolutionX) + " dpi");
        MonoHost host(set, 16, 1, r.dotMode, 64);
        host.ht.resolutionX = r.resolutionX;
        HalftoneHandle* handle = nullptr;
        ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
        // Ink set 16 makes a handle that writes ten planes, so the page needs room for ten on each
        // line.
        Page page(64, 10, int(r.dotMode));
        std::fill(page.source.begin(), page.source.end(), 255);
        for (int band = 0; band < 3; ++band) {
            // With 63 of 64 pixels the last pair is only half used. The whole buffer must still be
            // zero, and over three bands no carried error may build up into a dot.
            const std::vector<uint8_t> out = page.run(handle, 63);
            EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0)) << "band " << band;
        }
        EXPECT_EQ(VemtEnd(handle), QRV_OK);
    }
}
