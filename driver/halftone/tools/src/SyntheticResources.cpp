// The standard synthetic resource set.
#include <halftone/tools/SyntheticResources.h>

#include <halftone/tools/ResourceEncoder.h>

namespace stipplex::tools {

SyntheticResources::SyntheticResources()
{
    // Ink set 1 (cyan, magenta, yellow, black) in colour mode 1, and ink set 0 (black only).
    PrintModeRow colour;
    colour.lut = kColourLut;
    colour.smb = kColourSmb;
    colour.smbMono = kMonoSmb;
    colour.inkSetText = "0K";
    PrintModeRow mono = colour;
    mono.lut = kMonoLut;
    mono.color = "Mono";
    mono.smb = kMonoSmb;
    table.rows = {colour, mono};
    colourLut.inkCodes = {1, 2, 3, 0};
    monoLut.inkCodes = {0};
    colourSmb.inkCodes = {1, 2, 3, 0};
    monoSmb.inkCodes = {0};
}

ResourceSet SyntheticResources::build() const
{
    ResourceSet set;
    auto put = [&](int number, const Bytes& bytes) {
        set.set(number, compressed ? ResourceEncoder::compress(bytes) : bytes);
    };
    put(0, table.bytes());
    Bytes lut = colourLut.build();
    if (compressed && !colourLut.omit.count("clut"))
        set.set(kColourLut, ResourceEncoder::compressPlanarLut(lut, colourLut.nodeTableOffset(),
                                colourLut.nodeCount(), colourLut.inkCodes.size()));
    else
        set.set(kColourLut, lut);
    put(kMonoLut, monoLut.build());
    put(kColourSmb, colourSmb.build());
    put(kMonoSmb, monoSmb.build());
    return set;
}

} // namespace stipplex::tools
