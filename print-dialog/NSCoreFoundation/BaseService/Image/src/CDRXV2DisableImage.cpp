#include <calderin/CDRXV2DisableImage.h>

#include <platform/ui/GraphicsContext.h>

#include <functional>

namespace {

// Saves the graphics state for the life of a conversion, so a failure restores it too.
struct GraphicsStateGuard {
    GraphicsStateGuard() { platform::ui::GraphicsContext::saveGraphicsState(); }
    ~GraphicsStateGuard() { platform::ui::GraphicsContext::restoreGraphicsState(); }
};

} // namespace

OSStatus drxCopyBitmapImageRep(const platform::ui::BitmapImageRep& base, std::shared_ptr<platform::ui::BitmapImageRep>& outRep,
    const std::function<void(platform::ui::BitmapImageRep&)>& drawFrame, std::int64_t insetPixels)
{
    using namespace platform::ui;
    return drxStatus([&] {
        GraphicsStateGuard guard;
        auto made = BitmapImageRep::create(base.pixelsWide(), base.pixelsHigh());
        DRX_REQUIRE(made.hasValue(), kDRXMemFullErr);
        auto rep = *made;
        auto context = GraphicsContext::withBitmapImageRep(rep);
        DRX_REQUIRE(context, kDRXMemFullErr);
        GraphicsContext::setCurrent(context);
        if (drawFrame)
            drawFrame(*rep);
        const double w = base.pixelsWide(), h = base.pixelsHigh();
        const Rect inner { double(insetPixels), double(insetPixels), w - 2.0 * double(insetPixels), h - 2.0 * double(insetPixels) };
        if (!inner.isEmpty())
            context->drawRepresentation(base, inner);
        rep->setSize(base.size());
        outRep = rep;
    });
}

OSStatus CDRXV2DisableImage::createLightColorBitmapImageRep(
    std::shared_ptr<platform::ui::BitmapImageRep>* outRep, const platform::ui::BitmapImageRep* baseRep)
{
    return drxStatus([&] {
        DRX_REQUIRE(outRep && baseRep, kDRXMemFullErr);
        std::shared_ptr<platform::ui::BitmapImageRep> rep;
        DRX_CHECK(drxCopyBitmapImageRep(*baseRep, rep));
        for (std::uint32_t y = 0; y < rep->pixelsHigh(); ++y)
            for (std::uint32_t x = 0; x < rep->pixelsWide(); ++x) {
                auto c = rep->colorAt(x, y);
                rep->setColor(platform::ui::Color::rgb(c.red + (1 - c.red) * 0.5, c.green + (1 - c.green) * 0.5,
                                  c.blue + (1 - c.blue) * 0.5, c.alpha),
                    x, y);
            }
        *outRep = rep;
    });
}

OSStatus CDRXV2DisableImage::createLightColorImageRepresentations(DRXImageReps* outReps, const DRXImageReps* baseReps)
{
    return drxStatus([&] {
        DRX_REQUIRE(outReps && baseReps, kDRXMemFullErr);
        DRXImageReps converted;
        for (const auto& base : *baseReps) {
            std::shared_ptr<platform::ui::BitmapImageRep> rep;
            DRX_CHECK(createLightColorBitmapImageRep(&rep, base.get()));
            converted.push_back(rep);
        }
        *outReps = std::move(converted);
    });
}

OSStatus CDRXV2DisableImage::createDisableImage(const platform::ui::ImageRef& baseImage)
{
    const OSStatus status = drxStatus([&] {
        DRX_REQUIRE(baseImage, kDRXMemFullErr);
        disposeDisableImage();
        DRXImageReps reps;
        DRX_CHECK(createLightColorImageRepresentations(&reps, &baseImage->representations()));
        mImageP = platform::ui::Image::withRepresentations(baseImage->size(), std::move(reps), baseImage->name());
    });
    if (status != kDRXNoErr)
        disposeDisableImage();
    return status;
}

OSStatus CDRXV2DisableImage::disposeDisableImage()
{
    mImageP = nullptr;
    return kDRXNoErr;
}
