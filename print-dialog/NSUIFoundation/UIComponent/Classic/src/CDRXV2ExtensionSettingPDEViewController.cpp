#include <calderin/CDRXV2ExtensionSettingPDEViewController.h>

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2PaneTagTable.h>
#include <calderin/UDRXV2TabView.h>

#include <platform/ui/TabView.h>

#include <new>

namespace {

constexpr SNSPaneTagRow tagTable[] = {
    { { 1 }, "CDRXV2CheckBox", "GPlt" },
    { { 2 }, "CDRXV2CheckBox", "PGEx" },
    { { 3 }, "CDRXV2CheckBox", "BSSv" },
    { { 4 }, "CDRXV2MessageTextField", "ExtStAlK" },
    { { 5 }, "CDRXV2ReversalCheckBox", "Silt" },
    { { 6 }, "CDRXV2CheckBox", "HQRV" },
    { { 7 }, "CDRXV2CheckBox", "REye" },
    { { 8 }, "CDRXV2CheckBox", "NVWX" },
    { { 101 }, nullptr, "HDPrntMd" },
    { { 102 }, "CDRXV2CheckBox", "HDPrSeFi" },
};

} // namespace

OSStatus CDRXV2ExtensionSettingView::createPDEViewController(platform::Ref<CDRXV2PDEViewController>& outController)
{
    platform::Ref<CDRXV2PDEViewController> controller(
        new (std::nothrow) CDRXV2ExtensionSettingPDEViewController(), platform::adoptRef);
    if (!controller)
        return kDRXMemFullErr;
    outController = std::move(controller);
    return kDRXNoErr;
}

OSStatus CDRXV2ExtensionSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2ExtensionSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    if (!CDRXV2HDDOptionTabView::isMyClassView(view, &record))
        return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
    record.mPaneID = kHDDOptionTabViewPaneID;
    record.mDataID = 0;
    record.mControlClassNameP = "CDRXV2HDDOptionTabView";
    return kDRXNoErr;
}

OSStatus CDRXV2ExtensionSettingPDEViewController::initializeControls()
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2PDEViewController::initializeControls());
        auto* container = getControlContainer();
        DRX_REQUIRE(container, kDRXMemFullErr);
        UDRXV2PaneTagTable::applyStates(*container, { { { 1 }, 3, 9 } });
    });
}

bool CDRXV2HDDOptionTabView::isMyClassView(const platform::ui::View* view, const SNSControlCreationData*)
{
    auto* tabView = dynamic_cast<const platform::ui::TabView*>(view);
    return tabView && UDRXV2TabView::isEqualTabViewItemIdentifierWithIndex(tabView, "HDOp", 0);
}

OSStatus CDRXV2HDDOptionTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* container = getControlContainer();
        auto* panel = container ? container->getPDEPanelObject() : nullptr;
        auto* status = panel ? panel->getPrinterStatusDataManager() : nullptr;
        if (UDRXV2Env::isAboveOSVersion(0x1060) && status && status->HasStatusReplyPrinterHardwareInfo()) {
            DRX_CHECK(setEnable(status->getStatusReplyHDDOption() != 0));
            return;
        }
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t unit = 0;
        DRX_CHECK(settings->getHDDOptionUnitState(unit));
        DRX_CHECK(setEnable(unit != 0));
    });
}
