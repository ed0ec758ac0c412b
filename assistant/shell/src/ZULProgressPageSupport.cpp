#include <torvane/ZULProgressPageSupport.h>

#include <torvane/ZULBaseViewController.h>

#include <platform/core/RunLoop.h>

void ZULProgressPageSupport::onMain(std::function<void(ZULProgressPageSupport&)> work)
{
    auto& main = platform::RunLoop::main();
    if (main.isCurrent()) {
        work(*this);
        return;
    }
    std::weak_ptr<ZULBaseViewController> page = progressPage().shared_from_this();
    main.post([page, work = std::move(work)] {
        if (auto alive = page.lock())
            work(*dynamic_cast<ZULProgressPageSupport*>(alive.get()));
    });
}

void ZULProgressPageSupport::setMessageText(const std::string& text)
{
    if (progressPage().view() && m_messageTextField)
        m_messageTextField->setStringValue(text, ZULTextField::defaultStyle);
}

void ZULProgressPageSupport::startAnimation()
{
    onMain([](ZULProgressPageSupport& self) {
        if (self.progressPage().view())
            self.m_progressIndicator->startAnimation();
    });
}

void ZULProgressPageSupport::stopAnimation()
{
    onMain([](ZULProgressPageSupport& self) {
        if (self.progressPage().view())
            self.m_progressIndicator->stopAnimation();
    });
}

void ZULProgressPageSupport::becomeBarDelegate()
{
    m_progressIndicator->setDelegate(
        std::dynamic_pointer_cast<QBProgressIndicatorDelegate>(progressPage().shared_from_this()));
}

void ZULProgressPageSupport::startProgressIndicatorWithTimeInteral(unsigned seconds)
{
    onMain([seconds](ZULProgressPageSupport& self) {
        if (!self.progressPage().view())
            return;
        self.becomeBarDelegate();
        self.m_progressIndicator->setIndeterminate(false);
        self.m_progressIndicator->setMinValue(0);
        self.m_progressIndicator->startProgressIndicatorWithMaxValue(seconds, seconds);
    });
}

void ZULProgressPageSupport::startIndeterminateProgressIndicator()
{
    onMain([](ZULProgressPageSupport& self) {
        if (!self.progressPage().view())
            return;
        self.becomeBarDelegate();
        self.m_progressIndicator->setIndeterminate(true);
        self.m_progressIndicator->startAnimation();
    });
}

void ZULProgressPageSupport::didIndicatorMaxValue(QBProgressIndicator&)
{
    onMain([](ZULProgressPageSupport& self) { self.progressPage().viewControllerDidFinish(); });
}

void ZULProgressPageSupport::stopProgressTimer()
{
    if (m_progressIndicator)
        m_progressIndicator->waitUntilMaxValueTimer().cancel();
}

void ZULProgressPageSupport::raiseProgressIndicator()
{
    auto frame = m_progressIndicator->frame();
    m_progressIndicator->setFrameOrigin({ frame.x, frame.y + 150 });
}
