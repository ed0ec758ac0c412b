// The large-format output-size classes enter the wrapper and layout class registries when the framework
// loads.
#include <calderin/CDRXV2OutputPaperSizePopupButton.h>
#include <calderin/CDRXV2OutputSizeDialog.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2PaperSizeInfoControls.h>
#include <calderin/CDRXV2SizeEditControls.h>

#include <platform/ui/ClassRegistry.h>

namespace {

// Initialising this constant runs the registrations as a side effect; the value true only gives
// the lambda something to return.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSizeSettingPopupButton, CDRXV2DialogOpenPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSizeSwitchTabView, CDRXV2TabView);
    // The dialog's tag table names this class, like the help button and the size fields, by a
    // string, so a rename has to be made there as well.
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSizeDialogCloseButton, CDRXV2DialogCloseButton);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSizeDialogHelpButton, CDRXV2HelpButton);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputPaperSizePopupButton, CDRXV2PopupButton);
    // This text field is itself the base of the next three, which name it as their second
    // argument.
    CDRXV2_CONTROL_CLASS(CDRXV2InputPaperSizeTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputPaperSizeTextField, CDRXV2InputPaperSizeTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputPaperSizeFY17UITextField, CDRXV2InputPaperSizeTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputPaperSizeTitleTextField, CDRXV2InputPaperSizeTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2ZoomPaperSizeTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2ZoomPaperSizeUnitTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperSizeInfoArrowImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2SizePercentageEditTextField, CDRXV2EditTextField);
    // Width and height build on the percentage field, and the dialog's limit check relies on it:
    // it passes the percentage class name for whichever of the three fields is active.
    CDRXV2_CONTROL_CLASS(CDRXV2SizeWidthEditTextField, CDRXV2SizePercentageEditTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SizeHeightEditTextField, CDRXV2SizePercentageEditTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SizePercentageStepper, CDRXV2Stepper);
    CDRXV2_CONTROL_CLASS(CDRXV2SizeLengthUnitTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SizeWidthUnitTextField, CDRXV2SizeLengthUnitTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SizeHeightUnitTextField, CDRXV2SizeLengthUnitTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SizePercentageUnitTextField, CDRXV2TextField);
    // Both names are plain strings that the compiler does not check against the view's type.
    platform::ui::ClassRegistry::shared().add<CDRXV2OutputSizeDialogView>(
        "CDRXV2OutputSizeDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
