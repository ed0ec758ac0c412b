// The large-format extension-setting pane: roll-paper options, paper configuration, the hard-disk option
// and the borderless expansion, each group of the summary under its own heading.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_ExtensionSettingPanelObject : public CDRXV2LFPV2_PDEPanelObject {
public:
    std::uint32_t getSummaryDataType() const override { return 3; }
    // One option of the summary; -50 for a key without a setting code. The roll-paper, paper-configuration
    // and hard-disk lines fail quietly (the line is missing); a failing expansion line fails the summary.
    OSStatus addSummaryInfo(std::string_view key, platform::Value& summary, platform::Value& order) override;
    // Only while the paper source or the feed source is a roll's.
    OSStatus addRollPaperOptionSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addPaperConfigurationSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    // The line titled with its unit ("    Drying Time (sec)"); nothing when the setting allows no value.
    OSStatus addPaperConfigurationSummaryInfoByDataValueWithIndent(
        std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent);
    // Only while the hard-disk unit counts as fitted.
    OSStatus addHDDSettingSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    // Only while the borderless expansion allows a value.
    OSStatus addExpandMarginSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);

    // The group's heading (an empty value) just before the line added last, once per summary.
    static void addSummaryGroupHeading(platform::Value& summary, platform::Value* order, const std::string& heading);
    // The localized title of the heading key; -108 when it has none.
    OSStatus addSummaryGroupHeadingByKey(std::string_view headingKey, platform::Value& summary, platform::Value* order);
};
