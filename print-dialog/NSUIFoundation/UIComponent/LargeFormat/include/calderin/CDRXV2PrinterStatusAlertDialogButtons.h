// The three buttons of the printer-status alert dialog. Apply and Cancel show when a printer value can
// be applied, OK alone otherwise; each marks the status as retrieved for the pane's status controls.
#pragma once

#include <calderin/CDRXV2DialogCancelButton.h>
#include <calderin/CDRXV2DialogCloseButton.h>

class CDRXV2LFPV2_PrintSettingPanelObject;

// Applies every printer value that differs from the settings and closes, keeping them.
class CDRXV2PrinterStatusAlertDialogApplyButton : public CDRXV2DialogCloseButton {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
};

// Closes and writes back the settings the dialog opened with, the values applied before it included.
class CDRXV2PrinterStatusAlertDialogCancelButton : public CDRXV2DialogCancelButton {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
};

// Shown when nothing can be applied; applies what there is and then closes as Cancel does, so the
// settings end as the dialog found them.
class CDRXV2PrinterStatusAlertDialogOKButton : public CDRXV2DialogCancelButton {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    CDRXV2LFPV2_PrintSettingPanelObject* getLFPV2PrintSettingPanelObject() const;
};
