// The status icon beside the status button: the connected picture after a reply, the stop alert icon
// (whose float window says why) when the last exchange failed, nothing while an update runs or after
// the user stopped one.
#pragma once

#include <calderin/CDRXV2SystemIconImageView.h>

#include <optional>
#include <string>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PDEViewController;

class CDRXV2PrinterStatusDisconnectedAlertIconImageView : public CDRXV2SystemIconImageView {
public:
    // The base's float window, saying nothing until a failure is shown.
    OSStatus createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The text of the failed exchange's error condition (2, 3 or 4); none for another condition or when
    // the text is missing.
    std::optional<std::string> getDisconnectedAlertMessageString() const;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PDEViewController* getLFPV2PrintSettingPDEViewController() const;
};
