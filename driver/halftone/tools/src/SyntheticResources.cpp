// The standard synthetic resource set.
#include <halftone/tools/SyntheticResources.h>

#include <halftone/tools/ResourceEncoder.h>

namespace stipplex::tools {

// Fills a group of resource builders with values that agree with one another, then encodes them
// into one numbered set. The constructor's two print-mode rows, colour and black only, name
// resources by the same constants that build() stores them under, so rows and resources stay
// matched. voidAndCluster() replaces the dither matrix. build() reads the fields as they stand, so
// changes to them, the compressed flag included, must come before it.
SyntheticResources::SyntheticResources()
{
    // Ink set 1 (cyan, magenta, yellow, black) in colour mode 1, and ink set 0 (black only).
    PrintModeRow colour;
    colour.lut = kColourLut;
    colour.smb = kColourSmb;
    colour.smbMono = kMonoSmb;
    colour.inkSetText = "0K";
    colour.idCorrect = kIdRates;
    colour.dither = {kDither, -1, -1, -1};
    // Copied only after the shared fields are set, so both rows carry the same id rates and dither
    // numbers.
    PrintModeRow mono = colour;
    mono.lut = kMonoLut;
    mono.color = "Mono";
    mono.smb = kMonoSmb;
    table.rows = {colour, mono};
    colourLut.inkCodes = {1, 2, 3, 0};
    monoLut.inkCodes = {0};
    colourSmb.inkCodes = {1, 2, 3, 0};
    monoSmb.inkCodes = {0};

    // Id correction for the four-ink set in two-bit mode: two id values per dot size, flat rates.
    IdConfigEntry entry;
    // Ink 3 gets ids 9, 10 and 11, while 12 and 13 are shared by all four inks.
    for (uint8_t ink = 0; ink < 4; ++ink)
        entry.indices.push_back({{uint8_t(3 * ink), uint8_t(3 * ink + 1)}, {uint8_t(3 * ink + 2), 255}, {12, 13}});
    idConfig.entries.push_back(entry);
    for (uint16_t code : {1, 2, 3, 0})
        idRates.inks.push_back({code, std::vector<std::vector<uint16_t>>(3, std::vector<uint16_t>(256, 128))});
    dither.matrix = scaled(bayerMatrix(16), 4079);
}

void SyntheticResources::voidAndCluster(int size)
{
    dither.matrix = scaled(voidAndClusterMatrix(size), 4079);
}

ResourceSet SyntheticResources::build() const
{
    ResourceSet set;
    auto put = [&](int number, const Bytes& bytes) {
        set.set(number, compressed ? ResourceEncoder::compress(bytes) : bytes);
    };
    put(0, table.bytes());
    Bytes lut = colourLut.build();
    // The planar encoder needs the place and size of the node table. With "clut" omitted the LUT
    // is stored as built, even when compressed is set.
    if (compressed && !colourLut.omit.count("clut"))
        set.set(kColourLut, ResourceEncoder::compressPlanarLut(lut, colourLut.nodeTableOffset(),
                                colourLut.nodeCount(), colourLut.inkCodes.size()));
    else
        set.set(kColourLut, lut);
    put(kMonoLut, monoLut.build());
    put(kColourSmb, colourSmb.build());
    put(kMonoSmb, monoSmb.build());
    put(kIdConfig, idConfig.build());
    put(kIdRates, idRates.build());
    put(kDither, dither.build());
    return set;
}

} // namespace stipplex::tools
