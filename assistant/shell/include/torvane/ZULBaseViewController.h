// The base of every page of the setup assistant and the page protocol the main area asks.
//
// A page has a sequence number (3 to 70) and four flags: isFirstPage (Back leaves the page),
// isLastPage (Next leaves the page), isSkipMode (the page is being left through Skip) and
// isUnrecoverable (quitting needs no confirmation). Pages with inner pages clear the first two while
// they stand between their first and last inner page. Every question of the protocol has an answer in
// this base; pages override what they decide. Pages are made through make<T>(), which runs
// initializeViewController() once the object exists; they run on the main thread.
#pragma once

#include <tessel/QBViewController.h>

#include <memory>
#include <string>
#include <utility>

class ZULBaseViewController;

// The main area, as the pages reach it. Calls go only to what it implements (the defaults do nothing).
class ZULBaseViewControllerDelegate {
public:
    virtual ~ZULBaseViewControllerDelegate() = default;
    // Refresh the buttons.
    virtual void viewControllerDidChange(ZULBaseViewController&) { }
    // Move on as if Next had been pressed.
    virtual void viewControllerDidFinish(ZULBaseViewController&) { }
};

class ZULBaseViewController : public QBViewController, public std::enable_shared_from_this<ZULBaseViewController> {
public:
    explicit ZULBaseViewController(std::string nibName = "ZULBaseView")
        : QBViewController(std::move(nibName))
    {
    }
    ~ZULBaseViewController() override;

    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        auto page = std::make_shared<T>(std::forward<Args>(args)...);
        page->initializeViewController();
        return page;
    }

    void setDelegate(std::weak_ptr<ZULBaseViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<ZULBaseViewControllerDelegate> delegate() const { return m_delegate.lock(); }

    unsigned sequence() const { return m_sequence; }
    void setSequence(unsigned sequence) { m_sequence = sequence; }
    // The page's class name as the logs and the sequence table give it.
    std::string pageClassName() const;

    virtual bool isFirstPage() const { return m_isFirstPage; }
    void setIsFirstPage(bool value) { m_isFirstPage = value; }
    virtual bool isLastPage() const { return m_isLastPage; }
    void setIsLastPage(bool value) { m_isLastPage = value; }
    bool isSkipMode() const { return m_isSkipMode; }
    void setIsSkipMode(bool value) { m_isSkipMode = value; }
    bool isUnrecoverable() const { return m_isUnrecoverable; }
    void setIsUnrecoverable(bool value) { m_isUnrecoverable = value; }

    // The page protocol, in the order the main area knows it.
    // The page is shown: pages start their work here.
    virtual void loadViewDidCall();
    virtual bool shouldGoCancel() { return true; }
    virtual bool shouldGoSkip() { return true; }
    virtual bool shouldGoNext() { return true; }
    virtual bool shouldGoPrevious() { return true; }
    virtual void willGoPrevious() { }
    virtual void willGoNext() { }
    virtual bool showPrevious() { return true; }
    virtual bool canGoPrevious() { return true; }
    virtual bool canGoNext() { return true; }
    virtual bool enableSkip() { return true; }
    virtual bool canSkip() { return false; }
    virtual bool canCancel() { return true; }
    virtual bool canStashViewController() { return !isSkipView(); }
    virtual bool showAlertWhenTerminate() { return true; }
    virtual bool isSkipView() { return false; }
    // The first and last page flags YES, the other two NO.
    virtual void initializeViewController();
    virtual void updateControls(platform::ui::UIObject* sender);
    virtual void loggingWithGoogleAnalytics() { }
    virtual unsigned nextSequence() { return 0; }
    virtual std::string cancelButtonTitle();
    virtual std::string skipButtonTitle();
    virtual std::string nextButtonTitle();
    virtual std::string previousButtonTitle();
    void viewControllerDidChange();
    void viewControllerDidFinish();

    // The text of `key` in `section` of the medium's string table; empty without a medium.
    static std::string localizedString(std::string_view key, std::string_view section);

protected:
    // Logs that the view loaded; overrides call it first.
    void viewDidLoad() override;

private:
    std::weak_ptr<ZULBaseViewControllerDelegate> m_delegate;
    unsigned m_sequence = 0;
    bool m_isFirstPage = true;
    bool m_isLastPage = true;
    bool m_isSkipMode = false;
    bool m_isUnrecoverable = false;
};
