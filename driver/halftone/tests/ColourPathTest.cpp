// The colour path end to end through the exports, driven by the host of the tools: dot counts
// against the planes, coverage of flat patches, empty and full areas, repeated pages, and the
// record and resource combinations that creation or a band refuses.
#include <halftone/Stipplex.h>

#include <DitherMatrix.h>
#include <QrvStatus.h>

#include <halftone/tools/ColourPathResources.h>
#include <halftone/tools/DitherBuilder.h>
#include <halftone/tools/HalftoneHost.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using namespace stipplex::tools;

namespace {

// Red rises across, green rises down and blue is a sawtooth that wraps at 256, so each ink meets
// many tones. Width and height must be at least 2, because both ramps divide by the size minus
// one.
Image gradient(int width, int height)
{
    Image image{width, height, 3, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<uint8_t>(255 * x / (width - 1)));
            image.pixels.push_back(static_cast<uint8_t>(255 * y / (height - 1)));
            image.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3) & 0xff));
        }
    }
    return image;
}

Image flat(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    Image image{width, height, 3, {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {r, g, b});
    return image;
}

// The set with its rows at a horizontal resolution of 720 (1:1), 1440 (2:1), 2880 (4:1) or 360 (1:2).
ResourceSet resourcesAt(int resolutionX, ColourPathResources resources = ColourPathResources())
{
    // The set is taken by value, so the caller's description stays as it was and several
    // resolutions can be derived from it. The rows must carry the resolution the job asks for.
    for (auto& row : resources.base.table.rows)
        row.resolutionX = resolutionX;
    return resources.build();
}

// Method 3 is dither and method 1 error diffusion; dotMode is the number of bits per pixel. The
// vertical resolution keeps the job's default.
HalftoneJob job(uint32_t method, int inks, uint32_t dotMode, int resolutionX = 720)
{
    HalftoneJob j;
    j.resolutionX = resolutionX;
    j.method = method;
    j.inks = inks;
    j.dotMode = dotMode;
    return j;
}

// Counts the pixels of each dot level, where level 0 is an empty pixel. Levels index an array of
// four, so a plane may hold no value above 3.
std::array<uint32_t, 4> population(const InkPlane& plane)
{
    std::array<uint32_t, 4> counts{};
    for (uint8_t level : plane.levels)
        ++counts[level];
    return counts;
}

struct Mode {
    const char* name;
    uint32_t method;
    int inks;
    uint32_t dotMode;
};

constexpr Mode kModes[] = {
    {"dither, 4 inks, 2 bits", 3, 4, 2}, {"dither, 6 inks, 2 bits", 3, 6, 2}, {"dither, 4 inks, 1 bit", 3, 4, 1},
    {"dither, 6 inks, 1 bit", 3, 6, 1}, {"diffusion, 4 inks, 2 bits", 1, 4, 2}, {"diffusion, 6 inks, 2 bits", 1, 6, 2},
    {"diffusion, 4 inks, 1 bit", 1, 4, 1}, {"diffusion, 6 inks, 1 bit", 1, 6, 1},
};

} // namespace

// Compares the counts the driver reports with a recount of the finished planes, for each mode and,
// with diffusion, for each resolution ratio.
TEST(ColourPath, DotCountsAreThePlanesPopulationAndInkWeightTheirWeightedSum)
{
    const Image image = gradient(96, 40);
    for (int resolutionX : {720, 1440, 2880, 360})
    for (const Mode& mode : kModes) {
        if (mode.method == 3 && resolutionX != 720)
            continue;  // the ratio chooses among diffusion kernels only
        SCOPED_TRACE(testing::Message() << mode.name << " at " << resolutionX << " x 720");
        const ResourceSet set = resourcesAt(resolutionX);
        auto result = runHalftone(set, job(mode.method, mode.inks, mode.dotMode, resolutionX), image);
        ASSERT_TRUE(result) << result.error().describe();
        ASSERT_EQ(result->planes.size(), size_t(mode.inks));
        EXPECT_TRUE(result->pagesRepeat);
        for (size_t k = 0; k < result->planes.size(); ++k) {
            const auto counts = population(result->planes[k]);
            uint64_t dots = 0;
            for (int level = 1; level <= 3; ++level) {
                dots += counts[size_t(level)];
                // The driver keeps three counters per ink, so level 3 of ink 2 is at index 3 * 2 +
                // 3 - 1 = 8. With one bit per pixel there is a single dot size, and its total
                // stands in the first of the three.
                if (mode.dotMode == 2) {
                    EXPECT_EQ(result->dotCounts[3 * k + size_t(level) - 1], counts[size_t(level)]) << "ink " << k;
                }
            }
            if (mode.dotMode == 1) {
                EXPECT_EQ(result->dotCounts[3 * k], dots) << "ink " << k;
            }
            EXPECT_GT(dots, 0u) << "ink " << k;
            // The synthetic rate tables weigh the dot sizes 10, 25 and 40 (read as 1, 2 and 4).
            if (mode.dotMode == 2) {
                // With 100 small, 50 middle and 10 large dots the weight is 100 + 2 * 50 + 4 * 10
                // = 240.
                EXPECT_EQ(result->inkWeights[k], counts[1] + 2 * counts[2] + 4 * counts[3]) << "ink " << k;
            }
        }
    }
}

TEST(ColourPath, FlatPatchesReachTheCoverageOfTheirRates)
{
    // One dot size carries the whole tone: its share at level L is L / 255.
    for (int size = 0; size < 3; ++size) {
        ColourPathResources resources;
        // The other two sizes get rate 0, so a dot of a wrong size is an error and not noise. The
        // chosen one runs linearly to 65535 at level 255; level 55 gives 55 * 257 = 14135.
        resources.base.colourSmb.rate = [size](int level, int s) { return s == size ? uint32_t(level * 65535 / 255) : 0u; };
        const ResourceSet set = resources.build(), wide = resourcesAt(1440, resources), wider = resourcesAt(2880, resources),
                          tall = resourcesAt(360, resources);
        for (uint8_t grey : {uint8_t(200), uint8_t(120), uint8_t(40)}) {
            // Grey replacement sends a neutral patch to black alone, at level 255 - grey.
            const double expected = (255 - grey) / 255.0;
            const Image patch = flat(96, 96, grey, grey, grey);
            for (int run = 0; run < 5; ++run) {
                // Run 0 is the dither pass at 720; runs 1 to 4 are diffusion at the four ratios.
                // `kResolutionX` and `sets` are indexed by the same run and have to stay in step,
                // or the job would ask for a resolution its table lacks.
                const uint32_t method = run == 0 ? 3u : 1u;
                static constexpr int kResolutionX[5] = {720, 720, 1440, 2880, 360};
                const int resolutionX = kResolutionX[run];
                const ResourceSet* sets[5] = {&set, &set, &wide, &wider, &tall};
                SCOPED_TRACE("size " + std::to_string(size) + ", grey " + std::to_string(grey)
                    + (method == 3 ? ", dither" : ", diffusion") + " at " + std::to_string(resolutionX));
                auto result = runHalftone(*sets[run], job(method, 4, 2, resolutionX), patch);
                ASSERT_TRUE(result) << result.error().describe();
                const auto counts = population(result->planes[3]);
                // Level 0 is the empty pixel, so dot size `size` is counted at index size + 1.
                EXPECT_NEAR(counts[size_t(size) + 1] / (96.0 * 96.0), expected, 0.03);
                EXPECT_EQ(counts[1] + counts[2] + counts[3], counts[size_t(size) + 1]) << "only that size";
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(population(result->planes[size_t(k)])[0], 96u * 96u) << "colour ink " << k;
            }
        }
    }
}

// Random noise or carried error must not put a dot into white or a hole into solid black. These
// counts are therefore exact, unlike the tolerance used for the flat patches.
TEST(ColourPath, ErrorDiffusionKeepsWhiteEmptyAndBlackFull)
{
    for (int resolutionX : {720, 1440, 2880, 360})
    for (uint32_t dotMode : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << dotMode << " bits at " << resolutionX << " x 720");
        const ResourceSet set = resourcesAt(resolutionX);
        auto white = runHalftone(set, job(1, 4, dotMode, resolutionX), flat(64, 32, 255, 255, 255));
        auto black = runHalftone(set, job(1, 4, dotMode, resolutionX), flat(64, 32, 0, 0, 0));
        ASSERT_TRUE(white && black);
        for (const InkPlane& plane : white->planes)
            EXPECT_EQ(population(plane)[0], 64u * 32u) << "ink code " << plane.inkCode;
        EXPECT_EQ(population(black->planes[3])[0], 0u);
        // Solid black uses the largest level the mode has: 3 with two bits, 1 with one bit.
        EXPECT_EQ(population(black->planes[3])[dotMode == 2 ? 3 : 1], 64u * 32u);
    }
}

// Two separate runs must agree in each pixel of each plane, and `pagesRepeat` covers the three
// pages within one run. If the page end left the generator where the page had taken it, the later
// pages would differ from the first.
TEST(ColourPath, EqualGeneratorStateGivesEqualPagesAndPageEndRestoresIt)
{
    const ResourceSet set = ColourPathResources().build();
    HalftoneJob j = job(1, 6, 2);
    j.pages = 3;
    auto first = runHalftone(set, j, gradient(80, 24));
    auto second = runHalftone(set, j, gradient(80, 24));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->pagesRepeat);
    for (size_t k = 0; k < first->planes.size(); ++k)
        EXPECT_EQ(first->planes[k].levels, second->planes[k].levels);
}

namespace {

// Calls the exports directly, without the host. The records are public so that a test can change
// them between construction and open(). `info` points at this object's own members, so it must not
// be copied or moved once built.
struct Handle {
    explicit Handle(const ResourceSet& set, uint32_t method = 3, uint32_t capacity = 64)
        : dictionary(set.dictionary())
    {
        cmm.colorMode = 1;
        ht.method = method;
        ht.inputKind = 1;
        ht.inkSetCode = 1;
        ht.resolutionX = ht.resolutionY = 720;
        ht.dotMode = 2;
        ht.lineCapacity = capacity;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
    }
    int32_t open() { return VemtInit(&handle, 1, &info); }
    // The body runs before the members are destroyed, so the dictionary and the records still
    // exist while the handle is closed. It also runs after a refused open(), with `handle` still
    // null.
    ~Handle() { VemtEnd(handle); }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
    HalftoneHandle* handle = nullptr;
};

} // namespace

TEST(ColourPath, RefusedRecordsAndResourcesGiveTheirCodes)
{
    // Each case spoils one thing at one of three stages: the description before the build, the
    // bytes after it, or the records before opening. The 3:1 case lowers the vertical resolution
    // in both table and record so that the two still agree, and the odd matrix drops to 12 values,
    // matching its 3 by 4 size.
    struct Case {
        const char* name;
        std::function<void(ColourPathResources&)> resources;
        std::function<void(Handle&)> records;
        int32_t expected;
        std::function<void(ResourceSet&)> bytes = nullptr;
    } cases[] = {
        {"ratio 3:1 has no diffusion set", [](ColourPathResources& r) { for (auto& row : r.base.table.rows) row.resolutionY = 240; },
            [](Handle& h) { h.ht.method = 1; h.ht.resolutionY = 240; }, QRV_ERR_UNSUPPORTED},
        {"unknown conversion type", nullptr, [](Handle& h) { h.ht.hConvType = 4; }, QRV_ERR_UNSUPPORTED},
        {"input kind 4 is neither grey nor RGB", nullptr, [](Handle& h) { h.ht.inputKind = 4; }, QRV_ERR_UNSUPPORTED},
        {"dither values of 33 bits", nullptr, nullptr, QRV_ERR_DITHER_MATRIX, [](ResourceSet& s) { s.at(SyntheticResources::kDither)[22] = 4; s.at(SyntheticResources::kDither)[23] = 1; }},
        {"dither matrix of odd width", [](ColourPathResources& r) { r.base.dither.matrix = scaled(bayerMatrix(4), 4079); r.base.dither.matrix.width = 3; r.base.dither.matrix.values.resize(12); }, nullptr, QRV_ERR_DITHER_MATRIX},
        {"missing dither resource", [](ColourPathResources& r) { for (auto& row : r.base.table.rows) row.dither[0] = 499; }, nullptr, QRV_ERR_NO_RESOURCE},
        {"offset resource of another kind", [](ColourPathResources& r) { for (auto& row : r.base.table.rows) row.dither[2] = SyntheticResources::kDither; }, nullptr, QRV_ERR_DITHER_OFFSET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourPathResources resources;
        if (c.resources)
            c.resources(resources);
        // The order is fixed: byte edits need the built set, the handle takes its dictionary from
        // the edited set, and record edits must come before open().
        ResourceSet set = resources.build();
        if (c.bytes)
            c.bytes(set);
        Handle h(set);
        if (c.records)
            c.records(h);
        EXPECT_EQ(h.open(), c.expected);
        // A refused creation must leave the caller's pointer null, so there is no half-built
        // handle to close.
        EXPECT_EQ(h.handle, nullptr);
    }
}

TEST(ColourPath, SwitchAndOffsetResourcesReachTheHandle)
{
    ColourPathResources resources;
    ResourceSet set = resources.build();
    set.set(401, ditherSwitchResource({400, 400, 400}));  // three entries for four inks
    // One entry for each of the four inks, the same count the handle's ink set asks for; the
    // offset resource below likewise has four groups.
    set.set(402, ditherSwitchResource({400, 400, 400, 400}));
    set.set(403, ditherOffsetResource({{1, 2, 3, 0, 0, 7}, {0, 0, 5, 0, 0, 9}, {0, 0, 0, 0, 0, 0}, {1, 4, 0, 1, 4, 0}}));
    auto withDither = [&](int number, int offset) {
        ColourPathResources r;
        for (auto& row : r.base.table.rows) {
            row.dither[0] = number;
            row.dither[2] = offset;
        }
        // The set is built anew from its description and knows nothing of 401 to 403, so they are
        // copied in; otherwise the rows would name resources that do not exist.
        ResourceSet s = r.build();
        for (int extra : {401, 402, 403})
            s.set(extra, set.at(extra));
        return s;
    };
    EXPECT_EQ(Handle(withDither(401, -1)).open(), QRV_ERR_DITHER_SWITCH);
    Handle good(withDither(402, 403));
    EXPECT_EQ(good.open(), QRV_OK);
}

// The matrix is 16 wide and high, so a shift counts modulo 16: 40 is 2 * 16 + 8 and acts as 8, 16
// acts as 0 and 34 as 2. The planes must match pixel for pixel, down and across, in both dot
// modes.
TEST(ColourPath, MatrixShiftsOfASizeOrMorePrintAsTheirRemainder)
{
    auto run = [](int shift, bool horizontal, uint32_t method, uint32_t dotMode) {
        ColourPathResources resources;
        resources.base.dither.matrix = scaled(bayerMatrix(16), 4079);
        resources.base.dither.shift = shift;
        resources.base.dither.horizontalShift = horizontal;
        return runHalftone(resources.build(), job(method, 4, dotMode), gradient(200, 40));
    };
    struct Case {
        int shift, remainder;
        bool horizontal;
    } cases[] = {{40, 8, false}, {16, 0, false}, {34, 2, true}};
    for (const Case& c : cases) {
        for (uint32_t dotMode : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(c.shift) + (c.horizontal ? " across" : " down") + ", dot mode " + std::to_string(dotMode));
            auto large = run(c.shift, c.horizontal, 3, dotMode), small = run(c.remainder, c.horizontal, 3, dotMode);
            ASSERT_TRUE(large) << large.error().describe();
            ASSERT_TRUE(small) << small.error().describe();
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(large->planes[k].levels, small->planes[k].levels) << "ink " << k;
        }
    }
}

TEST(ColourPath, BandArgumentsAreCheckedBeforeAnyLineIsRead)
{
    // The capacity of 16 pixels is what the limit cases are measured against. It counts from the
    // page position: 13 pixels from x = 4 end at 17 and are refused, although 13 alone would fit.
    Handle h(ColourPathResources().build(), 3, 16);
    ASSERT_EQ(h.open(), QRV_OK);
    std::vector<uint8_t> line(4 * 32, 128), out(64);
    const uint8_t* input[2] = {line.data(), line.data()};
    const uint8_t* oneLine[2] = {line.data(), nullptr};
    uint8_t* output[2] = {out.data(), out.data() + 32};
    struct Case {
        const char* name;
        const uint8_t* const* input;
        unsigned pixels, x, lines;
        // With two bits per pixel a byte holds four pixels, so the bit offset has to be x modulo
        // 4: x = 5 needs 1.
        int bitOffset;
        int32_t expected;
    } cases[] = {
        {"fits the line capacity", input, 16, 0, 2, 0, QRV_OK},
        {"one pixel beyond the capacity", input, 13, 4, 2, 0, QRV_ERR_BAD_OBJECT},
        {"three lines", input, 8, 0, 3, 0, QRV_ERR_HALFTONE_ARGUMENT},
        {"second line missing", oneLine, 8, 0, 2, 0, QRV_ERR_HALFTONE_ARGUMENT},
        {"bit offset not x modulo 4", input, 8, 5, 2, 0, QRV_ERR_HALFTONE_ARGUMENT},
        {"bit offset matching x", input, 8, 5, 2, 1, QRV_OK},
    };
    // All cases share one handle, and the accepted band at the end shows that the refusals before
    // it left the handle usable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Halftone(h.handle, c.input, output, 8, c.bitOffset, c.pixels, c.x, c.lines, 0, 0, nullptr), c.expected);
    }
    EXPECT_EQ(Halftone(h.handle, nullptr, output, 8, 0, 8, 0, 1, 0, 0, nullptr), QRV_ERR_HALFTONE_ARGUMENT);
    uint32_t weights[4];
    // The first read takes the weights gathered by the accepted bands and resets them, which the
    // second read proves.
    EXPECT_EQ(HalftoneGenerateInkWeight(h.handle, weights, 0), QRV_OK);
    EXPECT_EQ(HalftoneGenerateInkWeight(h.handle, weights, 0), QRV_OK);
    EXPECT_EQ(weights[0] + weights[1] + weights[2] + weights[3], 0u) << "a second read without bands is empty";
    EXPECT_EQ(HalftonePageEnd(h.handle), QRV_OK);
}

TEST(ColourPath, BitOffsetKeepsTheBytesBeforeAndAfterTheBand)
{
    Handle h(ColourPathResources().build(), 3, 32);
    ASSERT_EQ(h.open(), QRV_OK);
    std::vector<uint8_t> line(4 * 32, 0);  // black: every pixel of the band dots
    std::vector<uint8_t> out(4 * 16, 0x55);
    const uint8_t* input[2] = {line.data(), line.data()};
    uint8_t* output[2] = {out.data(), out.data() + 32};
    // Dot mode 2, x = 3, bit offset 3: the first byte's top six bits stay, the five pixels end
    // exactly with the second byte, and the byte after it is not written.
    ASSERT_EQ(Halftone(h.handle, input, output, 8, 3, 5, 3, 2, 0, 0, nullptr), QRV_OK);
    // Black is ink 3, and the planes of a line lie 8 bytes apart, so its first line starts at byte
    // 24.
    const uint8_t* black = out.data() + 3 * 8;
    EXPECT_EQ(black[0] & 0xfc, 0x55 & 0xfc);
    EXPECT_EQ(black[0] & 0x03, 0x03);
    EXPECT_EQ(black[1], 0xff);
    EXPECT_EQ(black[2], 0x55) << "after the band's last pixel";
    // Six pixels from x = 4: the band ends inside byte 2, whose last two fields are cleared.
    std::fill(out.begin(), out.end(), 0x55);
    ASSERT_EQ(Halftone(h.handle, input, output, 8, 0, 6, 4, 2, 0, 0, nullptr), QRV_OK);
    // The output pointer names the byte in which the band starts, not the start of the page, so a
    // band from x = 4 still begins at byte 0. Pixels 4 to 7 fill it, and 8 and 9 take the upper
    // half of the next.
    EXPECT_EQ(black[0], 0xff);
    EXPECT_EQ(black[1], 0xf0);
}

TEST(ColourPath, AnOddBandEndingOnAWordLeavesTheBytesAfterIt)
{
    // 31 one-bit or 15 two-bit pixels: the padding pixel of the last block completes a word.
    struct Case {
        // Each width is one pixel short of a whole 32-bit word: 31 + 1 one-bit pixels make 32
        // bits, and 47 + 1 two-bit pixels make 96. Both methods are covered.
        uint32_t method, dotMode;
        unsigned pixels;
    } cases[] = {{3, 1, 31}, {3, 2, 15}, {1, 1, 31}, {1, 2, 15}, {3, 1, 63}, {1, 2, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", " << c.dotMode << " bits, " << c.pixels);
        Handle h(ColourPathResources().build(), c.method, 64);
        h.ht.dotMode = c.dotMode;
        ASSERT_EQ(h.open(), QRV_OK);
        std::vector<uint8_t> line(4 * 64, 0);  // black: every pixel dots
        std::vector<uint8_t> out(4 * 16 * 2, 0x55);
        const uint8_t* input[2] = {line.data(), line.data()};
        uint8_t* output[2] = {out.data(), out.data() + 4 * 16};
        ASSERT_EQ(Halftone(h.handle, input, output, 16, 0, c.pixels, 0, 2, 0, 0, nullptr), QRV_OK);
        // Rounded up to whole bytes: 15 two-bit pixels are 30 bits and take 4 bytes, 47 take 12.
        // The last of these is only partly covered by the band, so the check for full black looks
        // at the byte before it.
        const unsigned bytes = (c.pixels * c.dotMode + 7) / 8;
        for (int l = 0; l < 2; ++l) {
            const uint8_t* black = output[l] + 3 * 16;
            EXPECT_EQ(black[bytes - 2], 0xff) << "line " << l;
            for (unsigned b = bytes; b < 16; ++b)
                EXPECT_EQ(black[b], 0x55) << "line " << l << ", byte " << b << " after the band";
        }
    }
}
