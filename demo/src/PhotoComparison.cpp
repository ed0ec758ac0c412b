// Block by block comparison of two replays of the photo page.
#include <demo/PhotoComparison.h>

#include <demo/SampleDocument.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace suite_demo {

namespace {

// Sums while meanOf is counting, means once it has divided. A grey has redness 0 whatever its
// lightness, while (200, 50, 40) has 155; a colour with little red goes below 0.
struct Mean {
    double r = 0, g = 0, b = 0;
    double redness() const { return r - (g + b) / 2; }
    double lightness() const { return (r + g + b) / 3; }
};

// The mean colour of the pixels of a box in pixels, clipped to the picture.
Mean meanOf(const RgbPicture& picture, double x0, double y0, double x1, double y1)
{
    Mean mean;
    long count = 0;
    // The start is rounded down and the end up, so pixels that the box only touches count in full:
    // 2.5 to 5.5 takes pixels 2 to 5. Neighbouring blocks may share a row or column of pixels when
    // the scale is not whole.
    for (int y = std::max(0, int(y0)); y < std::min(picture.height, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(x0)); x < std::min(picture.width, int(std::ceil(x1))); ++x) {
            // Widened before multiplying, so that the offset into a large picture does not
            // overflow an int.
            const std::uint8_t* p = &picture.pixels[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            mean.r += p[0], mean.g += p[1], mean.b += p[2];
            ++count;
        }
    // A box wholly outside the picture has no pixels and stays black; dividing by 0 would give
    // values that are not numbers.
    if (count) {
        mean.r /= count;
        mean.g /= count;
        mean.b /= count;
    }
    return mean;
}

// A box of the portrait's pixels on the page, in the picture's pixels.
struct PageBox {
    double x0, y0, x1, y1;
};
PageBox onPage(const PictureBox& box, double pixelsPerPoint)
{
    const double sx = kPortraitPlace.width / kPortraitWidth, sy = kPortraitPlace.height / kPortraitHeight;
    return {(kPortraitPlace.x + box.x * sx) * pixelsPerPoint, (kPortraitPlace.y + box.y * sy) * pixelsPerPoint,
        (kPortraitPlace.x + (box.x + box.width) * sx) * pixelsPerPoint,
        (kPortraitPlace.y + (box.y + box.height) * sy) * pixelsPerPoint};
}

} // namespace

// Works in two passes: the blocks tell where the page changed, then fixed spots of the portrait
// tell how. The result is handed over only at the end, so the caller's changes stay untouched when
// this returns false.
bool comparePhotoPages(const RgbPicture& off, const RgbPicture& on, double pixelsPerPoint, PhotoChanges* changes)
{
    // A replay may be up to a tenth narrower than the page: at 2 pixels per point, 576 wide,
    // anything from 519 passes. The pixel counts are checked because meanOf relies on the width
    // and height alone.
    if (off.width != on.width || off.height != on.height || off.width < kSamplePageWidth * pixelsPerPoint * 0.9
        || off.pixels.size() != std::size_t(off.width) * std::size_t(off.height) * 3 || on.pixels.size() != off.pixels.size())
        return false;
    PhotoChanges result;
    const double block = 2 * pixelsPerPoint;
    const PageBox photo = onPage({0, 0, double(kPortraitWidth), double(kPortraitHeight)}, pixelsPerPoint);
    bool any = false;
    // Only whole blocks are compared; a strip narrower than a block at the right or bottom edge is
    // left out.
    for (double y = 0; y + block <= off.height; y += block)
        for (double x = 0; x + block <= off.width; x += block) {
            const Mean a = meanOf(off, x, y, x + block, y + block), b = meanOf(on, x, y, x + block, y + block);
            // Compares the blocks' mean colours, so single dots that fall differently in the two
            // prints even out. One channel more than 6 apart is enough.
            const bool changed = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) > 6;
            const bool inside = x >= photo.x0 && x + block <= photo.x1 && y >= photo.y0 && y + block <= photo.y1;
            // Blocks on or next to the portrait's edge count neither as inside nor as outside. At
            // one pixel per point the portrait starts at x 24: a block at 24 is inside, one at 20
            // is outside, and one at 22 is neither, though it still widens the box of changes.
            const bool outside = x + 2 * block <= photo.x0 || x >= photo.x1 + block || y + 2 * block <= photo.y0
                || y >= photo.y1 + block;
            // Counted before unchanged blocks are skipped, as it is the total that the changed
            // ones are measured against.
            result.blocksInside += inside ? 1 : 0;
            if (!changed)
                continue;
            result.changedInside += inside ? 1 : 0;
            result.changedOutside += outside ? 1 : 0;
            const double l = x / pixelsPerPoint, t = y / pixelsPerPoint, r = (x + block) / pixelsPerPoint, bt = (y + block) / pixelsPerPoint;
            // The first changed block sets the box. Taking the minimum with the initial 0 would
            // pin the left and top to the page's corner.
            result.left = any ? std::min(result.left, l) : l;
            result.top = any ? std::min(result.top, t) : t;
            result.right = any ? std::max(result.right, r) : r;
            result.bottom = any ? std::max(result.bottom, bt) : bt;
            any = true;
        }
    auto redness = [&](const RgbPicture& picture, const PictureBox& box) {
        // The middle of the box, away from the edge the halftoning softens.
        const PageBox at = onPage({box.x + box.width / 4, box.y + box.height / 4, box.width / 2, box.height / 2}, pixelsPerPoint);
        return meanOf(picture, at.x0, at.y0, at.x1, at.y1).redness();
    };
    result.eyesOff = (redness(off, kLeftEye) + redness(off, kRightEye)) / 2;
    result.eyesOn = (redness(on, kLeftEye) + redness(on, kRightEye)) / 2;
    result.scarfOff = redness(off, kScarf);
    result.scarfOn = redness(on, kScarf);
    // The cheeks, between the eyes and the mouth, and the background above the face's top: no eye, no scarf.
    const PageBox cheeks = onPage({120, 112, 60, 28}, pixelsPerPoint);
    result.faceOff = meanOf(off, cheeks.x0, cheeks.y0, cheeks.x1, cheeks.y1).lightness();
    result.faceOn = meanOf(on, cheeks.x0, cheeks.y0, cheeks.x1, cheeks.y1).lightness();
    const PageBox sky = onPage({10, 5, 60, 40}, pixelsPerPoint);
    result.lightOff = meanOf(off, sky.x0, sky.y0, sky.x1, sky.y1).lightness();
    result.lightOn = meanOf(on, sky.x0, sky.y0, sky.x1, sky.y1).lightness();
    *changes = result;
    return true;
}

bool PhotoChanges::asExpected() const
{
    // The box may reach one block, 2 points, past the portrait. If nothing changed, the box is all
    // 0 and its left side fails this test, so two equal prints are not as expected.
    const bool withinPhoto = changedOutside == 0 && left >= kPortraitPlace.x - 2 && top >= kPortraitPlace.y - 2
        && right <= kPortraitPlace.x + kPortraitPlace.width + 2 && bottom <= kPortraitPlace.y + kPortraitPlace.height + 2;
    // More than half the blocks must have changed and the face must gain more than 6, while the
    // background may lose less than 3. The pupils must have been red to begin with and keep less
    // than a third of it: 120 off needs less than 40 on. The scarf must be red in both prints.
    return withinPhoto && changedInside * 2 > blocksInside && faceOn > faceOff + 6 && lightOn + 3 > lightOff
        && eyesOff > 60 && eyesOn < eyesOff / 3 && scarfOn > 60 && scarfOff > 60;
}

std::string PhotoChanges::describe() const
{
    char text[768];
    // The sentences are fixed and only the numbers come from the fields; whether the changes are
    // the wanted ones is for asExpected to say. snprintf cuts the text at the buffer's size
    // instead of writing past it.
    std::snprintf(text, sizeof text,
        "%d of the photo's %d blocks of 2 x 2 pt changed, %d outside it; everything that changed lies within "
        "x %.0f..%.0f pt, y %.0f..%.0f pt from the page's top-left corner (the photo: x %.0f..%.0f, y %.0f..%.0f)\n"
        "the photo's levels stretched to the full range, its mid-tones lifted a little: the face from %ld to %ld "
        "of 255, the background from %ld to %ld\n"
        "the pupils lost their red: redness %ld off, %ld on\n"
        "the red scarf, no eye, kept its red: redness %ld off, %ld on\n",
        changedInside, blocksInside, changedOutside, left, right, top, bottom, kPortraitPlace.x,
        kPortraitPlace.x + kPortraitPlace.width, kPortraitPlace.y, kPortraitPlace.y + kPortraitPlace.height, std::lround(faceOff),
        std::lround(faceOn), std::lround(lightOff), std::lround(lightOn), std::lround(eyesOff), std::lround(eyesOn),
        std::lround(scarfOff), std::lround(scarfOn));
    return text;
}

RgbPicture sideBySide(const RgbPicture& left, const RgbPicture& right)
{
    // A fortieth of the left picture's width but at least 8 pixels: 576 wide gives 14, 200 wide
    // gives 8.
    const int gap = std::max(8, left.width / 40);
    RgbPicture both;
    both.width = left.width + gap + right.width;
    both.height = std::max(left.height, right.height);
    // White everywhere first, which leaves the gap and the space under the shorter picture white.
    both.pixels.assign(std::size_t(both.width) * std::size_t(both.height) * 3, 255);
    auto paste = [&](const RgbPicture& picture, int x0) {
        // Copied row by row, because a row of the joined picture is longer than a row of either
        // part.
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(&picture.pixels[std::size_t(y) * std::size_t(picture.width) * 3], std::size_t(picture.width) * 3,
                &both.pixels[(std::size_t(y) * std::size_t(both.width) + std::size_t(x0)) * 3]);
    };
    paste(left, 0);
    paste(right, left.width + gap);
    return both;
}

} // namespace suite_demo
