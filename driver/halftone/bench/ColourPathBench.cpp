// Pixels per second and ink of the colour path on an A4-wide band at 1440 x 720 dpi, by dither
// and by error diffusion, for one ink (grey input) and four inks (RGB input), against two peers
// measured in the same run on the same band: a plain memory copy of the band (the bound) and the
// straightforward algorithm a general-purpose converter runs on the grey band, a 16 x 16 Bayer
// threshold for dither and Floyd-Steinberg for error diffusion, one bit per pixel.
// Counters: "vs_peer" is our pixel-and-ink rate over the peer algorithm's pixel rate (1 or more
// reaches the peer), "vs_copy" the same over the copy's pixel rate.
#include <halftone/Stipplex.h>

#include <halftone/tools/ColourPathResources.h>

#include <benchmark/benchmark.h>

#include <testing/ThreadTime.h>

#include <cstring>
#include <vector>

using namespace stipplex::tools;

namespace {

// Times three jobs in turn on one two-line band: the halftone library, a peer algorithm and a
// memory copy. Each benchmark passes a method and ink count to measure, which opens a Path, fills
// a Band once and then accumulates separate thread times inside the loop. The line number advances
// by two per pass, so patterns and carried errors continue as they would down a page. The peers
// work on the single grey plane whatever the ink count, and the ratios make up for that by
// multiplying by inks.
constexpr unsigned kWidth = 11906;  // 8.27 inches at 1440 dpi
constexpr unsigned kDotMode = 1;    // one bit a dot, as the peers print
// Rounded up to whole bytes: 11906 dots need 1489, the last byte holding two dots.
constexpr unsigned long kStride = (kWidth * kDotMode + 7) / 8;

uint8_t greyAt(unsigned x, unsigned line)
{
    return static_cast<uint8_t>((x * 255 / kWidth + line * 40 + (x / 7 & 15)) & 0xff);
}

struct Band {
    explicit Band(unsigned inks) : bytesPerPixel(inks == 1 ? 1 : 4), out(kStride * inks * 2)
    {
        source.resize(kWidth * bytesPerPixel * 2);
        copy.resize(source.size());
        grey.resize(kWidth * 2);
        for (unsigned l = 0; l < 2; ++l) {
            for (unsigned x = 0; x < kWidth; ++x) {
                grey[l * kWidth + x] = greyAt(x, l);
                uint8_t* p = source.data() + (l * kWidth + x) * bytesPerPixel;
                p[0] = greyAt(x, l);
                if (bytesPerPixel == 4) {
                    p[1] = static_cast<uint8_t>((x / 7 + l * 40) & 0xff);
                    p[2] = static_cast<uint8_t>(255 - x * 255 / kWidth);
                }
            }
        }
        input[0] = source.data();
        input[1] = source.data() + kWidth * bytesPerPixel;
        output[0] = out.data();
        output[1] = out.data() + kStride * inks;
    }
    unsigned bytesPerPixel;
    std::vector<uint8_t> source, copy, grey;
    std::vector<uint8_t> out;
    std::vector<uint8_t> peerOut = std::vector<uint8_t>(kStride * 2);
    const uint8_t* input[2];
    uint8_t* output[2];
};

struct Path {
    Path(uint32_t method, unsigned inks)
    {
        ColourPathResources resources;
        for (auto& row : resources.base.table.rows)
            row.resolutionX = 1440;
        dictionary = resources.build().dictionary();
        cmm.colorMode = 1;
        ht.method = method;
        ht.inputKind = inks == 1 ? 0 : 1;
        ht.inkSetCode = inks == 1 ? 0 : 1;
        ht.resolutionX = 1440;
        ht.resolutionY = 720;
        ht.dotMode = kDotMode;
        ht.lineCapacity = kWidth;
        // info points into this object's own members, and the destructor ends the handle, so a
        // Path must not be copied.
        info.cmm1 = &cmm;
        info.ht = &ht;
        info.resources = dictionary.object();
        status = VemtInit(&handle, 1, &info);
    }
    ~Path()
    {
        if (handle)
            VemtEnd(handle);
    }
    void run(Band& band, unsigned y)
    {
        benchmark::DoNotOptimize(Halftone(handle, band.input, band.output, kStride, 0, kWidth, 0, 2, y, 0, nullptr));
    }
    platform::Value dictionary;
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};
    HalftoneHandle* handle = nullptr;
    int32_t status = -1;
};

// The recursive 16 x 16 Bayer matrix as thresholds 0..255.
struct Bayer {
    uint8_t t[16][16];
    Bayer()
    {
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 16; ++x) {
                // The lowest coordinate bits land in the highest rank bits, which keeps
                // neighbouring thresholds far apart: the top left 2 x 2 cells are 0, 128 over 192,
                // 64. Every value from 0 to 255 occurs once.
                unsigned rank = 0;
                for (unsigned bit = 0; bit < 4; ++bit) {
                    const unsigned xb = (x >> bit) & 1, yb = (y >> bit) & 1;
                    rank |= ((xb ^ yb) << (2 * (3 - bit) + 1)) | (yb << (2 * (3 - bit)));
                }
                t[y][x] = static_cast<uint8_t>(rank);
            }
    }
};

void bayerPeer(Band& band, unsigned y)
{
    static const Bayer bayer;
    for (unsigned l = 0; l < 2; ++l) {
        const uint8_t* in = band.grey.data() + l * kWidth;
        uint8_t* out = band.peerOut.data() + l * kStride;
        // Indexing by the page line keeps the 16-line pattern continuous from one band to the
        // next.
        const uint8_t* row = bayer.t[(y + l) & 15];
        for (unsigned x = 0; x < kWidth; x += 8) {
            uint8_t byte = 0;
            // Input is light, so 255 - in is the ink amount. The strict comparison keeps white
            // blank even at threshold 0. The leftmost pixel takes the highest bit.
            for (unsigned i = 0; i < 8 && x + i < kWidth; ++i)
                byte = static_cast<uint8_t>(byte | ((255 - in[x + i] > row[(x + i) & 15]) << (7 - i)));
            out[x / 8] = byte;
        }
    }
    benchmark::DoNotOptimize(band.peerOut.data());
}

struct FloydSteinberg {
    // Errors are kept in sixteenths, with pixel x at index x + 1. The spare entry at either end
    // lets the loop spread errors without edge tests.
    std::vector<int> current = std::vector<int>(kWidth + 2), below = std::vector<int>(kWidth + 2);
};

void floydSteinbergPeer(Band& band, FloydSteinberg& fs)
{
    for (unsigned l = 0; l < 2; ++l) {
        const uint8_t* in = band.grey.data() + l * kWidth;
        uint8_t* out = band.peerOut.data() + l * kStride;
        // After a swap this row still holds the errors already used up, so it is cleared before
        // collecting new ones.
        std::fill(fs.below.begin(), fs.below.end(), 0);
        uint8_t byte = 0;
        for (unsigned x = 0; x < kWidth; ++x) {
            const int value = (255 - in[x]) * 16 + fs.current[x + 1];
            const bool dot = value >= 128 * 16;
            // For input 155 the value is 100 * 16 = 1600, below 2048, so no dot is set and the
            // error is 100. The shares 700, 300, 500 and 100 add up to 1600 again.
            const int error = (value - (dot ? 255 * 16 : 0)) / 16;
            fs.current[x + 2] += error * 7;
            fs.below[x] += error * 3;
            fs.below[x + 1] += error * 5;
            fs.below[x + 2] += error;
            byte = static_cast<uint8_t>(byte | (dot << (7 - x % 8)));
            // The width is not a multiple of 8, so the last pixel must also flush its partly
            // filled byte.
            if (x % 8 == 7 || x + 1 == kWidth) {
                out[x / 8] = byte;
                byte = 0;
            }
        }
        // The errors for the next line become current, and they survive in fs into the next call.
        std::swap(fs.current, fs.below);
    }
    benchmark::DoNotOptimize(band.peerOut.data());
}

void measure(benchmark::State& state, uint32_t method, unsigned inks)
{
    Path path(method, inks);
    if (path.status != 0) {
        state.SkipWithError("the colour path did not open");
        return;
    }
    Band band(inks);
    FloydSteinberg fs;
    double ours = 0, peer = 0, copy = 0;
    unsigned y = 0;
    for (auto _ : state) {
        auto t0 = threadSeconds();
        path.run(band, y);
        auto t1 = threadSeconds();
        // Method 3 is the dither run; the other method used here, 1, is compared with error
        // diffusion.
        if (method == 3)
            bayerPeer(band, y);
        else
            floydSteinbergPeer(band, fs);
        auto t2 = threadSeconds();
        std::memcpy(band.copy.data(), band.source.data(), band.source.size());
        benchmark::DoNotOptimize(band.copy.data());
        auto t3 = threadSeconds();
        y += 2;
        ours += t1 - t0;
        peer += t2 - t1;
        copy += t3 - t2;
    }
    const double pixels = double(state.iterations()) * kWidth * 2;
    state.counters["pixel_inks_per_second"] = ours > 0 ? pixels * inks / ours : 0;
    state.counters["peer_pixels_per_second"] = peer > 0 ? pixels / peer : 0;
    // The pixel count cancels out of the two rates: with four inks, 8 ms for ours and 2 ms for the
    // peer give 4 * 2 / 8 = 1.
    state.counters["vs_peer"] = ours > 0 ? inks * peer / ours : 0;
    state.counters["vs_copy"] = ours > 0 ? inks * copy / ours : 0;
}

void BM_DitherOneInk(benchmark::State& state)
{
    measure(state, 3, 1);
}

void BM_DitherFourInks(benchmark::State& state)
{
    measure(state, 3, 4);
}

void BM_ErrorDiffusionOneInk(benchmark::State& state)
{
    measure(state, 1, 1);
}

void BM_ErrorDiffusionFourInks(benchmark::State& state)
{
    measure(state, 1, 4);
}

} // namespace

// The time reported per iteration covers the library, the peer and the copy together; only the
// counters separate them.
BENCHMARK(BM_DitherOneInk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitherFourInks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorDiffusionOneInk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorDiffusionFourInks)->Unit(benchmark::kMillisecond);
