// The output-bin and double-sided panes' classes enter the wrapper and layout class registries when the
// framework loads.
#include <calderin/CDRXV2DoubleSidePrintControls.h>
#include <calderin/CDRXV2DoubleSidePrintView.h>
#include <calderin/CDRXV2OutputBinControls.h>
#include <calderin/CDRXV2OutputBinView.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2OutputBinPrinterPreviewImageView>("CDRXV2OutputBinPrinterPreviewImageView", "CDRXV2ImageView");
    addControl<CDRXV2OutputBinOutputPreviewImageView>("CDRXV2OutputBinOutputPreviewImageView", "CDRXV2ImageView");
    addControl<CDRXV2OutputBinPreviewAreaBox>("CDRXV2OutputBinPreviewAreaBox", "CDRXV2Box");
    addControl<CDRXV2OutputBinIconPreviewDisclosure>("CDRXV2OutputBinIconPreviewDisclosure", "CDRXV2CheckBox");
    addControl<CDRXV2OutputBinOutputBinPopUpButton>("CDRXV2OutputBinOutputBinPopUpButton", "CDRXV2PopupButton");
    addControl<CDRXV2DoubleSideSettingTabView>("CDRXV2DoubleSideSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2OutputSettingTabView>("CDRXV2OutputSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2DoubleSideAdvancedControlTabView>("CDRXV2DoubleSideAdvancedControlTabView", "CDRXV2TabView");
    addControl<CDRXV2FaceDownAdvancedControlTabView>("CDRXV2FaceDownAdvancedControlTabView", "CDRXV2TabView");
    addControl<CDRXV2OutputOptionTabView>("CDRXV2OutputOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2DoubleSidePrintDensitySlider>("CDRXV2DoubleSidePrintDensitySlider", "CDRXV2Slider");
    addControl<CDRXV2DoubleSidePrintDensityEditTextField>(
        "CDRXV2DoubleSidePrintDensityEditTextField", "CDRXV2EditTextField");
    addControl<CDRXV2DoubleSidePrintDensityUnitTextField>("CDRXV2DoubleSidePrintDensityUnitTextField", "CDRXV2TextField");
    addControl<CDRXV2FaceDownCheckBox>("CDRXV2FaceDownCheckBox", "CDRXV2CheckBox");
    addControl<CDRXV2DocTypeIconPopupButton>("CDRXV2DocTypeIconPopupButton", "CDRXV2PopupButton");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2OutputBinView>("CDRXV2OutputBinView", "CDRXV2PDEView");
    layouts.add<CDRXV2DoubleSidePrintView>("CDRXV2DoubleSidePrintView", "CDRXV2PDEView");
    return true;
}();

} // namespace
