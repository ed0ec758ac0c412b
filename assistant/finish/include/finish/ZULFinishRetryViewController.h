// A page of one medium HTML file that offers to go on (Next) or to give the step up (Cancel): the pages
// after a failed pairing, test scan or firmware update, and the firmware guide. Cancel never quits the
// application: it finishes the page in skip mode.
#pragma once

#include <torvane/ZULSingleWebViewController.h>

#include <cstdint>

class ZULFinishRetryViewController : public ZULSingleWebViewController {
public:
    struct Page {
        unsigned sequence;
        const char* htmlName;
        const char* titleKey;
        const char* titleSection;
        const char* nextKey;
        unsigned next;      // where Next leads
        unsigned skip;      // where Cancel leads
        // A test-mode "Result" of 1 leads to `skip`; 0 to `next`; any other to `otherResult`.
        unsigned otherResult;
    };

    explicit ZULFinishRetryViewController(Page page) : m_page(page) { }
    void initializeViewController() override;
    bool isSkipView() override;
    void loadViewDidCall() override;
    bool shouldGoCancel() override;
    bool canStashViewController() override { return false; }
    bool canGoPrevious() override { return false; }
    std::string nextButtonTitle() override;
    std::string cancelButtonTitle() override;
    unsigned nextSequence() override;

    bool isSkipMode() const { return m_cancelMode; }

private:
    Page m_page;
    bool m_cancelMode = false;
};
