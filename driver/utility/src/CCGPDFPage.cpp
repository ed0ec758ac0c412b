/*
 * Answers questions about one PDF page: its boxes and the transform that places it in a rectangle.
 */
#include <driver/utility/CCGPDFPage.h>

#include "GraphicsRef.h"

using platform::graphics::PdfPage;

CCGPDFPage::operator PdfPage*() const { return graphicsOf<PdfPage>(m_ref); }

DriverStatus CCGPDFPage::GetMediaBoxRect(platform::graphics::Rect* rect) const
{
    return GetBoxRect(platform::graphics::PdfBox::Media, rect);
}

// Returns kDriverNoErr even without a page and then leaves rect untouched, so callers need to set
// it beforehand.
DriverStatus CCGPDFPage::GetBoxRect(platform::graphics::PdfBox box, platform::graphics::Rect* rect) const
{
    PdfPage* page = *this;
    if (page && rect)
        *rect = page->box(box);
    return kDriverNoErr;
}

// Unlike the box calls, this one reports a missing page or output.
DriverStatus CCGPDFPage::GetDrawingTransform(platform::graphics::PdfBox box, const platform::graphics::Rect& rect,
    std::int32_t rotate, unsigned char preserveAspectRatio, CCGAffineTransform* transform) const
{
    PdfPage* page = *this;
    if (!page || !transform)
        return kDriverParamErr;
    transform->Create(page->drawingTransform(box, rect, rotate, preserveAspectRatio != 0));
    return kDriverNoErr;
}
