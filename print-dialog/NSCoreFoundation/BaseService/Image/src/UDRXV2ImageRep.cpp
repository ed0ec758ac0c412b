#include <calderin/UDRXV2ImageRep.h>

#include <platform/ui/GraphicsContext.h>

namespace {

// Saves the graphics state for the life of a conversion, so a failure restores it too.
struct GraphicsStateGuard {
    GraphicsStateGuard() { platform::ui::GraphicsContext::saveGraphicsState(); }
    ~GraphicsStateGuard() { platform::ui::GraphicsContext::restoreGraphicsState(); }
};

} // namespace

OSStatus UDRXV2ImageRep::copyBitmapImageRep(const platform::ui::BitmapImageRep& base, DRXImageRep& outRep,
    const std::function<void()>& drawFirst, double insetPixels)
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
        if (drawFirst)
            drawFirst();
        const Rect inner = Rect { 0, 0, double(base.pixelsWide()), double(base.pixelsHigh()) }.insetBy(insetPixels, insetPixels);
        if (!inner.isEmpty())
            context->drawRepresentation(base, inner);
        rep->setSize(base.size());
        outRep = rep;
    });
}

OSStatus UDRXV2ImageRep::convertImageReps(DRXImageReps* outReps, const DRXImageReps* baseReps, const ConvertRep& convert)
{
    return drxStatus([&] {
        DRX_REQUIRE(outReps && baseReps, kDRXMemFullErr);
        DRXImageReps converted;
        for (const auto& base : *baseReps) {
            DRXImageRep rep;
            DRX_CHECK(convert(&rep, base.get()));
            converted.push_back(rep);
        }
        *outReps = std::move(converted);
    });
}

OSStatus UDRXV2ImageRep::convertImage(const platform::ui::ImageRef& baseImage, platform::ui::ImageRef& outImage,
    const std::function<OSStatus(DRXImageReps* outReps, const DRXImageReps* baseReps)>& convertReps)
{
    outImage = nullptr;
    return drxStatus([&] {
        DRX_REQUIRE(baseImage, kDRXMemFullErr);
        DRXImageReps reps;
        DRX_CHECK(convertReps(&reps, &baseImage->representations()));
        outImage = platform::ui::Image::withRepresentations(baseImage->size(), std::move(reps), baseImage->name());
    });
}
