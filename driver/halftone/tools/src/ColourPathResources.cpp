// The colour-path resource set.
#include <halftone/tools/ColourPathResources.h>

#include <platform/core/File.h>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

namespace stipplex::tools {

// Turns RGB grid nodes into ink amounts and assembles them, with dot-size tables and print-mode
// rows, into one numbered resource set. The constructor prepares the four-ink and six-ink builders
// and the rows that refer to them by number; build() then adds the six-ink and one-bit resources
// to what the base builder makes. In demo mode the separation comes from ICC profiles if they can
// be used, otherwise from plain arithmetic. readResourceFolder goes the other way and loads a set
// from numbered files.
uint8_t separatedInk(int r, int g, int b, int code, bool lightInks)
{
    const int c = 255 - r, m = 255 - g, y = 255 - b;
    const int k = std::min({c, m, y});
    auto dark = [](int v) { return std::max(0, 2 * v - 255); };
    // The dark ink starts past half strength, and the light ink fades as the dark one takes over.
    // An amount of 100 gives dark 0 and light 200; 200 gives dark 145 and light 255 - 72 = 183;
    // 255 gives dark 255 and light 128.
    auto light = [](int v) { return std::min(255, 2 * v); };
    switch (code) {
    case 0: return static_cast<uint8_t>(k);
    case 1: return static_cast<uint8_t>(lightInks ? dark(c - k) : c - k);
    case 2: return static_cast<uint8_t>(lightInks ? dark(m - k) : m - k);
    case 3: return static_cast<uint8_t>(y - k);
    case 4: return static_cast<uint8_t>(light(c - k) - dark(c - k) / 2);
    case 5: return static_cast<uint8_t>(light(m - k) - dark(m - k) / 2);
    default: return 0;
    }
}

namespace {

void separate(LutBuilder& lut, bool sixInks)
{
    const std::vector<uint8_t> positions = lut.gridPositions(lut.grid);
    const std::vector<uint8_t> codes = lut.inkCodes;
    // Captures copies, so the function outlives this call but does not follow later changes to
    // lut.inkCodes or lut.grid. A changed builder has to be separated again.
    lut.node = [positions, codes, sixInks](int r, int g, int b, int channel) {
        return separatedInk(positions[r], positions[g], positions[b], codes[channel], sixInks);
    };
}

// The ink amounts of an ICC conversion from RGB to CMYK at every node of the grid, indexed
// [((r * grid) + g) * grid + b]: the conversion a general-purpose renderer makes of a document.
using CmykNodes = std::vector<std::array<uint8_t, 4>>;

std::shared_ptr<const CmykNodes> iccNodes(const std::vector<uint8_t>& positions)
{
    cmsHPROFILE rgb = cmsOpenProfileFromFile(kDemoRgbProfile, "r");
    cmsHPROFILE cmyk = cmsOpenProfileFromFile(kDemoCmykProfile, "r");
    // A profile that did not open leaves the transform null, and the result is then an empty
    // pointer that tells separateByIcc to fall back.
    cmsHTRANSFORM transform = rgb && cmyk
        ? cmsCreateTransform(rgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_PERCEPTUAL, 0) : nullptr;
    std::shared_ptr<CmykNodes> nodes;
    if (transform) {
        const size_t n = positions.size();
        nodes = std::make_shared<CmykNodes>(n * n * n);
        for (size_t r = 0; r < n; ++r)
            for (size_t g = 0; g < n; ++g)
                for (size_t b = 0; b < n; ++b) {
                    const uint8_t in[3] = {positions[r], positions[g], positions[b]};
                    std::array<uint8_t, 4>& ink = (*nodes)[(r * n + g) * n + b];
                    // Greys print with black alone, as such a renderer prints a document's greys.
                    if (r == g && g == b)
                        ink = {0, 0, 0, static_cast<uint8_t>(255 - positions[r])};
                    else
                        cmsDoTransform(transform, in, ink.data(), 1);
                }
        cmsDeleteTransform(transform);
    }
    if (rgb)
        cmsCloseProfile(rgb);
    if (cmyk)
        cmsCloseProfile(cmyk);
    return nodes;
}

// A separation by the ICC conversion; without the profiles, the process separation.
void separateByIcc(LutBuilder& lut, bool sixInks)
{
    const std::vector<uint8_t> positions = lut.gridPositions(lut.grid);
    const std::shared_ptr<const CmykNodes> nodes = iccNodes(positions);
    if (!nodes) {
        separate(lut, sixInks);
        return;
    }
    const std::vector<uint8_t> codes = lut.inkCodes;
    const int grid = lut.grid;
    // Copies of this function share one table of converted nodes, which lives as long as any of
    // them. The table has black last while ink code 0 is black, hence code 0 reads ink[3] and code
    // 3 reads ink[2].
    lut.node = [nodes, codes, grid, sixInks](int r, int g, int b, int channel) -> uint8_t {
        const std::array<uint8_t, 4>& ink = (*nodes)[(size_t(r) * grid + g) * grid + b];
        auto dark = [](int v) { return std::max(0, 2 * v - 255); };
        auto light = [](int v) { return std::min(255, 2 * v); };
        switch (codes[channel]) {
        case 0: return ink[3];
        case 1: return static_cast<uint8_t>(sixInks ? dark(ink[0]) : ink[0]);
        case 2: return static_cast<uint8_t>(sixInks ? dark(ink[1]) : ink[1]);
        case 3: return ink[2];
        case 4: return static_cast<uint8_t>(light(ink[0]) - dark(ink[0]) / 2);
        case 5: return static_cast<uint8_t>(light(ink[1]) - dark(ink[1]) / 2);
        default: return 0;
        }
    };
}

} // namespace

ColourPathResources::ColourPathResources(bool demo)
{
    if (demo)
        base.voidAndCluster();
    base.colourLut.grid = 9;
    const auto separation = demo ? separateByIcc : separate;
    separation(base.colourLut, false);
    sixInkLut = base.colourLut;
    // Six-ink LUT channels run cyan, light cyan, magenta, light magenta, yellow, black.
    sixInkLut.inkCodes = {1, 4, 2, 5, 3, 0};
    // The function copied from the four-ink builder still holds the old ink codes, so it must be
    // replaced after inkCodes changes.
    separation(sixInkLut, true);
    sixInkSmb = base.colourSmb;
    // The rate tables take the inks in another order than the LUT channels: the two light inks
    // come last.
    sixInkSmb.inkCodes = {1, 2, 3, 0, 4, 5};

    // Row 0 serves as the colour template and row 1 as the mono one; at() throws std::out_of_range
    // if either is missing.
    const PrintModeRow colour = base.table.rows.at(0), mono = base.table.rows.at(1);
    std::vector<PrintModeRow> rows;
    for (const char* method : {"ED", "Dither"}) {
        // Two methods by two dot modes by three ink sets give twelve rows.
        for (uint32_t dotMode : {1u, 2u}) {
            PrintModeRow four = colour, six = colour, grey = mono;
            four.method = six.method = grey.method = method;
            four.dotMode = six.dotMode = grey.dotMode = dotMode;
            six.searchA = kSixInkSearch;
            six.lut = kSixInkLut;
            six.smb = kSixInkSmb;
            if (demo && dotMode == 1) {
                four.smb = kOneBitColourSmb;
                six.smb = kOneBitSixInkSmb;
                grey.smb = four.smbMono = six.smbMono = grey.smbMono = kOneBitMonoSmb;
            }
            rows.insert(rows.end(), {four, six, grey});
        }
    }
    base.table.rows = rows;
    // build() must add the one-bit tables whenever the rows above refer to them.
    oneBitRates = demo;
}

namespace {

// Rates whose large dot alone follows the level, the only size one bit a dot prints.
SmbBuilder oneBit(SmbBuilder rates)
{
    const int levels = rates.levels, sizes = rates.sizes;
    const uint32_t full = rates.maxValue;
    // With 5 levels and a maximum of 1000, level 2 gives 2 * 1000 / 4 = 500 for the last size and
    // 0 for the others. The product is taken in 64 bits so that it cannot overflow, and the
    // divisor is at least 1 for a single-level table.
    rates.rate = [levels, sizes, full](int level, int size) {
        return size == sizes - 1 ? static_cast<uint32_t>(uint64_t(level) * full / std::max(1, levels - 1)) : 0u;
    };
    return rates;
}

} // namespace

ResourceSet ColourPathResources::build() const
{
    ResourceSet set = base.build();
    set.set(kSixInkLut, sixInkLut.build());
    set.set(kSixInkSmb, sixInkSmb.build());
    if (oneBitRates) {
        set.set(kOneBitColourSmb, oneBit(base.colourSmb).build());
        set.set(kOneBitMonoSmb, oneBit(base.monoSmb).build());
        set.set(kOneBitSixInkSmb, oneBit(sixInkSmb).build());
    }
    return set;
}

platform::Expected<ResourceSet> readResourceFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return platform::Error("stipplex.resources", 3, "cannot read resource folder " + folder.string());
    ResourceSet set;
    constexpr std::size_t kMaxResource = 64u << 20;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".bin")
            continue;
        const std::string stem = entry.path().stem().string();
        int number = 0;
        auto [end, parsed] = std::from_chars(stem.data(), stem.data() + stem.size(), number);
        // The whole stem must be a decimal integer: 12.bin is accepted, while 12a.bin fails the
        // whole load, not just that file.
        if (parsed != std::errc() || end != stem.data() + stem.size())
            return platform::Error("stipplex.resources", 2, "resource file name is not a number: " + name);
        auto contents = platform::File::read(entry.path(), kMaxResource);
        if (!contents)
            return contents.error();
        set.set(number, Bytes(contents->begin(), contents->end()));
    }
    return set;
}

} // namespace stipplex::tools
