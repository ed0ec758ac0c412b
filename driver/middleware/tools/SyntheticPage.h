// A synthetic halftoned page for the middleware's presets: four 1-bit planes whose dot density
// grows across the page, each with its own phase, and a band of blank rasters in the middle.
#pragma once

#include "ResourceSetBuilder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace linewright {

struct SyntheticPage {
    static constexpr int kPlanes = 4;
    int width = 0;   // dots
    int height = 0;  // rasters
    int bytes = 0;   // bytes per raster
    std::array<std::vector<uint8_t>, kPlanes> planes;

    bool dot(int plane, int x, int y) const
    {
        return (planes[plane][static_cast<size_t>(y) * bytes + x / 8] >> (7 - x % 8)) & 1;
    }
    static SyntheticPage gradient(const PresetConfig& config, int seed = 0);
};

} // namespace linewright
