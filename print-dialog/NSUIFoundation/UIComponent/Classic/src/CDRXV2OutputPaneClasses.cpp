// The output-bin and double-sided panes' classes enter the wrapper and layout class registries when the
// framework loads.
#include <calderin/CDRXV2DoubleSidePrintControls.h>
#include <calderin/CDRXV2DoubleSidePrintView.h>
#include <calderin/CDRXV2OutputBinControls.h>
#include <calderin/CDRXV2OutputBinView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

// The lambda is called on the spot during static initialisation, and the constant exists only to
// carry that call, so nothing reads it and maybe_unused keeps the compiler quiet. The language
// sets no order against initialisers in other source files, so a step added here can't count on
// theirs having run.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2OutputBinPrinterPreviewImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputBinOutputPreviewImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputBinPreviewAreaBox, CDRXV2Box);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputBinIconPreviewDisclosure, CDRXV2CheckBox);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputBinOutputBinPopUpButton, CDRXV2PopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2DoubleSideSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2DoubleSideAdvancedControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2FaceDownAdvancedControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2OutputOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2DoubleSidePrintDensitySlider, CDRXV2Slider);
    CDRXV2_CONTROL_CLASS(CDRXV2DoubleSidePrintDensityEditTextField, CDRXV2EditTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2DoubleSidePrintDensityUnitTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2FaceDownCheckBox, CDRXV2CheckBox);
    CDRXV2_CONTROL_CLASS(CDRXV2DocTypeIconPopupButton, CDRXV2PopupButton);
    // Layout classes go to a separate registry and name their parent as a string, which the
    // compiler does not check against the C++ type in the angle brackets.
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2OutputBinView>("CDRXV2OutputBinView", "CDRXV2PDEView");
    layouts.add<CDRXV2DoubleSidePrintView>("CDRXV2DoubleSidePrintView", "CDRXV2PDEView");
    return true;
}();

} // namespace
