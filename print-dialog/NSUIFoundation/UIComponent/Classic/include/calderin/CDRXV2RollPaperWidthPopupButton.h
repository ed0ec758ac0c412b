// The roll width ("RoWd"): a popup over the roll-width menu and a text field that shows the current width's
// caption. The large-format panes derive their roll-width controls from these.
#pragma once

#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2TextField.h>

class CDRXV2PrinterStatusDataManager;

// The menu holds every roll width of the driver and is built once, at creation (a driver without any leaves
// it empty); refreshes only select.
// Where the printer reports its roll, ticking "ARot" applies the printer's roll width: that write waits for
// the refresh to end and then refreshes the pane for what it changed, as a click does.
class CDRXV2RollPaperWidthPopupButton : public CDRXV2PopupButton {
public:
    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus updateRollPaperWidthMenu();
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override;
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;

protected:
    // The control's printer-status model when the pane takes replies; none when it does not, or when the
    // driver does not apply the printer's values on a classic pane.
    CDRXV2PrinterStatusDataManager* getPaperSettingStatus() const;

private:
    OSStatus queueRollPaperWidthApplied();
};

// Shows the caption of the current roll width with its first tab as a blank and any further tab removed.
class CDRXV2RollPaperWidthTextField : public CDRXV2TextField {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
};
