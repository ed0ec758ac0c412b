// The print-setting pane's classes enter the wrapper and layout class registries when the framework loads.
#include <calderin/CDRXV2FY07PrintSettingPDEViewController.h>
#include <calderin/CDRXV2PrintSettingControls.h>
#include <calderin/CDRXV2PrintSettingTabViews.h>
#include <calderin/CDRXV2SmallPrintPrintSettingPDEViewController.h>

#include <platform/ui/ClassRegistry.h>

namespace {

// The initialiser's call does the registering; the bool has no reader. The pane's tag tables name
// these classes as strings, such as "CDRXV2MediaPopupButton" for tag 2, so a class renamed or
// dropped here has to be changed there as well.
[[maybe_unused]] const bool registered = [] {
    CDRXV2_CONTROL_CLASS(CDRXV2MediaPopupButton, CDRXV2PopupButton);
    // Unlike the plain media popup it descends from the submenu popup, since its media items can
    // sit inside group items.
    CDRXV2_CONTROL_CLASS(CDRXV2MediaGroupingPopupButton, CDRXV2SubMenuPopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperSourcePopupButton, CDRXV2PopupButton);
    // Its parent is the paper source popup above, not the plain popup, matching the C++ class,
    // whose methods call that parent's.
    CDRXV2_CONTROL_CLASS(CDRXV2DisplayAlwaysPaperSourcePopupButton, CDRXV2PaperSourcePopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2FeedSourcePopupButton, CDRXV2PopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ManualPresetPopupButton, CDRXV2PopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2ModeSelectPopupButton, CDRXV2PopupButton);
    CDRXV2_CONTROL_CLASS(CDRXV2PaperSourceTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2InkSelectorTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2SelectBlackInkTextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityLevel1TextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityLevel2TextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityLevel3TextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityLevel4TextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityLevel5TextField, CDRXV2TextField);
    CDRXV2_CONTROL_CLASS(CDRXV2QualityImageView, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2AutoPrioritySlider, CDRXV2Slider);
    CDRXV2_CONTROL_CLASS(CDRXV2ClearInkCheckBox, CDRXV2CheckBox);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorControlOptionCombinedPopupButton, CDRXV2ColorControlOptionPopupButton);

    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingSwitchTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2ModeOptionTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2AdvancedSettingTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingInkSwitchTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingDisableTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2AdvancedGrayscaleControlTabView, CDRXV2TabView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingTabView, CDRXV2TabView);
    // The parent matters to callers: the pane controller looks for tag 49 as a kind of
    // CDRXV2SystemIconImageView before giving it a floating window, and this entry names that
    // parent.
    CDRXV2_CONTROL_CLASS(CDRXV2MediaTypeAlertForAutoSettingWithMediaNameSystemIconImageView, CDRXV2SystemIconImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingPaneResizingMessageTextField, CDRXV2PaneResizingMessageTextField);

    CDRXV2_CONTROL_CLASS(CDRXV2PrintSettingSwitchSegmentedControl, CDRXV2SegmentedControl);
    CDRXV2_CONTROL_CLASS(CDRXV2ColorOptionPreview, CDRXV2ImageView);
    CDRXV2_CONTROL_CLASS(CDRXV2SmallPrintMarginTabView, CDRXV2TabView);

    // Wrapper classes and view layouts live in separate registries. Here the type, its name and
    // the parent's name are given separately, so the strings must be kept in step with the type by
    // hand; a misspelt one still compiles.
    auto& layouts = platform::ui::ClassRegistry::shared();
    layouts.add<CDRXV2FY07PrintSettingView>("CDRXV2FY07PrintSettingView", "CDRXV2PrintSettingView");
    layouts.add<CDRXV2SmallPrintPrintSettingView>("CDRXV2SmallPrintPrintSettingView", "CDRXV2PrintSettingView");
    return true;
}();

} // namespace
