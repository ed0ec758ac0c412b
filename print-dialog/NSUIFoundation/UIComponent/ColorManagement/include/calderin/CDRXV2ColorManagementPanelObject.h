// The colour-management pane object. Its own behaviour is the pane's auto-setup summary: the colour
// mode, then the lines of the adjustments or photo corrections that the mode applies, each indented one
// level under it.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2ColorManagementPanelObject : public CDRXV2PDEPanelObject {
public:
    // Nil and -50 when the driver offers none of the pane's options or one of them has no setting code;
    // a line that cannot be built is left out.
    OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary) override;

    // One family rule each: the option's line, or nothing when the colour mode does not apply it.
    OSStatus addColorAdjustmentAndGlintFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addColorAdjustmentFamilyOnColorSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addGlintFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    // Under the Glint mode: the beautiful-skin caption with the camera-correction caption for on or off;
    // -108 without either caption.
    OSStatus addBeautifulSkinSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addColorAdvancedSettingsTitleSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);

private:
    // The colour mode is one of the values; a failed read raises.
    bool isColorMatching(std::initializer_list<std::uint64_t> values);
};
