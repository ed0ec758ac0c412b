// Rebuilds the dot planes a printer would print from an ECL command stream: the oracle of the
// weaving tests. It follows colour selection, vertical and horizontal moves, raster blocks
// (compressed or not) and form feeds, and counts every dot it places, so a dot printed twice
// shows as a count of 2.
//
// The printer model: a raster block's row n lands on raster (vertical position - top margin)
// + n x nozzle pitch, the pitch read from the block's density; its pixel q lands on column
// (horizontal position + q x interleave), the interleave read from the block's horizontal
// density. A horizontal move places the next block that far from the left edge; without one a
// block starts at the left edge. The dot-size command (ESC ( e) sets how the rows are read from there
// on: a fixed dot (a size below 0x10) is one bit a pixel, a variable one two bits; before it the
// settings' bits per pixel hold.
#pragma once

#include <linewright/replay/EclDecoder.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace linewright {

struct ReplayPlane {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> counts;  // dots per pixel, row after row
    std::vector<uint8_t> values;  // the pixel values printed there, ORed

    uint8_t at(int32_t x, int32_t y) const { return counts[static_cast<size_t>(y) * width + x]; }
};

struct ReplaySettings {
    int32_t width = 0;            // pixels across the page
    int32_t height = 0;           // rasters of the page
    int32_t topMargin = 0;        // rasters
    int32_t hResolution = 720;
    int32_t vResolution = 720;
    int32_t bitsPerPixel = 1;
};

struct ReplayResult {
    // pages[page][colour code] = plane; a pixel of 2 bits counts when it is not 0.
    std::vector<std::map<int32_t, ReplayPlane>> pages;
    // The bits per pixel each page's rows were read with (those in force at its end).
    std::vector<int32_t> bitsPerPixel;
    std::vector<std::string> errors;  // dots outside the page, unknown commands, decoder errors
};

class TestHost;

class EclReplayer {
public:
    static ReplayResult replay(const DecodeResult& decoded, const ReplaySettings& settings);
    // Everything a host's instance sent, on a page of the given size, with the instance's
    // resolutions and top margin.
    static ReplayResult replayHost(const TestHost& host, int32_t width, int32_t height, int32_t bitsPerPixel = 1);
};

} // namespace linewright
