// Base of the large-format pane objects (print setting, page layout, extension setting). It names the
// three panes' types and kinds, builds the summary from the driver's summary options through one hook per
// option, asks the printer for its status the first time a pane shows, records why the controls are
// refreshed after a status poll, keeps "OSOr" in step with the page layout while shown and hands the
// layout's float window to every dialog. Main thread only.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

#include <cstdint>
#include <string_view>

class CDRXV2PDEDialogView;

class CDRXV2LFPV2_PDEPanelObject : public CDRXV2PDEPanelObject {
public:
    // Why the status controls are refreshed (read by them through getPrinterStatusReplyUpdateControlReason).
    enum : std::int32_t {
        kReasonOrdinary = 0,
        kReasonStatusReplied = 2,
        kReasonUpdateStopped = 3,
    };

    // The machine plug-in type of a large-format pane identifier (20 print setting, 21 page layout, 22
    // extension setting, also for their "PS_" forms); 0 for any other identifier.
    static std::uint32_t largeFormatPaneType(std::string_view paneIdentifier);
    // The kind word of a large-format type ("LNwPrStg" for 20); empty outside 20 to 22.
    static std::optional<std::string_view> largeFormatKindWord(std::uint32_t machinePluginType);

    OSStatus onWillShow(SNSPDEPanelObjectWillShow* record) override;
    OSStatus onShouldHide(SNSPDEPanelObjectShouldHide* record) override;
    OSStatus onGetSummaryInfo(SNSPDEPanelObjectGetSummaryInfo* record) override;

    std::uint32_t getMachinePluginType() const override;
    bool isLargeFormatPanelObject() const override { return true; }
    std::optional<std::string_view> getPanelKindCode() const override;

    // Every dialog is also given the layout's float window.
    OSStatus setUpDialogViewToActionControl(
        CDRXV2PDEDialogView* dialogView, CDRXV2PDEDialogView* parentDialogView) override;
    // Hands the layout's float window (none when it has none) to the dialog's controller.
    OSStatus setupFloatWindowControllerToControl(CDRXV2PDEDialogView* dialogView);
    using CDRXV2PDEPanelObject::setupFloatWindowControllerToControl;

    // The summary options of the pane's summary type, each through addSummaryInfo; "NVIJUI_Vers" skipped.
    // -50 and no summary for an empty option list or when a hook fails.
    OSStatus getSummaryInfoDictionary(platform::Value& outSummary) override;
    // Hook for one summary option: -50 here, so a pane without one has no summary.
    virtual OSStatus addSummaryInfo(std::string_view optionKey, platform::Value& summary, platform::Value& order);
    // The summary type the settings model lists options for: 0 here, 1 to 3 for the panes.
    virtual std::uint32_t getSummaryDataType() const { return 0; }

    // One tick of the 0.1-second timer: "OSOr" follows the page orientation and pages per sheet.
    OSStatus updateOSControls() override { return updateSheetOrientationSetting(); }
    void oSControlTimerFireMethod() { updateOSControls(); }

protected:
    bool isStopStatusReplyTimerOnPrint() const override { return true; }
    // A finished poll's reason: 2 for a new reply, 0 for a stopped queue, a time-out or an offline printer.
    void willShowPrinterStatusResult(std::int32_t result) override;
};
