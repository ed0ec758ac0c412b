/*
 * Settles how the printer is to be connected and leads the wizard through the check, warning,
 * error and completion pages around that choice. The choice page stores a broad connectionType in
 * the shared sequence caches; the network check narrows it from the current interfaces and the
 * model's flags. Later pages turn that type into page numbers, pictures and texts, so it has to be
 * final before nextSequence is asked. Debug results other than -1 take precedence on the pages
 * that read them. Network requests go through the shared ZULNetSetupManager, which reports back to
 * the choice page as its delegate.
 */
#include <connect/ZULConnectionRoutePages.h>

#include <connect/ZULPrinterListSheetController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULPrinter.h>
#include <torvane/ZULProgressSheetController.h>
#include <torvane/ZULSequenceManager.h>

#include <install/ZULTaskController.h>

#include <tessel/QBLog.h>

#include <platform/core/SystemRoot.h>
#include <platform/ui/Image.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>


using platform::ui::ControlState;

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
std::shared_ptr<ZULCDResourceManager> resources() { return ZULCDResourceManager::sharedManager(); }
// Null when there is no resource manager. Callers treat that like a model with its flags off,
// except where they state another default.
std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = resources();
    return shared ? shared->modelManager() : nullptr;
}
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
// The medium's page of that name in the preferred language folder; nothing when the medium lacks it.
std::optional<std::filesystem::path> existing(std::optional<std::filesystem::path> path)
{
    // The error_code overload reports a failed lookup as false instead of throwing, so an
    // unreadable path counts as a missing file.
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error))
        return std::nullopt;
    return path;
}
std::optional<std::filesystem::path> html(std::string_view name)
{
    auto shared = resources();
    return existing(shared ? shared->preferredHTMLPathForName(name) : std::nullopt);
}
std::optional<std::filesystem::path> panelGuide(std::string_view name)
{
    auto shared = resources();
    return existing(shared ? shared->preferredPanelGuidePathForName(name) : std::nullopt);
}
// A picture of the icon folder that is there; empty otherwise.
std::string iconPath(std::string_view name)
{
    auto shared = resources();
    auto path = shared ? shared->iconPathForName(name) : std::nullopt;
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error) ? path->string() : std::string();
}
// The page must already be owned by a shared_ptr, since shared_from_this depends on it. A page
// that is not a delegate type yields null.
std::shared_ptr<ZULNetSetupManagerDelegate> asDelegate(ZULBaseViewController& page)
{
    return std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(page.shared_from_this());
}
}

// Page 11.

void ZULAccessDestinationViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    setTitle(localizedString("TITLE", "SelectConnect"));
}

// The page is skipped when a known model has neither Wi-Fi nor Ethernet, as USB is then the one
// item left. An unknown model does not skip it.
bool ZULAccessDestinationViewController::isSkipView()
{
    if (settings().willSkipView(11))
        return true;
    auto manager = model();
    return manager && !manager->flagWiFi() && !manager->flagEther();
}

bool ZULAccessDestinationViewController::canGoNext()
{
    // Next needs a chosen item, unless a debug result will supply the connection type in
    // willGoNext.
    return selectedAccessDestination() != 0 || settings().result(11) != -1;
}

bool ZULAccessDestinationViewController::canGoPrevious()
{
    auto previous = ZULSequenceManager::sharedManager()->previousSequence();
    return previous == 9 || previous == 10;
}

void ZULAccessDestinationViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    // Slots 0, 1 and 2 are Wi-Fi, LAN and USB in the arrays of this page. The click actions and
    // selectedAccessDestination count from 1 instead, which leaves 0 free for "nothing chosen".
    binder.bind("wifiItem", m_items[0]).bind("lanItem", m_items[1]).bind("usbItem", m_items[2]);
    binder.bind("wifiSummaryImageView", m_summaryImageViews[0])
        .bind("lanSummaryImageView", m_summaryImageViews[1])
        .bind("usbSummaryImageView", m_summaryImageViews[2])
        .bind("wifiDescriptionTextField", m_descriptionTextFields[0])
        .bind("lanDescriptionTextField", m_descriptionTextFields[1])
        .bind("usbDescriptionTextField", m_descriptionTextFields[2])
        .bind("assistantMessageTextField", m_assistantMessageTextField)
        .bind("infoMovieView", m_infoMovieView)
        .bind("infoStillView", m_infoStillView);
    binder.action("wifiItemDidClick", [this](platform::ui::UIObject&) { itemDidClick(1); })
        .action("lanItemDidClick", [this](platform::ui::UIObject&) { itemDidClick(2); })
        .action("usbItemDidClick", [this](platform::ui::UIObject&) { itemDidClick(3); });
}

void ZULAccessDestinationViewController::viewDidLoad()
{
    ZULBaseViewController::viewDidLoad();
    auto manager = model();
    const char* titles[] = { "RBT_Wifi", "RBT_LAN", "RBT_USB" };
    const char* descriptions[] = { "HLP_Wifi", "HLP_LAN", "HLP_USB" };
    // USB is offered even without a model; the other two items need a model whose flag is on.
    bool shown[] = { manager && manager->flagWiFi(), manager && manager->flagEther(), true };
    static const char* const images[3][2] = { { "cx_wifi.png", "cx_wifix.png" }, { "cx_lan.png", "cx_lanx.png" }, { "cx_usb.png", "cx_usbx.png" } };
    for (int index = 0; index < 3; ++index) {
        m_items[index]->setTitle(localizedString(titles[index], "SelectConnect"));
        m_items[index]->setHidden(!shown[index]);
        m_items[index]->setState(ControlState::Off);
        m_descriptionTextFields[index]->setStringValue(localizedString(descriptions[index], "SelectConnect"), 104);
        m_descriptionTextFields[index]->setHidden(!shown[index]);
        m_summaryImageViews[index]->setHidden(!shown[index]);
        // The first picture is the plain one, the second the selected one. A missing file leaves
        // an empty string, and updateControls then keeps the picture as it is.
        m_summaryImages[index] = { iconPath(images[index][0]), iconPath(images[index][1]) };
    }
    m_assistantMessageTextField->setStringValue("");
    // The movie plays in a view of its own inside the movie view, which owns it.
    auto layer = std::make_shared<platform::ui::View>(platform::ui::Rect { 0, 0, m_infoMovieView->frame().width,
        m_infoMovieView->frame().height });
    m_infoMovieView->addSubview(layer);
    m_infoMovieView->setView(layer);
    m_infoMovieView->setHidden(true);
    m_infoStillView->setHidden(true);
    // Comes after the picture pairs are filled, because updateControls draws from them.
    updateControls(nullptr);
}

// Runs when the progress sheet ends. Repeated calls do nothing once something is visible, and a
// model without flagAssistantDisp shows neither movie nor still.
void ZULAccessDestinationViewController::showMovie()
{
    auto manager = model();
    if (m_movieShown || !manager || !manager->flagAssistantDisp())
        return;
    auto movie = iconPath("vi_ass.mov");
    auto still = iconPath("vi_ass.png");
    if (!movie.empty()) {
        m_infoMovieView->load(movie);
        m_infoMovieView->startAndShow();
    }
    // The kit decodes no movie: the medium's still shows what it is about, in its place.
    if (!still.empty()) {
        if (auto image = platform::ui::Image::fromFile(still)) {
            m_infoStillView->setImage(*image);
            m_infoStillView->setHidden(false);
        }
    }
    // Set only if the movie started or the still is visible, so an attempt that showed nothing can
    // be repeated and no message is written for it.
    m_movieShown = m_infoMovieView->isStart() || !m_infoStillView->isHidden();
}

void ZULAccessDestinationViewController::hideMovie()
{
    if (m_infoMovieView && m_infoMovieView->isStart())
        m_infoMovieView->stopAndHide();
    if (m_infoStillView)
        m_infoStillView->setHidden(true);
    m_movieShown = false;
}

// Returns 1 for Wi-Fi, 2 for LAN, 3 for USB and 0 for none. A hidden item does not count, even if
// its state is on.
unsigned ZULAccessDestinationViewController::selectedAccessDestination() const
{
    unsigned selected = 0;
    for (unsigned index = 0; index < 3; ++index) {
        if (m_items[index] && !m_items[index]->isHidden() && m_items[index]->state() == ControlState::On)
            selected = index + 1;
    }
    return selected;
}

// Turns one item on and the others off, like radio buttons; index 0 would clear all three. It
// neither redraws the pictures nor reports the change, which is left to the caller.
void ZULAccessDestinationViewController::selectAccessDestinationItemViewControllerAtIndex(unsigned index)
{
    for (unsigned slot = 0; slot < 3; ++slot)
        m_items[slot]->setState(slot + 1 == index ? ControlState::On : ControlState::Off);
}

void ZULAccessDestinationViewController::updateControls(platform::ui::UIObject* sender)
{
    ZULBaseViewController::updateControls(sender);
    for (int index = 0; index < 3; ++index) {
        if (!m_summaryImageViews[index])
            continue;
        const auto& [plain, selected] = m_summaryImages[index];
        // Only a pair of known pictures is shown.
        if (plain.empty() || selected.empty())
            continue;
        auto image = platform::ui::Image::fromFile(m_items[index]->state() == ControlState::On ? selected : plain);
        if (image)
            m_summaryImageViews[index]->setImage(*image);
    }
}

void ZULAccessDestinationViewController::itemDidClick(unsigned index)
{
    selectAccessDestinationItemViewControllerAtIndex(index);
    updateControls(nullptr);
    viewControllerDidChange();
}

void ZULAccessDestinationViewController::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    auto& bag = caches();
    // The type is cleared on each load that gets here because willGoNext keeps a type of 10.
    // Without the reset, a printer picked on an earlier visit would override a new choice.
    bag.connectionType = 0;
    bag.isManualWACMode = false;
    m_isProbeFound = m_isAlreadyShowPrinterList = m_isAlreadyShowProgressSheet = false;
    m_assistantMessage.clear();
    auto debug = settings();
    if (debug.isDebugMode()) {
        if (debug.willSkipView(11))
            return;
        auto operation = debug.operation(11);
        // Operation 1 runs the probe alone and 2 the network query alone. Any other value except
        // -1 runs neither, and -1 falls through to the normal start of both.
        if (operation == 1)
            probe();
        else if (operation == 2)
            requestNetworkInfo();
        if (operation != -1)
            return;
    }
    probe();
    requestNetworkInfo();
}

// Starts two things that end independently: the search for printers and the timed progress sheet.
// The printer list needs both, a found printer and the end of the sheet, so printerDidProbed and
// progressSheetDidEnd each check for the other.
void ZULAccessDestinationViewController::probe()
{
    auto client = ZULNetSetupManager::sharedManager();
    client->setDelegate(asDelegate(*this));
    client->probePrinter();
    m_progressSheet = ZULProgressSheetController::initWithDefaultNib();
    m_progressSheet->setMessageText(localizedString("LBL_EnvCheck", "Main"));
    // The completion may run after the page is gone, so it holds the page weakly and does nothing
    // in that case.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    bool shown = m_progressSheet->showProgressSheetWithMaxTimeInterval(probeSheetSeconds, [weak](long) {
        if (auto page = std::dynamic_pointer_cast<ZULAccessDestinationViewController>(weak.lock()))
            page->progressSheetDidEnd();
    });
    if (!shown) {
        // Without a main window there is nothing to wait on: the sheet's time passes on the clock alone.
        platform::RunLoop::current().addSingleShotTimer(
            std::chrono::milliseconds(static_cast<int>(probeSheetSeconds * 1000)), [weak] {
                if (auto page = std::dynamic_pointer_cast<ZULAccessDestinationViewController>(weak.lock()))
                    page->progressSheetDidEnd();
            });
    }
}

void ZULAccessDestinationViewController::requestNetworkInfo()
{
    auto client = ZULNetSetupManager::sharedManager();
    client->setDelegate(asDelegate(*this));
    client->requestNetworkInfo();
}

void ZULAccessDestinationViewController::progressSheetDidEnd()
{
    // Set before the posted step, so that a probe answer arriving from now on opens the list by
    // itself.
    m_isAlreadyShowProgressSheet = true;
    // The progress sheet is still attached while its completion runs: the list follows once it is gone.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    platform::RunLoop::current().post([weak] {
        auto page = std::dynamic_pointer_cast<ZULAccessDestinationViewController>(weak.lock());
        // Covers the order in which the printers were found before the sheet ended. If the answer
        // comes later, printerDidProbed shows the list instead.
        if (page && page->m_isProbeFound)
            page->showPrinterList();
    });
    const auto& availability = caches().currentNetworkAvailability;
    auto manager = model();
    // Network information that came while the sheet was up could not show its message, because no
    // movie was visible yet. It is handled again here once the movie or still is shown.
    if (!m_movieShown) {
        showMovie();
        if (m_movieShown && availability)
            networkInfoDidReceived(*availability);
    }
    // Wi-Fi is preselected only if the person has chosen nothing yet, the model has Wi-Fi and the
    // computer can do the cableless setup. An existing choice is never replaced here.
    if (availability && availability->canCablelessSetupWithFlagFGH(manager && manager->flagFGH())
        && selectedAccessDestination() == 0 && manager && manager->flagWiFi()) {
        selectAccessDestinationItemViewControllerAtIndex(1);
        viewControllerDidChange();
    }
}

void ZULAccessDestinationViewController::printerDidProbed(const ZULPrinterList& printers)
{
    QBLog::sharedObject()->writeLog("%@", std::to_string(printers.size()) + " printers probed");
    m_isProbeFound = !printers.empty();
    // The list is built from the first answer that contains printers and is kept for later
    // answers.
    if (!m_printerListSheetController && m_isProbeFound)
        m_printerListSheetController = ZULPrinterListSheetController::initWithDataSource(printers, ZULPrinterListSheetController::ProbeMode);
    if (m_isAlreadyShowProgressSheet && !m_isAlreadyShowPrinterList && m_isProbeFound)
        showPrinterList();
}

// Reached from two places, so m_isAlreadyShowPrinterList makes sure the sheet opens once per page
// load. Without a list controller nothing happens and the flag stays clear.
void ZULAccessDestinationViewController::showPrinterList()
{
    if (!m_printerListSheetController || m_isAlreadyShowPrinterList)
        return;
    m_isAlreadyShowPrinterList = true;
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_printerListSheetController->showSheet(
        [weak](const std::shared_ptr<ZULPrinter>& printer) {
            auto page = weak.lock();
            if (!page)
                return;
            ZULNetSetupManager::sharedManager()->setDelegate(asDelegate(*page));
            // The printer and type 10 are stored before the page finishes, because willGoNext and
            // nextSequence read the type. Type 10 there means that the item buttons are ignored.
            caches().selectedPrinter = printer;
            caches().connectionType = 10;
            page->viewControllerDidFinish();
        },
        [weak](long) {
            // When the sheet ends, the page makes itself the delegate again so that it receives
            // further replies.
            if (auto page = weak.lock())
                ZULNetSetupManager::sharedManager()->setDelegate(asDelegate(*page));
        });
}

// Stores the availability for progressSheetDidEnd, then derives from it the message, the Wi-Fi
// pictures and the Wi-Fi title. It can run twice for the same information, so each part is set
// afresh and not added to.
void ZULAccessDestinationViewController::networkInfoDidReceived(const ZULNetworkAvailability& availability)
{
    caches().currentNetworkAvailability = availability;
    auto manager = model();
    bool wifi = manager && manager->flagWiFi();
    bool ether = manager && manager->flagEther();
    auto direct = manager ? manager->flagDirect() : 0;
    std::string key;
    // With value 3, a model with both Wi-Fi and Ethernet gets ASS_NoWAC_Full and one with Wi-Fi
    // alone ASS_OkWAC_Full. With value 1, Wi-Fi gives ASS_NoNetwork_Full whether or not Ethernet
    // is there. An empty key leaves the message empty.
    switch (availability.nicAvailability()) {
    case 0:
    case 4:
        key = availability.canSimpleAPSetup() && (direct == 1 || direct == -1) ? "ASS_NoWiFi_Full" : "ASS_NoConnect_Full";
        break;
    case 1:
        key = wifi ? "ASS_NoNetwork_Full" : ether ? "ASS_NoWAC_Full" : "";
        break;
    case 2:
        key = wifi ? "ASS_OkWAC_Full" : ether ? "ASS_NoWAC_Full" : "";
        break;
    case 3:
        key = wifi && ether ? "ASS_NoWAC_Full" : wifi ? "ASS_OkWAC_Full" : ether ? "ASS_NoWAC_Full" : "";
        break;
    case 5:
        key = wifi || ether ? "ASS_NoWAC_Full" : "";
        break;
    default:
        break;
    }
    m_assistantMessage = key.empty() ? std::string() : localizedString(key, "Assistant");
    // The line belongs to the movie: it shows only while the movie (or its still) is shown.
    if (m_movieShown && manager && manager->flagAssistantDisp())
        m_assistantMessageTextField->setStringValue(m_assistantMessage, 106);
    // Wi-Fi Direct alone: the Wi-Fi item pictures show the direct connection when the medium has them.
    auto directPicture = [](const char* name, const char* fallback) {
        auto path = iconPath(name);
        return path.empty() ? iconPath(fallback) : path;
    };
    if (availability.nicAvailability() == 4)
        m_summaryImages[0] = { directPicture("cx_wfd.png", "cx_wifi.png"), directPicture("cx_wfdx.png", "cx_wifix.png") };
    else
        m_summaryImages[0] = { iconPath("cx_wifi.png"), iconPath("cx_wifix.png") };
    // The pictures are loaded from the pairs in updateControls, so it has to follow their
    // assignment.
    updateControls(nullptr);
    if (availability.canCablelessSetupWithFlagFGH(manager && manager->flagFGH())) {
        auto title = localizedString("RBT_WAC", "SelectConnect");
        auto recommended = localizedString("LBL_Recommended", "Main");
        // Moves the recommendation onto a line of its own: "Wi-Fi (Best)" with "(Best)" becomes
        // "Wi-Fi ", a line break and "(Best)". An empty word is excluded because find would match
        // it at position 0 and put a line break before the title.
        if (auto at = recommended.empty() ? std::string::npos : title.find(recommended); at != std::string::npos)
            title.replace(at, recommended.size(), "\n" + recommended);
        m_items[0]->setTitle(title);
    } else {
        m_items[0]->setTitle(localizedString("RBT_Wifi", "SelectConnect"));
    }
}

void ZULAccessDestinationViewController::stopBundleTasks()
{
    if (settings().willSkipView(11))
        return;
    auto client = ZULNetSetupManager::sharedManager();
    client->stopNetworkInfo();
    client->stopProbePrinter();
    // The delegate is cleared only while it is still this page, so one set by somebody else in the
    // meantime survives.
    if (client->delegate().get() == this)
        client->setDelegate({});
}

// Turns the choice into a connection type. A USB-only model always gets 1 at this step, a printer
// picked from the list keeps 10, and otherwise Wi-Fi gives 11, LAN 12, USB 1 and no choice 0.
void ZULAccessDestinationViewController::willGoNext()
{
    auto& bag = caches();
    auto manager = model();
    if (manager && manager->isUSBOnly()) {
        bag.connectionType = 1;
    } else if (bag.connectionType != 10) {
        switch (selectedAccessDestination()) {
        case 1:
            bag.connectionType = 11;
            break;
        case 2:
            bag.connectionType = 12;
            break;
        case 3:
            bag.connectionType = 1;
            break;
        default:
            bag.connectionType = 0;
            break;
        }
    }
    // Applied last, so a debug result wins over the model, the picked printer and the buttons
    // alike. The log label below is taken from the final type.
    if (auto result = settings().result(11); result != -1)
        bag.connectionType = static_cast<unsigned>(result);
    stopBundleTasks();
    hideMovie();
    unsigned label = bag.connectionType == 1 ? 20 : bag.connectionType == 10 ? 23 : bag.connectionType == 11 ? 22
        : bag.connectionType == 12                                                 ? 21
                                                                                   : 0;
    if (label)
        ZULGoogleAnalyticsManager::sharedManager()->sendLog(1, 0, label);
}

void ZULAccessDestinationViewController::willGoPrevious() { stopBundleTasks(); }

// Types 11 and 12 are provisional and go to page 12, which narrows them. Type 10 needs no check
// and goes straight to 15, USB goes to 21, and type 0 ends at 46.
unsigned ZULAccessDestinationViewController::nextSequence()
{
    auto type = caches().connectionType;
    if (type == 1)
        return 21;
    if ((type >= 2 && type <= 8) || type == 10 || type == 14)
        return 15;
    if (type >= 11 && type <= 13)
        return 12;
    return 46;
}

// Page 12.

void ZULNetworkCheckViewController::initializeViewController()
{
    ZULSingleProgressViewController::initializeViewController();
    setTitle(localizedString("TITLE", "SystemCheck"));
}

bool ZULNetworkCheckViewController::isSkipView() { return settings().willSkipView(12); }

namespace {
ZULNetworkAvailability currentAvailability()
{
    auto info = ZULNetSetupManager::sharedManager()->getCurrentNWInfo();
    // Missing network information is read as an empty dictionary, so callers get an availability
    // object in either case.
    return ZULNetworkAvailability::initWithDictionary(info ? *info : platform::Value::dictionary());
}
}

void ZULNetworkCheckViewController::loadViewDidCall()
{
    ZULSingleProgressViewController::loadViewDidCall();
    if (isSkipView())
        return;
    setMessageText(localizedString("TXT_CheckPC", "SystemCheck"));
    m_retryCount = 0;
    // The indicator runs for 1 when a wireless interface is already enabled and for 3 otherwise.
    // Its end, not this method, triggers the check.
    startProgressIndicatorWithTimeInteral(currentAvailability().hasEnableWirelessNIC() ? 1 : 3);
}

void ZULNetworkCheckViewController::didIndicatorMaxValue(QBProgressIndicator&)
{
    // Unlike on page 11, a debug operation here is itself the connection type. It is stored as it
    // is and no interface is examined.
    if (auto operation = settings().operation(12); operation != -1) {
        caches().connectionType = static_cast<unsigned>(operation);
        viewControllerDidFinish();
        return;
    }
    check();
}

// Repeats every 1.5 seconds until a wireless interface is enabled or the retries are used up, and
// then decides with what is there. As the count starts at 0, a maximum of 2 would allow three
// checks.
void ZULNetworkCheckViewController::check()
{
    if (currentAvailability().hasEnableWirelessNIC() || m_retryCount >= maximumRetries) {
        decideConnectionType();
        return;
    }
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_retryTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::milliseconds(1500), [weak] {
        if (auto page = std::dynamic_pointer_cast<ZULNetworkCheckViewController>(weak.lock())) {
            ++page->m_retryCount;
            page->check();
        }
    });
}

// Narrows the Wi-Fi choice to a concrete type. Type 0 means that no route fits, and nextSequence
// sends it to 46. With no value the caller keeps 11, which also ends at 46.
std::optional<unsigned> ZULNetworkCheckViewController::connectionTypeForWiFi(const ZULNetworkAvailability& availability)
{
    auto manager = model();
    // Reads a model flag through a member pointer and yields false when there is no model, which
    // spares a null test at each use.
    auto flag = [&](bool (ZULModelINIManager::*read)() const) { return manager && ((*manager).*read)(); };
    unsigned mask = availability.nicAvailability();
    // Wi-Fi Direct beside a LAN interface changes nothing for the setup: 6 counts as wireless, 7 as both.
    if (mask == 6)
        mask = 2;
    else if (mask == 7)
        mask = 3;
    if (mask > 5)
        return std::nullopt;
    bool panel = flag(&ZULModelINIManager::flagPanel);
    // The usual type when no special rule applies: 5 with a panel, else 4 with flagIFSwitch, else
    // 6. A model with both flags gets 5.
    auto fallback = panel ? 5u : flag(&ZULModelINIManager::flagIFSwitch) ? 4u : 6u;
    bool forceUSB = flag(&ZULModelINIManager::flagForceUSBWAC);
    bool twoWay = flag(&ZULModelINIManager::flagWiFi2Way);
    switch (mask) {
    case 0:
    case 4: {
        auto direct = manager ? manager->flagDirect() : 0;
        // Without a LAN the USB rule comes first, so a model that forces USB gets 0 even if a
        // direct setup were possible. Otherwise flagDirect 1 gives 7 and -1 gives 8, both only if
        // a simple access point can be set up.
        if (forceUSB)
            return 0u;
        if (availability.canSimpleAPSetup() && direct == 1)
            return 7u;
        if (availability.canSimpleAPSetup() && direct == -1)
            return 8u;
        return 0u;
    }
    case 1:
    case 5:
        // Wired only: forced USB again gives 0. With flagWiFi2Way a model with a panel gets 14 and
        // one without gets 4, regardless of flagIFSwitch.
        if (forceUSB)
            return 0u;
        if (twoWay)
            return panel ? 14u : 4u;
        return fallback;
    default:
        // The order decides here, as several conditions can hold together. On a 5 GHz network with
        // no wired interface, a computer capable of the cableless setup gets 3, not 15. With a
        // wired interface as well, and no cableless setup, 15 is ruled out and flagWiFi2Way gives
        // 14.
        if (forceUSB)
            return 6u;
        if (availability.canCablelessSetupWithFlagFGH(flag(&ZULModelINIManager::flagFGH)))
            return 3u;
        if (availability.is5GHz() && !availability.hasEnableWiredNIC())
            return 15u;
        if (twoWay)
            return 14u;
        return fallback;
    }
}

void ZULNetworkCheckViewController::decideConnectionType()
{
    auto availability = currentAvailability();
    auto& bag = caches();
    bag.currentNetworkAvailability = availability;
    // LAN becomes 2 without looking at the interfaces, and only Wi-Fi is worked out from them. Any
    // other type passes through unchanged, which is why a recheck has to restore 11 first.
    if (bag.connectionType == 12) {
        bag.connectionType = 2;
    } else if (bag.connectionType == 11) {
        if (auto type = connectionTypeForWiFi(availability))
            bag.connectionType = *type;
    }
    viewControllerDidFinish();
}

// Types 7 and 8 pass the Wi-Fi Direct warning on page 14 first, while the other settled types go
// to 15. What is left, such as 0 or an unresolved 11, goes to the error page 46.
unsigned ZULNetworkCheckViewController::nextSequence()
{
    if (auto result = settings().result(12); result != -1)
        return result == 0 ? 13 : result == 1 ? 14 : 15;
    switch (caches().connectionType) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 14:
    case 15:
        return 15;
    case 7:
    case 8:
        return 14;
    default:
        return 46;
    }
}

// Pages 13 to 15.

void ZUL5GHzWarningViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", "SelectConnect"));
}

void ZUL5GHzWarningViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    // Cleared on each load, so a recheck asked for on an earlier visit does not send Next back to
    // page 12.
    m_reconfirmMode = false;
    if (auto file = html("ts_wifi.htm"))
        loadHTMLWithPath(*file);
}

bool ZUL5GHzWarningViewController::shouldGoSkip()
{
    // Skip means "check again": the page finishes as Next does and the skip itself is refused.
    m_reconfirmMode = true;
    viewControllerDidFinish();
    return false;
}

void ZUL5GHzWarningViewController::willGoNext()
{
    // Page 12 works out a new type only from 11 or 12. Going back with the narrowed type, such as
    // 15, would keep that type whatever the network is now.
    if (m_reconfirmMode)
        caches().connectionType = 11;
}

unsigned ZUL5GHzWarningViewController::nextSequence()
{
    // Without a debug result the page goes on to 15, or back to 12 if a recheck was asked for.
    if (auto result = settings().result(13); result != -1)
        return result == 0 ? 15 : result == 1 ? 12 : 54;
    return m_reconfirmMode ? 12 : 15;
}

void ZULWiFiDirectWarningViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", "WifiDirectConnect"));
}

void ZULWiFiDirectWarningViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (auto file = html("ts_wifid.htm"))
        loadHTMLWithPath(*file);
}

unsigned ZULWiFiDirectWarningViewController::nextSequence()
{
    // The normal way leads to 15, which then sends type 7 to 28 and type 8 to 30. Debug results 0
    // and 1 bypass that page and go to 29 and 31.
    if (auto result = settings().result(14); result != -1)
        return result == 0 ? 29 : result == 1 ? 31 : 54;
    return 15;
}

void ZULFirewallWarningViewController::initializeViewController()
{
    ZULSingleImageViewController::initializeViewController();
    setTitle(localizedString("TITLE", "FirewallGuide"));
}

// The routes part here: each listed type has a first page of its own, for example 16 for type 6
// and 18 for type 14. A new type that is to pass this page needs a case here, since unlisted ones
// return 0.
unsigned ZULFirewallWarningViewController::nextSequence()
{
    switch (caches().connectionType) {
    case 2:
        return 20;
    case 3:
        return 17;
    case 4:
        return 22;
    case 5:
        return 24;
    case 6:
        return 16;
    case 7:
        return 28;
    case 8:
        return 30;
    case 10:
        return 42;
    case 14:
        return 18;
    case 15:
        return 35;
    default:
        return 0;
    }
}

// Pages 46, 48, 49.

void ZULNICErrorViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", "NetworkError"));
}

void ZULNICErrorViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    // The base page is loaded even when skipped; only the content is left out.
    if (settings().willSkipView(46))
        return;
    if (auto file = html("ts_nic.htm"))
        loadHTMLWithPath(*file);
    setWebViewDefaultFontSize(14);
}

namespace {
// The setup ended on the person's own cancel: the bundle's final reply came after the assistant's cancel.
bool endedOnTheUsersCancel()
{
    auto client = ZULNetSetupManager::sharedManager();
    // Both conditions are needed. A cancel without a recorded task result is treated as a failure,
    // and the page then gives the TXT_NoAnswer reason.
    return client->connectionWasCancelled() && client->lastTaskResult();
}
}

void ZULConnectionErrorViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    // A cancel is no failure: the page says so in words of its own.
    setTitle(localizedString(endedOnTheUsersCancel() ? "TITLE_Cancelled" : "TITLE", "NWSettingError"));
}

void ZULConnectionErrorViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("reasonTextField", m_reasonTextField);
}

// Picks the text for a task result, with both ends of the ranges included. For example, -2101
// gives TXT_NetworkCheck, -2003 and -3002 give TXT_Refused, and a value outside the listed ones,
// such as -1, gives TXT_Failed. No result at all gives TXT_NoAnswer.
std::string ZULConnectionErrorViewController::reasonForTaskResult(std::optional<std::int64_t> taskResult)
{
    const char* key = "TXT_Failed";
    if (!taskResult)
        key = "TXT_NoAnswer";
    else if (*taskResult == -3001)
        key = "TXT_NoPrinter";
    else if (*taskResult <= -2100 && *taskResult >= -2102)
        key = "TXT_NetworkCheck";
    else if ((*taskResult <= -2000 && *taskResult >= -2005) || *taskResult == -3002)
        key = "TXT_Refused";
    return localizedString(key, "NWSettingError");
}

void ZULConnectionErrorViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (settings().willSkipView(48))
        return;
    auto client = ZULNetSetupManager::sharedManager();
    auto result = client->lastTaskResult();
    // A cancel gets its own text and no help page. Returning here also leaves m_nwcheckHTMLPath
    // unset by this load, so no diagnosis is offered.
    if (endedOnTheUsersCancel()) {
        QBLog::sharedObject()->writeLog("I:the network setup was cancelled by the user");
        m_reasonTextField->setStringValue(localizedString("TXT_Cancelled", "NWSettingError"), ZULTextField::defaultStyle);
        webView()->setHidden(true);
        viewControllerDidChange();
        return;
    }
    auto reason = reasonForTaskResult(result);
    // The log prefers the client's own error string, while the page shows the translated reason.
    QBLog::sharedObject()->writeLog("E:the connection failed (TaskResult %@): %@",
        result ? std::to_string(*result) : std::string("none"), client->lastErrorString().empty() ? reason : client->lastErrorString());
    m_reasonTextField->setStringValue(reason, ZULTextField::defaultStyle);
    std::optional<std::filesystem::path> file;
    // The most specific page wins: for type 7 the Wi-Fi Direct guide, then the general panel
    // guide, then the common HTML page. If none of them exists, only the reason text is shown.
    if (caches().connectionType == 7)
        file = panelGuide("nwerror_wfd.htm");
    if (!file)
        file = panelGuide("nwerror.htm");
    if (!file)
        file = html("ts_net.htm");
    if (file)
        loadHTMLWithPath(*file);
    setWebViewDefaultFontSize(14);
    // This path also serves as a switch: if it is set, the Next button takes the diagnosis title
    // and opens the file.
    if (auto check = panelGuide("nwchk.htm"))
        m_nwcheckHTMLPath = check->string();
    viewControllerDidChange();
}

std::string ZULConnectionErrorViewController::nextButtonTitle()
{
    return m_nwcheckHTMLPath.empty() ? ZULSingleWebViewController::nextButtonTitle() : localizedString("BTN_NWDiag", "Main");
}

// Next never leaves this page. With a diagnosis file it opens that file through the workspace, and
// without one it does nothing.
bool ZULConnectionErrorViewController::shouldGoNext()
{
    if (!m_nwcheckHTMLPath.empty())
        platform::ui::Workspace::shared().openURL(platform::URL::fileURL(m_nwcheckHTMLPath));
    return false;
}

void ZULUSBErrorViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE", "TimeOutError"));
}

void ZULUSBErrorViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    // Checked after the base load, so a skipped page has its view but no help text.
    if (settings().willSkipView(49))
        return;
    if (auto file = html("ts_usb.htm"))
        loadHTMLWithPath(*file);
    setWebViewDefaultFontSize(12);
}

// Pages 50, 51.

void ZULAPConfigErrorViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("ERR_TITLE", "ifs_input"));
}

void ZULAPConfigErrorViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (settings().willSkipView(50))
        return;
    // Comes from the panel guides and not from the common HTML pages. If the medium has no such
    // guide, nothing is loaded.
    if (auto file = panelGuide("ifs_error.htm"))
        loadHTMLWithPath(*file);
}

void ZULNoWiFiErrorViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString("TITLE_NO24", "WifiAutoConnectFPC"));
}

void ZULNoWiFiErrorViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (settings().willSkipView(51))
        return;
    // A medium without this page loads nothing, and the title is then the only thing set here.
    if (auto file = html("ts_nogap.htm"))
        loadHTMLWithPath(*file);
}

// Page 52.

void ZULNWSettingCompletionViewController::initializeViewController()
{
    ZULSingleImageViewController::initializeViewController();
    auto type = caches().connectionType;
    // USB, type 1, and type 13 are announced as a local connection, the other types as a network
    // connection.
    setTitle(localizedString("TITLE", type == 1 || type == 13 ? "LocalConnected" : "NetworkConnected"));
}

bool ZULNWSettingCompletionViewController::isSkipView() { return settings().willSkipView(52); }

void ZULNWSettingCompletionViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleImageViewController::bindOutlets(binder);
    binder.bind("titleImageView", m_titleImageView).bind("titleTextField", m_titleTextField).bind("checkBoxButton", m_checkBoxButton);
}

// Fills the page by connection type and comes in two forms: one with a title and a check box for
// models with flagGoEnd, and a plain one. Types 7 and 8 get the plain form even if that flag is
// on.
void ZULNWSettingCompletionViewController::loadViewDidCall()
{
    ZULSingleImageViewController::loadViewDidCall();
    auto type = caches().connectionType;
    const char* picture = nullptr;
    if (type == 1)
        picture = "ok_usb.png";
    else if (type == 2)
        picture = "ok_lan.png";
    else if (type == 7 || type == 8)
        picture = "ok_wfd.png";
    else if ((type >= 3 && type <= 6) || type == 9 || type == 10 || type == 15 || type == 16)
        picture = "ok_wifi.png";
    auto shared = resources();
    // A type without a picture, a missing path or an unreadable file leaves the image view as it
    // was.
    if (auto path = picture && shared ? shared->iconPathForName(picture) : std::nullopt) {
        if (auto image = platform::ui::Image::fromFile(*path))
            imageView()->setImage(*image);
    }
    auto manager = model();
    if (manager && manager->flagGoEnd() && type != 7 && type != 8) {
        auto titleImage = shared ? shared->iconPathForName("ei_title.png") : std::nullopt;
        // A missing path is turned into an error value, so the one test of image below covers both
        // a missing and an unreadable file.
        auto image = titleImage ? platform::ui::Image::fromFile(*titleImage) : platform::Error("platform.ui.image", 1, "none");
        m_titleImageView->setHidden(!image);
        if (image)
            m_titleImageView->setImage(*image);
        m_titleTextField->setStringValue(localizedString("TITLE2", "ConnectedGoEnd"), 102);
        textField()->setStringValue(localizedString("TXT_Body_Scn", "NetworkConnected"), 100);
        m_checkBoxButton->setTitle(localizedString("CKB_Exp1", "ConnectedGoEnd"), 1);
    } else {
        std::string text;
        // The extra text is for models that force the USB cable setup, and only for types 6 and
        // 16. In other cases the field is emptied.
        if (manager && manager->flagForceUSBWAC() && (type == 6 || type == 16))
            text = localizedString("SPINFO_FUW", "NetworkConnected");
        textField()->setStringValue(text, 100);
        m_titleImageView->setHidden(true);
        m_titleTextField->setHidden(true);
        // Has to be off even though it is hidden, because willGoNext reads the state whenever
        // flagGoEnd is on. With type 7, for example, the hidden box must read as off for m_isGoEnd
        // to become true.
        m_checkBoxButton->setState(platform::ui::ControlState::Off);
        m_checkBoxButton->setHidden(true);
    }
    auto special = manager ? manager->flagScanSpecial() : 0;
    // Done for network connections only; types 1 and 13 leave that process running.
    if (type != 1 && type != 13 && (special == 1 || special == 2))
        ZULTaskController::killProcessWithName("Buttonward");
}

// Must run before nextSequence, which reads m_isGoEnd. With flagGoEnd a ticked box means carry on
// and an empty one means end here. Without that flag the wizard ends unless flagGoEndCheckBox is
// on, and a missing model ends it too.
void ZULNWSettingCompletionViewController::willGoNext()
{
    auto manager = model();
    if (manager && manager->flagGoEnd())
        m_isGoEnd = m_checkBoxButton->state() == platform::ui::ControlState::Off;
    else
        m_isGoEnd = !(manager && manager->flagGoEndCheckBox());
}

// The model group is tested first: outside group 4 the answer is 57 whatever the check box says.
// In group 4 with the box ticked, type 3 goes to 53. Type 1 goes to 61 if flagScanSpecial is 1 or
// 2, and otherwise to 66.
unsigned ZULNWSettingCompletionViewController::nextSequence()
{
    if (auto result = settings().result(52); result != -1)
        return result == 0 ? 53 : result == 1 ? 61 : 66;
    auto manager = model();
    if (!manager || manager->flagGroup() != 4)
        return 57;
    if (m_isGoEnd)
        return 66;
    if (caches().connectionType != 1)
        return 53;
    auto special = manager->flagScanSpecial();
    return special == 1 || special == 2 ? 61 : 66;
}
