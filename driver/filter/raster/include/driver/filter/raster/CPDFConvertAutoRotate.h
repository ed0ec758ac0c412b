// Turns a PDF context by the job's "RotateAngle" (90 or 270 degrees) before a page is drawn into it.
#pragma once

#include <driver/filter/raster/CPDFConverter.h>

#include <platform/graphics/Geometry.h>

class CPDFConvertAutoRotate : public CPDFConverter {
public:
    using CPDFConverter::Get;
    // -50 when "RotateAngle" is missing; any angle but 90 and 270 leaves the context as it is.
    DriverStatus Get(CCGPDFContext* context) override;
    // The same turn as one transform, for a page placed without a context.
    DriverStatus GetTransform(platform::graphics::AffineTransform* transform);
};
