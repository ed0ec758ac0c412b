// The resource set of the colour-path host and its tests: the synthetic set with print-mode rows
// for dither and error diffusion, one and two bits per dot, four inks (search value 0) and six
// inks (search value 6), and LUTs that separate RGB into process inks with grey replacement.
// The demo set separates RGB as a general-purpose renderer does, by the ICC conversion between
// the default RGB and CMYK profiles that Ghostscript installs (the process separation where they
// are missing), so a printed page carries the inks the document asks for; and it gives its one-bit
// rows dot-size rates of their own: one bit a dot prints only the large dot's rate, which the
// two-bit rates keep for the darkest third of the levels.
#pragma once

#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SyntheticResources.h>

#include <filesystem>

namespace stipplex::tools {

inline constexpr const char* kDemoRgbProfile = "/usr/share/color/icc/ghostscript/default_rgb.icc";
inline constexpr const char* kDemoCmykProfile = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

struct ColourPathResources {
    static constexpr int kSixInkLut = 102;
    static constexpr int kSixInkSmb = 202;
    static constexpr uint32_t kSixInkSearch = 6;
    // The demo set's one-bit dot-size rates: four inks, black only, six inks.
    static constexpr int kOneBitColourSmb = 210, kOneBitMonoSmb = 211, kOneBitSixInkSmb = 212;

    SyntheticResources base;
    LutBuilder sixInkLut;
    SmbBuilder sixInkSmb;
    bool oneBitRates = false;

    explicit ColourPathResources(bool demo = false);
    ResourceSet build() const;
};

// Ink amounts 0..255 of a process separation: grey replacement into black, and for six inks the
// light inks (codes 4 and 5) taking the low half of cyan and magenta, the dark ones the upper.
uint8_t separatedInk(int r, int g, int b, int code, bool lightInks);

// A folder of N.bin files, one per resource, as `stipplex-resgen dump` writes it.
platform::Expected<ResourceSet> readResourceFolder(const std::filesystem::path& folder);

} // namespace stipplex::tools
