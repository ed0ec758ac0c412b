// Builds dot-size-rate (SMB) resources of versions 2 to 5 from a rate function, so readers can
// be tested on every layout with the same numbers.
#pragma once

#include <halftone/tools/ByteWriter.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace stipplex::tools {

struct SmbBuilder {
    int version = 5;
    int sizes = 3;
    int levels = 256;       // versions 2 to 4: 256 or 512 rows
    int bits = 16;          // versions 3 and 4: 8 or 16
    uint16_t maxValue = 65535;
    // Rate of dot size `size` at input level `level` (0..levels-1). Default: small dots fill
    // the first third of the levels, medium the second, large the last.
    std::function<uint32_t(int level, int size)> rate;
    std::vector<uint16_t> weights = {10, 25, 40};
    // Version 4 and 5: the ink entries; every entry shares one table unless inkTable says otherwise.
    std::vector<uint8_t> inkCodes = {1, 2, 3, 0};
    std::vector<int> inkTable;
    int tables = 1;
    // Version 5 only.
    int rateMode = 0;
    std::vector<uint8_t> sizeMap;  // column -> dot-size entry; empty: identity
    std::optional<int> levelMapBits;
    std::function<uint32_t(int level)> levelMap;  // values in levelMapBits bits

    uint32_t rateAt(int level, int size) const;
    Bytes build() const;
};

} // namespace stipplex::tools
