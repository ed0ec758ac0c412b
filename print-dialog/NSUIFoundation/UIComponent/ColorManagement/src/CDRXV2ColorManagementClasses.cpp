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

// The initialiser is run for its side effects during static initialisation; the bool merely gives
// it something to initialise, hence maybe_unused. In each line the second argument is the parent
// class. Creation records name wrappers by string, such as "CDRXV2QRVColorPreview" in the option
// dialog, so renaming a class here means changing those strings too, and the compiler will not
// point them out.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2ZELOColorCircle, CDRXV2Control);
    CDRXV2_CONTROL_CLASS(CDRXV2ZELOColorCircleEditTextField, CDRXV2EditTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2ZELOColorCircleStepper, CDRXV2Stepper);
    CDRXV2_CONTROL_CLASS(CDRXV2ZELODefaultButton, CDRXV2DefaultButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ZELOPreview, CDRXV2View);
    CDRXV2_CONTROL_CLASS(CDRXV2InkSwitchTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorBlackSwitchTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2AdvancedColorControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2GlintAdvancedColorControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2ColorControlOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionPopupButton, CDRXV2DataIDRelatedSubMenuPopupButton);
    // Its parent is the class registered just above; classes whose parent is also in this list
    // follow that parent.
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionDynamicPopupButton, CDRXV2ColorControlOptionPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionDialogOpenButton, CDRXV2DialogOpenButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionDialogCloseButton, CDRXV2DialogCloseButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionDialogHelpButton, CDRXV2HelpButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorMatchingMatrix, CDRXV2Matrix);
    CDRXV2_CONTROL_CLASS(CDRXV2AdvancedDisclosure, CDRXV2CheckBox);
    CDRXV2_CONTROL_CLASS(CDRXV2GlintPreviewImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2NORVOColorImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorSyncProfileNameTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2MediaNameTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QRVColorPreview, CDRXV2View);
    CDRXV2_CONTROL_CLASS(CDRXV2QRVColorOriginalPreview, CDRXV2QRVColorPreview);
    // The view classes go into a separate registry, keyed by the class name as text and followed
    // by the parent's name. The name must match the class exactly: for CDRXV2NibZELOPreview it is
    // the same string that its kitClassName returns.
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2NibZELOColorCircle>("CDRXV2NibZELOColorCircle", "Control");
    layouts.add<CDRXV2NibZELOPreview>("CDRXV2NibZELOPreview", "View");
    layouts.add<CDRXV2NibColorOriginalPreview>("CDRXV2NibColorOriginalPreview", "CDRXV2NibColorPreview");
    layouts.add<CDRXV2ColorControlOptionDialogView>("CDRXV2ColorControlOptionDialogView", "CDRXV2PDEDialogView");
    layouts.add<CDRXV2ColorManagementView>("CDRXV2ColorManagementView", "CDRXV2PDEView");
    return true;
}();

} // namespace
