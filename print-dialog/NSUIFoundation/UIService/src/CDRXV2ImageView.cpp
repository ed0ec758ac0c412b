/*
 * Shows a picture in an image view and swaps in a greyed copy while the control is disabled.
 * Pictures come from plug-in files, optionally framed or with an overlay drawn on, and pass
 * through setImage, which keeps the enabled picture as the source. updateControlImage then picks
 * what the view shows from isEnabled(). The greyed copy is derived from the enabled picture on
 * first need and lives until the next setImage.
 */
#include <calderin/CDRXV2ImageView.h>

#include <calderin/CDRXV2DisableImage.h>
#include <calderin/CDRXV2FrameImage.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/ImageView.h>

namespace {

// A new image of the base's size: the base, then the overlay over it (source over, full opacity).
platform::ui::ImageRef composite(const platform::ui::ImageRef& base, const platform::ui::ImageRef& overlay)
{
    DRX_REQUIRE(base && overlay, kDRXParamErr);
    auto baseRep = base->bestRepresentation(base->size().width);
    auto overlayRep = overlay->bestRepresentation(overlay->size().width);
    DRX_REQUIRE(baseRep && overlayRep, kDRXParamErr);
    // The canvas has the base's pixel size, not its nominal size, so no detail of the base is
    // lost.
    auto drawn = platform::ui::BitmapImageRep::create(baseRep->pixelsWide(), baseRep->pixelsHigh());
    DRX_REQUIRE(drawn.hasValue(), kDRXMemFullErr);
    auto context = platform::ui::GraphicsContext::withBitmapImageRep(*drawn);
    DRX_REQUIRE(context, kDRXMemFullErr);
    const platform::ui::Rect whole { 0, 0, static_cast<double>(baseRep->pixelsWide()),
        static_cast<double>(baseRep->pixelsHigh()) };
    context->drawRepresentation(*baseRep, whole);
    // The overlay is stretched to the base's area: over a base of 64 by 64 pixels, an overlay of
    // 16 by 16 covers all 64 by 64.
    context->drawRepresentation(*overlayRep, whole);
    // The result takes the base's nominal size, so a base of size 32 with 64 pixels still lays out
    // at 32.
    return platform::ui::Image::withRepresentations(base->size(), { *drawn }, base->name());
}

} // namespace

platform::ui::ImageView* CDRXV2ImageView::getImageView() const
{
    return dynamic_cast<platform::ui::ImageView*>(getNibControl());
}

// Adopts the picture the view already has from the layout. Without this the first
// updateControlImage of an enabled control would replace it with an empty one.
OSStatus CDRXV2ImageView::onCreateFinish(const SNSControlCreationData& record)
{
    if (auto* view = getImageView())
        mEnableImageP = view->image();
    return CDRXV2Control::onCreateFinish(record);
}

// Resolves the name to a plug-in file and decodes it; outImage is written only on success, and a
// file that can't be decoded gives kDRXMemFullErr.
OSStatus CDRXV2ImageView::loadImage(std::string_view fileName, platform::ui::ImageRef& outImage) const
{
    return drxStatus([&] {
        std::string path;
        DRX_CHECK(getUIPluginFile(fileName, path));
        auto image = platform::ui::Image::fromFile(path);
        DRX_REQUIRE(image.hasValue() && *image, kDRXMemFullErr);
        outImage = *image;
    });
}

OSStatus CDRXV2ImageView::setImageByFileNameWithSystemBundle(std::string_view fileName)
{
    return drxStatus([&] {
        DRX_REQUIRE(getImageView(), kDRXMemFullErr);
        platform::ui::ImageRef image;
        DRX_CHECK(loadImage(fileName, image));
        DRX_CHECK(setImage(std::move(image)));
    });
}

OSStatus CDRXV2ImageView::setFrameImageByFileNameWithSystemBundle(std::string_view fileName, std::int64_t frameWidth)
{
    return drxStatus([&] {
        // Checked first, so that no file is read when there is no view to show the result.
        DRX_REQUIRE(getImageView(), kDRXMemFullErr);
        platform::ui::ImageRef image;
        DRX_CHECK(loadImage(fileName, image));
        auto framed = platform::makeRef<CDRXV2FrameImage>();
        DRX_CHECK(framed->createFrameImage(image, frameWidth, platform::ui::Color::grey(0.5)));
        DRX_CHECK(setImage(framed->getImage()));
    });
}

OSStatus CDRXV2ImageView::setImageByFileNameWithSystemBundle(
    std::string_view fileName, std::string_view overlayFileName)
{
    return drxStatus([&] {
        DRX_REQUIRE(getImageView(), kDRXMemFullErr);
        platform::ui::ImageRef image;
        DRX_CHECK(loadImage(fileName, image));
        // An empty overlay name means the base picture alone; a named overlay that fails to load
        // fails the call before the shown picture changes.
        if (!overlayFileName.empty()) {
            platform::ui::ImageRef overlay;
            DRX_CHECK(loadImage(overlayFileName, overlay));
            image = composite(image, overlay);
        }
        DRX_CHECK(setImage(std::move(image)));
    });
}

// Draws one more overlay onto the current picture. The result becomes the new enabled picture, so
// overlays of repeated calls pile up until a plain picture is set.
OSStatus CDRXV2ImageView::addImageByFileNameWithSystemBundle(std::string_view fileName)
{
    if (fileName.empty())
        return kDRXNoErr;
    return drxStatus([&] {
        auto* view = getImageView();
        DRX_REQUIRE(view, kDRXMemFullErr);
        // Onto the enabled image, not a greyed copy the view may show now, which would grey twice.
        const auto base = mEnableImageP ? mEnableImageP : view->image();
        DRX_REQUIRE(base, kDRXMemFullErr);
        platform::ui::ImageRef overlay;
        DRX_CHECK(loadImage(fileName, overlay));
        DRX_CHECK(setImage(composite(base, overlay)));
    });
}

OSStatus CDRXV2ImageView::setImage(platform::ui::ImageRef image)
{
    mEnableImageP = std::move(image);
    // The greyed copy belongs to the former picture; kept, it would be shown the next time the
    // control is disabled.
    mDisableImageP = nullptr;
    return updateControlImage();
}

OSStatus CDRXV2ImageView::updateControlImage()
{
    return drxStatus([&] {
        auto* view = getImageView();
        DRX_REQUIRE(view, kDRXMemFullErr);
        if (isEnabled()) {
            view->setImage(mEnableImageP);
            return;
        }
        // Greying is done once per picture. With no enabled picture there is nothing to grey, and
        // the view is emptied.
        if (mEnableImageP && !mDisableImageP) {
            auto greyed = platform::makeRef<CDRXV2DisableImage>();
            DRX_CHECK(greyed->createDisableImage(mEnableImageP));
            mDisableImageP = greyed->getImage();
        }
        view->setImage(mDisableImageP);
    });
}

OSStatus CDRXV2ImageView::getImageFileName(std::string& outName) const
{
    return drxStatus([&] {
        auto* dataManager = getPDEDataManager();
        // A control with data ID 0 is bound to no setting, so there is no current file name to ask
        // for.
        DRX_REQUIRE(dataManager && getDataID() != 0, kDRXParamErr);
        DRX_CHECK(dataManager->getCurrentImageFileName(getDataID(), outName));
    });
}

OSStatus CDRXV2ImageView::setEnable(bool enable)
{
    return drxStatus([&] {
        // The base's status is held back until the picture is updated, so that the view follows
        // isEnabled() even when the base reports a failure. If both fail, the picture's failure is
        // the one returned.
        const auto status = CDRXV2Control::setEnable(enable);
        DRX_CHECK(updateControlImage());
        DRX_CHECK(status);
    });
}
