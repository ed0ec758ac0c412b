/*
 * Makes the pale version of an image used for a disabled look by moving each pixel halfway to
 * white. The work runs inward from the whole image to its representations to single pixels, and
 * the result is kept in `mImageP`.
 */
#include <calderin/CDRXV2DisableImage.h>

OSStatus CDRXV2DisableImage::createLightColorBitmapImageRep(DRXImageRep* outRep, const platform::ui::BitmapImageRep* baseRep)
{
    return drxStatus([&] {
        DRX_REQUIRE(outRep && baseRep, kDRXMemFullErr);
        DRXImageRep rep;
        // Pixels are changed in this copy, so the base stays as it was.
        DRX_CHECK(UDRXV2ImageRep::copyBitmapImageRep(*baseRep, rep));
        for (std::uint32_t y = 0; y < rep->pixelsHigh(); ++y)
            for (std::uint32_t x = 0; x < rep->pixelsWide(); ++x) {
                // Each channel covers half its distance to 1: 0 becomes 0.5, 0.2 becomes 0.6 and 1
                // stays 1. Alpha is kept, so the outline does not change.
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
    return UDRXV2ImageRep::convertImageReps(outReps, baseReps,
        [this](DRXImageRep* out, const platform::ui::BitmapImageRep* base) { return createLightColorBitmapImageRep(out, base); });
}

OSStatus CDRXV2DisableImage::createDisableImage(const platform::ui::ImageRef& baseImage)
{
    return UDRXV2ImageRep::convertImage(baseImage, mImageP,
        [this](DRXImageReps* out, const DRXImageReps* base) { return createLightColorImageRepresentations(out, base); });
}

OSStatus CDRXV2DisableImage::disposeDisableImage()
{
    mImageP = nullptr;
    return kDRXNoErr;
}
