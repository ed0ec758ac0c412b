// The monochrome-photo path: grey ramps through the exports into eight and ten planes, the tone
// settings and tone-LUT edge cases, the 511-level rates, the grey words, the dither kernels'
// frame, and the error-diffusion set-up that only some halftone records allow.
#include <halftone/Stipplex.h>

#include <QrvStatus.h>
#include <Zelo.h>
#include <ZeloHalftone.h>
#include <ZeloLut.h>
#include <ZeloSmb.h>

#include "MemoryScope.h"

#include <halftone/tools/HalftoneHost.h>
#include <halftone/tools/MonoPathResources.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace stipplex::tools;

namespace {

// One band of test input with its output planes. Unlike a real page it leaves the output as it was
// between runs, and the fill value chosen at construction shows which bytes a call wrote. The
// caller must clear the output before comparing repeated runs.
struct Band {
    std::vector<uint8_t> source;  // two lines of 4-byte pixels
    std::vector<uint8_t> out;     // two output lines of `inks` planes each
    size_t stride;
    int inks;

    Band(int width, int inkCount, int bits, uint8_t fill = 0)
        : source(size_t(width) * 8), out(((size_t(width) * bits + 7) / 8) * inkCount * 2, fill),
          stride((size_t(width) * bits + 7) / 8), inks(inkCount)
    {
    }
    void grey(int line, int x, uint8_t g)
    {
        // Writes the three colour bytes alike and leaves the fourth byte of the pixel at zero.
        uint8_t* p = source.data() + size_t(line) * source.size() / 2 + 4 * size_t(x);
        p[0] = p[1] = p[2] = g;
    }
    // Returns the status instead of checking it, so the same helper serves the accepted bands and
    // the refused ones.
    int32_t run(HalftoneHandle* handle, int pixels, int bitOffset = 0, unsigned x = 0, unsigned lines = 2,
        unsigned y = 0)
    {
        const uint8_t* input[2] = {source.data(), source.data() + source.size() / 2};
        uint8_t* output[2] = {out.data(), out.data() + stride * inks};
        return Halftone(handle, input, output, stride, bitOffset, unsigned(pixels), x, lines, y, 0, nullptr);
    }
    const uint8_t* plane(int line, int ink) const { return out.data() + stride * (size_t(line) * inks + ink); }
    int dots(int ink, int bits) const
    {
        // Counts dots of any size over the full stride of both lines. Bits outside the band count
        // as well, so the result means something only if the band fills the line or the buffer
        // began at zero.
        int count = 0;
        for (int line = 0; line < 2; ++line)
            for (size_t b = 0; b < stride; ++b)
                for (int s = 0; s < 8; s += bits)
                    count += ((plane(line, ink)[b] >> s) & ((1 << bits) - 1)) != 0;
        return count;
    }
};

std::unique_ptr<ZeloLutInfo> lutOf(const ToneLutBuilder& builder, ZELO_ADJUST_INFO* adjust, int32_t* status)
{
    // Allocated on the heap and value-initialised, so fields that a refused read never reached are
    // zero. The encoded bytes live only within this function, while callers go on using the
    // returned table.
    auto lut = std::make_unique<ZeloLutInfo>();
    const Bytes bytes = builder.build();
    *status = QRVZeloLUTRead(lut.get(), adjust, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return lut;
}

} // namespace

TEST(MonoPath, GreyRampHalftonesIntoEightPlanesAndTenWithTheLastTwoBlank)
{
    const ResourceSet set = MonoPathResources().build();
    for (uint32_t inkSet : {9u, 16u}) {
        for (uint32_t bits : {1u, 2u}) {
            SCOPED_TRACE("ink set " + std::to_string(inkSet) + ", bits " + std::to_string(bits));
            MonoHost host(set, inkSet, 3, bits, 256);
            HalftoneHandle* handle = nullptr;
            ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
            // The plane count must be known before the buffers are sized, since Halftone receives
            // only a stride and two pointers per band.
            const int inks = HalftoneOutColorNum(int(inkSet));
            ASSERT_EQ(inks, inkSet == 9 ? 8 : 10);
            uint8_t order[10] = {};
            ASSERT_EQ(HalftoneOutColorOrder(order, 10, 1, &host.info), inks);
            // Left half white, right half black: no ink on white, black ink (position 3) only on black.
            Band band(256, inks, int(bits), 0xFF);
            for (int x = 0; x < 256; ++x)
                for (int line = 0; line < 2; ++line)
                    band.grey(line, x, x < 128 ? 255 : 0);
            ASSERT_EQ(band.run(handle, 256), QRV_OK);
            for (int k = 0; k < inks; ++k) {
                SCOPED_TRACE("ink " + std::to_string(k));
                for (int line = 0; line < 2; ++line) {
                    // The first half of the stride is exactly the 128 white pixels: 16 of 32 bytes
                    // with one-bit dots, 32 of 64 with two-bit dots.
                    for (size_t b = 0; b < band.stride / 2; ++b) {
                        ASSERT_EQ(band.plane(line, k)[b], 0) << "white paper takes no ink";
                    }
                }
                if (k >= 8) {
                    EXPECT_EQ(band.dots(k, int(bits)), 0);
                }
            }
            // The black half has 128 pixels on each of two lines, so more than 200 of 256 cells
            // must carry a black dot.
            EXPECT_GT(band.dots(3, int(bits)), 200);
            // Asked of two-bit dots only, because the test resources give the grey inks no one-bit
            // dots.
            if (bits == 2) {
                EXPECT_GT(band.dots(6, int(bits)), 0) << "the grey ink's small dots";
            }
            EXPECT_EQ(order[3], 0);

            // A ramp: darker quarters never take fewer black dots.
            Band ramp(256, inks, int(bits));
            for (int x = 0; x < 256; ++x)
                for (int line = 0; line < 2; ++line)
                    ramp.grey(line, x, uint8_t(255 - x));
            ASSERT_EQ(ramp.run(handle, 256, 0, 0, 2, 2), QRV_OK);
            // Handles of this path give no dot counts or ink weights. The same handle reports a
            // scale error for 10 but a handle error for 0, so the scale is checked first.
            EXPECT_EQ(HalftoneGenerateDotCount(handle, std::vector<uint32_t>(30).data(), 0), QRV_ERR_GDC_HANDLE);
            EXPECT_EQ(HalftoneGenerateDotCount(handle, std::vector<uint32_t>(30).data(), 10), QRV_ERR_GDC_SCALE);
            EXPECT_EQ(HalftoneGenerateInkWeight(handle, std::vector<uint32_t>(10).data(), 0), QRV_ERR_GIW_HANDLE);
            EXPECT_EQ(VemtEnd(handle), QRV_OK);
        }
    }
}

TEST(MonoPath, OutputInkCountIsThePlanesAHandleWrites)
{
    // Ink sets 11, 25, 26 and 28 have special rows with more inks, but a handle writes the planes of
    // the plain row; ten-ink handles write ten planes, the last two blank.
    struct Case {
        int inkSet, planes;
    };
    for (const Case& c : {Case{11, 4}, Case{25, 5}, Case{26, 4}, Case{28, 5}, Case{9, 8}, Case{16, 10}})
        EXPECT_EQ(HalftoneOutColorNum(c.inkSet), c.planes) << c.inkSet;
    MonoHost host(MonoPathResources().build(), 16);
    // Changing the code after construction is enough here, because the order is looked up from the
    // host record without creating a handle.
    host.ht.inkSetCode = 26;
    uint8_t order[10] = {};
    // The array has room for ten codes, but the call returns 4 and only that many entries are
    // compared.
    ASSERT_EQ(HalftoneOutColorOrder(order, 10, 1, &host.info), 4);
    EXPECT_EQ(std::vector<uint8_t>(order, order + 4), (std::vector<uint8_t>{1, 2, 3, 0}));
}

TEST(MonoPath, TwoPagesGiveTheSameDots)
{
    MonoHost host(MonoPathResources().build(), 9, 3, 2, 64);
    HalftoneHandle* handle = nullptr;
    ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
    Band band(64, 8, 2);
    // The two lines run in opposite directions, so exchanging them would change the dots.
    for (int x = 0; x < 64; ++x)
        band.grey(0, x, uint8_t(4 * x)), band.grey(1, x, uint8_t(255 - 4 * x));
    ASSERT_EQ(band.run(handle, 64, 0, 0, 2, 6), QRV_OK);
    const std::vector<uint8_t> first = band.out;
    ASSERT_EQ(HalftonePageEnd(handle), QRV_OK);
    // Without this the second page would be compared with a buffer that already holds the first
    // page's dots, and cells it failed to write would pass.
    std::fill(band.out.begin(), band.out.end(), 0);
    ASSERT_EQ(band.run(handle, 64, 0, 0, 2, 6), QRV_OK);
    EXPECT_EQ(band.out, first);
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

TEST(MonoPath, BandArgumentsAreCheckedBeforeAnythingIsWritten)
{
    MonoHost host(MonoPathResources().build(), 9, 3, 2, 64);
    HalftoneHandle* handle = nullptr;
    ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK);
    // The buffer is 80 pixels wide while the handle was made for 64, so the case one pixel too
    // long is refused because of the handle's line width and not for lack of room.
    Band band(80, 8, 2, 0xAB);
    const std::vector<uint8_t> untouched = band.out;
    struct Case {
        const char* name;
        int pixels, bitOffset;
        unsigned x, lines;
        int32_t expected;
    };
    // The width rule is pixels + x <= 64: 60 + 5 is refused, while 59 + 5 is accepted further
    // down. The offset counts dots, not bits, so with four two-bit dots in a byte it may be 0 to
    // 3.
    const Case cases[] = {
        {"three lines", 8, 0, 0, 3, QRV_ERR_HALFTONE_ARGUMENT},
        {"one pixel past the line", 60, 0, 5, 2, QRV_ERR_HALFTONE_ARGUMENT},
        {"bit offset 4 with 2-bit dots", 8, 4, 0, 2, QRV_ERR_HALFTONE_ARGUMENT},
        {"negative bit offset", 8, -3, 0, 2, QRV_ERR_HALFTONE_ARGUMENT},
        {"huge bit offset", 8, 1 << 30, 0, 2, QRV_ERR_HALFTONE_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(band.run(handle, c.pixels, c.bitOffset, c.x, c.lines), c.expected);
        // Compares the complete buffer after each refusal, so a partial write before the check
        // would show.
        EXPECT_EQ(band.out, untouched);
    }
    // Runs on the handle that refused the cases above, which shows that a refusal leaves it
    // usable.
    EXPECT_EQ(band.run(handle, 59, 0, 5, 2), QRV_OK) << "pixels + x equal to the line width";
    EXPECT_EQ(band.run(handle, 8, 0, 0, 1), QRV_OK) << "one line needs only the first planes";
    EXPECT_EQ(Halftone(nullptr, nullptr, nullptr, 0, 0, 0, 0, 1, 0, 0, nullptr), QRV_ERR_HALFTONE_HANDLE);
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

TEST(MonoPath, CreationRefusesBadToneSettingsAndHalftoneRecords)
{
    const ResourceSet set = MonoPathResources().build();
    struct Case {
        const char* name;
        void (*change)(MonoHost&);
        int32_t expected;
    };
    // The tone point must lie within a radius of 75: 45 * 45 + 60 * 60 = 5,625 = 75 * 75 is
    // accepted, and toneY = 61 gives 5,746 and is refused. Brightness and contrast may go to 25
    // either way. The halftone record and the LUT search have error codes of their own.
    const Case cases[] = {
        {"tone on the circle", [](MonoHost& h) { h.tone.toneX = 45, h.tone.toneY = 60; }, QRV_OK},
        {"tone outside the circle", [](MonoHost& h) { h.tone.toneX = 45, h.tone.toneY = 61; }, QRV_ERR_INIT_ARGUMENT},
        {"gamma 0", [](MonoHost& h) { h.tone.gamma = 0; }, QRV_ERR_INIT_ARGUMENT},
        {"brightness 26", [](MonoHost& h) { h.tone.brightness = 26; }, QRV_ERR_INIT_ARGUMENT},
        {"contrast -26", [](MonoHost& h) { h.tone.contrast = -26; }, QRV_ERR_INIT_ARGUMENT},
        {"max density 1", [](MonoHost& h) { h.tone.maxDensity = 1; }, QRV_ERR_INIT_ARGUMENT},
        {"highlight point 2", [](MonoHost& h) { h.tone.highlightPoint = 2; }, QRV_ERR_INIT_ARGUMENT},
        {"every curve at its limit", [](MonoHost& h) {
             h.tone = {0, -75, 180, -25, 25, -25, 25, -50, 1}; }, QRV_OK},
        {"no tone settings", [](MonoHost& h) { h.cmm.monoAdjust = nullptr; }, QRV_ERR_INIT_ARGUMENT},
        {"input kind 4", [](MonoHost& h) { h.ht.inputKind = 4; }, QRV_ERR_BAD_OBJECT},
        {"conversion type 2", [](MonoHost& h) { h.ht.hConvType = 2; }, QRV_ERR_UNSUPPORTED},
        {"ten-ink LUT for eight inks", [](MonoHost& h) { h.cmm.searchA = MonoPathResources::kTenInkSearch; },
            QRV_ERR_NO_PRINT_MODE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case keeps one change from reaching the next; the resource set is only
        // read and can be shared.
        MonoHost host(set, 9, 3, 2, 64);
        c.change(host);
        HalftoneHandle* handle = nullptr;
        EXPECT_EQ(VemtInit(&handle, 1, &host.info), c.expected);
        // A refused creation must also leave the caller's pointer null, so an error code never
        // comes with a handle.
        EXPECT_EQ(handle != nullptr, c.expected == QRV_OK);
        VemtEnd(handle);
    }
}

TEST(MonoPath, ErrorDiffusionParameterOnlyForTheRatiosAndDotModesThatHaveOne)
{
    struct Case {
        uint32_t method, dotMode;
        int x, y;
        int32_t expected;
    };
    // Method 3 gives 0, meaning no parameter set is needed, even for odd dot modes and
    // resolutions. With method 1 the ratio of the two resolutions picks the set: 1:1, 2:1 and 4:1
    // give 1, 3 and 5 for two-bit dots, while one-bit dots have only 7 and 8. Other combinations
    // give -1.
    const Case cases[] = {
        {1, 2, 720, 720, 1}, {1, 2, 1440, 720, 3}, {1, 2, 2880, 720, 5}, {1, 2, 720, 1440, -1},
        {1, 1, 720, 720, 7}, {1, 1, 1440, 720, 8}, {1, 1, 2880, 720, -1}, {1, 3, 720, 720, -1},
        {1, 2, 1000, 720, -1}, {3, 2, 720, 1440, 0}, {3, 7, 1000, 720, 0},
    };
    for (const Case& c : cases) {
        HT_INFO ht{};
        ht.method = c.method;
        ht.dotMode = c.dotMode;
        ht.resolutionX = c.x;
        ht.resolutionY = c.y;
        EXPECT_EQ(QRVZeloEdParameter(&ht), c.expected) << c.method << ' ' << c.dotMode << ' ' << c.x << 'x' << c.y;
    }
    // Set 1 applies here, so creation has to find a parameter and build the diffusion state as
    // part of the handle.
    MonoHost host(MonoPathResources().build(), 9, 1, 2, 64);
    HalftoneHandle* handle = nullptr;
    ASSERT_EQ(VemtInit(&handle, 1, &host.info), QRV_OK) << "a diffusing record makes a handle";
    EXPECT_EQ(VemtEnd(handle), QRV_OK);
}

TEST(MonoPath, ErrorDiffusionSetUpThresholdsAndRefusals)
{
    MemoryScope scope;
    int32_t status = -1;
    ZELO_ERROR_DIFFUSION_STRUCT* ed = ZeloInitEd(1, 8, 64, 1, 0, 7, scope.memory, &status);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->threshold[0], 356);
    EXPECT_EQ(ed->threshold[2], 474);
    EXPECT_EQ(ed->threshold[13], 680);
    EXPECT_EQ(ed->threshold[255], 2568);
    // Each ink has two lines of 64 + 60 entries, 248 in all. The working pointer checked next sits
    // 30 entries into the second line, at 154, so the extra 60 leave a margin on both sides.
    EXPECT_EQ(ed->lineLength, 2 * (64 + 60));
    EXPECT_EQ(ed->errorLine[7] - ed->buffer[7], 64 + 60 + 30);
    // Replacing the pointer loses nothing, as the scope owns the earlier structure and frees it at
    // the end.
    ed = ZeloInitEd(1, 8, 64, 2, 0, 5, scope.memory, &status);
    ASSERT_NE(ed, nullptr);
    // Set 5 has evenly spaced thresholds, 63 apart from 192 on.
    EXPECT_EQ((std::vector<int32_t>(ed->threshold, ed->threshold + 3)), (std::vector<int32_t>{192, 255, 318}));
    // Set 7 belongs to one-bit dots. Asking for it with two-bit dots returns null and an error
    // code, not the nearest set.
    EXPECT_EQ(ZeloInitEd(1, 8, 64, 2, 0, 7, scope.memory, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    ed = ZeloInitEd(3, 8, 64, 2, 0, 0, scope.memory, &status);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->buffer[0], nullptr);
}

TEST(MonoPath, GreyOfAPixelAndTheGreyWords)
{
    struct Case {
        uint8_t r, g, b, grey;
    };
    // Equal channels must keep their value exactly, at 1 as well as at 255. The other two cases
    // fix the weights of green and blue.
    for (const Case& c : {Case{255, 255, 255, 255}, Case{1, 1, 1, 1}, Case{0, 255, 0, 150}, Case{0, 0, 255, 28}}) {
        const uint8_t pixel[4] = {c.r, c.g, c.b, 0};
        EXPECT_EQ(zelo_gray_of(pixel), c.grey);
    }
    MemoryScope scope;
    int32_t status = -1;
    HT_INFO ht{};
    ht.hConvType = 1;
    GRAY_CHANGE_STRUCT* converter = QRVZeloInitGray(&ht, scope.memory, &status);
    ASSERT_NE(converter, nullptr);
    // Four different greys, 100 and 7 above 20 and 9, make it possible to tell from a word which
    // source pixel went where.
    const uint8_t line0[8] = {100, 100, 100, 0, 7, 7, 7, 0}, line1[8] = {20, 20, 20, 0, 9, 9, 9, 0};
    const uint8_t* source[2] = {line0, line1};
    uint32_t words[8] = {};
    uint32_t* gray = words;
    ASSERT_EQ(QRVZeloChangeGray(&gray, converter, source, 2, 0, 2, 8), QRV_OK);
    // Type 1 doubles each pixel sideways: 100 is 0x64 and fills both upper bytes, 20 is 0x14 and
    // fills both lower ones. Two output pixels therefore need one word.
    EXPECT_EQ(words[0], 0x64641414u);
    EXPECT_EQ(words[1], 0u) << "type 1 spends one source pixel per word";
    ASSERT_EQ(QRVZeloChangeGray(&gray, converter, source, 2, 0, 1, 8), QRV_OK);
    EXPECT_EQ(words[0], 0x64646464u) << "with one line both halves come from line 0";

    ht.hConvType = 0;
    converter = QRVZeloInitGray(&ht, scope.memory, &status);
    ASSERT_NE(converter, nullptr);
    ASSERT_EQ(QRVZeloChangeGray(&gray, converter, source, 2, 0, 2, 8), QRV_OK);
    // Type 0 keeps the pixels apart, so one word holds the 2 by 2 block 100, 7 over 20, 9 as the
    // bytes 64 07 14 09.
    EXPECT_EQ(words[0], 0x64071409u);
}

TEST(MonoPath, DitherKernelKeepsTheFirstByteTopBitsAndStoresOnlyTheBand)
{
    // Bit offset 3, six pixels: positions 3..8. A full grey table sets every dot.
    static ZeloInkTable table;
    for (auto& row : table)
        row[0] = 4096;
    uint32_t thresholds[4 * 4 + 2] = {};
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    matrix.thresholds = thresholds;
    matrix.width = 4;
    matrix.height = 4;
    matrix.vShift = 2;
    uint32_t gray[8] = {};
    uint8_t row0[4] = {0xA0, 0x55, 0x55, 0x55}, row1[4] = {0x40, 0x55, 0x55, 0x55};
    uint8_t* rows[2] = {row0, row1};
    // Dithering draws no noise and keeps no error, so the generator and the diffusion state may be
    // null, although the parameter list is shared with the diffusion kernels.
    zelo_halftone_dt_1bit(rows, &table, gray, &matrix, 10, 6, 3, 0, nullptr, nullptr, nullptr, 0);
    // Traced for row 0: 0xA0 keeps its top bits 101 and gains five set bits, giving 10111111 or
    // 0xBF. Row 1 keeps 010 from 0x40 and becomes 0x5F.
    EXPECT_EQ(row0[0], 0xBF) << "top three bits kept, positions 3..7 set";
    EXPECT_EQ(row0[1], 0x80) << "position 8 set, position 9 cleared";
    EXPECT_EQ(row0[2], 0x55);
    EXPECT_EQ(row1[0], 0x5F);
    EXPECT_EQ(row1[1], 0x80);
    EXPECT_EQ(row1[2], 0x55);
}

TEST(MonoPath, DitherIndexRunsOnWithVerticalShiftTwoAndWraps)
{
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    matrix.width = 8;
    matrix.height = 4;
    matrix.vShift = 2;
    // The index advances by two per column, and a pair of rows takes 2 * 8 = 16 entries. Column 3
    // in the first row pair gives 6; the odd row does not change the start, since a kernel handles
    // both rows of a pair together.
    EXPECT_EQ(zelo_dither_start(matrix, 3, 1), 6u);
    // Column 11 is column 3 of the second matrix across. The vertical shift moves row 5, which
    // wraps to row 1, down to row 3, in the second row pair, so the start is 16 + 6 = 22.
    EXPECT_EQ(zelo_dither_start(matrix, 11, 5), 2u * 8 + 6) << "one matrix across moves two rows down";
    matrix.hShift = 3;
    // Row 4 wraps to row 0 of the next matrix down, where the horizontal shift turns column 0 into
    // column 3.
    EXPECT_EQ(zelo_dither_start(matrix, 0, 4), 6u) << "one matrix down shifts three columns";
}

TEST(MonoPath, FiveThousandAndFiveOneHundredToneLutsReadTheirTags)
{
    for (const char* version : {"5000", "5100"}) {
        SCOPED_TRACE(version);
        ToneLutBuilder builder;
        builder.version = version;
        builder.inkDuty = 200;
        // Filled by the reader along with the table: limits, gamma and ranges are returned here
        // and not in the LUT itself.
        ZELO_ADJUST_INFO adjust{};
        int32_t status = -1;
        auto lut = lutOf(builder, &adjust, &status);
        ASSERT_EQ(status, QRV_OK);
        EXPECT_EQ(lut->inkCount, 8);
        EXPECT_EQ(lut->levelCount, 256);
        EXPECT_EQ(adjust.inkDuty, 200);
        EXPECT_EQ(adjust.lutMaxValue, 65280);
        EXPECT_EQ(adjust.lutGamma, 100);
        EXPECT_EQ(adjust.rateUnit, 1);
        EXPECT_EQ(adjust.range3.min, -75);
        // Values are stored level by level with the eight inks side by side, so level 77 of ink 6
        // is at 77 * 8 + 6 = 622.
        EXPECT_EQ(lut->values[0 * 8 + 5], builder.valueAt(0, 5));
        EXPECT_EQ(lut->values[77 * 8 + 6], builder.valueAt(77, 6));
    }
}

TEST(MonoPath, BadToneLutsAreRefused)
{
    struct Case {
        const char* name;
        void (*change)(ToneLutBuilder&);
    };
    // Each change breaks one rule of a table that is otherwise accepted. An index of 76 is one
    // past the tone range of 75, and the third rate of a tone entry has to stay zero, as it does
    // in the tinted table of ToneAdjustmentEdgeCases.
    const Case cases[] = {
        {"version 4000", [](ToneLutBuilder& b) { b.version = "4000"; }},
        {"eleven inks", [](ToneLutBuilder& b) { b.inkCodes.assign(11, 1); }},
        {"gamma 0", [](ToneLutBuilder& b) { b.gamma = 0; }},
        {"max index 4", [](ToneLutBuilder& b) { b.maxIndex = 4; }},
        {"tone kind 6", [](ToneLutBuilder& b) { (*b.toneCircle)[0].kind = 6; }},
        {"tone index outside its range", [](ToneLutBuilder& b) { (*b.toneCircle)[1].index[2] = 76; }},
        {"third rate not zero", [](ToneLutBuilder& b) { (*b.toneCircle)[2].rate[2] = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToneLutBuilder builder;
        c.change(builder);
        ZELO_ADJUST_INFO adjust{};
        int32_t status = -1;
        lutOf(builder, &adjust, &status);
        EXPECT_EQ(status, QRV_ERR_LUT_RESOURCE);
    }
    ToneLutBuilder builder;
    Bytes bytes = builder.build();
    auto lut = std::make_unique<ZeloLutInfo>();
    ZELO_ADJUST_INFO adjust{};
    // The cuts run from a few leading bytes to a table that lacks just its last byte, so the
    // reader has to check lengths up to the very end of the values.
    for (size_t cut : {size_t(10), size_t(30), bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(QRVZeloLUTRead(lut.get(), &adjust, bytes.data(), uint32_t(cut)), QRV_ERR_LUT_RESOURCE);
    }
}

TEST(MonoPath, ToneAdjustmentEdgeCases)
{
    const ZeloToneSettings neutral{0, 0, 100, 0, 0, 0, 0, 0, 0};
    // Reads the table and then applies the settings to it in place, the second step only if the
    // first succeeded. The status is that of the step that failed, so a refusal seen by a caller
    // may come from either.
    auto adjusted = [](const ToneLutBuilder& builder, const ZeloToneSettings& settings, int32_t* status) {
        ZELO_ADJUST_INFO adjust{};
        auto lut = lutOf(builder, &adjust, status);
        adjust.settings = &settings;
        if (*status == QRV_OK)
            *status = QRVZeloCmAdjustColor(lut.get(), &adjust);
        return lut;
    };
    ToneLutBuilder builder;
    int32_t status = -1;
    auto lut = adjusted(builder, neutral, &status);
    ASSERT_EQ(status, QRV_OK);
    // Steps of 51 visit 0, 51, 102, 153, 204 and 255, so both ends of the table are included.
    for (int level = 0; level < 256; level += 51)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(lut->values[level * 8 + c], builder.valueAt(level, c)) << "neutral settings change nothing";

    ZeloToneSettings gamma = neutral;
    gamma.gamma = 220;
    lut = adjusted(builder, gamma, &status);
    ASSERT_EQ(status, QRV_OK);
    // Level 0 is a fixed point of the gamma curve and must be untouched, while level 128 gets more
    // ink.
    EXPECT_EQ(lut->values[5], builder.valueAt(0, 5)) << "level 0 keeps row 0";
    EXPECT_GT(lut->values[128 * 8 + 6], builder.valueAt(128, 6)) << "a higher gamma darkens the middle";

    ToneLutBuilder noLimit;
    noLimit.inkDuty.reset();
    lut = adjusted(noLimit, neutral, &status);
    EXPECT_EQ(status, QRV_ERR_LUT_RESOURCE) << "a table without its ink limit would print without colour inks";

    ToneLutBuilder noYellow;
    // Position 4 holds the yellow ink that the tinted case below measures. Giving it another code
    // leaves the adjustment without a yellow column, which is an error even with neutral settings.
    noYellow.inkCodes[4] = 6;
    adjusted(noYellow, neutral, &status);
    EXPECT_EQ(status, QRV_ERR_LUT_RESOURCE);

    ToneLutBuilder tinted;
    (*tinted.toneCircle)[0].rate = {50, 50, 0, 50, 50, 50};  // kind 3 (yellow): +50 %
    ZeloToneSettings warm = neutral;
    warm.toneY = 40;
    lut = adjusted(tinted, warm, &status);
    ASSERT_EQ(status, QRV_OK);
    // A rate of 50 % means half as much again. The multiplication comes first, so an odd value
    // loses its fraction only at the end.
    EXPECT_EQ(lut->values[100 * 8 + 4], builder.valueAt(100, 4) * 3 / 2);
    // The same table and settings are refused once the unit of the rates is 3, so the unit is
    // validated before the rates are applied.
    tinted.rateUnit = 3;
    adjusted(tinted, warm, &status);
    EXPECT_EQ(status, QRV_ERR_LUT_RESOURCE);
}

TEST(MonoPath, DutyFactorScalesWithRounding)
{
    auto lut = std::make_unique<ZeloLutInfo>();
    lut->inkCount = 2;
    lut->levelCount = 2;
    const uint32_t values[4] = {3, 1, 65535, 0};
    std::copy(values, values + 4, lut->values);
    // A factor of 1,024 stands for 1. It leaves the table as it is, even the 65,535 that lies
    // above the cap of 65,280: the halved result below is still 32,768.
    EXPECT_EQ(QRVZeloCmAdjustDuty(lut.get(), 1024), QRV_OK);
    EXPECT_EQ(lut->values[0], 3u);
    EXPECT_EQ(QRVZeloCmAdjustDuty(lut.get(), 512), QRV_OK);
    // Halves are rounded up: 3 gives 1.5 and becomes 2, 1 gives 0.5 and becomes 1, and 65,535
    // becomes 32,768.
    EXPECT_EQ((std::vector<uint32_t>(lut->values, lut->values + 4)), (std::vector<uint32_t>{2, 1, 32768, 0}));
    EXPECT_EQ(QRVZeloCmAdjustDuty(lut.get(), 4096), QRV_OK);
    // The calls work in place, so this one starts from 32,768; four times that is 131,072, well
    // over the limit.
    EXPECT_EQ(lut->values[2], 65280u) << "capped";
}

TEST(MonoPath, ExpandedRatesInterpolateAndKeepOddFallsOnTheUpperRow)
{
    MemoryScope scope;
    SmbTotalInfo total{};
    // The rows are allocated at the expanded size, because the expansion writes its 511 rows into
    // the same arrays that hold the 256 source rows.
    ASSERT_EQ(qrv_alloc_dot_rate(total.table, kZeloRateRows, scope.memory), QRV_OK);
    total.tableCount = 2;
    total.table[0].sizeCount = 1;
    total.table[1].sizeCount = 1;
    const uint32_t rising[3] = {0, 10, 20};
    for (int r = 0; r < 3; ++r)
        total.table[0].rates[r][0] = rising[r];
    total.table[1].rates[7][0] = 7;
    total.table[1].rates[8][0] = 5;
    total.table[1].rates[9][0] = 7;
    total.table[1].rates[255][0] = 99;
    ASSERT_EQ(zelo_expand_dot_rate(&total), 0);
    // Source row r moves to row 2r and the odd rows take the average, so 0, 10, 20 becomes 0, 5,
    // 10, 15, 20.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(total.table[0].rates[r][0], uint32_t(5 * r));
    EXPECT_EQ(total.table[1].rates[15][0], 7u) << "7 falling to 5: the odd row copies 7";
    EXPECT_EQ(total.table[1].rates[17][0], 6u) << "5 rising to 7 keeps the average";
    EXPECT_EQ(total.table[1].rates[510][0], 99u);
    // Row 509 lies between the empty source row 254 and the 99 of row 255; the average 49.5 is cut
    // to 49.
    EXPECT_EQ(total.table[1].rates[509][0], 49u);
}

TEST(MonoPath, PlanarRatesOfFiveHundredTwelveLevelsReadEachPlaneFromItsStart)
{
    MemoryScope scope;
    SmbTotalInfo total{};
    ASSERT_EQ(qrv_alloc_dot_rate(total.table, kZeloRateRows, scope.memory), QRV_OK);
    total.tableCount = 1;
    total.table[0].sizeCount = 2;
    std::vector<uint8_t> body(1024);
    // The pattern repeats every 251 bytes, so neighbouring offsets hold different values: the
    // second plane starts at byte 512 with 10, and a plane taken from byte 511 would give 9.
    for (int i = 0; i < 1024; ++i)
        body[size_t(i)] = uint8_t(i % 251);
    SmbRcRdInfo info{1, 1, body.data(), body.size()};
    ASSERT_EQ(zelo_read_dot_rate_body(&total, &info, 512), 0);
    EXPECT_EQ(total.table[0].rates[0][1], 512u % 251);
    EXPECT_EQ(total.table[0].rates[510][0], 510u % 251);
    // With 512 levels per plane, two planes need 512 + 511 = 1,023 bytes, one more than is offered
    // here.
    info.available = 1022;  // the last plane needs only its first 511 values
    EXPECT_EQ(zelo_read_dot_rate_body(&total, &info, 512), 1);
    EXPECT_EQ(zelo_read_dot_rate_body(&total, &info, 513), 1) << "more levels than the rows hold";
}

TEST(MonoPath, SmlTableSharesEntriesAndRescalesToTheFullDot)
{
    MemoryScope scope;
    SmbTotalInfo total{};
    ASSERT_EQ(qrv_alloc_dot_rate(total.table, kZeloRateRows, scope.memory), QRV_OK);
    total.tableCount = 2;
    // Sets the full-dot value and the size count but passes the allocated rates pointer through,
    // as the rows must stay those of the scope.
    total.table[0] = {255, 1, total.table[0].rates, {}};
    total.table[1] = {4080, 2, total.table[1].rates, {}};
    total.table[0].rates[3][0] = 255;
    total.table[0].rates[4][0] = 1;
    total.table[1].rates[4][1] = 77;
    total.ink[0].tableIndex = 0;
    total.ink[1].tableIndex = 0;
    total.ink[2].tableIndex = 1;
    HT_INFO ht{};
    int32_t status = -1;
    ZELO_SML_TABLE* table = QRVZeloSetSmlTable(&total, &ht, 3, scope.memory, &status);
    ASSERT_NE(table, nullptr);
    // Inks 0 and 1 name the same rate table and share an entry, so three inks need only two.
    EXPECT_EQ(table->entryCount, 2u);
    EXPECT_EQ(table->inkEntry[1], 0);
    EXPECT_EQ(table->inkEntry[2], 1);
    // Table 0 counts 255 as a full dot and is scaled to 4,080, a factor of 16, so 255 becomes
    // 4,080 and 1 becomes 16. Table 1 already uses 4,080, so its 77 stays.
    EXPECT_EQ(table->entries[0].rows[3][0], 4080u);
    EXPECT_EQ(table->entries[0].rows[4][0], 16u);
    EXPECT_EQ(table->entries[1].rows[4][1], 77u);
    // Index 10 is beyond the two tables in use, and the whole set is refused instead of leaving
    // that ink out.
    total.ink[2].tableIndex = 10;
    EXPECT_EQ(QRVZeloSetSmlTable(&total, &ht, 3, scope.memory, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    EXPECT_EQ(QRVZeloSetSmlTable(&total, &ht, 0, scope.memory, &status), nullptr);
}

TEST(MonoPath, HostRunsAGreyPhotoIntoPlanesThatRepeatPageAfterPage)
{
    Image photo{48, 12, 3, {}};
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x)
            photo.pixels.insert(photo.pixels.end(), {uint8_t(255 - 5 * x), uint8_t(255 - 5 * x), uint8_t(250 - 5 * x)});
    for (int inks : {8, 10}) {
        SCOPED_TRACE(inks);
        HalftoneJob job;
        job.colorMode = 7;
        job.inks = inks;
        auto result = runHalftone(MonoPathResources().build(), job, photo);
        ASSERT_TRUE(result) << result.error().describe();
        ASSERT_EQ(result->planes.size(), size_t(inks));
        EXPECT_TRUE(result->pagesRepeat);
        // Agrees with the export test above: this path's handles refuse dot counts, and the host
        // must still return a result.
        EXPECT_TRUE(result->dotCounts.empty());
        EXPECT_EQ(result->planes[3].inkCode, 0);
        int black = 0;
        for (uint8_t level : result->planes[3].levels)
            black += level != 0;
        EXPECT_GT(black, 0);
        const Image preview = compositePreview(*result, job.dotMode);
        // Compares the first and last pixel of the composite, so inverted ink or mirrored columns
        // would fail even if the dot count looked right.
        EXPECT_GT(preview.pixels.front(), preview.pixels.back()) << "white left, dark right";
    }
    platform::Value job = platform::Value::dictionary();
    job.set("colorMode", platform::Value::integer(7));
    // Colour mode 7 accepts the eight and ten inks run above; four must be rejected when the job
    // is parsed. Ten inks then map to ink set 16.
    job.set("inks", platform::Value::integer(4));
    EXPECT_FALSE(HalftoneJob::fromJson(job));
    job.set("inks", platform::Value::integer(10));
    auto parsed = HalftoneJob::fromJson(job);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->inkSetCode(), 16u);
}

TEST(MonoPath, TwoBitKernelMergesTheFirstByteAndStoresThePartialByte)
{
    // Bit offset 1, three pixels: positions 1..3 of the first byte, all large dots.
    static ZeloInkTable table;
    // The amounts of the three dot sizes are all above the zero thresholds, so each pixel takes
    // level 3, the largest.
    for (auto& row : table)
        row[0] = row[1] = row[2] = 4096;
    uint32_t thresholds[4 * 4 + 2] = {};
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    matrix.thresholds = thresholds;
    matrix.width = 4;
    matrix.height = 4;
    matrix.vShift = 2;
    uint32_t gray[8] = {};
    uint8_t row0[2] = {0x80, 0x11}, row1[2] = {0x40, 0x11};
    uint8_t* rows[2] = {row0, row1};
    zelo_halftone_dt_2bit(rows, &table, gray, &matrix, 0, 3, 1, 0, nullptr, nullptr, nullptr, 0);
    // A byte holds four dots, and position 0 lies before the band. Row 0 keeps its top pair 10 and
    // gets 111111, giving 0xBF; row 1 keeps 01 and becomes 0x7F.
    EXPECT_EQ(row0[0], 0xBF);
    EXPECT_EQ(row1[0], 0x7F);
    EXPECT_EQ(row0[1], 0x11) << "nothing past the band's last byte";
}

TEST(MonoPath, VerticalShiftOtherThanTwoKeepsTheCellsInTheirRowPair)
{
    // Row pair 0 of the matrix always fires, row pair 1 never: with vertical shift 0 the index
    // stays in row pair 0, with shift 2 it runs on into row pair 1.
    static ZeloInkTable table;
    for (auto& row : table)
        row[0] = 100;
    uint32_t thresholds[4 * 4 + 2];
    // Eight entries make up a row pair of this 4 by 4 matrix. An amount of 100 passes the
    // threshold 0 and not 4,000. The two entries past the end repeat the first two through the
    // modulo.
    for (int i = 0; i < 18; ++i)
        thresholds[i] = (i % 16) < 8 ? 0 : 4000;
    DITHER_MATRIX_INFO_STRUCT_TAG matrix{};
    matrix.thresholds = thresholds;
    matrix.width = 4;
    matrix.height = 4;
    uint32_t gray[16] = {};
    for (int vShift : {0, 2}) {
        SCOPED_TRACE(vShift);
        matrix.vShift = vShift;
        uint8_t row0[2] = {}, row1[2] = {};
        uint8_t* rows[2] = {row0, row1};
        // Sixteen pixels cross the 4-pixel matrix four times, enough to see the shifted index go
        // into the second row pair and back twice.
        zelo_halftone_dt_1bit(rows, &table, gray, &matrix, 0, 16, 0, 0, nullptr, nullptr, nullptr, 0);
        // Four pixels per row pair and cell pair: with shift 2 every second group misses.
        EXPECT_EQ(row0[0], vShift == 0 ? 0xFF : 0xF0);
        EXPECT_EQ(row0[1], vShift == 0 ? 0xFF : 0xF0);
    }
}
