// The colour-path resource set.
#include <halftone/tools/ColourPathResources.h>

#include <platform/core/File.h>

#include <algorithm>
#include <charconv>

namespace stipplex::tools {

uint8_t separatedInk(int r, int g, int b, int code, bool lightInks)
{
    const int c = 255 - r, m = 255 - g, y = 255 - b;
    const int k = std::min({c, m, y});
    auto dark = [](int v) { return std::max(0, 2 * v - 255); };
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
    lut.node = [positions, codes, sixInks](int r, int g, int b, int channel) {
        return separatedInk(positions[r], positions[g], positions[b], codes[channel], sixInks);
    };
}

} // namespace

ColourPathResources::ColourPathResources(bool demo)
{
    if (demo)
        base.voidAndCluster();
    base.colourLut.grid = 9;
    separate(base.colourLut, false);
    sixInkLut = base.colourLut;
    // Six-ink LUT channels run cyan, light cyan, magenta, light magenta, yellow, black.
    sixInkLut.inkCodes = {1, 4, 2, 5, 3, 0};
    separate(sixInkLut, true);
    sixInkSmb = base.colourSmb;
    sixInkSmb.inkCodes = {1, 2, 3, 0, 4, 5};

    const PrintModeRow colour = base.table.rows.at(0), mono = base.table.rows.at(1);
    std::vector<PrintModeRow> rows;
    for (const char* method : {"ED", "Dither"}) {
        for (uint32_t dotMode : {1u, 2u}) {
            PrintModeRow four = colour, six = colour, grey = mono;
            four.method = six.method = grey.method = method;
            four.dotMode = six.dotMode = grey.dotMode = dotMode;
            six.searchA = kSixInkSearch;
            six.lut = kSixInkLut;
            six.smb = kSixInkSmb;
            rows.insert(rows.end(), {four, six, grey});
        }
    }
    base.table.rows = rows;
}

ResourceSet ColourPathResources::build() const
{
    ResourceSet set = base.build();
    set.set(kSixInkLut, sixInkLut.build());
    set.set(kSixInkSmb, sixInkSmb.build());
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
