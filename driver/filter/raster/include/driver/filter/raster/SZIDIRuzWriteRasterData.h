// The write block of one chunk of rows for the printer-command library, as far as rasterisation fills
// it: the library binding owns the rest of the block and its exact layout towards the library.
#pragma once

#include <driver/filter/pipeline/SObjectInfo.h>

#include <cstdint>

struct SZIDIRuzWriteRasterData {
    std::uint32_t size = 0;
    std::uint32_t version = 0;
    std::uint32_t handle = 0;
    const std::uint8_t* rows = nullptr;
    std::uint32_t byteSize = 0;
    std::uint32_t lineCount = 0;
    std::uint32_t rasterWidth = 0;
    std::uint32_t rowBytes = 0;
    std::uint32_t startLine = 0;
    SObjectInfo* objectInfo = nullptr;
};
