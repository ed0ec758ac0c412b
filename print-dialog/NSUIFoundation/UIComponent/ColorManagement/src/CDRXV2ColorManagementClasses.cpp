// The colour-management classes enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2ColorControlOptionDialog.h>
#include <calderin/CDRXV2ColorControlOptionPopupButton.h>
#include <calderin/CDRXV2ColorManagementControls.h>
#include <calderin/CDRXV2ColorManagementTabViews.h>
#include <calderin/CDRXV2ColorManagementView.h>
#include <calderin/CDRXV2QRVColorPreview.h>
#include <calderin/CDRXV2ZELOColorCircle.h>
#include <calderin/CDRXV2ZELOPreview.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ZELOColorCircle>("CDRXV2ZELOColorCircle", "CDRXV2Control");
    addControl<CDRXV2ZELOColorCircleEditTextField>("CDRXV2ZELOColorCircleEditTextField", "CDRXV2EditTextField");
    addControl<CDRXV2ZELOColorCircleStepper>("CDRXV2ZELOColorCircleStepper", "CDRXV2Stepper");
    addControl<CDRXV2ZELODefaultButton>("CDRXV2ZELODefaultButton", "CDRXV2DefaultButton");
    addControl<CDRXV2ZELOPreview>("CDRXV2ZELOPreview", "CDRXV2View");
    addControl<CDRXV2InkSwitchTabView>("CDRXV2InkSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2ColorBlackSwitchTabView>("CDRXV2ColorBlackSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2AdvancedColorControlTabView>("CDRXV2AdvancedColorControlTabView", "CDRXV2TabView");
    addControl<CDRXV2GlintAdvancedColorControlTabView>("CDRXV2GlintAdvancedColorControlTabView", "CDRXV2TabView");
    addControl<CDRXV2ColorControlOptionTabView>("CDRXV2ColorControlOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPV2ColorControlOptionTabView>("CDRXV2LFPV2ColorControlOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2ColorControlOptionPopupButton>(
        "CDRXV2ColorControlOptionPopupButton", "CDRXV2DataIDRelatedSubMenuPopupButton");
    addControl<CDRXV2ColorControlOptionDynamicPopupButton>(
        "CDRXV2ColorControlOptionDynamicPopupButton", "CDRXV2ColorControlOptionPopupButton");
    addControl<CDRXV2ColorControlOptionDialogOpenButton>(
        "CDRXV2ColorControlOptionDialogOpenButton", "CDRXV2DialogOpenButton");
    addControl<CDRXV2ColorControlOptionDialogCloseButton>(
        "CDRXV2ColorControlOptionDialogCloseButton", "CDRXV2DialogCloseButton");
    addControl<CDRXV2ColorControlOptionDialogHelpButton>("CDRXV2ColorControlOptionDialogHelpButton", "CDRXV2HelpButton");
    addControl<CDRXV2ColorMatchingMatrix>("CDRXV2ColorMatchingMatrix", "CDRXV2Matrix");
    addControl<CDRXV2AdvancedDisclosure>("CDRXV2AdvancedDisclosure", "CDRXV2CheckBox");
    addControl<CDRXV2GlintPreviewImageView>("CDRXV2GlintPreviewImageView", "CDRXV2ImageView");
    addControl<CDRXV2NORVOColorImageView>("CDRXV2NORVOColorImageView", "CDRXV2ImageView");
    addControl<CDRXV2ColorSyncProfileNameTextField>("CDRXV2ColorSyncProfileNameTextField", "CDRXV2TextField");
    addControl<CDRXV2MediaNameTextField>("CDRXV2MediaNameTextField", "CDRXV2TextField");
    addControl<CDRXV2QRVColorPreview>("CDRXV2QRVColorPreview", "CDRXV2View");
    addControl<CDRXV2QRVColorOriginalPreview>("CDRXV2QRVColorOriginalPreview", "CDRXV2QRVColorPreview");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2NibZELOColorCircle>("CDRXV2NibZELOColorCircle", "Control");
    layouts.add<CDRXV2NibZELOPreview>("CDRXV2NibZELOPreview", "View");
    layouts.add<CDRXV2NibColorOriginalPreview>("CDRXV2NibColorOriginalPreview", "CDRXV2NibColorPreview");
    layouts.add<CDRXV2ColorControlOptionDialogView>("CDRXV2ColorControlOptionDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2ColorManagementView>("CDRXV2ColorManagementView", "CDRXV2PDEView");
    return true;
}();

} // namespace
