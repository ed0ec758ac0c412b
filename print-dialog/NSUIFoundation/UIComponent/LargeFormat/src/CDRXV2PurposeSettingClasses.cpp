// The purpose controls and the purpose details dialog enter the wrapper and layout class registries when
// the framework loads.
#include <calderin/CDRXV2PurposeSettingControls.h>
#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>
#include <calderin/CDRXV2PurposeSettingDetailsOutlineView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2PurposeSettingPopupButton>("CDRXV2PurposeSettingPopupButton", "CDRXV2SubMenuPopupButton");
    addControl<CDRXV2PurposeSettingSummaryImageView>("CDRXV2PurposeSettingSummaryImageView", "CDRXV2ImageView");
    addControl<CDRXV2PurposeSettingSummaryTextField>("CDRXV2PurposeSettingSummaryTextField", "CDRXV2TextField");
    addControl<CDRXV2PurposeSettingTabView>("CDRXV2PurposeSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPSimpleSettingTabView>("CDRXV2LFPSimpleSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPPurposeSettingColorTabView>("CDRXV2LFPPurposeSettingColorTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPPurposeSettingColorControlTabView>("CDRXV2LFPPurposeSettingColorControlTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPPurposeSettingColorControlStaticTextField>(
        "CDRXV2LFPPurposeSettingColorControlStaticTextField", "CDRXV2TextField");
    addControl<CDRXV2PurposeSettingDetailsDialogButton>("CDRXV2PurposeSettingDetailsDialogButton", "CDRXV2DialogOpenButton");
    addControl<CDRXV2PurposeSettingListTableView>("CDRXV2PurposeSettingListTableView", "CDRXV2TableView");
    addControl<CDRXV2PurposeSettingImageView>("CDRXV2PurposeSettingImageView", "CDRXV2ImageView");
    addControl<CDRXV2PurposeSettingDetailsOutlineView>("CDRXV2PurposeSettingDetailsOutlineView", "CDRXV2Control");
    addControl<CDRXV2PurposeAlertSystemIconImageView>(
        "CDRXV2PurposeAlertSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2PurposeAlertTextField>("CDRXV2PurposeAlertTextField", "CDRXV2TextField");
    addControl<CDRXV2PurposeSettingDetailsDialogHelpButton>(
        "CDRXV2PurposeSettingDetailsDialogHelpButton", "CDRXV2HelpButton");
    platform::ui::ClassRegistry::shared().add<CDRXV2PurposeSetingDetailsDialogView>(
        "CDRXV2PurposeSetingDetailsDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
