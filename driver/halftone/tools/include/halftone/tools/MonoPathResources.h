// The resource set of the monochrome-photo path (colour mode 7): the synthetic set with print-mode
// rows for eight inks (ink set 9, search value 9) and ten inks (ink set 16, search value 16), by
// dither with one and two bits per dot and by error diffusion, their tone LUTs and 256-level rates.
#pragma once

#include <halftone/tools/ResourceSet.h>
#include <halftone/tools/SmbBuilder.h>
#include <halftone/tools/SyntheticResources.h>
#include <halftone/tools/ToneLutBuilder.h>

#include <halftone/Stipplex.h>
#include <halftone/ZeloToneSettings.h>

namespace stipplex::tools {

struct MonoPathResources {
    static constexpr int kEightInkTone = 110;
    static constexpr int kTenInkTone = 111;
    static constexpr int kEightInkSmb = 210;
    static constexpr int kTenInkSmb = 211;
    static constexpr uint32_t kEightInkSearch = 9;
    static constexpr uint32_t kTenInkSearch = 16;

    SyntheticResources base;
    ToneLutBuilder eightInkTone;
    ToneLutBuilder tenInkTone;
    SmbBuilder eightInkSmb;
    SmbBuilder tenInkSmb;

    // The mono rows are added to the rows `base` already has.
    explicit MonoPathResources(SyntheticResources base = {});
    ResourceSet build() const;
};

// Host records for a monochrome-photo handle over a resource set: colour mode 7, the search value
// of the ink set, neutral tone settings with the tone LUT's gamma.
struct MonoHost {
    platform::Value dictionary;
    ZeloToneSettings tone{0, 0, 100, 0, 0, 0, 0, 0, 0};
    CMM_INFO cmm{};
    HT_INFO ht{};
    HALFTONE_INIT_INFO info{};

    MonoHost(const ResourceSet& set, uint32_t inkSetCode, uint32_t method = 3, uint32_t dotMode = 2,
        uint32_t lineCapacity = 64);
    MonoHost(const MonoHost&) = delete;
    MonoHost& operator=(const MonoHost&) = delete;
};

} // namespace stipplex::tools
