// A graphics rectangle (origin and size, single precision).
#pragma once

#include <platform/graphics/Geometry.h>

class CCGRect : public platform::graphics::Rect {
public:
    CCGRect() = default;
    CCGRect(float x, float y, float width, float height) : platform::graphics::Rect{x, y, width, height} {}
    CCGRect(const platform::graphics::Rect& rect) : platform::graphics::Rect(rect) {}
    virtual ~CCGRect() = default;
    void SetRect(float x, float y, float width, float height) { *this = CCGRect(x, y, width, height); }
    // x and width by the first factor, y and height by the second, in double precision.
    void RatioRect(double factorX, double factorY)
    {
        x = float(double(x) * factorX);
        width = float(double(width) * factorX);
        y = float(double(y) * factorY);
        height = float(double(height) * factorY);
    }
};
