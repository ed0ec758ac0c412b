// Builds a tagged colour LUT resource: header, tag directory and one block per tag. Every tag
// can be left out or changed, so a test breaks exactly one field.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace stipplex::tools {

struct LutBuilder {
    // "clut": the colour table (ink-set codes other than 0).
    int dimension = 3;
    std::vector<uint8_t> inkCodes = {1, 2, 3, 0};
    int grid = 5;
    std::vector<uint8_t> positions;  // empty: spread evenly over 0..255
    // Node value of channel c at grid index (r, g, b); default: 255 minus the mean of the
    // positions, shifted per channel.
    std::function<uint8_t(int r, int g, int b, int c)> node;
    // "mlut": the grey ramp of the black-only ink set.
    int monoGrid = 17;
    std::vector<uint8_t> monoValues;  // empty: 255 minus the position
    std::optional<uint16_t> gamma = 150;
    std::optional<std::pair<uint16_t, uint16_t>> dblGamma = std::make_pair(uint16_t(100), uint16_t(100));
    uint8_t encodeInfo = 0;
    uint8_t valueFormat = 0;
    // "egry": extended grey, one row of values per point.
    bool exGray = false;
    uint8_t exGrayKind = 8;
    uint16_t exGrayGamma = 150;
    std::vector<uint8_t> exGrayPositions = {0, 128, 255};
    std::vector<std::vector<uint16_t>> exGrayValues;  // empty: a grey ramp per channel
    // "cgry", "gmcn" and the graph controls.
    bool grayNodes = true;
    std::optional<std::vector<uint8_t>> gammaConvert;
    std::optional<std::array<int8_t, 3>> density, hue;
    std::optional<int8_t> chroma;
    // Tags to leave out ("gama", "cdbg", "mdbg", "encd", "clut", "mlut", ...).
    std::set<std::string> omit;

    std::vector<uint8_t> gridPositions(int count) const;
    Bytes build() const;
    // Offset and node count of the "clut" node table in build()'s output (for the planar container).
    size_t nodeTableOffset() const;
    size_t nodeCount() const;
};

} // namespace stipplex::tools
