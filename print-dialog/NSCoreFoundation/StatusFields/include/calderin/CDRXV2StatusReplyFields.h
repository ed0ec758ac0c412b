// The fields of the printer's status reply that the dialog reads: one line each, shared by the dialog's
// readers and the simulated printer, which writes them from its fixture. A field is either a list of
// numbers (one byte each, or two, low byte first, at the `wide` positions) or bytes kept as they stand.
// The short form is what every printer sends; the long form adds the second roll.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calderin::status {

struct Field {
    std::uint8_t id;
    std::string_view fixtureKey; // the key of the simulated printer's "status" "paper"
    bool isNumbers;
    std::uint8_t wide;           // numbers: a bit for each position sent as two bytes
    std::uint8_t shortestCount;  // numbers: the short form's count
    std::uint8_t longestCount;   // numbers: the long form's count

    constexpr bool isWide(std::size_t position) const { return position < 8 && (wide >> position) & 1; }
    // The bytes of the first `count` numbers, which is also where the number at `count` starts.
    constexpr std::uint16_t bytesOf(std::size_t count) const
    {
        std::uint16_t bytes = 0;
        for (std::size_t position = 0; position < count; ++position)
            bytes += isWide(position) ? 2 : 1;
        return bytes;
    }
    constexpr std::uint16_t longFormBytes() const { return bytesOf(longestCount); }
    // The number at `position` of the field's data; the caller's buffer holds the long form's bytes.
    constexpr std::uint16_t numberAt(const std::uint8_t* data, std::size_t position) const
    {
        const auto at = bytesOf(position);
        return isWide(position) ? static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8)) : data[at];
    }
    constexpr unsigned largestAt(std::size_t position) const { return isWide(position) ? 0xFFFF : 0xFF; }
    // Appends the number at `position` as the field sends it (at most largestAt(position)).
    template <class Bytes> void appendNumber(Bytes& out, std::size_t position, unsigned number) const
    {
        out.push_back(static_cast<typename Bytes::value_type>(number & 0xFF));
        if (isWide(position))
            out.push_back(static_cast<typename Bytes::value_type>((number >> 8) & 0xFF));
    }
};

// One flag of a field of flag bytes.
struct Flag {
    std::uint8_t byte;
    std::uint8_t mask;
};

// [main, sub] or [main, sub, active roll]
inline constexpr Field kPaperPath { 0x06, "paperPath", true, 0b000, 2, 3 };
// [unit, count] or [unit, count 1, count 2]
inline constexpr Field kPaperRemain { 0x21, "paperRemain", true, 0b110, 2, 3 };
// [dots] or [roll 1, roll 2], in 1/360 in
inline constexpr Field kRollWidth { 0x2C, "rollWidth", true, 0b011, 1, 2 };
// [kind, id] or [kind 1, id 1, kind 2, id 2]
inline constexpr Field kMedia { 0x2D, "media", true, 0b000, 2, 4 };
// flag bytes: the options and sensors fitted
inline constexpr Field kHardware { 0x28, "hardware", false, 0, 0, 0 };
inline constexpr Flag kHardDiskOption { 0, 0x40 };
inline constexpr Flag kPaperWidthSensor { 0, 0x08 };
inline constexpr Flag kPostScriptOption { 1, 0x02 };
inline constexpr Flag kOutputStacker { 1, 0x10 };
inline constexpr Flag kPostScriptPreview { 3, 0x08 };
// a version byte, then one entry for each paper feed
inline constexpr Field kPaperSetting { 0x3F, "paperSetting", false, 0, 0, 0 };

// In the order the simulated printer writes them.
inline constexpr std::array kFields { kPaperPath, kPaperRemain, kRollWidth, kMedia, kHardware, kPaperSetting };

} // namespace calderin::status
