// Composing replayed ink planes into a picture.
#include <linewright/replay/ReplayImage.h>

#include <algorithm>

namespace linewright {

// Turns replayed dot counts into an RGB picture. For each plane, replayImage() sums the ink that
// inkOf() gives the printer pixels under each picture pixel, then dims the light left there
// according to inkColour(). The inks multiply, so they overlay like filters. In the colour codes,
// 0x0200 is full cyan and 0x0201 light cyan.
std::array<uint8_t, 3> inkColour(int32_t colourCode)
{
    // One-byte codes name the colour; two-byte codes carry it in the high byte and the density below.
    const int32_t colour = colourCode < 0x100 ? colourCode : (colourCode >> 8) & 0xFF;
    const bool light = colourCode >= 0x100 && (colourCode & 0xFF) != 0;
    std::array<uint8_t, 3> full;
    switch (colour) {
    case 0: full = {0, 0, 0}; break;
    case 1: full = {255, 0, 255}; break;
    case 2: full = {0, 255, 255}; break;
    case 4: full = {255, 255, 0}; break;
    default: full = {128, 128, 128}; break;
    }
    // Moves each channel halfway to white: 0 becomes 128, while 255 stays 255 because 511 / 2 is
    // cut down.
    if (light)
        for (uint8_t& channel : full)
            channel = static_cast<uint8_t>((channel + 256) / 2);
    return full;
}

// Does not check x and y; they must lie inside the plane.
float inkOf(const ReplayPlane& plane, int32_t x, int32_t y, int32_t bitsPerPixel)
{
    const size_t at = static_cast<size_t>(y) * plane.width + x;
    if (!plane.counts[at])
        return 0.0f;
    // The values of dots on the same pixel were ORed, so a small (1) and a medium (2) one together
    // count as a large one (3).
    return bitsPerPixel == 2 ? std::min<float>(plane.values[at] & 3, 3) / 3.0f : 1.0f;
}

RgbImage replayImage(const std::map<int32_t, ReplayPlane>& page, int32_t width, int32_t height, int32_t shrink,
    int32_t bitsPerPixel)
{
    // Keeps the divisions below from dividing by 0.
    shrink = std::max(shrink, 1);
    RgbImage image;
    // Rounded up so that a partial last column is kept: 10 pixels shrunk by 4 give 3.
    image.width = std::max((width + shrink - 1) / shrink, 1);
    image.height = std::max((height + shrink - 1) / shrink, 1);
    // The light that each picture pixel still reflects, per channel, as ink after ink absorbs its share.
    std::vector<float> light(static_cast<size_t>(image.width) * image.height * 3, 1.0f);
    std::vector<float> inked(static_cast<size_t>(image.width) * image.height);
    for (const auto& [code, plane] : page) {
        if (plane.counts.empty())
            continue;
        std::fill(inked.begin(), inked.end(), 0.0f);
        // The plane may differ in size from the page asked for; only the part they share is read.
        const int32_t w = std::min(plane.width, width), h = std::min(plane.height, height);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (plane.at(x, y))
                    inked[static_cast<size_t>(y / shrink) * image.width + x / shrink] += inkOf(plane, x, y, bitsPerPixel);
        const std::array<uint8_t, 3> colour = inkColour(code);
        for (int32_t py = 0; py < image.height; ++py)
            for (int32_t px = 0; px < image.width; ++px) {
                const size_t at = static_cast<size_t>(py) * image.width + px;
                if (inked[at] <= 0.0f)
                    continue;
                // Pixels of the last column and row may cover fewer printer pixels.
                const int32_t cw = std::min(shrink, width - px * shrink), ch = std::min(shrink, height - py * shrink);
                // The mean ink over the pixels covered. One whole cyan dot in a 2 x 2 block gives
                // 0.25, so red falls to 0.75 of its light and is stored as 191, while green and
                // blue stay at 255.
                const float share = inked[at] / static_cast<float>(std::max(cw * ch, 1));
                for (int c = 0; c < 3; ++c)
                    light[at * 3 + c] *= 1.0f - share * (1.0f - colour[c] / 255.0f);
            }
    }
    image.pixels.resize(light.size());
    // Adding 0.5 rounds to the nearest value instead of cutting off.
    for (size_t i = 0; i < light.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(std::clamp(light[i] * 255.0f + 0.5f, 0.0f, 255.0f));
    return image;
}

} // namespace linewright
