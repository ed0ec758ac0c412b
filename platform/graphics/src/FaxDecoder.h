// Decoding of CCITT fax data (Group 3 one- and two-dimensional, Group 4) as PDF's CCITTFaxDecode filter
// gives it, through libtiff's fax codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::graphics {

struct FaxParameters {
    long k = 0;             // below 0 Group 4, 0 Group 3 one-dimensional, above 0 Group 3 mixed
    bool endOfLine = false; // rows begin with end-of-line codes
    bool byteAlign = false; // each row begins on a byte boundary
    bool blackIs1 = false;
    long columns = 1728;
    long rows = 0;
};

// The rows of 1-bit samples, each padded to a whole byte, 0 for black unless blackIs1; nothing when the
// parameters are out of range, the codec cannot read this form of data, or the data is damaged.
std::optional<std::vector<std::uint8_t>> decodeFax(const std::uint8_t* data, std::size_t size,
    const FaxParameters& parameters);

} // namespace platform::graphics
