// A reader of the packed table blob that checks it against the published layout on its own, so a
// test can hold the library's writer to that layout without sharing any code with it.
//
// The reader walks the sections, checks their order for the colour or the monochrome-photo path,
// checks every body's fields, its exact length and its zero padding, and stops at the first
// violation, whose error carries the byte offset (from the blob's first byte) where it was found.
// It never reads past the blob.
#pragma once

#include <platform/core/Error.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stipplex::blobreader {

// The code of a violation, the code of its platform::Error in the "table blob" domain.
enum class BlobFault {
    Truncated = 1,  // fewer than eight bytes left where a section header belongs
    MissingEnd,     // the blob stops after a section without the closing header
    LengthPastEnd,  // a section's length runs past the end of the blob
    Length,         // a length that is not a multiple of 4 or disagrees with the body's content
    Padding,        // a non-zero byte where the layout has zero
    Order,          // a section kind out of place, unknown, or a group with the wrong count
    Field,          // a body field with a value the layout forbids
    Trailing,       // bytes after the closing header
};

inline constexpr const char* kBlobDomain = "table blob";

enum class BlobPath { Colour, Mono };

struct BlobSection {
    uint32_t kind = 0;
    uint64_t offset = 0;  // of the section header
    uint32_t length = 0;  // of the body
};

struct BlobDotSize {
    int ink = 0;  // position in the ink-code table, 0..9
    int sizes = 0;
    int rows = 0;
    uint16_t maximum = 0;
    std::vector<uint16_t> weights;
    uint32_t printerIdOffset = 0;
    uint32_t idRateOffset = 0;
    uint32_t toneOffset = 0;
};

struct BlobMatrix {
    uint16_t width = 0;
    uint16_t height = 0;
    int shiftType = 0;  // 0: both shifts non-zero, nothing written; 1: vertical shift; 2: horizontal
    uint16_t shift = 0;
};

struct BlobDitherOffset {
    int ink = 0;
    uint16_t horizontal = 0;
    uint16_t vertical = 0;
};

struct BlobLayout {
    BlobPath path = BlobPath::Colour;
    std::vector<BlobSection> sections;  // without the closing header
    int inkSetCode = 0;
    int channels = 0;  // colour LUT channels, or the tone LUT's ink count
    int levels = 0;    // 64 on the colour path, the tone LUT's level count otherwise
    std::vector<BlobDotSize> dotSizes;
    std::vector<BlobMatrix> matrices;
    std::vector<int> selectionInks;    // ink position of each selection section, in order
    std::vector<int> selectedMatrix;   // the matrix index each selection names
    std::vector<BlobDitherOffset> offsets;
};

// Parses `size` bytes at `data`. A null `data` reads as an empty blob.
platform::Expected<BlobLayout> readBlob(const uint8_t* data, size_t size);

inline platform::Expected<BlobLayout> readBlob(const std::vector<uint8_t>& blob)
{
    return readBlob(blob.data(), blob.size());
}

// The fixed node positions of the colour grid section.
extern const uint8_t kColourGrid[64];

} // namespace stipplex::blobreader
