// The dot-count command "JX": two zero bytes, the function code, the data length, then the data.
#pragma once

#include <driver/filter/device/CCommand.h>

class CRemoteJX : public CCommand {
public:
    DriverStatus CreateRemoteJXCommand(std::uint8_t function, const unsigned char* data, long length);
    // 60, 96, 120, 132, 108 or 144 bytes for layout types 1 to 6; 0 for any other.
    static DriverStatus GetDotCountBufferSize(long layoutType, unsigned long* size);
    // Reorders the halftoning's dot counts (three 32-bit values per ink) into the command's ink order and
    // builds function 33 from them. -50 for an output type or layout type without a reordering.
    DriverStatus SetDotCount(long layoutType, long outputType, const std::uint32_t* counts, long blackKind);
};
