// One ink from grey diffused at one bit a dot converts and diffuses each band in one pass; on
// random bands it has to give the bytes of the conversion into the ink line followed by the
// diffusion of that line, band after band, as the error lines carry on down the page.
#include <Color3d.h>
#include <HalftoneHandle.h>
#include <Halftoner.h>

#include <halftone/tools/ColourPathResources.h>

#include <gtest/gtest.h>

#include <vector>

using namespace stipplex::tools;

namespace {

// Sends random grey bands through two halftoner handles, one with the one-pass path on and one
// with it off, and demands equal output bytes and dot counts. A Handle sets up a one-bit job,
// checks that the halftoner opened the one-pass path by itself, and then writes the wanted switch
// into it before the first band. Both handles of a pair live through the same 40 bands, so a
// difference in carried error can show up in a later band. The destructor ends the handle, so a
// Handle must not be copied.
struct Handle {
    Handle(const platform::Value& dictionary, uint32_t method, int resolutionX, int type, bool greyRoad)
    {
        cmm.colorMode = 1;
        ht.method = method;
        ht.resolutionX = resolutionX;
        ht.resolutionY = 720;
        ht.dotMode = 1;
        ht.hConvType = type;
        ht.lineCapacity = kCapacity;
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
        EXPECT_EQ(VemtInit(&handle, 1, &info), 0);
        HT_STRUCT* h = static_cast<Color3dInfo*>(handle->path)->halftoner;
        EXPECT_TRUE(h->greyRoad) << "the one-pass road is open to the job";
        h->greyRoad = greyRoad;
    }
    ~Handle() { VemtEnd(handle); }
    static constexpr unsigned kCapacity = 700;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
    HalftoneHandle* handle = nullptr;
};

} // namespace

TEST(GreyDiffusion, OnePassGivesTheBytesOfConvertingThenDiffusing)
{
    struct Set {
        uint32_t method;
        int resolutionX;
    };
    uint32_t seed = 2024;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. The result runs from 0 to below - 1.
        return (seed >> 8) % below;
    };
    for (const Set set : {Set{1, 720}, Set{1, 1440}, Set{1, 2880}, Set{1, 360}, Set{5, 720}, Set{5, 360}}) {
        ColourPathResources resources;
        for (auto& row : resources.base.table.rows) {
            row.resolutionX = set.resolutionX;
            if (set.method == 5)
                row.method = "LineArt";
        }
        const platform::Value dictionary = resources.build().dictionary();
        for (int type : {0, 1, 2, 3, 7, 2051}) {
            Handle onePass(dictionary, set.method, set.resolutionX, type, true);
            Handle twoStep(dictionary, set.method, set.resolutionX, type, false);
            // The width is drawn in multiples of this: 1, 2, 3, 4 or 8 for the first five types,
            // and 8 for 2051.
            const unsigned multiple = type == 2051 ? 8 : unsigned(type) + 1;
            std::vector<uint8_t> source(2 * Handle::kCapacity);
            for (unsigned band = 0; band < 40; ++band) {
                // Runs of one grey, of small and of large steps, and of noise.
                for (size_t i = 0; i < source.size();) {
                    const size_t run = 1 + next(40);
                    // Kind 0 is flat, 1 adds 0 to 8, 2 adds 0 to 119 and 3 is noise. The sum wraps
                    // at a byte: 250 + 20 is stored as 14, a sharp step down.
                    const uint32_t kind = next(4), base = next(256), spread = kind == 1 ? 9 : 120;
                    for (size_t k = 0; k < run && i < source.size(); ++k, ++i)
                        source[i] = uint8_t(kind == 0 ? base : kind == 3 ? next(256) : base + next(spread));
                }
                const int bitOffset = int(next(8));
                // At most 692 pixels, which with an offset of up to 7 stays within the capacity of
                // 700. Zero pixels can be drawn too.
                const unsigned pixels = next((Handle::kCapacity - 8) / multiple + 1) * multiple;
                const unsigned lines = next(5) == 0 ? 1 : 2;
                const unsigned long stride = Handle::kCapacity / 8 + 4;
                // Equal filling lets the comparison cover whole rows, so a byte that just one path
                // touches beyond the band shows up as well.
                std::vector<uint8_t> outA(2 * stride, 0x5a), outB = outA;
                const uint8_t* input[2] = {source.data(), source.data() + Handle::kCapacity};
                uint8_t* rowsA[2] = {outA.data(), outA.data() + stride};
                uint8_t* rowsB[2] = {outB.data(), outB.data() + stride};
                const int32_t a = Halftone(onePass.handle, input, rowsA, stride, bitOffset, pixels,
                    unsigned(bitOffset), lines, 2 * band, 0, nullptr);
                const int32_t b = Halftone(twoStep.handle, input, rowsB, stride, bitOffset, pixels,
                    unsigned(bitOffset), lines, 2 * band, 0, nullptr);
                // The first difference ends the test, since later bands build on error lines that
                // may already have parted.
                ASSERT_EQ(a, b);
                ASSERT_EQ(outA, outB) << "method " << set.method << " at " << set.resolutionX << ", type " << type
                                      << ", band " << band << ": " << pixels << " pixels from offset " << bitOffset
                                      << " on " << lines << " lines";
            }
            uint32_t countsA[30] = {}, countsB[30] = {};
            EXPECT_EQ(HalftoneGenerateDotCount(onePass.handle, countsA, 0), 0);
            EXPECT_EQ(HalftoneGenerateDotCount(twoStep.handle, countsB, 0), 0);
            EXPECT_EQ(std::vector<uint32_t>(countsA, countsA + 30), std::vector<uint32_t>(countsB, countsB + 30));
        }
    }
}
