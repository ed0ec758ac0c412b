// The double-sided printing pane. For printers that print booklets ("Bklt") it keeps the printed sheet's
// orientation ("OSOr") in step with the page format every 0.1 second while shown; hiding the pane or
// closing the print window stops that (the base).
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/UDRXV2DataTranslation.h>

class CDRXV2DoubleSidePrintPanelObject : public CDRXV2PDEPanelObject {
public:
    OSStatus onWillShow(SNSPDEPanelObjectWillShow* record) override;
    OSStatus updateOSControls() override { return updateSheetOrientationSetting(); }
    // The lines of the double-sided and face-down settings the driver lists, each family only while its
    // mode is on; -50 and none when it lists none or names a key without a setting code. A line that
    // cannot be made is left out.
    OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary) override;
    // Only while double-sided printing is on; "IkDt" and "DrTm" one level in. The booklet lines need
    // booklet printing on (-50 and no line otherwise).
    OSStatus addDoubleSidePrintFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    // Only while face-down output is on and double-sided printing off; "FDID" and "FDDr" one level in.
    OSStatus addFaceDownPrintFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);
    // The advanced settings' heading while either mode is on.
    OSStatus addOutputAdvancedSettingsTitleSummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);

private:
    // The setting reads 1; an unreadable one counts as no.
    bool isOn(DataID dataID);
};
