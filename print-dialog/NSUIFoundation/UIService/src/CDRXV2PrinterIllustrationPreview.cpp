/*
 * Paints an illustration of the current print settings as a stack of layer pictures in one view.
 * The view keeps a pointer back to its data source and hands each draw to it; the data source asks
 * the data manager for the preview options, turns each into a picture name and draws the pictures.
 * setupDataSource has to connect the two before anything shows. A data update only marks the view
 * for redraw, so the names are worked out afresh at each draw.
 */
#include <calderin/CDRXV2PrinterIllustrationPreview.h>

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/ui/GraphicsContext.h>

CDRXV2NibPrinterIllustrationPreview::CDRXV2NibPrinterIllustrationPreview() = default;

CDRXV2NibPrinterIllustrationPreview::CDRXV2NibPrinterIllustrationPreview(platform::ui::Rect frame)
    : platform::ui::View(frame)
{
}

OSStatus CDRXV2NibPrinterIllustrationPreview::setPreviewDataSource(CDRXV2PrinterIllustrationPreview* dataSource)
{
    mPrinterIllustrationPreviewP = dataSource;
    return kDRXNoErr;
}

void CDRXV2NibPrinterIllustrationPreview::drawRect(platform::ui::Rect dirtyRect)
{
    if (mPrinterIllustrationPreviewP)
        (void)mPrinterIllustrationPreviewP->nibPrinterIllustrationPreview(this, dirtyRect);
}

// The view can outlive this object, so its pointer back is cleared here; otherwise a later
// drawRect would call a destroyed data source.
CDRXV2PrinterIllustrationPreview::~CDRXV2PrinterIllustrationPreview()
{
    if (auto* view = getNibPrinterIllustrationPreview())
        view->setPreviewDataSource(nullptr);
}

CDRXV2NibPrinterIllustrationPreview* CDRXV2PrinterIllustrationPreview::getNibPrinterIllustrationPreview() const
{
    return dynamic_cast<CDRXV2NibPrinterIllustrationPreview*>(getNibControl());
}

OSStatus CDRXV2PrinterIllustrationPreview::setupDataSource()
{
    auto* view = getNibPrinterIllustrationPreview();
    if (!view)
        return kDRXMemFullErr;
    return view->setPreviewDataSource(this);
}

OSStatus CDRXV2PrinterIllustrationPreview::updateControlData(SNSUpdateControlInfo&)
{
    if (auto* view = getNibPrinterIllustrationPreview())
        view->setNeedsDisplay();
    return kDRXNoErr;
}

OSStatus CDRXV2PrinterIllustrationPreview::getLayerImageFileNameArray(std::vector<std::string>& outNames)
{
    return drxStatus([&] {
        // The caller's list is emptied first and filled only at the end, so a failure halfway
        // leaves it empty instead of holding some of the layers.
        outNames.clear();
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data && data->getLocalizeManager(), kDRXMemFullErr);
        platform::Value options;
        DRX_CHECK(data->getPrinterPreviewImageOptions(options));
        DRX_REQUIRE(options.isArray(), kDRXParamErr);
        std::vector<std::string> names;
        for (const auto& option : options.asArray()) {
            DRX_REQUIRE(option.isString(), kDRXParamErr);
            std::string name;
            DRX_CHECK(data->getLocalizeManager()->getLocalizeCurrrentChoiceStringByPPDOption(
                option.asString(), &name, nullptr));
            names.push_back(std::move(name));
        }
        DRX_REQUIRE(!names.empty(), kDRXParamErr);
        outNames = std::move(names);
    });
}

platform::ui::ImageRef CDRXV2PrinterIllustrationPreview::getNSImageWithName(const std::string& name) const
{
    return CDRXV2IllustrationPictures::pictureNamed(*this, name);
}

OSStatus CDRXV2PrinterIllustrationPreview::nibPrinterIllustrationPreview(
    CDRXV2NibPrinterIllustrationPreview* view, platform::ui::Rect)
{
    using platform::ui::GraphicsContext;
    return drxStatus([&] {
        DRX_REQUIRE(view, kDRXMemFullErr);
        GraphicsContext::saveGraphicsState();
        // Drawing errors are caught as a status so that restoreGraphicsState is reached in either
        // case. Only then is the status raised again; leaving earlier would keep the saved
        // graphics state in force for whatever draws next.
        const OSStatus status = drxCaught([&] {
            std::vector<std::string> names;
            DRX_CHECK(getLayerImageFileNameArray(names));
            const platform::ui::Rect whole { 0, 0, view->bounds().width, view->bounds().height };
            // Later options cover earlier ones, so their order matters. A name without a picture
            // is skipped and the other layers are still drawn.
            for (const auto& name : names)
                if (const auto picture = getNSImageWithName(name))
                    picture->drawInRect(whole, 1);
        });
        GraphicsContext::restoreGraphicsState();
        DRX_CHECK(status);
    });
}
