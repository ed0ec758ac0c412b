// Fuzz target: a fuzzed dither resource in place of the print mode's matrix, run through whole
// bands of the colour path by dither, one and two bits per dot, black only and four inks, with the phase walking past the
// matrix in both directions.
#include <halftone/tools/ColourPathResources.h>
#include <halftone/tools/HalftoneHost.h>

#include <cstddef>
#include <cstdint>

using namespace stipplex::tools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ResourceSet base = ColourPathResources().build();
    static const Image image = [] {
        Image i{70, 36, 3, {}};
        for (int y = 0; y < i.height; ++y)
            for (int x = 0; x < i.width; ++x)
                i.pixels.insert(i.pixels.end(), {uint8_t(x * 3), uint8_t(y * 7), uint8_t(x ^ y)});
        return i;
    }();
    ResourceSet set = base;
    set.set(SyntheticResources::kDither, Bytes(data, data + size));
    // One run per input keeps the target quick; the length picks the dot depth and ink count.
    HalftoneJob job;
    job.method = 3;
    job.dotMode = 1 + size % 2;
    job.inks = size % 4 < 2 ? 1 : 4;
    job.pages = 1;
    (void)runHalftone(set, job, image);
    return 0;
}
