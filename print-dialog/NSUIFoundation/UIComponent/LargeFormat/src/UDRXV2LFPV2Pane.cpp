#include <calderin/UDRXV2LFPV2Pane.h>

#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/CDRXV2PDEViewController.h>
#include <calderin/CDRXV2PaperIllustrationPreview.h>
#include <calderin/CDRXV2PrinterIllustrationPreview.h>

#include <platform/ui/ProgressIndicator.h>

bool UDRXV2LFPV2Pane::fillNSViewCreationData(platform::ui::View* view, SNSControlCreationData& record,
    std::int32_t paperPaneID, std::int32_t printerPaneID, std::int32_t spinnerPaneID)
{
    if (dynamic_cast<CDRXV2NibPaperIllustrationPreview*>(view)) {
        record.mPaneID = paperPaneID;
        record.mControlClassNameP = "CDRXV2PaperIllustrationPreview";
    } else if (dynamic_cast<CDRXV2NibPrinterIllustrationPreview*>(view)) {
        record.mPaneID = printerPaneID;
        record.mControlClassNameP = "CDRXV2PrinterIllustrationPreview";
    } else if (dynamic_cast<platform::ui::ProgressIndicator*>(view)) {
        record.mPaneID = spinnerPaneID;
        record.mControlClassNameP = "CDRXV2PrinterStatusUpdateProgressSpinning";
    } else {
        return false;
    }
    return true;
}

OSStatus UDRXV2LFPV2Pane::updateWithPrinterStatusReply(CDRXV2PDEViewController& controller)
{
    return drxStatus([&] {
        auto* panel = controller.getPDEPanelObject();
        DRX_REQUIRE(panel, kDRXMemFullErr);
        if (!panel->isSupportPrinterStatusReply())
            return;
        auto* view = controller.getPDEView();
        DRX_REQUIRE(view, kDRXMemFullErr);
        DRX_CHECK(view->updateControlsData(kDRXUpdateReasonShowAgain));
    });
}
