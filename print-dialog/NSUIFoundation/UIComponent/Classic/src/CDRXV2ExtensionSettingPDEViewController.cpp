/*
 * Supplies the controller for the extension settings pane, which is mostly check boxes mapped by
 * tag to their data IDs, and the hard disk option tab view inside it. The tab view is recognised
 * by its first item, "HDOp", and gets its pane ID from a rule instead of the tag table. On update
 * it enables itself from the printer's own status reply when there is one, and otherwise from the
 * stored settings.
 */
#include <calderin/CDRXV2ExtensionSettingPDEViewController.h>

#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2PaneTagTable.h>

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
    return drxMakeRef<CDRXV2ExtensionSettingPDEViewController>(outController);
}

OSStatus CDRXV2ExtensionSettingPDEViewController::getControlCreationDataByTagID(
    platform::ui::View* view, std::int32_t tag, SNSControlCreationData& record)
{
    return UDRXV2PaneTagTable::fillControlCreationData(*this, tagTable, view, tag, record);
}

OSStatus CDRXV2ExtensionSettingPDEViewController::getControlCreationDataByNSTabViewClass(
    platform::ui::View* view, SNSControlCreationData& record)
{
    static constexpr SNSPaneTabViewRule rules[] = {
        { CDRXV2HDDOptionTabView::isMyClassView, kHDDOptionTabViewPaneID, nullptr, "CDRXV2HDDOptionTabView" },
    };
    // A tab view other than the "HDOp" one falls through to the base class.
    if (UDRXV2PaneTagTable::fillTabViewCreationData(rules, view, record))
        return kDRXNoErr;
    return CDRXV2PDEViewController::getControlCreationDataByNSTabViewClass(view, record);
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
    return drxIsTabViewWithFirstItem(view, { "HDOp" });
}

OSStatus CDRXV2HDDOptionTabView::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* status = getPrinterStatusDataManager();
        // The printer's reply wins over the stored setting, but it needs the OS version test to
        // pass, a status manager and a reply that carries hardware information. If one of these is
        // missing, control goes on to the settings below; a missing status manager is therefore no
        // error, while a missing settings manager is.
        if (UDRXV2Env::isAboveOSVersion(0x1060) && status && status->HasStatusReplyPrinterHardwareInfo()) {
            DRX_CHECK(setEnable(status->getStatusReplyHDDOption() != 0));
            // Leaves before the stored unit state can overrule what the printer reported.
            return;
        }
        auto* settings = getPDEDataManager();
        DRX_REQUIRE(settings, kDRXMemFullErr);
        std::int64_t unit = 0;
        DRX_CHECK(settings->getHDDOptionUnitState(unit));
        // Any non-zero unit state enables the tab view; a failed read ends the update with the
        // enabled state untouched.
        DRX_CHECK(setEnable(unit != 0));
    });
}
