// The large-format print-setting pane object: its summary (summary type 1) with the per-option rules:
// colour settings under one heading, the purpose only in purpose mode, media through the automatic
// media switch, feed source and roll width only where the paper path has them, and the output size.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_PrintSettingPanelObject : public CDRXV2LFPV2_PDEPanelObject {
public:
    std::uint32_t getSummaryDataType() const override { return 1; }
    OSStatus addSummaryInfo(std::string_view optionKey, platform::Value& summary, platform::Value& order) override;

    OSStatus addRollPaperWidthSettingsSummaryInfoByDataValue(
        std::string_view optionKey, platform::Value& summary, platform::Value& order);
    OSStatus addColorSettingsSummaryInfoByDataValue(
        std::string_view optionKey, platform::Value& summary, platform::Value& order);
    OSStatus addFeedSourceSettingsSummaryInfoByDataValue(
        std::string_view optionKey, platform::Value& summary, platform::Value& order);
    OSStatus addOutputSettingSummaryInfoByDataValue(
        std::string_view optionKey, platform::Value& summary, platform::Value& order);
    OSStatus addOutputSizeSettingInfoByDataValueWithIndent(
        std::string_view optionKey, platform::Value& summary, platform::Value& order, std::int64_t indent);
    OSStatus addMediaSettingsSummaryInfoByDataValue(
        std::string_view optionKey, platform::Value& summary, platform::Value& order);
};
