// Writes the items of the scanner command protocol: four-character codes, "d" decimals, "i" integers,
// "x" hexadecimal numbers and "h" data blocks, each a multiple of four bytes.
#pragma once

#include <reachwell/Forward.h>

#include <cstdint>
#include <string_view>

class SCL2DataConstructor {
public:
    static constexpr std::size_t maximumBlock = 0xFFF;

    // Each answers false and appends nothing for a value outside its range.
    bool appendFourCharString(std::string_view code);   // exactly four bytes
    bool appendDecimal(std::int64_t value);             // 0 to 999: "d%03d"
    bool appendInteger(std::int64_t value);             // -999,999 to 9,999,999: "i%07d"
    bool appendHex(std::uint64_t value);                // at most 0xFFFFFFF: "x%07lX"
    bool appendData(const QBData& bytes);               // at most 4,095 bytes: "h%03X", bytes, zero padding

    const QBData& data() const { return m_data; }

private:
    QBData m_data;
};
