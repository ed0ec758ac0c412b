#include <torvane/ZULAdvancedMultiPageProgressWebViewController.h>

void ZULAdvancedMultiPageProgressWebViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULAdvancedMultiPageWebViewController::bindOutlets(binder);
    binder.bind("progressView", m_progressView)
        .bind("progressWebView", m_progressWebView)
        .bind("descriptionTextField", m_descriptionTextField)
        .bind("progressIndicator", m_progressIndicator)
        .bindOptional("messageTextField", m_messageTextField);
}

void ZULAdvancedMultiPageProgressWebViewController::viewDidLoad()
{
    ZULAdvancedMultiPageWebViewController::viewDidLoad();
    m_progressIndicator->setDelegate(std::dynamic_pointer_cast<QBProgressIndicatorDelegate>(shared_from_this()));
    if (!m_progressHTMLPath.empty())
        m_progressWebView->loadURL(platform::URL::fileURL(m_progressHTMLPath));
    else
        raiseProgressIndicator();
}

bool ZULAdvancedMultiPageProgressWebViewController::leafOrLeave(bool forward)
{
    if (forward ? isLastPage() : isFirstPage())
        return true;
    if (forward)
        turnForward();
    else
        turnBackward();
    updateControls(nullptr);
    viewControllerDidChange();
    return false;
}

bool ZULAdvancedMultiPageProgressWebViewController::shouldGoNext()
{
    return ZULAdvancedMultiPageWebViewController::shouldGoNext() && leafOrLeave(true);
}

bool ZULAdvancedMultiPageProgressWebViewController::shouldGoPrevious()
{
    return ZULAdvancedMultiPageWebViewController::shouldGoPrevious() && leafOrLeave(false);
}

void ZULAdvancedMultiPageProgressWebViewController::willGoNext()
{
    ZULAdvancedMultiPageWebViewController::willGoNext();
    stopProgressTimer();
}

void ZULAdvancedMultiPageProgressWebViewController::willGoPrevious()
{
    ZULAdvancedMultiPageWebViewController::willGoPrevious();
    stopProgressTimer();
}
