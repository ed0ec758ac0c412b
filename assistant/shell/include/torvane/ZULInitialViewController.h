// The empty first page: it only chooses the first real page, through the automatic first Next.
#pragma once

#include <torvane/ZULBaseViewController.h>

class ZULInitialViewController : public ZULBaseViewController {
public:
    ZULInitialViewController()
        : ZULBaseViewController("")
    {
    }
    static std::shared_ptr<ZULInitialViewController> initWithDefaultNib() { return make<ZULInitialViewController>(); }

    // The base flags; a test-mode "Operation" of "Default" becomes the run's connection type.
    void initializeViewController() override;
    bool canGoNext() override { return false; }
    // The test-mode "Result" of "Default"; else the external caller's first page; else 3.
    unsigned nextSequence() override;
};
