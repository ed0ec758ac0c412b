// A host of the halftoning library: opens a handle from a job and a resource set, runs an image
// through it band by band (two lines per band), and collects one plane per output ink with the
// page's dot counts and ink weight. It stands where the printer-command stage stands in real use.
#pragma once

#include <halftone/tools/ImageFile.h>
#include <halftone/tools/ResourceSet.h>

#include <halftone/ZeloToneSettings.h>

#include <platform/core/Error.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <string>
#include <vector>

namespace stipplex::tools {

struct HalftoneJob {
    uint32_t method = 3;      // 1 error diffusion, 3 dither, 5 line art
    int inks = 4;             // 4 (ink set 1) or 6 (ink set 3); 1 for black only (ink set 0); in colour
                              // mode 7 8 (ink set 9) or 10 (ink set 16)
    uint32_t dotMode = 2;
    int resolutionX = 720;
    int resolutionY = 720;
    int hConvType = 0;
    uint32_t colorMode = 1;
    int32_t adjust[6] = {};   // brightness, contrast, saturation, red, green, blue
    int pages = 2;            // each page after the first must repeat the first byte for byte
    ZeloToneSettings tone{0, 0, 100, 0, 0, 0, 0, 0, 0};  // colour mode 7: neutral for the synthetic tone LUTs

    // Keys: "method" ("dither", "ed", "line-art"), "inks", "dotMode", "resolution" [x, y],
    // "hConvType", "colorMode", "brightness", "contrast", "saturation", "red", "green", "blue", "pages".
    static platform::Expected<HalftoneJob> fromJson(const platform::Value& job);
    uint32_t inkSetCode() const;
    uint32_t searchA() const;
};

struct InkPlane {
    int inkCode = 0;
    std::vector<uint8_t> levels;  // one level per output pixel
};

struct HalftoneResult {
    int width = 0;
    int height = 0;
    std::vector<InkPlane> planes;
    std::vector<uint32_t> dotCounts;   // three per ink: small, medium, large (one-bit: all in the first)
    std::vector<uint32_t> inkWeights;  // one per ink
    bool pagesRepeat = true;
};

// The library's status is the error code of a failure.
platform::Expected<HalftoneResult> runHalftone(const ResourceSet& resources, const HalftoneJob& job, const Image& image);
// A subtractive preview of the planes (cyan, magenta, yellow, black and their light inks).
Image compositePreview(const HalftoneResult& result, uint32_t dotMode);

} // namespace stipplex::tools
