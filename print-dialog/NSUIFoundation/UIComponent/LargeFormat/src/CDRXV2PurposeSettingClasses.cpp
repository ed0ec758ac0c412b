// The purpose controls and the purpose details dialog enter the wrapper and layout class registries when
// the framework loads.
#include <calderin/CDRXV2PurposeSettingControls.h>
#include <calderin/CDRXV2PurposeSettingDetailsDialog.h>
#include <calderin/CDRXV2PurposeSettingDetailsOutlineView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

// The lambda runs once, while this file's namespace-scope objects are initialised, and the flag
// exists only to give it an initialiser. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingPopupButton, CDRXV2SubMenuPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingSummaryImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingSummaryTextField, CDRXV2TextField);
    // This and the next three classes share one base, so the base cannot tell them apart. Each has
    // its own isMyClassView, which looks at the identifier of the first tab item.
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPSimpleSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPurposeSettingColorTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPurposeSettingColorControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPurposeSettingColorControlStaticTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingDetailsDialogButton, CDRXV2DialogOpenButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingListTableView, CDRXV2TableView);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingDetailsOutlineView, CDRXV2Control);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeAlertSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeAlertTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2PurposeSettingDetailsDialogHelpButton, CDRXV2HelpButton);
    // The dialog view is a view rather than a control, so it goes straight into the class registry
    // with its parent's name. The registered string repeats the C++ spelling exactly, and a lookup
    // by name has to use the same spelling.
    platform::ui::ClassRegistry::shared().add<CDRXV2PurposeSetingDetailsDialogView>(
        "CDRXV2PurposeSetingDetailsDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
