// The colour path's output on a table of jobs and bands, kept as digests recorded from the plain
// kernels: a faster kernel has to give every plane, dot count and ink weight byte for byte the
// same. A mismatch prints the case and the digest it gave.
#include <halftone/Stipplex.h>

#include <SmlTable.h>

#include <halftone/tools/ColourPathResources.h>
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

struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(const uint8_t* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 0x100000001b3ull;
    }
    void add(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            h = (h ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    }
};

// Smooth ramps, steps sharper and softer than the edge test's limit, flat white and black,
// and noise, so that every branch of the conversion and the kernels is taken.
Image scene(int width, int height, int channels)
{
    Image image{width, height, channels, {}};
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int region = (x * 6) / width;
            int r, g, b;
            switch (region) {
            case 0: r = 255 * x / width; g = 255 - r; b = y * 255 / height; break;
            case 1: r = g = b = (x / 3) % 2 ? 200 : 160; break;           // steps of 40
            case 2: r = g = b = 128 + ((x + y) % 5) * 5; break;             // soft texture
            case 3: r = g = b = y % 4 < 2 ? 255 : 0; break;                 // white and black
            case 4: r = (noise >> 16) & 0xff; g = (noise >> 8) & 0xff; b = noise & 0xff; break;
            default: r = 40 + x % 9; g = 90 + y % 13; b = 220 - x % 17; break;
            }
            if (channels == 1) {
                image.pixels.push_back(static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8));
            } else {
                image.pixels.push_back(static_cast<uint8_t>(r));
                image.pixels.push_back(static_cast<uint8_t>(g));
                image.pixels.push_back(static_cast<uint8_t>(b));
            }
        }
    }
    return image;
}

ResourceSet resourcesAt(int resolutionX, bool mono = false, bool lineArt = false)
{
    auto build = [&](auto resources) {
        for (auto& row : resources.base.table.rows) {
            row.resolutionX = resolutionX;
            if (lineArt)
                row.method = "LineArt";
        }
        return resources.build();
    };
    return mono ? build(MonoPathResources()) : build(ColourPathResources());
}

std::string hex(uint64_t v)
{
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A job and the digests of its planes, dot counts and ink weights (or of its error code) from a
// grey and from an RGB image.
struct JobCase {
    uint32_t method;
    int inks;
    uint32_t dotMode;
    int hConvType;
    int resolutionX;
    const char* grey;
    const char* rgb;
    uint32_t colorMode = 1;  // 7: the monochrome-photo path
};

template <size_t N>
void expectDigests(const JobCase (&cases)[N], Image (*imageOf)(int channels))
{
    for (int channels : {1, 3}) {
        const Image image = imageOf(channels);
        for (const JobCase& c : cases) {
            const std::string name = "method " + std::to_string(c.method) + ", " + std::to_string(c.inks) + " inks, "
                + std::to_string(c.dotMode) + " bits, type " + std::to_string(c.hConvType) + " at "
                + std::to_string(c.resolutionX) + " from " + (channels == 1 ? "grey" : "RGB")
                + (c.colorMode == 7 ? " on the monochrome-photo path" : "");
            HalftoneJob job;
            job.method = c.method;
            job.inks = c.inks;
            job.dotMode = c.dotMode;
            job.hConvType = c.hConvType;
            job.resolutionX = c.resolutionX;
            job.colorMode = c.colorMode;
            const ResourceSet set = resourcesAt(c.resolutionX, c.colorMode == 7, c.method == 5);
            auto result = runHalftone(set, job, image);
            Digest d;
            if (!result) {
                d.add(static_cast<uint32_t>(result.error().code()));
            } else {
                for (const InkPlane& plane : result->planes)
                    d.add(plane.levels.data(), plane.levels.size());
                for (uint32_t v : result->dotCounts)
                    d.add(v);
                for (uint32_t v : result->inkWeights)
                    d.add(v);
            }
            EXPECT_EQ(hex(d.h), channels == 1 ? c.grey : c.rgb) << name;
        }
    }
}

// Runs of equal pixels, and pairs that differ in one channel only, by less than the edge test's
// limit, while the rows differ by more, so that blocks of equal and of nearly equal pixels are
// edge blocks.
Image runs(int width, int height, int channels)
{
    Image image{width, height, channels, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int run = x / 3;
            int c[3] = {(run * 37) % 200 + (y % 2) * 50, (run * 11) % 180 + (y % 2) * 60, 250 - (run * 23) % 190};
            if (run % 4 == 1 && x % 3 == 2)
                c[(run / 4) % 3] += 9;
            for (int k = 0; k < channels; ++k)
                image.pixels.push_back(static_cast<uint8_t>(c[k]));
        }
    }
    return image;
}

} // namespace

TEST(RecordedOutput, JobsThroughTheHostKeepTheirPlanesCountsAndWeights)
{
    // Dither is chosen at 720 only; diffusion picks its kernel from the resolution ratio.
    const JobCase cases[] = {
        {3, 1, 1, 0, 720, "9431299a980bc30a", "9431299a980bc30a"},
        {3, 1, 2, 0, 720, "098e0e761cb253fa", "098e0e761cb253fa"},
        {3, 1, 1, 1, 720, "1ff340b9e4311283", "1ff340b9e4311283"},
        {3, 1, 1, 2, 720, "a7a7ff1d84ff633b", "a7a7ff1d84ff633b"},
        {3, 1, 1, 3, 720, "b8c846e231bdc326", "b8c846e231bdc326"},
        {3, 1, 1, -1, 720, "9ca4a64786531c58", "9ca4a64786531c58"},
        {3, 1, 2, -1, 720, "98a491d8f1039c80", "98a491d8f1039c80"},
        {3, 4, 1, 0, 720, "40a5efd81e8a14d2", "41a2b3fa001feda1"},
        {3, 4, 2, 0, 720, "3ad7774898417152", "eb6ab0678f582e52"},
        {3, 4, 1, 1, 720, "4bc365caa664d583", "492142e63da05f98"},
        {3, 4, 2, 2, 720, "ed1cdb63c69fc70b", "8b08d1f2d62afebc"},
        {3, 4, 1, -1, 720, "70514e10f7cc9ed3", "efcc1b0224c91c4d"},
        {3, 6, 1, 0, 720, "8368bf2fb9900cc2", "8414dd55ab58011b"},
        {3, 6, 2, 0, 720, "abc68b695df08322", "6eb2633b2b2b7b08"},
        {3, 6, 2, -1, 720, "6e5e74b56f3ffbb1", "899ff00958f934e9"},
        {1, 1, 1, 0, 720, "8db5d5b0337f01f4", "8db5d5b0337f01f4"},
        {1, 1, 2, 0, 720, "a35c19e8ccbf86cb", "a35c19e8ccbf86cb"},
        {1, 1, 1, 0, 1440, "34cbd60c94af72f6", "34cbd60c94af72f6"},
        {1, 1, 2, 1, 1440, "54c703813cf0a7db", "54c703813cf0a7db"},
        {1, 1, 1, -1, 720, "6ef54a3bbc125a26", "6ef54a3bbc125a26"},
        {1, 4, 1, 0, 720, "40a5efd81e8a14d2", "d2b990ba5a28d360"},
        {1, 4, 2, 0, 720, "4254db06ac293545", "f77e97c06357acdb"},
        {1, 4, 1, 0, 1440, "40a5efd81e8a14d2", "8e223895221faa90"},
        {1, 4, 2, 0, 2880, "4254db06ac293545", "4dc5d8745f79c2e3"},
        {1, 4, 2, 0, 360, "4254db06ac293545", "06b3249391cca7f7"},
        {1, 4, 1, 3, 1440, "ae62d86985e10bb6", "0ab6f5dc426c2841"},
        {1, 4, 2, -1, 720, "9468acdeb3f0b24f", "cf30092417aa5cc9"},
        {1, 6, 1, 0, 720, "8368bf2fb9900cc2", "c7c462c642eab857"},
        {1, 6, 2, 0, 1440, "9ecfc82fb20dca25", "9688ce690171bb89"},
        {1, 6, 2, 2, 720, "b99a4b4635518f5a", "fc6fb32983650c6c"},
        // The one-bit kernels of the 1:2 and 4:1 ratios, and line diffusion's sets.
        {1, 1, 1, 0, 360, "2645c8e369229a3d", "2645c8e369229a3d"},
        {1, 4, 1, 0, 2880, "40a5efd81e8a14d2", "94dc1ce3bb4c30e6"},
        {5, 1, 1, 0, 720, "6a79041035ea3346", "6a79041035ea3346"},
        {5, 4, 1, 0, 360, "f519a773e2859b70", "71ab1a1f99cc60c3"},
        {5, 4, 2, 0, 360, "438d4b11d0c1692b", "53cfdb9a664eab1a"},
        // Diffusion of the monochrome-photo path; its kernels are also recorded on bands of their own.
        {1, 8, 1, 0, 720, "c0ab763f98c3b2cd", "c0ab763f98c3b2cd", 7},
        {1, 8, 2, 0, 720, "36f0fdcbd112904c", "5e30fce084d18193", 7},
        {1, 10, 2, 0, 1440, "9a063d5e3a990d95", "edad7ae5db1d59bc", 7},
        {1, 8, 2, 0, 2880, "7dc5a0ae86463b03", "8d4049a5fbf35701", 7},
    };
    // An odd height ends on a one-line band.
    expectDigests(cases, [](int channels) { return scene(90, 13, channels); });
}

TEST(RecordedOutput, RunsOfEqualAndNearlyEqualPixelsKeepTheirPlanes)
{
    const JobCase cases[] = {
        {3, 1, 1, 0, 720, "38b4e95f688aaacf", "d3f182c25b1b8731"},
        {3, 4, 1, 0, 720, "2ae7a866b090a297", "ae7fdf3cc34a911e"},
        {3, 4, 2, 0, 720, "fc557f4472a4aa88", "ccf678661036f6ca"},
        {3, 4, 1, 1, 720, "f16d24ba006c8289", "342ce350daeb5298"},
        {1, 1, 1, 0, 720, "b670e09b1af92dee", "2e10e2ebb1ede5be"},
        {1, 4, 1, 0, 720, "113d26ae20c0f92b", "1ab771008d4ad0a3"},
    };
    expectDigests(cases, [](int channels) { return runs(250, 5, channels); });
}

namespace {

// A host tone callback whose answer changes every second band: the base curves, a lighter and
// a darker curve in turn, the darker one reaching the top code.
int changingTone(void*, BrsRequest* request, int linePair, uint32_t** results)
{
    // The ink count comes with a handle's first call only.
    static int inks = 0;
    if (request->inkCount > 0)
        inks = request->inkCount;
    static uint32_t lighter[256], darker[256];
    for (uint32_t j = 0; j < 256; ++j) {
        lighter[j] = (j * 3 / 4) << 4;
        darker[j] = std::min(0xff0u, (j * 5 / 4) << 4);
    }
    const int turn = (linePair / 4) % 3;
    for (int i = 0; i < inks; ++i)
        results[i] = turn == 0 ? nullptr : turn == 1 ? lighter : darker;
    return 0;
}

} // namespace

// Bands that start or end on an odd column or a bit offset take the single-pixel conversion
// beside the line kernels; under a host tone callback each band's tone follows its answer.
TEST(RecordedOutput, BandsOfOddColumnsAndOffsetsKeepTheirBytes)
{
    struct Case {
        uint32_t method;
        int inks;
        uint32_t dotMode;
        const char* digest;
        const char* underCallback;
    };
    const Case cases[] = {
        {3, 1, 1, "89e8ba24dd97dc4d", "b77bb43133665856"}, {3, 1, 2, "a80f78f28e0cc0a4", "e6ddbe065f243059"},
        {3, 4, 1, "23b508e6d468e169", "1dbe23cb0694c344"}, {3, 4, 2, "6c46c45a6f37d435", "3c78e82e4e08a555"},
        {1, 1, 1, "eacc4419822dd800", "7001e67a61a8ba02"}, {1, 1, 2, "135f2c64a8c9f550", "2a54de5c0bbcc183"},
        {1, 4, 1, "f5999d8414e9aeca", "fb0985ca0fd7ca90"}, {1, 4, 2, "a0ba8428a14d5971", "87afc5c521554e5c"},
    };
    struct Band {
        int bitOffset;
        unsigned pixels, x, lines;
    };
    const Band bands[] = {{0, 64, 0, 2}, {0, 33, 0, 2}, {1, 31, 1, 2}, {3, 40, 3, 2}, {0, 36, 4, 1}, {1, 1, 5, 2},
        {2, 58, 6, 2}};
    const ResourceSet set = resourcesAt(720);
    const platform::Value dictionary = set.dictionary();
    for (const bool callback : {false, true}) {
        for (const Case& c : cases) {
            CMM_INFO cmm{};
            cmm.colorMode = 1;
            HT_INFO ht{};
            ht.method = c.method;
            ht.inputKind = c.inks == 1 ? 0 : 1;
            ht.inkSetCode = c.inks == 1 ? 0 : 1;
            ht.resolutionX = ht.resolutionY = 720;
            ht.dotMode = c.dotMode;
            ht.lineCapacity = 64;
            HALFTONE_INIT_INFO info{};
            info.cmm1 = &cmm;
            info.ht = &ht;
            info.resources = dictionary.object();
            if (callback)
                info.brs.callback = reinterpret_cast<void*>(&changingTone);
            HalftoneHandle* handle = nullptr;
            ASSERT_EQ(VemtInit(&handle, 1, &info), 0);
            const int bytes = c.inks == 1 ? 1 : 4;
            const Image image = scene(64, 2, 3);
            std::vector<uint8_t> source(64 * 4 * 2);
            for (int i = 0; i < 64 * 2; ++i) {
                const uint8_t* p = image.pixels.data() + 3 * i;
                if (bytes == 1) {
                    source[size_t(i)] = p[0];
                } else {
                    for (int k = 0; k < 3; ++k)
                        source[size_t(4 * i + k)] = p[k];
                }
            }
            const unsigned long stride = 24;
            std::vector<uint8_t> out(stride * size_t(c.inks) * 2);
            Digest d;
            unsigned y = 0;
            for (const Band& band : bands) {
                std::fill(out.begin(), out.end(), 0xa5);
                const uint8_t* input[2] = {source.data(), source.data() + 64 * bytes};
                uint8_t* output[2] = {out.data(), out.data() + stride * size_t(c.inks)};
                d.add(static_cast<uint32_t>(Halftone(handle, input, output, stride, band.bitOffset, band.pixels, band.x,
                    band.lines, y, 0, nullptr)));
                d.add(out.data(), out.size());
                y += 2;
            }
            uint32_t counts[30] = {};
            d.add(static_cast<uint32_t>(HalftoneGenerateDotCount(handle, counts, 0)));
            for (uint32_t v : counts)
                d.add(v);
            VemtEnd(handle);
            EXPECT_EQ(hex(d.h), callback ? c.underCallback : c.digest)
                << "method " << c.method << ", " << c.inks << " inks, " << c.dotMode << " bits"
                << (callback ? ", tone callback" : "");
        }
    }
}

namespace {

// A grey band line of stretches 23 pixels long, each of one kind: a gentle ramp (flat blocks that
// carry on from their neighbour), steps sharper than the edge test's limit, noise, white, black,
// or a soft texture; the second line of some stretches is far from the first.
void greyLine(uint8_t* line, int width, int band, int row, uint32_t salt)
{
    for (int i = 0; i < width; ++i) {
        uint32_t s = uint32_t(i + band * 13) / 23 * 2654435761u + salt;
        s ^= s >> 15;
        const uint32_t noise
            = (uint32_t(i) * 2246822519u + uint32_t(band) * 3266489917u + uint32_t(row) * 668265263u + salt) >> 8;
        int g;
        switch (s % 6) {
        case 0: g = (i * 2 + band * 5 + row) & 255; break;
        case 1: g = (i / 3) % 2 ? 200 : 150; break;
        case 2: g = int(noise & 0xff); break;
        case 3: g = 255; break;
        case 4: g = 0; break;
        default: g = 100 + int(noise % 7) + ((s >> 8) & 1 ? row * 60 : 0); break;
        }
        line[i] = static_cast<uint8_t>(g);
    }
}

} // namespace

// One ink from grey, one bit a dot, by every diffusion set and every horizontal conversion: bands
// of widths from one pixel up, on every bit offset, of one and two lines, under a tone callback
// that changes every second band, as digests recorded from the two-step conversion and diffusion.
TEST(RecordedOutput, OneInkDiffusionFromGreyKeepsItsBands)
{
    static constexpr int kTypes[] = {0, 1, 2, 3, 7, 15, 1027, 2051, -1};
    struct Case {
        uint32_t method;
        int resolutionX;
        const char* digests[std::size(kTypes)];
    };
    const Case cases[] = {
        {1, 720,
            {"e87edd04117986f5", "a0696c04d0b1e2da", "54b668f54c499c4f", "8ecf1939c657ea2a", "7d1bd8c8c02540c3",
                "aa158b635c7c748b", "178e4a20fc7a3ff7", "8d6ca18c47c17d7a", "21fc507fd7f887c0"}},
        {1, 1440,
            {"b8993b553a6bb408", "6abfa0c26dc47c4f", "51ffef0fb31c3b67", "e30d8b5fba43c6b4", "ed164c210618d1b7",
                "1f34b9b592bbda44", "a876abb09f6e0d05", "c284c0350ee3ad04", "6c59c5309e813c94"}},
        {1, 2880,
            {"538a6e13b4f61cb2", "f46c528f46e5dc9a", "796cf530652122ab", "81c1099f0e0688cc", "553bd8ae382e01ca",
                "5db2304c6dfc058a", "5bd4ce2dc411e61c", "5834c40a01c64d9f", "5e1744e6011c7d4b"}},
        {1, 360,
            {"11c61a1b8f3d2f5c", "73800db1da0a98e1", "76a3dc17096b3fa1", "a464ef44859d45c5", "beae482181de5a35",
                "009b7ecc45e7f25f", "4ca72b7b528d4aa7", "9b2249e051983da5", "2948dc020780b2b0"}},
        {5, 720,
            {"eb7b9b896060e104", "506bb4da9577a8bb", "2923694c9b03c381", "ff984f29237b77c2", "bbb8f32f99d83868",
                "a2596b209d84ba92", "0d295bfb180ec2ba", "8cc003369dab1f46", "aba8e02a7d18ae6d"}},
        {5, 360,
            {"3c21df78b2083022", "c1ae7f05a9670aa3", "3f083e7d7f0ab923", "b76e83452ec4ef2c", "ce2e7ddc5563a43b",
                "134f120aeb7a7733", "9ad8aec0b42c7b89", "cff949b6c9c51c5e", "e9bd3f0688eb342c"}},
    };
    constexpr unsigned kCapacity = 1200;
    for (const Case& c : cases) {
        const ResourceSet set = resourcesAt(c.resolutionX, false, c.method == 5);
        const platform::Value dictionary = set.dictionary();
        for (size_t t = 0; t < std::size(kTypes); ++t) {
            const int type = kTypes[t];
            CMM_INFO cmm{};
            cmm.colorMode = 1;
            HT_INFO ht{};
            ht.method = c.method;
            ht.inputKind = 0;
            ht.inkSetCode = 0;
            ht.resolutionX = c.resolutionX;
            ht.resolutionY = 720;
            ht.dotMode = 1;
            ht.hConvType = type;
            ht.lineCapacity = kCapacity;
            HALFTONE_INIT_INFO info{};
            info.cmm1 = &cmm;
            info.ht = &ht;
            info.resources = dictionary.object();
            info.brs.callback = reinterpret_cast<void*>(&changingTone);
            HalftoneHandle* handle = nullptr;
            ASSERT_EQ(VemtInit(&handle, 1, &info), 0) << "type " << type;
            // Output pixels per source pixel, and the widths every band of the type has to keep.
            const unsigned factor = type == -1 ? 1 : type >= 0 && type <= 15 ? unsigned(type) + 1 : 1;
            const unsigned multiple = type == 1027 ? 4 : type == 2051 ? 8 : type == -1 ? 1 : factor;
            std::vector<uint8_t> source(2 * (2 * kCapacity + 64));
            const unsigned long stride = kCapacity / 8 + 8;
            std::vector<uint8_t> out(stride * 2);
            Digest d;
            unsigned y = 0;
            int band = 0;
            auto run = [&](int bitOffset, unsigned pixels, unsigned x, unsigned lines) {
                if (x + pixels > kCapacity)
                    return;
                for (unsigned l = 0; l < 2; ++l)
                    greyLine(source.data() + l * (source.size() / 2), int(source.size() / 2), band, int(l),
                        uint32_t(t) * 7919u + c.method);
                std::fill(out.begin(), out.end(), 0xa5);
                const uint8_t* input[2] = {source.data(), source.data() + source.size() / 2};
                uint8_t* output[2] = {out.data(), out.data() + stride};
                d.add(static_cast<uint32_t>(
                    Halftone(handle, input, output, stride, bitOffset, pixels, x, lines, y, 0, nullptr)));
                d.add(out.data(), out.size());
                y += lines;
                ++band;
            };
            for (unsigned w : {1u, 2u, 3u, 5u, 8u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 97u, 130u})
                for (int offset = 0; offset < 8; offset += (w % 2 ? 3 : 2))
                    run(offset, w * multiple, unsigned(offset) + 8 * (w % 5), 2);
            for (unsigned w : {1u, 7u, 40u})
                run(int(w % 8), w * multiple, w % 8, 1);
            // Wide bands: many stretches of sixteen blocks, a part word at the end.
            for (unsigned w : {kCapacity / multiple, (kCapacity - 9) / multiple, 601u / multiple})
                for (int offset : {0, 3})
                    if (offset + w * multiple <= kCapacity)
                        run(offset, w * multiple, unsigned(offset), 2);
            d.add(static_cast<uint32_t>(HalftonePageEnd(handle)));
            run(0, 100 * multiple, 0, 2);
            uint32_t counts[30] = {};
            d.add(static_cast<uint32_t>(HalftoneGenerateDotCount(handle, counts, 0)));
            for (uint32_t v : counts)
                d.add(v);
            VemtEnd(handle);
            EXPECT_EQ(hex(d.h), c.digests[t]) << "method " << c.method << " at " << c.resolutionX << ", type " << type;
        }
    }
}
