/*
 * Passes page composition on to the QpdfComposition held in Impl, turning the public geometry
 * types into plain float arrays on the way. A page opened by beginPage receives placed pages and
 * filled rectangles until endPage, and close() gives back whatever the composition writes.
 */
#include <platform/graphics/PdfComposer.h>

#include <platform/graphics/PdfPage.h>

#include "QpdfComposition.h"

namespace platform::graphics {

struct PdfComposer::Impl {
    QpdfComposition composition;
};

PdfComposer::PdfComposer() : m_impl(std::make_unique<Impl>()) {}
PdfComposer::~PdfComposer() = default;

Ref<PdfComposer> PdfComposer::create() { return Ref<PdfComposer>::adopt(new PdfComposer()); }

void PdfComposer::beginPage(Rect mediaBox)
{
    const float box[4] = {mediaBox.x, mediaBox.y, mediaBox.width, mediaBox.height};
    m_impl->composition.beginPage(box);
}

bool PdfComposer::placePage(const PdfPage& page, const AffineTransform& transform)
{
    const Rect crop = page.box(PdfBox::Crop);
    const float clip[4] = {crop.x, crop.y, crop.width, crop.height};
    const float matrix[6] = {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
    // PdfPage numbers count from 1 and the composition's indexes from 0, so page 1 goes in as 0.
    // The clip is the crop box, which PdfDocument::page has already cut to the media box.
    return m_impl->composition.placePage(page.state(), page.number() - 1, clip, matrix);
}

void PdfComposer::fillRect(Rect rect, float red, float green, float blue)
{
    const float box[4] = {rect.x, rect.y, rect.width, rect.height};
    const float rgb[3] = {red, green, blue};
    m_impl->composition.fillRect(box, rgb);
}

void PdfComposer::endPage() { m_impl->composition.endPage(); }

int PdfComposer::pageCount() const { return m_impl->composition.pageCount(); }

std::optional<std::vector<std::uint8_t>> PdfComposer::close() { return m_impl->composition.write(); }

} // namespace platform::graphics
