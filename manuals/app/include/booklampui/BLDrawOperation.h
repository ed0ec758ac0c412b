// What a launcher view draws: the headless kit has no pixels, so drawRect() gives the list of image and
// text drawings in the view's coordinates, which tests and the windowed back end read.
#pragma once

#include <platform/ui/Font.h>
#include <platform/ui/Geometry.h>
#include <platform/ui/Image.h>

#include <string>
#include <vector>

struct BLDrawOperation {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    platform::ui::ImageRef image;
    std::string text;
    platform::ui::Font font;
    platform::ui::Rect rect;
    // Drawn under the mirror transform of the view's bounds width (x becomes width - x).
    bool mirrored = false;
};

using BLDrawList = std::vector<BLDrawOperation>;
