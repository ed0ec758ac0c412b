// A replayed page as a picture: the dots of each ink plane laid over white paper in the ink's colour,
// shrunk by a whole factor (each picture pixel shows the share of its printer pixels that carry ink).
#pragma once

#include <linewright/replay/PngWriter.h>

#include <linewright/replay/EclReplayer.h>

#include <array>
#include <map>

namespace linewright {

// The colour an ink's dots leave on white: black, cyan, magenta, yellow, and the light inks (the
// second byte of a two-byte colour code) at half strength. Unknown codes print grey.
std::array<uint8_t, 3> inkColour(int32_t colourCode);

// `shrink` of 1 keeps one picture pixel per printer pixel; a page without planes is white. With two bits
// per pixel a dot covers a third, two thirds or all of its pixel (small, medium, large).
RgbImage replayImage(const std::map<int32_t, ReplayPlane>& page, int32_t width, int32_t height, int32_t shrink = 1,
    int32_t bitsPerPixel = 1);

// The ink a pixel of a plane carries: 0 without a dot, 1 for a whole dot (a large one with two bits).
float inkOf(const ReplayPlane& plane, int32_t x, int32_t y, int32_t bitsPerPixel);

} // namespace linewright
