/*
 * Makes a copy of an image with a coloured frame around a shrunken picture. Each representation is
 * framed separately, with the width counted in its own pixels, so the same width looks thinner on
 * a denser one.
 */
#include <calderin/CDRXV2FrameImage.h>

#include <platform/ui/GraphicsContext.h>

OSStatus CDRXV2FrameImage::createFrameBitmapImageRep(DRXImageRep* outRep, const platform::ui::BitmapImageRep* baseRep,
    std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    using namespace platform::ui;
    return drxStatus([&] {
        DRX_REQUIRE(outRep && baseRep, kDRXMemFullErr);
        // A negative width would scale the picture past the bitmap's edges.
        DRX_REQUIRE(frameWidth >= 0, kDRXParamErr);
        const Rect bounds { 0, 0, double(baseRep->pixelsWide()), double(baseRep->pixelsHigh()) };
        // For 100 by 80 pixels and a width of 3 this is 94 by 74, starting at 3, 3.
        const Rect inner = bounds.insetBy(double(frameWidth), double(frameWidth));
        DRXImageRep rep;
        DRX_CHECK(UDRXV2ImageRep::copyBitmapImageRep(*baseRep, rep, [&] {
            auto path = BezierPath::withRect(bounds);
            if (!inner.isEmpty())
                path.appendRect(inner);
            // Even-odd leaves the inner rectangle unpainted because it lies inside two outlines;
            // otherwise the frame colour could show through transparent parts of the picture. When
            // the inner rectangle is empty, the colour fills the whole bitmap.
            path.setWindingRule(WindingRule::EvenOdd);
            GraphicsContext::current()->setFillColor(frameColor);
            path.fill();
        }, double(frameWidth)));
        *outRep = rep;
    });
}

OSStatus CDRXV2FrameImage::createFrameImageRepresentations(
    DRXImageReps* outReps, const DRXImageReps* baseReps, std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    return UDRXV2ImageRep::convertImageReps(outReps, baseReps, [&](DRXImageRep* out, const platform::ui::BitmapImageRep* base) {
        return createFrameBitmapImageRep(out, base, frameWidth, frameColor);
    });
}

OSStatus CDRXV2FrameImage::createFrameImage(
    const platform::ui::ImageRef& baseImage, std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    return UDRXV2ImageRep::convertImage(baseImage, mImageP, [&](DRXImageReps* out, const DRXImageReps* base) {
        return createFrameImageRepresentations(out, base, frameWidth, frameColor);
    });
}

OSStatus CDRXV2FrameImage::disposeFrameImage()
{
    mImageP = nullptr;
    return kDRXNoErr;
}
