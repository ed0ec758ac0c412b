#include <torvane/ZULProgressSheetController.h>

#include <torvane/ZULAppManager.h>

ZULProgressSheetController::~ZULProgressSheetController()
{
    m_completionTimer.cancel();
}

void ZULProgressSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("textField", m_textField).bind("progressIndicator", m_progressIndicator);
}

void ZULProgressSheetController::windowDidLoad()
{
    m_progressIndicator->setDelegate(weak_from_this());
    m_textField->setStringValue(m_messageText, ZULTextField::defaultStyle);
}

void ZULProgressSheetController::setMessageText(std::string text)
{
    m_messageText = std::move(text);
    if (m_textField)
        m_textField->setStringValue(m_messageText, ZULTextField::defaultStyle);
}

bool ZULProgressSheetController::showProgressSheetWithMaxTimeInterval(double seconds, CompletionHandler completion)
{
    if (!window() || !showSheetWithCompletionHandler(std::move(completion)))
        return false;
    m_indeterminate = false;
    m_progressIndicator->setIndeterminate(false);
    m_progressIndicator->setMinValue(0);
    m_progressIndicator->startProgressIndicatorWithMaxValue(1, seconds);
    return true;
}

bool ZULProgressSheetController::showIndeterminateProgressSheet(CompletionHandler completion)
{
    if (!window() || !showSheetWithCompletionHandler(std::move(completion)))
        return false;
    m_indeterminate = true;
    m_progressIndicator->setIndeterminate(true);
    m_progressIndicator->startAnimation();
    return true;
}

void ZULProgressSheetController::didIndicatorMaxValue(QBProgressIndicator&)
{
    m_completionTimer.cancel();
    m_completionTimer = platform::RunLoop::current().addRepeatingTimer(windowCheckInterval, [this] { timerDidTick(); });
}

void ZULProgressSheetController::timerDidTick()
{
    auto window = ZULAppManager::sharedManager()->window();
    if (window && window->isMiniaturized())
        return;
    m_completionTimer.cancel();
    endSheet();
}
