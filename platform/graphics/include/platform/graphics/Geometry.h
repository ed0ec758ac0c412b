// Points, sizes, rectangles and affine transforms of the graphics layer, in single precision.
//
// User space has its origin at the bottom left and y growing upwards, as in PDF.
#pragma once

#include <cmath>

namespace platform::graphics {

struct Point {
    float x = 0;
    float y = 0;
};

struct Size {
    float width = 0;
    float height = 0;
};

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float minX() const { return width < 0 ? x + width : x; }
    float minY() const { return height < 0 ? y + height : y; }
    float maxX() const { return width < 0 ? x : x + width; }
    float maxY() const { return height < 0 ? y : y + height; }
    bool isEmpty() const { return width == 0 || height == 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    // This transform applied after `first`.
    AffineTransform concat(const AffineTransform& first) const
    {
        return {first.a * a + first.b * c, first.a * b + first.b * d, first.c * a + first.d * c,
            first.c * b + first.d * d, first.tx * a + first.ty * c + tx, first.tx * b + first.ty * d + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace platform::graphics
