// The print-setting pane, the driver's main pane: it stops its printer-status update when printing goes
// ahead and when the print window closes, hides the printer-status dialog with the pane, and gives the print dialog
// the auto-setup summary of the whole job. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2PaperSettingInfoPrinterStatusDataManager;

class CDRXV2PrintSettingPanelObject : public CDRXV2PDEPanelObject {
public:
    OSStatus onShouldHide(SNSPDEPanelObjectShouldHide* record) override;

    // Nil (and -50) on any failure: no partial summary is handed out.
    OSStatus getAutoSetupSummaryInfoDictionary(platform::Value& outSummary) override;
    OSStatus addFeedSourceSummaryInfoByDataValue(std::string_view key, platform::Value& summary, platform::Value* order);
    OSStatus addBorderlessFamilySummaryInfoByDataValue(
        std::string_view key, platform::Value& summary, platform::Value* order);

    // None when the pane has no status manager or one of another class.
    CDRXV2PaperSettingInfoPrinterStatusDataManager* getPaperSettingInfoPrinterStatusDataManager() const;

protected:
    bool isStopStatusReplyTimerOnPrint() const override { return true; }
};
