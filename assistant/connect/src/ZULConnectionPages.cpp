/*
 * Carries out the network setup on the wizard's connection pages and picks the page that follows.
 * Loading a page starts its connection unless a debug setting skips the page or holds the start
 * back; stage reports then move the display on. At the end nextSequence turns the debug result, or
 * the recorded connection error when there is none, into a page number. The pages share the
 * sequence caches, so connectionType, isManualWACMode and isAPConfigSecond must be set before the
 * step that reads them.
 */
#include <connect/ZULConnectionPages.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

#include <tessel/QBAlert.h>

#include <platform/core/Dispatch.h>

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
// Null without a resource manager, so callers test the result before they read a flag.
std::shared_ptr<ZULModelINIManager> model()
{
    auto resources = ZULCDResourceManager::sharedManager();
    return resources ? resources->modelManager() : nullptr;
}
bool isHalvern() { return ZULAppManager::sharedManager()->isHalvernMode(); }
}

bool ZULConnectionPage::isSkipView() { return QBDebugObjectExtension::shared().willSkipView(sequence()); }

void ZULConnectionPage::initializeViewController()
{
    ZULPrinterConnectionBaseViewController::initializeViewController();
    auto resources = ZULCDResourceManager::sharedManager();
    // Without a picture path the HTML path set so far stays in place.
    if (auto path = resources ? resources->icon2PathForName(m_illustration) : std::nullopt)
        setHtmlPath(path->string());
}

void ZULConnectionPage::loadViewDidCall()
{
    if (isSkipView())
        return;
    ZULPrinterConnectionBaseViewController::loadViewDidCall();
    // Only -1, meaning no debug operation, starts the connection; another value leaves the page
    // loaded but idle.
    if (QBDebugObjectExtension::shared().operation(sequence()) == -1)
        startConnection();
    updateControls(nullptr);
}

// Wi-Fi accessory setup.

void ZULWACViewController::initializeViewController()
{
    ZULConnectionPage::initializeViewController();
    if (isHalvern()) {
        if (auto help = ZULAppManager::sharedManager()->cablelessHelpPath())
            setHelpHtmlPath(*help);
    }
}

void ZULWACViewController::loadViewDidCall()
{
    // The help is filled in before the base call, because that call can start the connection and
    // stage 1 switches to the help tab.
    if (isHalvern() && !isSkipView()) {
        if (auto help = ZULAppManager::sharedManager()->cablelessHelpPath()) {
            helpWebView()->loadFile(*help);
            helpBlinkTextField()->setStringValue(localizedString("LABEL_CABLELESS_OPERATION_PROGRESS", "NWSettingWACHelp"), 107);
            helpTextField()->setStringValue(localizedString("LABEL_CABLELESS_PRINTER_OPERATION", "NWSettingWACHelp"), 100);
        }
    }
    auto manager = model();
    // Must precede the base call: startConnection, reached from there, chooses the manual or
    // automatic search time by this flag.
    if (manager && manager->flagGroup() == 4)
        caches().isManualWACMode = true;
    ZULConnectionPage::loadViewDidCall();
}

void ZULWACViewController::startConnection()
{
    auto manager = model();
    if (!manager || !manager->flagHybirdWAC()) {
        ZULConnectionPage::startConnection();
        return;
    }
    auto searchTime = caches().isManualWACMode ? manager->hybirdWACSearchTimeManual() : manager->hybirdWACSearchTimeAuto();
    // A search time of 20 passes 60 here, while the polling deadline below lies 20 seconds ahead.
    startProgressWithRange(0, 15, static_cast<double>(searchTime + 40));
    // The search for a second-generation setup network polls on the main run loop's clock, so that the
    // page stays responsive and tests drive it with the virtual clock.
    pollWAC2Network(platform::Clock::current().now() + std::chrono::seconds(searchTime));
}

// Checks at once and then every 500 ms, until the network is found or the deadline has passed.
// Both ends go on to the same connection start; isWAC2Found tells them apart. A search time of 0
// still makes one check.
void ZULWACViewController::pollWAC2Network(platform::Clock::TimePoint deadline)
{
    if (m_finished)
        return;
    bool found = ZULNetSetupManager::sharedManager()->checkExistWAC2Network();
    caches().isWAC2Found = found;
    if (found || platform::Clock::current().now() >= deadline) {
        startConnectionWithWispel();
        return;
    }
    // The timer holds the page weakly, so a pending poll neither keeps a closed page alive nor
    // touches it.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_pollTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::milliseconds(500), [weak, deadline] {
        if (auto page = std::dynamic_pointer_cast<ZULWACViewController>(weak.lock()))
            page->pollWAC2Network(deadline);
    });
}

void ZULWACViewController::infoTaskDidRecieved(int stage)
{
    if (isHalvern()) {
        if (stage == 1)
            changeToHelpTabView();
        else if (stage == 2)
            changeToProgressTabView();
    }
    ZULConnectionPage::infoTaskDidRecieved(stage);
}

// Not a pure query: the first error 3 in automatic mode sets isManualWACMode and returns 19, so a
// second error 3 returns 47. Debug results 0, 1 and 2 stand in for errors 0, 3 and 1. An unknown
// debug result gives 0, an unknown real error 48.
unsigned ZULWACViewController::nextSequence()
{
    if (isHalvern())
        return 71;
    auto& bag = caches();
    auto result = QBDebugObjectExtension::shared().result(sequence());
    int code = result == -1 ? connectionError() : (result == 0 ? 0 : result == 1 ? 3 : result == 2 ? 1 : -1);
    switch (code) {
    case 0:
        return 52;
    case 1:
    case 2:
        return 47;
    case 3:
        if (bag.isManualWACMode)
            return 47;
        bag.isManualWACMode = true;
        return 19;
    default:
        return result == -1 ? 48 : 0;
    }
}

void ZULWAC5ViewController::initializeViewController()
{
    caches().connectionType = 15;
    ZULWACViewController::initializeViewController();
}

// USB-cable Wi-Fi setup.

void ZULUSBWACConnectionViewController::loadViewDidCall()
{
    // Debug operation 1 plays a failed setup: the direct base call bypasses ZULConnectionPage, so
    // no connection is started before error 1 is reported.
    if (!isSkipView() && QBDebugObjectExtension::shared().operation(sequence()) == 1) {
        ZULPrinterConnectionBaseViewController::loadViewDidCall();
        finishWithError(1);
        return;
    }
    ZULConnectionPage::loadViewDidCall();
}

void ZULUSBWACConnectionViewController::completeDidRecieved(int outcome, const ZULPrinterList& printers)
{
    auto manager = model();
    // The message appears on success only. A missing model counts as flagForceUSBWAC being off, so
    // it appears then too.
    if (outcome == 0 && !(manager && manager->flagForceUSBWAC())) {
        QBAlert::alertWithMessageText(
            localizedString("SPINFO", "NetworkConnected"), "", localizedString("BUTTON_OK", "NWSettingButton"), "");
    }
    ZULConnectionPage::completeDidRecieved(outcome, printers);
}

void ZULUSBWAC5ConnectionViewController::initializeViewController()
{
    caches().connectionType = 16;
    ZULUSBWACConnectionViewController::initializeViewController();
}

// An already connected printer: only the scanning software is set up.

void ZULConfiguredConnectionViewController::loadViewDidCall()
{
    if (isSkipView())
        return;
    auto manager = model();
    // Without a scanner there is nothing to set up, so the page goes straight to stage 4 and
    // finishes with error 0.
    if (!manager || !manager->flagScanner()) {
        ZULPrinterConnectionBaseViewController::loadViewDidCall();
        progressForStage(4);
        finishWithError(0);
        return;
    }
    ZULConnectionPage::loadViewDidCall();
}

void ZULConfiguredConnectionViewController::startConnection()
{
    // The base startConnection is not called here, so the page registers itself as delegate before
    // the request goes out.
    ZULNetSetupManager::sharedManager()->setDelegate(std::dynamic_pointer_cast<ZULNetSetupManagerDelegate>(shared_from_this()));
    startProgressWithRange(0, 15, 40);
    bundleDidAnswer();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_sendTimer = platform::RunLoop::current().addSingleShotTimer(std::chrono::seconds(2), [weak] {
        auto page = weak.lock();
        // The printer is read when the timer fires, not when it is set; if it or the page is gone
        // by then, nothing is sent.
        auto printer = caches().selectedPrinter;
        if (page && printer)
            ZULNetSetupManager::sharedManager()->setupPagewick(*printer);
    });
    viewControllerDidChange();
}

// Access-point configuration, in two passes.

void ZULAPConfigConnectionViewController::startConnection()
{
    if (!caches().isAPConfigSecond) {
        ZULConnectionPage::startConnection();
        return;
    }
    // The second pass reports stage 3 itself and resumes progress at 40 instead of starting from
    // the beginning.
    infoTaskDidRecieved(3);
    startConnectionWithWispel();
    startProgressWithRange(40, 55, 40);
}

void ZULAPConfigConnectionViewController::infoTaskDidRecieved(int stage)
{
    bundleDidAnswer();
    bool second = caches().isAPConfigSecond;
    // The first pass forwards stage 2 alone, the second stages 3 and 4. Other stages only refresh
    // the page.
    if ((!second && stage == 2) || (second && (stage == 3 || stage == 4)))
        ZULConnectionPage::infoTaskDidRecieved(stage);
    else
        viewControllerDidChange();
}

// Success leads to 34 after the first pass and to 52 after the second. Errors 1 to 3 give 50 in
// either pass, whereas debug result 2 gives 34 in the first pass and 50 in the second.
unsigned ZULAPConfigConnectionViewController::nextSequence()
{
    if (isHalvern())
        return 71;
    bool second = caches().isAPConfigSecond;
    auto result = QBDebugObjectExtension::shared().result(sequence());
    if (result != -1) {
        if (result == 0)
            return second ? 52 : 34;
        if (result == 1)
            return 50;
        if (result == 2)
            return second ? 50 : 34;
        return 0;
    }
    switch (connectionError()) {
    case 0:
        return second ? 52 : 34;
    case 1:
    case 2:
    case 3:
        return 50;
    default:
        return 48;
    }
}
