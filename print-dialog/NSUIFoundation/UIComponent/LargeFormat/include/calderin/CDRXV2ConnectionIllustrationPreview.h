// The connection picture of the large-format print-setting pane: a neutral picture, one for a status
// reply that has just arrived and one for a printer that cannot be reached, whose float window then says
// why.
#pragma once

#include <calderin/CDRXV2ImageView.h>

#include <optional>
#include <string>

class CDRXV2LFPV2_PrintSettingPanelObject;
class CDRXV2PDEViewController;

class CDRXV2ConnectionIllustrationPreview : public CDRXV2ImageView {
public:
    // The base's float window, its message cleared.
    OSStatus createFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override;
    // The picture of the connection state; the view is always shown once refreshed.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // The text of the status request's error condition (queue stopped, timeout, failure), empty for any
    // other condition; none when the text cannot be found.
    std::optional<std::string> getDisconnectedAlertMessageString() const;
    // None when the pane is not the large-format print-setting pane.
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
    CDRXV2PDEViewController* getLFPV2PrintSettingPDEViewController() const;
};
