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

// The lambda is called at once to initialize a namespace-scope constant, so the registrations run
// during static initialization and no other code has to call them. The constant is not read
// afterwards, hence the maybe_unused mark. C++ leaves the order of such initializers across source
// files open, so no step here may count on classes that another file registers the same way.
[[maybe_unused]] const bool registered = [] {
    // The second argument names the C++ base class, as CDRXV2TextField is for
    // CDRXV2RollPaperWidthTextField. A class given another base in its header needs its line here
    // changed too.
    CDRXV2_CONTROL_CLASS(CDRXV2MarginAlertTextField, CDRXV2MessageTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2ExpandMarginSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2HDDOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2DefaultButton, CDRXV2Button);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperWidthPopupButton, CDRXV2PopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperWidthTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperOptionEntireTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperOptionPaperSourceTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2RollPaperOptionTitleTextField, CDRXV2TextField);
    auto& layouts = platform::ui::ClassRegistry::shared();
    // The layout names are plain strings that the compiler does not compare with the template
    // argument, so a renamed view class needs both changed.
    layouts.add<CDRXV2ExpandMarginView>("CDRXV2ExpandMarginView", "CDRXV2PDEView");
    layouts.add<CDRXV2ExtensionSettingView>("CDRXV2ExtensionSettingView", "CDRXV2PDEView");
    layouts.add<CDRXV2PageLayoutOptionView>("CDRXV2PageLayoutOptionView", "CDRXV2PDEView");
    layouts.add<CDRXV2PaperConfigurationView>("CDRXV2PaperConfigurationView", "CDRXV2PDEView");
    layouts.add<CDRXV2RollPaperOptionView>("CDRXV2RollPaperOptionView", "CDRXV2PDEView");
    return true;
}();

} // namespace
