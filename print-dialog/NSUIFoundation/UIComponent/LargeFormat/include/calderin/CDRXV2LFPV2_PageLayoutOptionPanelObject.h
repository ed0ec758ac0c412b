// The large-format page-layout option pane: enlargement by side fit, size or output paper, and borderless
// printing. While it is shown it refuses to print a size typed beyond the printer's limits.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_PageLayoutOptionPDEViewController;

class CDRXV2LFPV2_PageLayoutOptionPanelObject : public CDRXV2LFPV2_PDEPanelObject {
public:
    // Shown with a size beyond the limits: the alert says so and the answer is no, whatever the alert
    // answers (the job is not printed and the dialog stays); otherwise the large-format base's answer.
    OSStatus onShouldPrint(SNSPDEPanelObjectShouldPrint* record) override;

    std::uint32_t getSummaryDataType() const override { return 2; }
    // One option of the summary; -50 for a key without a setting code.
    OSStatus addSummaryInfo(std::string_view key, platform::Value& summary, platform::Value& order) override;
    // The line of the enlargement way in force, under the enlargement heading; nothing while it is off.
    OSStatus addExpandPageSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    // The size line: the size type's choice and the resulting percentage or length ("Width (10.50 cm)").
    OSStatus addExpandPageSummaryInfoByDataValueWithIndent(
        std::string_view key, platform::Value& summary, platform::Value* order, std::int64_t indent);
    // Only while borderless printing is on.
    OSStatus addExpandMarginSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    CDRXV2LFPV2_PageLayoutOptionPDEViewController* getLFPV2PageLayoutOptionPDEViewController() const;

private:
    // The over-limit alert; -50 when it cannot be shown.
    OSStatus showOverPrintableSizeAlert();
};
