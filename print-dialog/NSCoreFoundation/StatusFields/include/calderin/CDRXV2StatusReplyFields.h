// The fields of the printer's status reply that the dialog reads, one entry each in kFields: the dialog's
// reply reads every field of the table into its values (CDRXV2PrinterStatusReply::number, has and flag),
// and the simulated printer writes each from its fixture's key. A new field is one more entry here.
//
// A field is a list of numbers (one byte each, or two, low byte first, at the `wide` positions), flag
// bytes, or bytes kept as they stand, which a reader of its own parses. The short form is what every
// printer sends; the long form adds the second roll.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace calderin::status {

enum class Shape : std::uint8_t { Numbers, Flags, Bytes };

inline constexpr std::size_t kMostNumbers = 4;

struct Field {
    std::uint8_t id;
    std::string_view fixtureKey; // the key of the simulated printer's "status" "paper"
    Shape shape;
    std::uint8_t wide = 0;          // numbers: a bit for each position sent as two bytes
    std::uint8_t shortestCount = 0; // numbers: the short form's count
    std::uint8_t longestCount = 0;  // numbers: the long form's count
    // Numbers: the dialog's value at each position before any reply, and when a reply lacks the field.
    std::array<std::int32_t, kMostNumbers> unread {};
    std::array<std::int32_t, kMostNumbers> missing {};

    constexpr bool isNumbers() const { return shape == Shape::Numbers; }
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

// One flag of the hardware field's bytes.
struct Flag {
    std::uint8_t byte;
    std::uint8_t mask;
};

// [main, sub] or [main, sub, active roll]
inline constexpr Field kPaperPath { .id = 0x06, .fixtureKey = "paperPath", .shape = Shape::Numbers, .wide = 0b000,
    .shortestCount = 2, .longestCount = 3, .unread = { 0, 0, 1 }, .missing = { 0, 0, 1 } };
// [dots] or [roll 1, roll 2], in 1/360 in
inline constexpr Field kRollWidth { .id = 0x2C, .fixtureKey = "rollWidth", .shape = Shape::Numbers, .wide = 0b011,
    .shortestCount = 1, .longestCount = 2 };
// [kind, id] or [kind 1, id 1, kind 2, id 2]; no media set reads as kind 0, id 0xFE
inline constexpr Field kMedia { .id = 0x2D, .fixtureKey = "media", .shape = Shape::Numbers, .wide = 0b000,
    .shortestCount = 2, .longestCount = 4, .unread = { -1, 0xFFFF, -1, 0xFFFF }, .missing = { 0, 0xFE, 0, 0xFE } };
// [unit, count] or [unit, count 1, count 2]
inline constexpr Field kPaperRemain { .id = 0x21, .fixtureKey = "paperRemain", .shape = Shape::Numbers,
    .wide = 0b110, .shortestCount = 2, .longestCount = 3 };
// the options and sensors fitted (kHardwareFlags)
inline constexpr Field kHardware { .id = 0x28, .fixtureKey = "hardware", .shape = Shape::Flags };
// a version byte, then one entry for each paper feed
inline constexpr Field kPaperSetting { .id = 0x3F, .fixtureKey = "paperSetting", .shape = Shape::Bytes };

// In the order the dialog reads them: a reply without one of the numbers fields has no second roll, so
// that field clears the long form's values read before it. The simulated printer writes them by id.
inline constexpr std::array kFields { kPaperPath, kRollWidth, kMedia, kPaperRemain, kHardware, kPaperSetting };

inline constexpr Flag kHardDiskOption { 0, 0x40 };
inline constexpr Flag kPaperWidthSensor { 0, 0x08 };
inline constexpr Flag kPostScriptOption { 1, 0x02 };
inline constexpr Flag kOutputStacker { 1, 0x10 };
inline constexpr Flag kPostScriptPreview { 3, 0x08 };
// In the order the dialog reads them: a reply without the hardware field clears the first alone.
inline constexpr std::array kHardwareFlags { kHardDiskOption, kPostScriptOption, kPostScriptPreview,
    kPaperWidthSensor, kOutputStacker };

// The field's place in kFields; a field that is not there throws.
constexpr std::size_t slotOf(const Field& field)
{
    for (std::size_t slot = 0; slot < kFields.size(); ++slot)
        if (kFields[slot].id == field.id)
            return slot;
    throw std::out_of_range("no such field in the status reply's table");
}

constexpr std::size_t slotOf(const Flag& flag)
{
    for (std::size_t slot = 0; slot < kHardwareFlags.size(); ++slot)
        if (kHardwareFlags[slot].byte == flag.byte && kHardwareFlags[slot].mask == flag.mask)
            return slot;
    throw std::out_of_range("no such flag in the status reply's table");
}

static_assert([] {
    for (std::size_t a = 0; a < kFields.size(); ++a)
        for (std::size_t b = a + 1; b < kFields.size(); ++b)
            if (kFields[a].id == kFields[b].id || kFields[a].fixtureKey == kFields[b].fixtureKey)
                return false;
    for (const auto& field : kFields)
        if (field.isNumbers() && (field.shortestCount == 0 || field.shortestCount > field.longestCount
                || field.longestCount > kMostNumbers))
            return false;
    return true;
}(), "each field has its own id and key, and its forms fit the values kept");

} // namespace calderin::status
