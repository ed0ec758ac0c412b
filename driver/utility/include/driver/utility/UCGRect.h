// Rectangle helpers.
#pragma once

#include <platform/graphics/Geometry.h>

// Fills a rectangle from its origin and size, and does nothing for a null pointer.
class UCGRect {
public:
    static void SetRect(float x, float y, float width, float height, platform::graphics::Rect* rect)
    {
        if (rect)
            *rect = {x, y, width, height};
    }
};
