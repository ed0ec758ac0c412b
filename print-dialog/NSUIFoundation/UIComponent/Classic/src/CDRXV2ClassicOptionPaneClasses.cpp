// The classes of the expand-margin, extension-setting, page-layout option, paper-configuration and
// roll-paper option panes enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2DefaultButton.h>
#include <calderin/CDRXV2ExpandMarginPDEViewController.h>
#include <calderin/CDRXV2ExtensionSettingPDEViewController.h>
#include <calderin/CDRXV2MarginAlertTextField.h>
#include <calderin/CDRXV2PageLayoutOptionPDEViewController.h>
#include <calderin/CDRXV2PaperConfigurationPDEViewController.h>
#include <calderin/CDRXV2RollPaperOptionPDEViewController.h>
#include <calderin/CDRXV2RollPaperWidthPopupButton.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2MarginAlertTextField>("CDRXV2MarginAlertTextField", "CDRXV2MessageTextField");
    addControl<CDRXV2ExpandMarginSettingTabView>("CDRXV2ExpandMarginSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2HDDOptionTabView>("CDRXV2HDDOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2DefaultButton>("CDRXV2DefaultButton", "CDRXV2Button");
    addControl<CDRXV2RollPaperWidthPopupButton>("CDRXV2RollPaperWidthPopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2RollPaperWidthTextField>("CDRXV2RollPaperWidthTextField", "CDRXV2TextField");
    addControl<CDRXV2RollPaperOptionEntireTabView>("CDRXV2RollPaperOptionEntireTabView", "CDRXV2TabView");
    addControl<CDRXV2RollPaperOptionPaperSourceTabView>("CDRXV2RollPaperOptionPaperSourceTabView", "CDRXV2TabView");
    addControl<CDRXV2RollPaperOptionTabView>("CDRXV2RollPaperOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2RollPaperOptionTitleTextField>("CDRXV2RollPaperOptionTitleTextField", "CDRXV2TextField");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2ExpandMarginView>("CDRXV2ExpandMarginView", "CDRXV2PDEView");
    layouts.add<CDRXV2ExtensionSettingView>("CDRXV2ExtensionSettingView", "CDRXV2PDEView");
    layouts.add<CDRXV2PageLayoutOptionView>("CDRXV2PageLayoutOptionView", "CDRXV2PDEView");
    layouts.add<CDRXV2PaperConfigurationView>("CDRXV2PaperConfigurationView", "CDRXV2PDEView");
    layouts.add<CDRXV2RollPaperOptionView>("CDRXV2RollPaperOptionView", "CDRXV2PDEView");
    return true;
}();

} // namespace
