// What the large-format panes' controllers share: the nib views they know by class and the refresh after
// a printer-status reply.
#pragma once

#include <calderin/CDRXV2ControlRecords.h>
#include <calderin/CDRXV2Exception.h>

namespace platform::ui {
class View;
}
class CDRXV2PDEViewController;

class UDRXV2LFPV2Pane {
public:
    // A nib paper picture gets `paperPaneID` and its wrapper, a nib printer picture `printerPaneID`, a
    // progress indicator `spinnerPaneID` and the status spinner; no for any other view.
    static bool fillNSViewCreationData(platform::ui::View* view, SNSControlCreationData& record,
        std::int32_t paperPaneID, std::int32_t printerPaneID, std::int32_t spinnerPaneID);
    // Every control of the pane refreshed (reason 1) when the pane takes status replies; nothing otherwise.
    static OSStatus updateWithPrinterStatusReply(CDRXV2PDEViewController& controller);
};
