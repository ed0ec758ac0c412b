// The large-format output-size classes enter the wrapper and layout class registries when the framework
// loads.
#include <calderin/CDRXV2OutputPaperSizePopupButton.h>
#include <calderin/CDRXV2OutputSizeDialog.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2PaperSizeInfoControls.h>
#include <calderin/CDRXV2SizeEditControls.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2OutputSizeSettingPopupButton>("CDRXV2OutputSizeSettingPopupButton", "CDRXV2DialogOpenPopupButton");
    addControl<CDRXV2OutputSizeSwitchTabView>("CDRXV2OutputSizeSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2OutputSizeDialogCloseButton>("CDRXV2OutputSizeDialogCloseButton", "CDRXV2DialogCloseButton");
    addControl<CDRXV2OutputSizeDialogHelpButton>("CDRXV2OutputSizeDialogHelpButton", "CDRXV2HelpButton");
    addControl<CDRXV2OutputPaperSizePopupButton>("CDRXV2OutputPaperSizePopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2InputPaperSizeTextField>("CDRXV2InputPaperSizeTextField", "CDRXV2TextField");
    addControl<CDRXV2OutputPaperSizeTextField>("CDRXV2OutputPaperSizeTextField", "CDRXV2InputPaperSizeTextField");
    addControl<CDRXV2OutputPaperSizeFY17UITextField>(
        "CDRXV2OutputPaperSizeFY17UITextField", "CDRXV2InputPaperSizeTextField");
    addControl<CDRXV2OutputPaperSizeTitleTextField>(
        "CDRXV2OutputPaperSizeTitleTextField", "CDRXV2InputPaperSizeTextField");
    addControl<CDRXV2ZoomPaperSizeTextField>("CDRXV2ZoomPaperSizeTextField", "CDRXV2TextField");
    addControl<CDRXV2ZoomPaperSizeUnitTextField>("CDRXV2ZoomPaperSizeUnitTextField", "CDRXV2TextField");
    addControl<CDRXV2PaperSizeInfoArrowImageView>("CDRXV2PaperSizeInfoArrowImageView", "CDRXV2ImageView");
    addControl<CDRXV2SizePercentageEditTextField>("CDRXV2SizePercentageEditTextField", "CDRXV2EditTextField");
    addControl<CDRXV2SizeWidthEditTextField>("CDRXV2SizeWidthEditTextField", "CDRXV2SizePercentageEditTextField");
    addControl<CDRXV2SizeHeightEditTextField>("CDRXV2SizeHeightEditTextField", "CDRXV2SizePercentageEditTextField");
    addControl<CDRXV2SizePercentageStepper>("CDRXV2SizePercentageStepper", "CDRXV2Stepper");
    addControl<CDRXV2SizeLengthUnitTextField>("CDRXV2SizeLengthUnitTextField", "CDRXV2TextField");
    addControl<CDRXV2SizeWidthUnitTextField>("CDRXV2SizeWidthUnitTextField", "CDRXV2SizeLengthUnitTextField");
    addControl<CDRXV2SizeHeightUnitTextField>("CDRXV2SizeHeightUnitTextField", "CDRXV2SizeLengthUnitTextField");
    addControl<CDRXV2SizePercentageUnitTextField>("CDRXV2SizePercentageUnitTextField", "CDRXV2TextField");
    platform::ui::ClassRegistry::shared().add<CDRXV2OutputSizeDialogView>(
        "CDRXV2OutputSizeDialogView", "CDRXV2PDEDialogView");
    return true;
}();

} // namespace
