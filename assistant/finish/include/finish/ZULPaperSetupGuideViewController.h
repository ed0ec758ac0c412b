// The paper setup guide: numbered HTML pages on loading paper, between the print-queue page and the ink
// charge. A medium without such pages skips it.
#pragma once

#include <connect/ZULPanelGuidePages.h>

#include <torvane/ZULMultiPageWebViewController.h>

class ZULPaperSetupGuideViewController : public ZULPanelGuidePage<ZULMultiPageWebViewController> {
public:
    static constexpr const char* pagePrefix = "paper_";

    ZULPaperSetupGuideViewController()
        : ZULPanelGuidePage({ pagePrefix, -1, "HardwareSetup", false, false, true, nullptr, true })
    {
    }

    bool isSkipView() override;
    // Back on the first inner page only when the print-queue page was kept for it.
    bool canGoPrevious() override;
    bool canSkip() override { return !isLastPage(); }
    bool canCancel() override { return false; }
    unsigned nextSequence() override { return 59; }
};
