// An affine transform value.
#pragma once

#include <platform/graphics/Geometry.h>

class CCGAffineTransform : public platform::graphics::AffineTransform {
public:
    CCGAffineTransform() = default;
    virtual ~CCGAffineTransform() = default;
    void Create(const platform::graphics::AffineTransform& transform)
    {
        static_cast<platform::graphics::AffineTransform&>(*this) = transform;
    }
};
