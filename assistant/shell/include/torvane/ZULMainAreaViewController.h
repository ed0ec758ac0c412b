// The main area: the current page under a title and above the Back, Next, Skip and Cancel buttons, and
// the moves between pages.
//
// Next asks the page, lets it turn an inner page, and only when the page stands on its last inner page
// (or is being skipped) stacks it for Back and shows a fresh page of its successor's number. A page that
// skips itself, or that the test-mode settings skip, is passed by another Next at once. Back shows the
// very page object that was left. The main area tells its delegate (the window controller) about every
// move; 71 and numbers without a page leave it empty with its buttons disabled. Main thread only.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULControlButton.h>
#include <torvane/ZULMainAreaTitleTextField.h>

#include <tessel/QBViewController.h>

#include <platform/ui/ImageView.h>

#include <memory>

class ZULMainAreaViewControllerDelegate {
public:
    virtual ~ZULMainAreaViewControllerDelegate() = default;
    virtual void nextButtonDidClick(platform::ui::UIObject*) { }
    virtual void previousButtonDidClick(platform::ui::UIObject*) { }
    virtual void skipButtonDidClick(platform::ui::UIObject*) { }
    // `showAlertWhenTerminate`: the page's answer, as the quit decision needs it.
    virtual void cancelButtonDidClick(bool /*showAlertWhenTerminate*/) { }
    virtual void updateControls(platform::ui::UIObject*) { }
};

class ZULMainAreaViewController : public QBViewController,
                                  public ZULBaseViewControllerDelegate,
                                  public std::enable_shared_from_this<ZULMainAreaViewController> {
public:
    // A chain of self-skipping pages longer than this is cut (the table has 68 pages).
    static constexpr int maximumSkippedPages = 256;

    ZULMainAreaViewController();
    ~ZULMainAreaViewController() override;
    static std::shared_ptr<ZULMainAreaViewController> initWithDefaultNib();
    static std::shared_ptr<ZULMainAreaViewController> initWithDelegate(
        std::weak_ptr<ZULMainAreaViewControllerDelegate> delegate);

    void setDelegate(std::weak_ptr<ZULMainAreaViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    void nextButtonDidClick(platform::ui::UIObject* sender);
    void previousButtonDidClick(platform::ui::UIObject* sender);
    void skipButtonDidClick(platform::ui::UIObject* sender);
    // Asks the page's shouldGoCancel only when the sender is one of the four buttons.
    void cancelButtonDidClick(platform::ui::UIObject* sender);
    void updateControls(platform::ui::UIObject* sender);
    void transitViewWithViewController(std::shared_ptr<ZULBaseViewController> page);

    void viewControllerDidChange(ZULBaseViewController&) override { updateControls(nullptr); }
    void viewControllerDidFinish(ZULBaseViewController& page) override;

    const std::shared_ptr<ZULBaseViewController>& contentViewController() const { return m_content; }
    const std::shared_ptr<platform::ui::View>& contentView() const { return m_contentView; }
    const std::shared_ptr<ZULMainAreaTitleTextField>& titleTextField() const { return m_titleTextField; }
    const std::shared_ptr<ZULControlButton>& previouslButton() const { return m_previousButton; }
    const std::shared_ptr<ZULControlButton>& nextButton() const { return m_nextButton; }
    const std::shared_ptr<ZULControlButton>& skipButton() const { return m_skipButton; }
    const std::shared_ptr<ZULControlButton>& cancelButton() const { return m_cancelButton; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    // Background, button titles, the window's close button, then the first Next.
    void viewDidLoad() override;

private:
    bool isControlButton(const platform::ui::UIObject* sender) const;
    void disableControls();

    std::weak_ptr<ZULMainAreaViewControllerDelegate> m_delegate;
    std::shared_ptr<platform::ui::ImageView> m_backgroundImageView;
    std::shared_ptr<ZULMainAreaTitleTextField> m_titleTextField;
    std::shared_ptr<platform::ui::View> m_contentView;
    std::shared_ptr<ZULControlButton> m_previousButton;
    std::shared_ptr<ZULControlButton> m_nextButton;
    std::shared_ptr<ZULControlButton> m_skipButton;
    std::shared_ptr<ZULControlButton> m_cancelButton;
    std::shared_ptr<ZULBaseViewController> m_content;
};
