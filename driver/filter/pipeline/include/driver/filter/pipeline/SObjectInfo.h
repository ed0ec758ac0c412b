// The object record of a raster row or of a chunk of rows: whether anything was painted there and the
// columns it spans.
#pragma once

#include <cstdint>

struct SObjectInfo {
    enum : std::uint32_t { kNoInformation = 0, kNoObject = 1, kHasObject = 2 };
    std::uint32_t kind = kNoInformation;
    std::uint32_t firstColumn = 0;
    std::uint32_t lastColumn = 0;
    std::uint8_t reserved[12] = {};
};
static_assert(sizeof(SObjectInfo) == 24, "the record crosses to the printer-command library");
