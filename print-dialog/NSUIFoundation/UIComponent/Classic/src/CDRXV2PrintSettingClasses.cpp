// The print-setting pane's classes enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2FY07PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingControls.h>
#include <calderin/CDRXV2PrintSettingTabViews.h>
#include <calderin/CDRXV2SmallPrintPrintSettingPDEViewController.h>

#include <platform/ui/ClassRegistry.h>

namespace {

template <class T> void addControl(const char* name, const char* base)
{
    CDRXV2Control::registerControlClass(name, base, [] { return platform::Ref<CDRXV2Control>(platform::makeRef<T>()); });
}

[[maybe_unused]] const bool registered = [] {
    addControl<CDRXV2MediaPopupButton>("CDRXV2MediaPopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2MediaGroupingPopupButton>("CDRXV2MediaGroupingPopupButton", "CDRXV2SubMenuPopupButton");
    addControl<CDRXV2PaperSourcePopupButton>("CDRXV2PaperSourcePopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2DisplayAlwaysPaperSourcePopupButton>(
        "CDRXV2DisplayAlwaysPaperSourcePopupButton", "CDRXV2PaperSourcePopupButton");
    addControl<CDRXV2FeedSourcePopupButton>("CDRXV2FeedSourcePopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2ManualPresetPopupButton>("CDRXV2ManualPresetPopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2ModeSelectPopupButton>("CDRXV2ModeSelectPopupButton", "CDRXV2PopupButton");
    addControl<CDRXV2PaperSourceTextField>("CDRXV2PaperSourceTextField", "CDRXV2TextField");
    addControl<CDRXV2InkSelectorTextField>("CDRXV2InkSelectorTextField", "CDRXV2TextField");
    addControl<CDRXV2SelectBlackInkTextField>("CDRXV2SelectBlackInkTextField", "CDRXV2TextField");
    addControl<CDRXV2QualityLevel1TextField>("CDRXV2QualityLevel1TextField", "CDRXV2TextField");
    addControl<CDRXV2QualityLevel2TextField>("CDRXV2QualityLevel2TextField", "CDRXV2TextField");
    addControl<CDRXV2QualityLevel3TextField>("CDRXV2QualityLevel3TextField", "CDRXV2TextField");
    addControl<CDRXV2QualityLevel4TextField>("CDRXV2QualityLevel4TextField", "CDRXV2TextField");
    addControl<CDRXV2QualityLevel5TextField>("CDRXV2QualityLevel5TextField", "CDRXV2TextField");
    addControl<CDRXV2QualityImageView>("CDRXV2QualityImageView", "CDRXV2ImageView");
    addControl<CDRXV2AutoPrioritySlider>("CDRXV2AutoPrioritySlider", "CDRXV2Slider");
    addControl<CDRXV2ClearInkCheckBox>("CDRXV2ClearInkCheckBox", "CDRXV2CheckBox");
    addControl<CDRXV2ColorControlOptionCombinedPopupButton>(
        "CDRXV2ColorControlOptionCombinedPopupButton", "CDRXV2ColorControlOptionPopupButton");

    addControl<CDRXV2PrintSettingSwitchTabView>("CDRXV2PrintSettingSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2ModeOptionTabView>("CDRXV2ModeOptionTabView", "CDRXV2TabView");
    addControl<CDRXV2AdvancedSettingTabView>("CDRXV2AdvancedSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2PrintSettingInkSwitchTabView>("CDRXV2PrintSettingInkSwitchTabView", "CDRXV2TabView");
    addControl<CDRXV2PrintSettingDisableTabView>("CDRXV2PrintSettingDisableTabView", "CDRXV2TabView");
    addControl<CDRXV2AdvancedGrayscaleControlTabView>("CDRXV2AdvancedGrayscaleControlTabView", "CDRXV2TabView");
    addControl<CDRXV2PrintSettingTabView>("CDRXV2PrintSettingTabView", "CDRXV2TabView");
    addControl<CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView>(
        "CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView", "CDRXV2SystemIconImageView");
    addControl<CDRXV2PrintSettingPaneResizingMessageTextField>(
        "CDRXV2PrintSettingPaneResizingMessageTextField", "CDRXV2PaneResizingMessageTextField");

    addControl<CDRXV2PrintSettingSwitchSegmentedControl>(
        "CDRXV2PrintSettingSwitchSegmentedControl", "CDRXV2SegmentedControl");
    addControl<CDRXV2ColorOptionPreview>("CDRXV2ColorOptionPreview", "CDRXV2ImageView");
    addControl<CDRXV2SmallPrintMarginTabView>("CDRXV2SmallPrintMarginTabView", "CDRXV2TabView");

    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2FY07PrintSettingView>("CDRXV2FY07PrintSettingView", "CDRXV2PrintSettingView");
    layouts.add<CDRXV2SmallPrintPrintSettingView>("CDRXV2SmallPrintPrintSettingView", "CDRXV2PrintSettingView");
    return true;
}();

} // namespace
