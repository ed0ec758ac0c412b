// What the photo passes changed on a printed photo page: the replayed page printed with enhancement and
// red-eye correction off beside the same page printed with them on, compared block by block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suite_demo {

// RGB pixels, row after row from the top.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

struct PhotoChanges {
    // Blocks (two points square) whose colour changed: inside the portrait's place, and outside it (a
    // block's width away from its edge).
    int changedInside = 0, blocksInside = 0;
    int changedOutside = 0;
    // The box of every changed block, in points from the page's top-left corner (all 0 when none).
    double left = 0, top = 0, right = 0, bottom = 0;
    // Redness (red less the mean of green and blue, 0 to 255) of the pupils and the scarf, and the mean
    // lightness of the face's cheeks and of the background above the head, off and on.
    double eyesOff = 0, eyesOn = 0, scarfOff = 0, scarfOn = 0, faceOff = 0, faceOn = 0, lightOff = 0, lightOn = 0;

    // The portrait's levels stretched (its light face lighter, its background no darker), its pupils
    // lost their red, the scarf kept its own, nothing else changed.
    bool asExpected() const;
    std::string describe() const;
};

// Both pictures show the photo page at `pixelsPerPoint`; false when their sizes differ or do not fit the page.
bool comparePhotoPages(const RgbPicture& off, const RgbPicture& on, double pixelsPerPoint, PhotoChanges* changes);

// The two pictures side by side, the first on the left, with a gap of white between them.
RgbPicture sideBySide(const RgbPicture& left, const RgbPicture& right);

} // namespace suite_demo
