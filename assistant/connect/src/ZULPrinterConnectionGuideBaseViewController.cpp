/*
 * Fills the guide pages that tell the user how to connect a printer. The first base shows an image
 * or web page with optional texts and a link, the second a single web view that can switch to a
 * "connected" page. Both read paths and texts from members when the view loads, so derived pages
 * must set them earlier. The USB page builds on the second base and runs a device search against a
 * timeout: a hit switches the page, a timeout finishes it, and whichever comes first disables the
 * other. Leaving the page in either direction stops timers and search.
 */
#include <connect/ZULPrinterConnectionGuideBaseViewController.h>

#include <connect/ZULConnectDevices.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>

#include <platform/ui/Image.h>
#include <platform/ui/OutletBinder.h>

namespace {
std::shared_ptr<ZULCDResourceManager> resources() { return ZULCDResourceManager::sharedManager(); }
// Returns null when there is no resource manager, so callers check the result before reading a
// flag.
std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = resources();
    return shared ? shared->modelManager() : nullptr;
}
bool exists(const std::string& path)
{
    // The error_code overload reports a failed lookup as false instead of throwing. Folders and
    // empty paths give false as well.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}
// The USB guide pages look in the setup-guide folder first, then in the HTML folder.
std::string usbGuidePage(std::string_view name)
{
    auto shared = resources();
    if (!shared)
        return {};
    auto path = shared->preferredSetupGuidePathForName(name);
    if (!path)
        path = shared->preferredHTMLPathForName(name);
    return path ? path->string() : std::string();
}
}

// The first base.

void ZULPrinterConnectionGuideBaseViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    m_linkMode = false;
}

void ZULPrinterConnectionGuideBaseViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("tabView", m_tabView)
        .bind("summaryImageView", m_summaryImageView)
        .bind("summaryWebView", m_summaryWebView)
        .bind("connectionImageView", m_connectionImageView)
        .bind("alternateDeviceImageView", m_alternateDeviceImageView)
        .bind("summaryTextField", m_summaryTextField)
        .bind("informativeIconImageView", m_informativeIconImageView)
        .bind("informativeTextField", m_informativeTextField)
        .bind("linkTextField", m_linkTextField)
        .bind("blinkTextField", m_blinkTextField);
}

// Hides the view when the file is missing or cannot be read as an image, so callers may pass any
// path, even an empty one.
void ZULPrinterConnectionGuideBaseViewController::showImage(platform::ui::ImageView& view, const std::string& path)
{
    if (!exists(path)) {
        view.setHidden(true);
        return;
    }
    auto image = platform::ui::Image::fromFile(path);
    view.setHidden(!image);
    if (image)
        view.setImage(*image);
}

void ZULPrinterConnectionGuideBaseViewController::loadHTMLWithPath(const std::filesystem::path& path)
{
    // The path already loaded is not loaded again, so repeated calls do not restart the page.
    if (m_loadedHTML == path.string())
        return;
    m_loadedHTML = path.string();
    // The delegate is set before the load starts, so that callbacks of this load can reach the
    // page.
    m_summaryWebView->setDelegate(std::dynamic_pointer_cast<platform::ui::WebViewDelegate>(shared_from_this()));
    m_summaryWebView->loadFile(path);
}

// Picks a tab for the summary and hides the parts that have no content. summaryHTMLPath counts
// only together with a summaryImagePath: if both are set and the HTML file exists, the web view
// wins; if the file is missing, the image is shown; without an image path the image tab is
// selected with its view hidden.
void ZULPrinterConnectionGuideBaseViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    if (!summaryImagePath.empty()) {
        if (exists(summaryHTMLPath)) {
            loadHTMLWithPath(summaryHTMLPath);
            m_tabView->selectItemWithIdentifier("WebView");
        } else {
            showImage(*m_summaryImageView, summaryImagePath);
            m_tabView->selectItemWithIdentifier("ImageView");
        }
    } else {
        m_summaryImageView->setHidden(true);
        m_tabView->selectItemWithIdentifier("ImageView");
    }
    if (connectionImagePath.empty())
        m_connectionImageView->setHidden(true);
    else
        showImage(*m_connectionImageView, connectionImagePath);
    auto shared = resources();
    auto modelFolder = shared ? shared->modelPath() : std::nullopt;
    // Without a model folder the path stays empty, which showImage turns into a hidden view.
    std::string alternate = modelFolder ? (*modelFolder / "re_pon.png").string() : std::string();
    showImage(*m_alternateDeviceImageView, alternate);
    m_summaryTextField->setHidden(summaryText.empty());
    if (!summaryText.empty())
        m_summaryTextField->setStringValue(summaryText, 100);
    if (informativeIconImagePath.empty())
        m_informativeIconImageView->setHidden(true);
    else
        showImage(*m_informativeIconImageView, informativeIconImagePath);
    m_informativeTextField->setHidden(informativeText.empty());
    if (!informativeText.empty())
        m_informativeTextField->setStringValue(informativeText, 104);
    if (!linkText.empty()) {
        m_linkTextField->setLinkWithTitle(linkText);
        // The page becomes the link's delegate just when there is a link text, and clicks then
        // arrive in linkTextDidClicked.
        setLinkTextDelegate(std::dynamic_pointer_cast<ZULLinkTextFieldDelegate>(shared_from_this()));
    } else {
        m_linkTextField->setHidden(true);
    }
    m_blinkTextField->setStringValue(blinkText, 107);
}

void ZULPrinterConnectionGuideBaseViewController::setLinkTextDelegate(std::weak_ptr<ZULLinkTextFieldDelegate> delegate)
{
    m_linkTextField->setLinkDelegate(std::move(delegate));
}

void ZULPrinterConnectionGuideBaseViewController::linkTextDidClicked(ZULLinkTextField&)
{
    // Set before the page finishes, so that code run by the finish can tell a click on the link
    // from the normal way on. initializeViewController clears it again.
    m_linkMode = true;
    viewControllerDidFinish();
}

// The panel flag takes precedence: a model with both flags set gives 1, one with just the
// interface switch flag gives 2. With neither flag, or without a model manager, the result is 3.
unsigned ZULPrinterConnectionGuideBaseViewController::alternativeSequenceOfWAC()
{
    auto manager = model();
    if (manager && manager->flagPanel())
        return 1;
    if (manager && manager->flagIFSwitch())
        return 2;
    return 3;
}

void ZULPrinterConnectionGuideBaseViewController::willGoNext() { m_blinkTextField->stopBlink(); }
void ZULPrinterConnectionGuideBaseViewController::willGoPrevious() { m_blinkTextField->stopBlink(); }

// The second base.

void ZULPrinterConnectionGuideBaseViewController2::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("blinkTextField", m_blinkTextField);
}

void ZULPrinterConnectionGuideBaseViewController2::viewDidLoad()
{
    ZULSingleWebViewController::viewDidLoad();
    // A missing file is skipped, and the web view keeps what the base class gave it.
    if (exists(summaryHTMLPath))
        loadHTMLWithPath(summaryHTMLPath);
    m_blinkTextField->setStringValue(blinkText, 107);
}

// Without a connected page on disk the current page stays; callers get no sign of this.
void ZULPrinterConnectionGuideBaseViewController2::switchToConnectedHTML()
{
    if (exists(connectionHTMLPath))
        loadHTMLWithPath(connectionHTMLPath);
}

void ZULPrinterConnectionGuideBaseViewController2::willGoNext() { m_blinkTextField->stopBlink(); }
void ZULPrinterConnectionGuideBaseViewController2::willGoPrevious() { m_blinkTextField->stopBlink(); }

// The USB wait.

ZULPrinterUSBConnectionGuideBaseViewController::~ZULPrinterUSBConnectionGuideBaseViewController()
{
    m_timeoutTimer.cancel();
    m_finishTimer.cancel();
    stopSearch();
}

void ZULPrinterUSBConnectionGuideBaseViewController::initializeViewController()
{
    ZULPrinterConnectionGuideBaseViewController2::initializeViewController();
    summaryHTMLPath = usbGuidePage("dx_usb_11.htm");
    connectionHTMLPath = usbGuidePage("on_usb_11.htm");
    // loadViewDidCall resets both flags again, so a page that is shown a second time starts a new
    // search with a clean state.
    m_isTimeout = m_isRegistered = false;
}

// Starts the timeout and the search side by side. Both callbacks hold weak pointers, so neither
// keeps the page alive after it has been dropped.
void ZULPrinterUSBConnectionGuideBaseViewController::loadViewDidCall()
{
    ZULPrinterConnectionGuideBaseViewController2::loadViewDidCall();
    m_isTimeout = m_isRegistered = false;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_timeoutTimer = platform::RunLoop::current().addSingleShotTimer(registrationTimeout, [weak] {
        if (auto page = std::dynamic_pointer_cast<ZULPrinterUSBConnectionGuideBaseViewController>(weak.lock()))
            page->timeout();
    });
    auto manager = model();
    // Flag group 4 selects the scanner search and the scanner callback; other groups, and a
    // missing model manager, use the printer ones.
    bool scanner = manager && manager->flagGroup() == 4;
    auto found = [weak, scanner](std::size_t count) {
        auto page = std::dynamic_pointer_cast<ZULPrinterUSBConnectionGuideBaseViewController>(weak.lock());
        // An empty result is no hit: the search goes on until a device appears, the timeout fires
        // or the page is left.
        if (!page || count == 0)
            return;
        if (scanner)
            page->didRecivedUSBRegisterdScannerList(count);
        else
            page->didRecivedUSBRegisterdPrinterList(count);
    };
    // The call returns the function that ends the search. It must be kept, as stopSearch has no
    // other way to end it.
    m_stopSearch = ZULConnectDevices::current()->searchRegisteredOverUSB(
        manager ? manager->deviceID().value_or("") : std::string(), scanner,
        manager ? manager->productID().value_or("") : std::string(), found);
}

// The member is emptied before the function runs, so a second call, even one made from inside the
// first, does nothing. That lets registered, both ways of leaving and the destructor call it
// freely.
void ZULPrinterUSBConnectionGuideBaseViewController::stopSearch()
{
    if (auto stop = std::exchange(m_stopSearch, nullptr))
        stop();
}

// Takes the first hit and ignores later ones, as well as hits after the timeout. The timeout timer
// may still fire afterwards, but timeout returns once m_isRegistered is set.
void ZULPrinterUSBConnectionGuideBaseViewController::registered()
{
    if (m_isRegistered || m_isTimeout)
        return;
    stopSearch();
    switchToConnectedHTML();
    // Set before viewControllerDidChange, so that whoever reacts to the change already sees the
    // device as registered.
    m_isRegistered = true;
    viewControllerDidChange();
}

// The count is not used: one device is as good as several, and printers and scanners are treated
// alike.
void ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdPrinterList(std::size_t) { registered(); }
void ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdScannerList(std::size_t) { registered(); }

void ZULPrinterUSBConnectionGuideBaseViewController::timeout()
{
    if (m_isRegistered)
        return;
    m_timeoutTimer.cancel();
    // Set before finishing, so that code run by the finish can see the reason and a late hit is
    // ignored.
    m_isTimeout = true;
    viewControllerDidFinish();
}

void ZULPrinterUSBConnectionGuideBaseViewController::invalidateTimer() { m_timeoutTimer.cancel(); }

// Finishes the page after a delay, with the timeout cancelled first so that it cannot end the page
// earlier. Fractions count as far as the clock's tick allows: 1.5 becomes 1500 ms on a millisecond
// clock.
void ZULPrinterUSBConnectionGuideBaseViewController::viewDidFinishWithTimeInterval(double seconds)
{
    invalidateTimer();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_finishTimer = platform::RunLoop::current().addSingleShotTimer(
        std::chrono::duration_cast<platform::Clock::Duration>(std::chrono::duration<double>(seconds)), [weak] {
            if (auto page = weak.lock())
                page->viewControllerDidFinish();
        });
}

void ZULPrinterUSBConnectionGuideBaseViewController::willGoNext()
{
    ZULPrinterConnectionGuideBaseViewController2::willGoNext();
    invalidateTimer();
    // A delayed finish still pending here would otherwise call viewControllerDidFinish for a page
    // the user has already left.
    m_finishTimer.cancel();
    stopSearch();
}

void ZULPrinterUSBConnectionGuideBaseViewController::willGoPrevious()
{
    ZULPrinterConnectionGuideBaseViewController2::willGoPrevious();
    invalidateTimer();
    m_finishTimer.cancel();
    stopSearch();
}
