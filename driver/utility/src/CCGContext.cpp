/*
 * Holds one platform drawing context and forwards state changes and drawing to it. The transform
 * calls go through onContext(), which turns a missing context into kDriverParamErr, while
 * SaveGState() and RestoreGState() return nothing and skip silently. SetBlendMode() and the
 * DrawImage() overloads test the context themselves because they have more to check.
 */
#include <driver/utility/CCGContext.h>

#include <driver/utility/CCGImage.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/UEnv.h>

#include "GraphicsRef.h"

using platform::graphics::Context;

namespace {

// Runs one drawing-state call on the held context; -50 without one.
template <class Call>
DriverStatus onContext(Context* context, Call call)
{
    if (!context)
        return kDriverParamErr;
    call(*context);
    return kDriverNoErr;
}

} // namespace

// Gives back this object's reference if the count is still above zero, then clears the handle so
// that a second call returns early.
void CCGContext::Release()
{
    if (!IsValid())
        return;
    if (UPlatformRef::RetainCount(m_ref) > 0)
        UPlatformRef::Release(m_ref);
    SetTypeRef(nullptr);
}

CCGContext::operator Context*() const { return graphicsOf<Context>(m_ref); }

DriverStatus CCGContext::SetShouldAntialias(unsigned char antialias)
{
    return onContext(*this, [&](Context& c) { c.setShouldAntialias(antialias != 0); });
}

// Modes 0 to 27 are accepted, and the range test has to come before the cast to the enum. The
// platform can still refuse a mode, which also gives kDriverParamErr.
DriverStatus CCGContext::SetBlendMode(std::int32_t mode)
{
    Context* context = *this;
    if (!context || !UEnv::IsAboveOSVersion(kOSVersion10_4) || mode < 0 || mode > 27)
        return kDriverParamErr;
    return context->setBlendMode(static_cast<platform::graphics::BlendMode>(mode)) ? kDriverNoErr : kDriverParamErr;
}

DriverStatus CCGContext::ClearRect(const platform::graphics::Rect& rect)
{
    return onContext(*this, [&](Context& c) { c.clearRect(rect); });
}

DriverStatus CCGContext::TranslateCTM(float x, float y)
{
    return onContext(*this, [&](Context& c) { c.translateCTM(x, y); });
}

DriverStatus CCGContext::ScaleCTM(float x, float y)
{
    return onContext(*this, [&](Context& c) { c.scaleCTM(x, y); });
}

DriverStatus CCGContext::RotateCTM(float radians)
{
    return onContext(*this, [&](Context& c) { c.rotateCTM(radians); });
}

DriverStatus CCGContext::ConcatCTM(const platform::graphics::AffineTransform& transform)
{
    return onContext(*this, [&](Context& c) { c.concatCTM(transform); });
}

void CCGContext::SaveGState()
{
    if (Context* context = *this)
        context->saveGState();
}

void CCGContext::RestoreGState()
{
    if (Context* context = *this)
        context->restoreGState();
}

// The page wrapper may be empty, so its pointer is tested before it is dereferenced.
DriverStatus CCGContext::DrawImage(const CCGPDFPage& page)
{
    Context* context = *this;
    platform::graphics::PdfPage* pdfPage = page;
    if (!context || !pdfPage)
        return kDriverParamErr;
    context->drawPdfPage(*pdfPage);
    return kDriverNoErr;
}

DriverStatus CCGContext::DrawImage(const platform::graphics::Rect& rect, const CCGImage& image)
{
    Context* context = *this;
    platform::graphics::Image* img = image;
    if (!context || !img)
        return kDriverParamErr;
    context->drawImage(rect, *img);
    return kDriverNoErr;
}
