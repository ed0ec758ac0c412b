#include <calderin/CDRXV2ZELOPreview.h>

#include <platform/ui/GraphicsContext.h>

void CDRXV2NibZELOPreview::drawRect(platform::ui::Rect dirtyRect)
{
    if (mZELOPreviewP)
        (void)mZELOPreviewP->nibZELOPreview(this, dirtyRect);
}

CDRXV2ZELOPreview::~CDRXV2ZELOPreview()
{
    if (auto* view = getNibZELOPreview())
        view->setPreviewDataSource(nullptr);
}

CDRXV2NibZELOPreview* CDRXV2ZELOPreview::getNibZELOPreview() const
{
    return dynamic_cast<CDRXV2NibZELOPreview*>(getNibControl());
}

OSStatus CDRXV2ZELOPreview::setupDataSource()
{
    auto* view = getNibZELOPreview();
    if (!view)
        return kDRXMemFullErr;
    return view->setPreviewDataSource(this);
}

OSStatus CDRXV2ZELOPreview::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2View::onCreateFinish(record));
        mPreviewImageP = platform::makeRef<CDRXV2CGImage>();
        DRX_REQUIRE(mPreviewImageP, kDRXMemFullErr);
        auto handler = platform::makeRef<CDRXV2ZELOPreviewHandler>();
        DRX_REQUIRE(handler, kDRXMemFullErr);
        DRX_CHECK(handler->onInitialize(getPDESystem()));
        mZELOPreviewHandlerP = std::move(handler);
    });
}

OSStatus CDRXV2ZELOPreview::updateControlData(SNSUpdateControlInfo& info)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2View::updateControlData(info));
        DRX_REQUIRE(mZELOPreviewHandlerP, kDRXMemFullErr);
        DRX_CHECK(mZELOPreviewHandlerP->updatePreviewImage());
        void* context = nullptr;
        DRX_CHECK(mZELOPreviewHandlerP->getPreviewImageContext(&context));
        DRX_CHECK(setPreviewCGContext(static_cast<CGContextRef>(context)));
    });
}

OSStatus CDRXV2ZELOPreview::setPreviewCGContext(CGContextRef context)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPreviewImageP, kDRXMemFullErr);
        DRX_CHECK(mPreviewImageP->createWithBitmapContext(context));
        if (auto* view = getNibZELOPreview())
            view->setNeedsDisplay();
    });
}

void drxDrawPreviewImage(platform::ui::View* view, CDRXV2CGImage* image)
{
    auto* context = platform::ui::GraphicsContext::current();
    if (!view || !context || !image || !image->isValid())
        return;
    const auto bounds = view->bounds();
    (void)context->graphicsContext().drawImage(
        { float(bounds.x), float(bounds.y), float(bounds.width), float(bounds.height) }, *image->getCGImage());
}

OSStatus CDRXV2ZELOPreview::nibZELOPreview(CDRXV2NibZELOPreview* view, platform::ui::Rect)
{
    drxDrawPreviewImage(view, mPreviewImageP.get());
    return kDRXNoErr;
}
