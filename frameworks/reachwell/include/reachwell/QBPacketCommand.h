// The packet commands sent to printers: two letters, a 16-bit little-endian parameter length and the
// parameter bytes.
#pragma once

#include <reachwell/Forward.h>

#include <cstdint>
#include <string_view>

class QBPacketCommand {
public:
    static QBData command(std::string_view letters, const QBData& parameters);

    static QBData counterData();                          // cd 01 00 00
    static QBData extensionAreaSize();                    // cd 02 00 00 00
    static QBData extensionBlock(std::uint16_t block);    // cd 02 00 nn nn
    static QBData deviceInformation();                    // di 01 00 01
    static QBData inkCartridgeInformation();              // ia 01 00 00
    static QBData cartridgeInformation(std::uint8_t position); // ii 02 00 01 pp
    static QBData versionInformation(std::uint8_t parameter);  // vi 01 00 vv
    static QBData ex06(std::uint8_t value);               // ex 06 00 00 00 00 00 49 vv
};
