/*
 * Runs the page area of the main window: it shows one page at a time with the buttons that move
 * between pages. The next and previous handlers ask the page for permission, let it step, swap it
 * if it is at its end or start, refresh the buttons and then tell the delegate. ZULSequenceManager
 * holds the stack of pages left behind and supplies the following one. A page may have several
 * inner steps, so a click does not always change the page.
 */
#include <torvane/ZULMainAreaViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULInitialViewController.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/ui/Image.h>

#include <utility>

namespace {

constexpr unsigned sequenceControlStyle = 4;

bool testModeSkipsCurrentPage()
{
    auto settings = QBDebugObjectExtension::shared();
    return settings.isDebugMode() && settings.willSkipCurrentView();
}

} // namespace

ZULMainAreaViewController::ZULMainAreaViewController()
    : QBViewController("ZULMainAreaView")
{
}

ZULMainAreaViewController::~ZULMainAreaViewController()
{
    // The action is set in viewDidLoad, so an area whose view never loaded must not clear what
    // someone else may have set.
    if (auto button = ZULAppManager::sharedManager()->windowCloseButton(); button && isViewLoaded())
        button->setAction({});
}

std::shared_ptr<ZULMainAreaViewController> ZULMainAreaViewController::initWithDefaultNib()
{
    auto area = std::make_shared<ZULMainAreaViewController>();
    // Must be set before the view loads, because viewDidLoad steps on from this page.
    area->m_content = ZULInitialViewController::initWithDefaultNib();
    return area;
}

std::shared_ptr<ZULMainAreaViewController> ZULMainAreaViewController::initWithDelegate(
    std::weak_ptr<ZULMainAreaViewControllerDelegate> delegate)
{
    auto area = initWithDefaultNib();
    area->setDelegate(std::move(delegate));
    return area;
}

void ZULMainAreaViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    // The strings are the names used for binding and need not equal the member names, so renaming
    // a member must not change them.
    binder.bind("backgroundImageView", m_backgroundImageView)
        .bind("titleTextField", m_titleTextField)
        .bind("contentView", m_contentView)
        .bind("previouslButton", m_previousButton)
        .bind("nextButton", m_nextButton)
        .bind("skipButton", m_skipButton)
        .bind("cancelButton", m_cancelButton)
        .action("nextButtonDidClick", [this](platform::ui::UIObject& sender) { nextButtonDidClick(&sender); })
        .action("previousButtonDidClick", [this](platform::ui::UIObject& sender) { previousButtonDidClick(&sender); })
        .action("skipButtonDidClick", [this](platform::ui::UIObject& sender) { skipButtonDidClick(&sender); })
        .action("cancelButtonDidClick", [this](platform::ui::UIObject& sender) { cancelButtonDidClick(&sender); });
}

void ZULMainAreaViewController::viewDidLoad()
{
    QBViewController::viewDidLoad();
    m_backgroundImageView->setImageScaling(platform::ui::ImageScaling::ProportionallyUpOrDown);
    if (auto resources = ZULCDResourceManager::sharedManager()) {
        if (auto path = resources->iconPathForName("_main.png")) {
            if (auto image = platform::ui::Image::fromFile(*path))
                m_backgroundImageView->setImage(*image);
        }
    }
    m_nextButton->setTitle(ZULBaseViewController::localizedString("BTN_Next", "Main"), sequenceControlStyle);
    m_previousButton->setTitle(ZULBaseViewController::localizedString("BTN_Back", "Main"), sequenceControlStyle);
    m_skipButton->setTitle(ZULBaseViewController::localizedString("BTN_Skip", "Main"), sequenceControlStyle);
    m_cancelButton->setTitle(ZULBaseViewController::localizedString("BTN_Cancel", "Main"), sequenceControlStyle);
    if (auto close = ZULAppManager::sharedManager()->windowCloseButton()) {
        // A weak reference keeps the close button's action from holding the area alive. It
        // requires the area to be owned by a shared_ptr, as initWithDefaultNib arranges.
        std::weak_ptr<ZULMainAreaViewController> weak = weak_from_this();
        close->setAction([weak](platform::ui::Control& sender) {
            if (auto area = weak.lock())
                area->cancelButtonDidClick(&sender);
        });
    }
    // Steps on from the initial page at once; the null sender shows that no button was clicked.
    nextButtonDidClick(nullptr);
}

void ZULMainAreaViewController::nextButtonDidClick(platform::ui::UIObject* sender)
{
    auto sequencer = ZULSequenceManager::sharedManager();
    // Each pass makes one step and repeats while the page reached is to be skipped. The bound
    // stops a chain of skipped pages from looping forever.
    for (int pass = 0; pass < maximumSkippedPages; ++pass) {
        // A local owner keeps the page alive while transitViewWithViewController replaces
        // m_content.
        auto page = m_content;
        if (!page || !page->shouldGoNext())
            return;
        // Must be read before willGoNext, which may move the page to its next inner step. On step
        // 1 of 2 the page is not last yet; asked afterwards, it could say it is and be left one
        // click too early.
        bool wasLast = page->isLastPage();
        page->willGoNext();
        if (wasLast || page->isSkipMode()) {
            // Pushed so that Back can return to it. Skip mode is cleared as well, or the next
            // click after such a return would leave the page before its last step.
            sequencer->pushViewController(page);
            page->setIsSkipMode(false);
            // The sequence must be set first, as currentViewController is then asked for the page
            // to show.
            sequencer->setCurrentSequence(page->nextSequence());
            transitViewWithViewController(sequencer->currentViewController());
        }
        updateControls(sender);
        if (auto delegate = m_delegate.lock())
            delegate->nextButtonDidClick(sender);
        // Looks at m_content afresh, since the step above may have replaced the page.
        if (!m_content || !(m_content->isSkipView() || testModeSkipsCurrentPage()))
            return;
    }
}

void ZULMainAreaViewController::previousButtonDidClick(platform::ui::UIObject* sender)
{
    auto page = m_content;
    if (!page || !page->shouldGoPrevious())
        return;
    // Read before willGoPrevious for the same reason as in nextButtonDidClick.
    bool wasFirst = page->isFirstPage();
    page->willGoPrevious();
    if (wasFirst) {
        // With nothing on the stack the current page stays.
        if (auto previous = ZULSequenceManager::sharedManager()->popViewController())
            transitViewWithViewController(std::move(previous));
    }
    updateControls(sender);
    if (auto delegate = m_delegate.lock())
        delegate->previousButtonDidClick(sender);
}

void ZULMainAreaViewController::skipButtonDidClick(platform::ui::UIObject* sender)
{
    auto page = m_content;
    if (!page || !page->shouldGoSkip())
        return;
    if (auto delegate = m_delegate.lock())
        delegate->skipButtonDidClick(sender);
    // Makes nextButtonDidClick leave the page even if it is not at its last step. The delegate,
    // told of the skip above, then hears of the next step too.
    page->setIsSkipMode(true);
    nextButtonDidClick(sender);
}

bool ZULMainAreaViewController::isControlButton(const platform::ui::UIObject* sender) const
{
    return sender
        && (sender == m_previousButton.get() || sender == m_nextButton.get() || sender == m_skipButton.get()
            || sender == m_cancelButton.get());
}

void ZULMainAreaViewController::cancelButtonDidClick(platform::ui::UIObject* sender)
{
    auto page = m_content;
    // The page can refuse only the area's own buttons. The window's close button is not among
    // them, so its click goes on to the delegate without asking shouldGoCancel.
    if (page && isControlButton(sender) && !page->shouldGoCancel())
        return;
    bool showAlert = page ? page->showAlertWhenTerminate() : false;
    if (auto delegate = m_delegate.lock())
        delegate->cancelButtonDidClick(showAlert);
}

void ZULMainAreaViewController::viewControllerDidFinish(ZULBaseViewController&)
{
    // A page that finishes by itself moves on as if Next had been clicked, and its shouldGoNext is
    // still asked.
    nextButtonDidClick(nullptr);
}

void ZULMainAreaViewController::transitViewWithViewController(std::shared_ptr<ZULBaseViewController> page)
{
    if (!view())
        return;
    m_contentView->removeAllSubviews();
    m_content = std::move(page);
    // A null page leaves the content area empty, and updateControls then disables the buttons.
    if (!m_content)
        return;
    // Set before the page's view is requested, so the delegate is already there if that request
    // loads the view.
    m_content->setDelegate(std::static_pointer_cast<ZULBaseViewControllerDelegate>(shared_from_this()));
    if (auto pageView = m_content->view())
        m_contentView->addSubview(pageView);
    // A page that test mode passes over is not told that it was loaded; nextButtonDidClick uses
    // the same test to move on.
    if (!testModeSkipsCurrentPage())
        m_content->loadViewDidCall();
}

void ZULMainAreaViewController::disableControls()
{
    for (auto* button : { m_previousButton.get(), m_nextButton.get(), m_skipButton.get(), m_cancelButton.get() })
        button->setEnabled(false);
    if (auto close = ZULAppManager::sharedManager()->windowCloseButton())
        close->setEnabled(false);
}

void ZULMainAreaViewController::updateControls(platform::ui::UIObject* sender)
{
    if (!view())
        return;
    auto page = m_content;
    if (!page) {
        disableControls();
    } else {
        // The page refreshes itself first, because the queries below read its state.
        page->updateControls(sender);
        auto sequencer = ZULSequenceManager::sharedManager();
        m_previousButton->setHidden(!page->showPrevious());
        // Back needs both the page's consent and an earlier page on the stack; with a stashedCount
        // of 0 it stays disabled.
        m_previousButton->setEnabled(page->canGoPrevious() && sequencer->stashedCount() > 0);
        m_nextButton->setEnabled(page->canGoNext());
        m_skipButton->setEnabled(page->enableSkip());
        m_skipButton->setHidden(!page->canSkip());
        m_cancelButton->setEnabled(page->canCancel());
        m_titleTextField->setTitle(page->title());
        // The window's close button follows the Cancel button, so a page that forbids cancelling
        // blocks both.
        if (auto close = ZULAppManager::sharedManager()->windowCloseButton())
            close->setEnabled(page->canCancel());
        m_cancelButton->setTitle(page->cancelButtonTitle());
        m_skipButton->setTitle(page->skipButtonTitle());
        m_nextButton->setTitle(page->nextButtonTitle());
        m_previousButton->setTitle(page->previousButtonTitle());
    }
    // Told last, so the delegate sees the buttons in their final state and can still change them.
    if (auto delegate = m_delegate.lock())
        delegate->updateControls(sender);
}
