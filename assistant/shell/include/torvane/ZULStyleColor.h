// An opaque device RGB colour of a text style, each component 0 to 1.
#pragma once

#include <cstdint>

struct ZULStyleColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Red in bits 16 to 23, green 8 to 15, blue 0 to 7.
    static ZULStyleColor fromRGB(std::uint32_t rgb)
    {
        return { ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1 };
    }
    bool operator==(const ZULStyleColor&) const = default;
};
