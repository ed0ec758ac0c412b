// A graphics size (single precision).
#pragma once

#include <platform/graphics/Geometry.h>

class CCGSize : public platform::graphics::Size {
public:
    CCGSize(float w = 0, float h = 0) : platform::graphics::Size{w, h} {}
    virtual ~CCGSize() = default;
};
