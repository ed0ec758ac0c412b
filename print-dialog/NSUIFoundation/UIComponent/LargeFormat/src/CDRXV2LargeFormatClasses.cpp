// The large-format panes' wrapper and layout classes enter their registries when the framework loads.
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>
#include <calderin/CDRXV2LFPPurposeSettingColorStaticTextField.h>
#include <calderin/CDRXV2LFPV2_MediaControls.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>
#include <calderin/CDRXV2LFPV2_RollPaperWidthControls.h>

#include <platform/ui/ClassRegistry.h>

namespace {

// The lambda runs once, while this namespace-scope constant is initialised, and its side effects
// are the purpose; nothing reads the constant, hence maybe_unused. The language sets no order
// between the initialisers of different source files, so these lines must not count on another
// file's registrations having run.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2ConnectionIllustrationPreview, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPurposeSettingColorStaticTextField, CDRXV2TextField);
    auto& layouts = platform::ui::ClassRegistry::shared();
    // Layout views go straight into the class registry with their names as strings. The compiler
    // does not compare those strings with the type, so a rename has to be carried into them by
    // hand.
    layouts.add<CDRXV2LFPV2_PrintSettingView>("CDRXV2LFPV2_PrintSettingView", "CDRXV2PDEView");
    // The paper and roll-width controls.
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2_MediaGroupingPopupButton, CDRXV2MediaGroupingPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2_PaperSourcePopupButton, CDRXV2PaperSourcePopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PrinterMediaStaticTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SheetPaperSizeTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2MediaGroupingTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2FeedSourceTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2AutoPaperSettingCheckBox, CDRXV2CheckBox);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPFeedSourceSwitchForAutoSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView, CDRXV2TabView);
    // The second argument is the class the first one extends: this popup's onCreateFinish, for
    // example, calls that of CDRXV2RollPaperWidthPopupButton. Keep the pair in line with the class
    // declaration.
    CDRXV2_CONTROL_CLASS(CDRXV2LFPV2_RollPaperWidthPopupButton, CDRXV2RollPaperWidthPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPSRollPaperWidthTextField, CDRXV2RollPaperWidthTextField);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPPSRollPaperWidthSwitchTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView, CDRXV2TabView);
    return true;
}();

} // namespace
