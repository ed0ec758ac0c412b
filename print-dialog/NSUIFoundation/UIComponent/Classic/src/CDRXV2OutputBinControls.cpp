/*
 * Draws the output bin pane's previews and shows or hides the area that holds them. The printer
 * picture is built in layers: the printer itself, then finisher, deck, feed and output positions,
 * each read from its own setting and turned into an image file name. The output picture combines
 * the bin with the staple position. A failed picture update clears the picture, while the area box
 * resizes the pane before it changes its own visibility.
 */
#include <calderin/CDRXV2OutputBinControls.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>

namespace {

// Returns a plain value, so a missing manager or failed read leaves through the macros. It has to
// be called inside a drxStatus block, which turns that into a status.
std::int64_t readSetting(const CDRXV2Control& control, DataID dataID)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    std::int64_t value = 0;
    DRX_CHECK(settings->getDataByDataID(dataID, value));
    return value;
}

std::string imageFileName(const CDRXV2Control& control, DataID dataID, std::int64_t value)
{
    auto* settings = control.getPDEDataManager();
    DRX_REQUIRE(settings, kDRXMemFullErr);
    std::string name;
    DRX_CHECK(settings->getImageFileName(dataID, value, name));
    return name;
}

// Runs the picture's update; when it fails the picture is cleared, so no half-built picture stays.
OSStatus updateOrClear(CDRXV2ImageView& view, const std::function<void()>& update)
{
    // Any failure reaches the caller as kDRXParamErr, whatever the first status was; the outcome
    // of the clearing itself is ignored.
    const auto status = drxStatus(update);
    if (status == kDRXNoErr)
        return kDRXNoErr;
    (void)view.setImage(nullptr);
    return kDRXParamErr;
}

} // namespace

OSStatus CDRXV2OutputBinPrinterPreviewImageView::updateControlData(SNSUpdateControlInfo&)
{
    return updateOrClear(*this, [&] {
        // The order is fixed: the printer picture replaces the whole image, so it must come before
        // the position layers that are added to it.
        DRX_CHECK(updatePrinterPreview());
        DRX_CHECK(updateFeedSourcePositionPreview());
        DRX_CHECK(updateOutputPositionPreview());
    });
}

OSStatus CDRXV2OutputBinPrinterPreviewImageView::updatePrinterPreview()
{
    return drxStatus([&] {
        const auto printer = readSetting(*this, getDataID());
        // Zero means no printer to show. Clearing the image and returning counts as success, and
        // the later layer calls still run.
        if (printer == 0) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        DRX_CHECK(setImageByFileNameWithSystemBundle(imageFileName(*this, getDataID(), printer)));
        DRX_CHECK(addLayer(drxDataID("OBFinPrv")));
        DRX_CHECK(addLayer(drxDataID("OBDecPrv")));
    });
}

OSStatus CDRXV2OutputBinPrinterPreviewImageView::updateFeedSourcePositionPreview()
{
    return addLayer(drxDataID("OBFedPos"));
}

OSStatus CDRXV2OutputBinPrinterPreviewImageView::updateOutputPositionPreview()
{
    return addLayer(drxDataID("OBOutPos"));
}

OSStatus CDRXV2OutputBinPrinterPreviewImageView::addLayer(DataID dataID)
{
    return drxStatus([&] {
        // Without the printer there is nothing to draw a layer onto.
        if (!getEnableImage())
            return;
        const auto value = readSetting(*this, dataID);
        // Zero means this layer has nothing to show, and the picture stays as it is.
        if (value == 0)
            return;
        DRX_CHECK(addImageByFileNameWithSystemBundle(imageFileName(*this, dataID, value)));
    });
}

OSStatus CDRXV2OutputBinOutputPreviewImageView::updateControlData(SNSUpdateControlInfo&)
{
    return updateOrClear(*this, [&] {
        // Zero clears the picture before any file name is looked up.
        if (readSetting(*this, getDataID()) == 0) {
            DRX_CHECK(setImage(nullptr));
            return;
        }
        std::string output;
        DRX_CHECK(getImageFileName(output));
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::string staple;
        DRX_CHECK(settings->getCurrentImageFileName(drxDataID("OBStpPos"), staple));
        // Both names are fetched before the image is touched, and the two are set in one call.
        DRX_CHECK(setImageByFileNameWithSystemBundle(output, staple));
    });
}

OSStatus CDRXV2OutputBinPreviewAreaBox::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        // Read before anything changes, so a failed read leaves both pane size and visibility
        // alone.
        const auto open = readSetting(*this, getDataID());
        auto* container = getControlContainer();
        auto* controller = container ? container->getPDEViewController() : nullptr;
        auto* paneView = controller ? controller->getPDEView() : nullptr;
        DRX_REQUIRE(paneView, kDRXMemFullErr);
        const auto present = paneView->getPDEViewFrame();
        const auto wanted = paneView->frame();
        // Resizes just when the frames differ: with a present height of 300 and a wanted one of
        // 420, the pane is resized to 420. If that fails, setHidden isn't reached and the box
        // keeps its visibility.
        if (present != wanted)
            DRX_CHECK(paneView->resizePDEView(static_cast<float>(wanted.height)));
        DRX_CHECK(setHidden(open == 0));
    });
}
