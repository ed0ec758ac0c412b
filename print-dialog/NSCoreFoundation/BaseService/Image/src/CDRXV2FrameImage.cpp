#include <calderin/CDRXV2FrameImage.h>

#include <platform/ui/GraphicsContext.h>

OSStatus CDRXV2FrameImage::createFrameBitmapImageRep(std::shared_ptr<platform::ui::BitmapImageRep>* outRep,
    const platform::ui::BitmapImageRep* baseRep, std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    using namespace platform::ui;
    return drxStatus([&] {
        DRX_REQUIRE(outRep && baseRep, kDRXMemFullErr);
        // A negative width would scale the picture past the bitmap's edges.
        DRX_REQUIRE(frameWidth >= 0, kDRXParamErr);
        const double w = baseRep->pixelsWide(), h = baseRep->pixelsHigh();
        const Rect inner = Rect { 0, 0, w, h }.insetBy(double(frameWidth), double(frameWidth));
        std::shared_ptr<BitmapImageRep> rep;
        DRX_CHECK(drxCopyBitmapImageRep(*baseRep, rep, [&](BitmapImageRep&) {
            auto path = BezierPath::withRect({ 0, 0, w, h });
            if (!inner.isEmpty())
                path.appendRect(inner);
            path.setWindingRule(WindingRule::EvenOdd);
            GraphicsContext::current()->setFillColor(frameColor);
            path.fill();
        }, inner.isEmpty() ? std::int64_t(w + h) : frameWidth));
        *outRep = rep;
    });
}

OSStatus CDRXV2FrameImage::createFrameImageRepresentations(
    DRXImageReps* outReps, const DRXImageReps* baseReps, std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    return drxStatus([&] {
        DRX_REQUIRE(outReps && baseReps, kDRXMemFullErr);
        DRXImageReps converted;
        for (const auto& base : *baseReps) {
            std::shared_ptr<platform::ui::BitmapImageRep> rep;
            DRX_CHECK(createFrameBitmapImageRep(&rep, base.get(), frameWidth, frameColor));
            converted.push_back(rep);
        }
        *outReps = std::move(converted);
    });
}

OSStatus CDRXV2FrameImage::createFrameImage(
    const platform::ui::ImageRef& baseImage, std::int64_t frameWidth, const platform::ui::Color& frameColor)
{
    const OSStatus status = drxStatus([&] {
        DRX_REQUIRE(baseImage, kDRXMemFullErr);
        disposeFrameImage();
        DRXImageReps reps;
        DRX_CHECK(createFrameImageRepresentations(&reps, &baseImage->representations(), frameWidth, frameColor));
        mImageP = platform::ui::Image::withRepresentations(baseImage->size(), std::move(reps), baseImage->name());
    });
    if (status != kDRXNoErr)
        disposeFrameImage();
    return status;
}

OSStatus CDRXV2FrameImage::disposeFrameImage()
{
    mImageP = nullptr;
    return kDRXNoErr;
}
