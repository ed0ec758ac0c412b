// What the pages with a progress bar share: the message under the bar, the bar's animation, a timed run
// that moves the page on when it is full, and an indeterminate run.
//
// The bar's start, stop and end go to the main run loop, so background work may call them.
#pragma once

#include <torvane/ZULTextField.h>

#include <tessel/QBProgressIndicator.h>

#include <memory>
#include <string>

class ZULBaseViewController;

class ZULProgressPageSupport : public QBProgressIndicatorDelegate {
public:
    // Shown with text style 100.
    void setMessageText(const std::string& text);
    void startAnimation();
    void stopAnimation();
    // The bar becomes determinate and runs from 0 to `seconds` over that many seconds.
    void startProgressIndicatorWithTimeInteral(unsigned seconds);
    void startIndeterminateProgressIndicator();
    // On the main thread, the page moves on as if Next had been pressed.
    void didIndicatorMaxValue(QBProgressIndicator&) override;
    // Stops the timed run where it stands.
    void stopProgressTimer();

    const std::shared_ptr<ZULTextField>& messageTextField() const { return m_messageTextField; }
    const std::shared_ptr<QBProgressIndicator>& progressIndicator() const { return m_progressIndicator; }

protected:
    virtual ZULBaseViewController& progressPage() = 0;
    // Moves the bar 150 points up (a page without the picture or web view above it).
    void raiseProgressIndicator();

    std::shared_ptr<ZULTextField> m_messageTextField;
    std::shared_ptr<QBProgressIndicator> m_progressIndicator;

private:
    void onMain(std::function<void(ZULProgressPageSupport&)> work);
    void becomeBarDelegate();
};
