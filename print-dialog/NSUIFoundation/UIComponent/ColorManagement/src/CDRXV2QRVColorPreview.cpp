/*
 * Shows a preview picture that follows the colour or grayscale settings. The object installs
 * itself as data source of its nib view and owns one handler for each kind of picture. On a
 * refresh the Ink_ value picks the handler, whose bitmap is turned into the stored image, and the
 * view is marked for redrawing. The drawing itself happens later, when the view calls back through
 * nibColorPreview.
 */
#include <calderin/CDRXV2QRVColorPreview.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2ZELOPreview.h>

CDRXV2QRVColorPreview::~CDRXV2QRVColorPreview()
{
    // The view was handed this object in setupDataSource and must let go of it before it is
    // destroyed. A view that by now has another source is left alone.
    if (auto* view = getNibColorPreview(); view && view->getPreviewDataSource() == this)
        view->setPreviewDataSource(nullptr);
}

CDRXV2NibColorPreview* CDRXV2QRVColorPreview::getNibColorPreview() const
{
    return dynamic_cast<CDRXV2NibColorPreview*>(getNibControl());
}

bool CDRXV2QRVColorPreview::isMyNibView(const platform::ui::View* view) const
{
    return dynamic_cast<const CDRXV2NibColorPreview*>(view) != nullptr;
}

bool CDRXV2QRVColorOriginalPreview::isMyNibView(const platform::ui::View* view) const
{
    return dynamic_cast<const CDRXV2NibColorOriginalPreview*>(view) != nullptr;
}

OSStatus CDRXV2QRVColorPreview::setupDataSource()
{
    auto* view = getNibColorPreview();
    // The first test accepts any preview view; isMyNibView may ask for a narrower class, as the
    // original preview does.
    if (!view || !isMyNibView(view))
        return kDRXMemFullErr;
    return view->setPreviewDataSource(this);
}

OSStatus CDRXV2QRVColorPreview::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2View::onCreateFinish(record));
        mPreviewImageP = platform::makeRef<CDRXV2CGImage>();
        DRX_REQUIRE(mPreviewImageP, kDRXMemFullErr);
        auto colour = platform::makeRef<CDRXV2ColorSliderPreviewHandler>();
        DRX_REQUIRE(colour, kDRXMemFullErr);
        DRX_CHECK(colour->onInitialize(getPDESystem()));
        auto grey = platform::makeRef<CDRXV2GrayscalePreviewHandler>();
        DRX_REQUIRE(grey, kDRXMemFullErr);
        DRX_CHECK(grey->onInitialize(getPDESystem()));
        // The handlers are stored only after both have been initialised, so a failure leaves
        // neither in place and updateControlData reports an error instead of using half a pair.
        mColorSliderPreviewHandlerP = std::move(colour);
        mGrayscalePreviewHandlerP = std::move(grey);
    });
}

OSStatus CDRXV2QRVColorOriginalPreview::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        // Must come first, because it creates the two handlers used below.
        DRX_CHECK(CDRXV2QRVColorPreview::onCreateFinish(record));
        getColorSliderPreviewHandler()->fixesToDefaultImage();
        getGrayscalePreviewHandler()->fixesToDefaultImage();
    });
}

OSStatus CDRXV2QRVColorPreview::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2View::updateControlData(info));
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data && mColorSliderPreviewHandlerP && mGrayscalePreviewHandlerP, kDRXMemFullErr);
        std::int64_t ink = 0;
        DRX_CHECK(data->getDataByDataID(drxDataID("Ink_"), ink));
        CDRXV2PreviewHandler* handler = nullptr;
        // Ink 0 uses the grayscale handler, 1 and 6 the colour one. For any other value, such as
        // 3, no handler is chosen and the last picture stays.
        if (ink == 0)
            handler = mGrayscalePreviewHandlerP.get();
        else if (ink == 1 || ink == 6)
            handler = mColorSliderPreviewHandlerP.get();
        if (!handler)
            return;
        DRX_CHECK(handler->updatePreviewImage());
        void* context = nullptr;
        // The context is asked for after the update so that it holds the new picture. Having none
        // is not an error: the old image is kept.
        if (handler->getPreviewImageContext(&context) == kDRXNoErr && context)
            DRX_CHECK(setPreviewCGContext(static_cast<CGContextRef>(context)));
    });
}

OSStatus CDRXV2QRVColorPreview::setPreviewCGContext(CGContextRef context)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPreviewImageP, kDRXMemFullErr);
        // The image is replaced before the view is marked, so the next drawing pass finds the new
        // one.
        DRX_CHECK(mPreviewImageP->createWithBitmapContext(context));
        if (auto* view = getNibColorPreview())
            view->setNeedsDisplay();
    });
}

void CDRXV2QRVColorPreview::nibColorPreview(CDRXV2NibColorPreview* view, platform::ui::Rect)
{
    drxDrawPreviewImage(view, mPreviewImageP.get());
}
