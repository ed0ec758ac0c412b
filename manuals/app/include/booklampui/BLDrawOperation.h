// What a launcher view draws: its drawRect() gives the list of image and text drawings in the view's
// coordinates, which tests read, and the view's drawRect(Rect) draws that list into the current graphics
// context for the screen.
#pragma once

#include <platform/ui/Font.h>
#include <platform/ui/Geometry.h>
#include <platform/ui/Image.h>
#include <platform/ui/View.h>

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

// Draws the list into the current graphics context of `view`'s drawing: images scaled into their
// rectangles, texts from the top of theirs; mirrored ones under the mirror transform of the bounds.
void drawOperations(const BLDrawList& list, const platform::ui::View& view);
