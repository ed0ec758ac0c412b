// Base of the large-format pane objects. Its own type, kind, view, summary and printer-status handling come
// with the large-format panes; until then it stops its printer-status update before printing and when the
// print window closes.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2LFPV2_PDEPanelObject : public CDRXV2PDEPanelObject {
protected:
    bool isStopStatusReplyTimerOnPrint() const override { return true; }
};
