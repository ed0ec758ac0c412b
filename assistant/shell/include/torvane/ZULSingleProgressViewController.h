// A page with a message and a progress bar, and nothing else.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULProgressPageSupport.h>

class ZULSingleProgressViewController : public ZULBaseViewController, public ZULProgressPageSupport {
public:
    explicit ZULSingleProgressViewController(std::string nibName = "ZULSingleProgressView")
        : ZULBaseViewController(std::move(nibName))
    {
    }

    void willGoNext() override { stopProgressTimer(); }
    void willGoPrevious() override { stopProgressTimer(); }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override
    {
        binder.bind("messageTextField", m_messageTextField).bind("progressIndicator", m_progressIndicator);
    }
    ZULBaseViewController& progressPage() override { return *this; }
};
