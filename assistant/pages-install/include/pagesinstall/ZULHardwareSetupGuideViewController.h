// Page 10: the printer's hardware set-up guide of the medium, as numbered HTML pages ("setup_00.htm" on)
// turned with Next and Back. A medium without a guide for the language passes straight on.
#pragma once

#include <torvane/ZULAdvancedMultiPageWebViewController.h>

class ZULHardwareSetupGuideViewController : public ZULAdvancedMultiPageWebViewController {
public:
    static constexpr unsigned sequenceNumber = 10;
    static constexpr const char* guidePrefix = "setup_";

    void initializeViewController() override;
    bool isSkipView() override;
    bool canGoPrevious() override { return !isFirstPage(); }
    bool canSkip() override { return !isLastPage(); }
    // Gated by the confirmation check box while it is enabled.
    bool enableSkip() override { return ZULAdvancedMultiPageWebViewController::canGoNext(); }
    bool canCancel() override { return false; }
    unsigned nextSequence() override { return 11; }
    void didFinishLoad(platform::ui::WebView& webView) override;

private:
    void updateTitle();

    bool m_hasGuide = false;
};
