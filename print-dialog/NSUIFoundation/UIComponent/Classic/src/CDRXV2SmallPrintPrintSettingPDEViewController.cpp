/*
 * Controls the small-print variant of the print setting pane. Tags are looked up in two tables of
 * its own before the classic controller is asked, and the margin tab view is recognised separately
 * by its first item. The pane's height and frame take account of the expansion alert. On refresh,
 * the preview loads its image by file name, and the margin tab is shown or hidden according to the
 * paper source.
 */
#include <calderin/CDRXV2SmallPrintPrintSettingPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDESuperView.h>
#include <calderin/UDRXV2PaneTagTable.h>

#include <new>

namespace {

// Used both as a tag in tableF and as the control whose height onSetupPDEViewHeightInfo takes, so
// the two stay in step.
constexpr std::int32_t kExpansionAlertPaneID = 1101;

// The small-print view; in this layout its tags mean these and not the classic ones.
constexpr SNSPaneTagRow tableE[] = {
    { { 1 }, "CDRXV2PaperSourcePopupButton", "PSrc" },
    { { 1000 }, "CDRXV2CheckBox", "EnhFinDe" },
    { { 1001 }, "CDRXV2MessageTextField", "PrStgAlK" },
    { { 1002 }, nullptr, "Ink_" },
    { { 1003 }, "CDRXV2ColorOptionPreview", "CoOpReID" },
};

// The expansion options.
constexpr SNSPaneTagRow tableF[] = {
    { { 307 }, "CDRXV2MessageTextField", "ExMgnAlK" },
    { { 1100 }, nullptr, "exmg" },
    { { kExpansionAlertPaneID }, "CDRXV2PrintSettingPaneResizingMessageTextField", "ExMgnAlK" },
};

} // namespace

OSStatus CDRXV2SmallPrintPrintSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    platform::Ref<CDRXV2PDEViewController> controller(
        new (std::nothrow) CDRXV2SmallPrintPrintSettingPDEViewController(), platform::adoptRef);
    // The nothrow allocation gives null instead of throwing, and outController is left untouched
    // in that case.
    if (!controller)
        return kDRXMemFullErr;
    outController = std::move(controller);
    return kDRXNoErr;
}

// The first match wins, so the order matters: tag 1 is settled by tableE as the paper source popup
// and never reaches the classic meaning. Tag 1100 misses tableE and is found in tableF. Any status
// other than kDRXNoErr counts as a miss and moves on to the next lookup.
OSStatus CDRXV2SmallPrintPrintSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    if (getControlCreationDataByTagIDForSmallPrintPrintSettingView(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    if (getControlCreationDataByTagIDForExpandMarginOption(view, tag, record) == kDRXNoErr)
        return kDRXNoErr;
    return CDRXV2PrintSettingPDEViewController::getControlCreationDataByTagID(view, tag, record);
}

OSStatus CDRXV2SmallPrintPrintSettingPDEViewController::getControlCreationDataByTagIDForSmallPrintPrintSettingView(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tableE, view, tag, record);
}

OSStatus CDRXV2SmallPrintPrintSettingPDEViewController::getControlCreationDataByTagIDForExpandMarginOption(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tableF, view, tag, record);
}

OSStatus CDRXV2SmallPrintPrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (!CDRXV2SmallPrintMarginTabView::isMyClassView(view, &record))
        return CDRXV2PrintSettingPDEViewController::getControlCreationDataByNSTabViewClass(view, record);
    // Pane ID 1004 is not a tag in tableE or tableF. The PSrc data ID set here is what the tab's
    // refresh later reads.
    record.mPaneID = 1004;
    record.mDataID = drxDataID("PSrc");
    record.mControlClassNameP = "CDRXV2SmallPrintMarginTabView";
    return kDRXNoErr;
}

OSStatus CDRXV2SmallPrintPrintSettingPDEViewController::onSetupPDEViewHeightInfo()
{
    return drxStatus([&] {
        // The classic heights (advanced area, print-setting alert) play no part in this layout.
        DRX_CHECK(CDRXV2PDEViewController::onSetupPDEViewHeightInfo());
        // Comes after the base class has set up its own heights.
        UDRXV2PaneTagTable::takeAlertHeight(*this, getControlContainer(), kExpansionAlertPaneID);
    });
}

platform::ui::Rect CDRXV2SmallPrintPrintSettingPDEViewController::frame() const
{
    // The frame is worked out again on each call, with frameByAlertStatus handed over as the alert
    // step; nothing is cached here.
    return UDRXV2PaneTagTable::expandedFrame(*this, [this](platform::ui::Rect rect) { return frameByAlertStatus(rect); });
}

OSStatus CDRXV2ColorOptionPreview::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        std::string name;
        DRX_CHECK(getImageFileName(name));
        // An empty name is reported as a failure before an image load is tried.
        DRX_REQUIRE(!name.empty(), kDRXMemFullErr);
        DRX_CHECK(setFrameImageByFileNameWithSystemBundle(name, 1));
    });
}

bool CDRXV2SmallPrintMarginTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    return drxIsTabViewWithFirstItem(view, { "EMVw" });
}

// Shows the tab only for a paper source that isAutoExpandBorderless accepts and hides it for
// others. The base refresh is not called, so this method changes visibility and does not select a
// page.
OSStatus CDRXV2SmallPrintMarginTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        std::int64_t source = 0;
        DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&source, nullptr));
        DRX_CHECK(setHidden(!CDRXV2PDEDataManager::isAutoExpandBorderless(source)));
    });
}
