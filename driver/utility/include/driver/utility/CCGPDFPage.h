// Owning wrapper of one page of a parsed PDF document.
#pragma once

#include <driver/utility/CCFObject.h>
#include <driver/utility/CCGAffineTransform.h>

#include <platform/graphics/PdfPage.h>

class CCGPDFPage : public CCFObject {
public:
    ~CCGPDFPage() override { Release(); }
    // Nothing is written when no page is held.
    DriverStatus GetMediaBoxRect(platform::graphics::Rect* rect) const;
    DriverStatus GetBoxRect(platform::graphics::PdfBox box, platform::graphics::Rect* rect) const;
    DriverStatus GetDrawingTransform(platform::graphics::PdfBox box, const platform::graphics::Rect& rect,
        std::int32_t rotate, unsigned char preserveAspectRatio, CCGAffineTransform* transform) const;
    operator platform::graphics::PdfPage*() const;
};
