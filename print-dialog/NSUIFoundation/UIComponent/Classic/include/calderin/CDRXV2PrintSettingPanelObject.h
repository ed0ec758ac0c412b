// The print-setting pane. Its own settings, views and handlers come with the classic panes; until then it is
// the base pane, which stops its printer-status update before printing and when the print window closes.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2PrintSettingPanelObject : public CDRXV2PDEPanelObject {
protected:
    bool isStopStatusReplyTimerOnPrint() const override { return true; }
};
