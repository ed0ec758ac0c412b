// Builds the tone-LUT resource of the monochrome-photo path: header with its version, a tag
// directory and the "zelo" (levels per ink), "inkd" (total-ink limit) and "ctcn" (tone circle)
// blocks. Every block can be left out or changed, so a test breaks exactly one field.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace stipplex::tools {

struct ToneCircleRecord {
    uint8_t kind = 3;                  // 3, 4 or 5 fill an axis; 0, 1, 2, 7, 11, 14, 15 are skipped
    std::array<int16_t, 4> index = {-40, -10, 10, 40};
    std::array<int16_t, 6> rate = {0, 0, 0, 0, 0, 0};  // the third must be 0 for rate units 1 and 2
};

struct ToneLutBuilder {
    std::string version = "5000";      // "5000" or "5100"
    // Columns: the ink code of each; the halftoner takes column order 0, 2, 4, 5, 1, 3, 6, 7, 8, 9,
    // so these codes land on the output inks 1, 2, 3, 0, 4, 5, 7, 11 (, 14, 15).
    std::vector<uint8_t> inkCodes = {1, 4, 2, 5, 3, 0, 7, 11};
    int levels = 256;
    uint16_t gamma = 100;
    uint8_t maxIndex = 3;              // full scale 4080, 4095, 255 or 65280
    // Value of column `column` at grey level `level`; default: black and the grey inks rise as the
    // grey falls, the colour inks add a light tint.
    std::function<uint16_t(int level, int column)> value;
    std::optional<uint16_t> inkDuty = 510;  // "inkd": the limit in 1/255 of the full scale
    uint8_t rateUnit = 1;
    std::optional<std::vector<ToneCircleRecord>> toneCircle = std::vector<ToneCircleRecord>{
        {3, {-40, -10, 10, 40}, {0, 0, 0, 0, 0, 0}}, {4, {-40, -10, 10, 40}, {0, 0, 0, 0, 0, 0}},
        {5, {-40, -10, 10, 40}, {0, 0, 0, 0, 0, 0}}};
    std::set<std::string> omit;        // "zelo", "inkd", "ctcn"

    uint16_t valueAt(int level, int column) const;
    Bytes build() const;
};

} // namespace stipplex::tools
