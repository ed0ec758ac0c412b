// A small, valid resource set for the halftoning library: a print-mode table with a colour row
// and a black-only row, their colour LUTs and dot-size-rate tables. Tests change one piece and
// rebuild; the resource command writes it to disk.
#pragma once

#include <halftone/tools/DitherBuilder.h>
#include <halftone/tools/IdCorrectionBuilder.h>
#include <halftone/tools/LutBuilder.h>
#include <halftone/tools/PrintModeTableBuilder.h>
#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SmbBuilder.h>

namespace stipplex::tools {

struct SyntheticResources {
    static constexpr int kColourLut = 100;
    static constexpr int kMonoLut = 101;
    static constexpr int kColourSmb = 200;
    static constexpr int kMonoSmb = 201;
    static constexpr int kIdConfig = 991;
    static constexpr int kIdRates = 300;
    static constexpr int kDither = 400;

    PrintModeTableBuilder table;
    LutBuilder colourLut;
    LutBuilder monoLut;
    SmbBuilder colourSmb;
    SmbBuilder monoSmb;
    IdConfigBuilder idConfig;
    IdRateTableBuilder idRates;
    DitherResourceBuilder dither;  // a Bayer matrix; voidAndCluster() switches to the demo matrix
    bool compressed = false;

    void voidAndCluster(int size = 32);

    SyntheticResources();
    ResourceSet build() const;
};

} // namespace stipplex::tools
