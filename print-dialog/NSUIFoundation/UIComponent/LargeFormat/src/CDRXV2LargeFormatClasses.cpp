// The large-format panes' wrapper and layout classes enter their registries when the framework loads.
#include <calderin/CDRXV2ConnectionIllustrationPreview.h>
#include <calderin/CDRXV2LFPPurposeSettingColorStaticTextField.h>
#include <calderin/CDRXV2LFPV2_MediaControls.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPDEViewController.h>
#include <calderin/CDRXV2LFPV2_RollPaperWidthControls.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(
        name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2ConnectionIllustrationPreview>("CDRXV2ConnectionIllustrationPreview", "CDRXV2ImageView");
    addControl<CDRXV2LFPPurposeSettingColorStaticTextField>(
        "CDRXV2LFPPurposeSettingColorStaticTextField", "CDRXV2TextField");
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2LFPV2_PrintSettingView>("CDRXV2LFPV2_PrintSettingView", "CDRXV2PDEView");
    // The paper and roll-width controls.
    addControl<CDRXV2LFPV2_MediaGroupingPopupButton>(
        "CDRXV2LFPV2_MediaGroupingPopupButton", "CDRXV2MediaGroupingPopupButton");
    addControl<CDRXV2LFPV2_PaperSourcePopupButton>("CDRXV2LFPV2_PaperSourcePopupButton", "CDRXV2PaperSourcePopupButton");
    addControl<CDRXV2PrinterMediaStaticTextField>("CDRXV2PrinterMediaStaticTextField", "CDRXV2TextField");
    addControl<CDRXV2SheetPaperSizeTextField>("CDRXV2SheetPaperSizeTextField", "CDRXV2TextField");
    addControl<CDRXV2MediaGroupingTextField>("CDRXV2MediaGroupingTextField", "CDRXV2TextField");
    addControl<CDRXV2FeedSourceTextField>("CDRXV2FeedSourceTextField", "CDRXV2TextField");
    addControl<CDRXV2AutoPaperSettingCheckBox>("CDRXV2AutoPaperSettingCheckBox", "CDRXV2CheckBox");
    addControl<CDRXV2LFPFeedSourceSwitchForAutoSettingTabView>(
        "CDRXV2LFPFeedSourceSwitchForAutoSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView>(
        "CDRXV2LFPMediaGroupingSwitchForAutoSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPV2_RollPaperWidthPopupButton>(
        "CDRXV2LFPV2_RollPaperWidthPopupButton", "CDRXV2RollPaperWidthPopupButton");
    addControl<CDRXV2LFPPSRollPaperWidthTextField>("CDRXV2LFPPSRollPaperWidthTextField", "CDRXV2RollPaperWidthTextField");
    addControl<CDRXV2LFPPSRollPaperWidthSwitchTabView>("CDRXV2LFPPSRollPaperWidthSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView>(
        "CDRXV2LFPRollPaperWidthSwitchForAutoSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView>(
        "CDRXV2LFPRollPaperWidthSwitchForAutoSettingSizeInfoTabView", "CDRXV2TabView");
    return true;
}();

} // namespace
