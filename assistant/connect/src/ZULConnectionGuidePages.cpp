#include <connect/ZULConnectionGuidePages.h>

#include <connect/ZULConnectDevices.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULGoogleAnalyticsManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULNetSetupManager.h>
#include <torvane/ZULSequenceManager.h>

#include <platform/ui/OutletBinder.h>

using platform::ui::ControlState;

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
std::shared_ptr<ZULCDResourceManager> resources() { return ZULCDResourceManager::sharedManager(); }
std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = resources();
    return shared ? shared->modelManager() : nullptr;
}
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
std::string icon(std::string_view name)
{
    auto shared = resources();
    auto path = shared ? shared->iconPathForName(name) : std::nullopt;
    return path ? path->string() : std::string();
}
std::string text(std::string_view key, std::string_view section) { return ZULBaseViewController::localizedString(key, section); }
bool twoWay()
{
    auto manager = model();
    return manager && manager->flagWiFi2Way();
}
}

// Guide pages of the first base.

void ZULConnectionGuidePage::setUp(
    unsigned type, const char* section, const char* summaryImage, const char* body, bool caution, const char* cautionKey)
{
    caches().connectionType = type;
    setTitle(text("TITLE", section));
    summaryImagePath = icon(summaryImage);
    summaryText = text(body, section);
    if (caution) {
        informativeIconImagePath = icon("Info.ico.png");
        informativeText = text(cautionKey, section);
    }
}

bool ZULConnectionGuidePage::isSkipView() { return settings().willSkipView(sequence()) || (m_skipWithTwoWay && twoWay()); }

void ZULConnectionGuidePage::loadViewDidCall()
{
    ZULPrinterConnectionGuideBaseViewController::loadViewDidCall();
    if (!blinkText.empty())
        blinkTextField()->startBlink();
}

void ZULWACGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(3, "WifiAutoConnect", "dx_wac.png", "TXT_Body", true);
    blinkText = text("GUIDE", "WifiAutoConnect");
    switch (alternativeSequenceOfWAC()) {
    case 1:
        linkText = text("LNK_SSID", "WifiAutoConnect");
        break;
    case 2:
        linkText = text("LNK_Push", "SSIDManualConnect");
        break;
    default:
        linkText = text("LNK_WUSB", "WifiAutoConnect");
        break;
    }
}

void ZULWACGuideViewController::loadViewDidCall()
{
    caches().isManualWACMode = false;
    ZULConnectionGuidePage::loadViewDidCall();
}

unsigned ZULWACGuideViewController::nextSequence()
{
    bool link = takeLinkMode();
    auto manager = model();
    if (manager && manager->flagGroup() == 4)
        return 19;
    if (!link)
        return 37;
    switch (alternativeSequenceOfWAC()) {
    case 1:
        return 24;
    case 2:
        return 22;
    default:
        return 26;
    }
}

void ZULAOSSConnectionGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(4, "PushButtonConnect", "dx_wifiPush.png", "TXT_Body", false);
    blinkText = text("GUIDE", "PushButtonConnect");
}

void ZULManualConnectionGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(5, "SSIDManualConnect", "dx_wifiManu.png", "TXT_Body", false);
    linkText = text("LNK_Push", "SSIDManualConnect");
    blinkText = text("GUIDE", "SSIDManualConnect");
}

void ZULUSBWACConnectionGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(6, "WifiAutoConnectWithUSB", "dx_usbWiFi.png", "TXT_Body_Pre", true, "CAUTION_Pre");
    linkText = text("LNK_PUSH", "WifiAutoConnectWithUSB");
}

void ZULWiFiDirectConnectionGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(7, "WifiDirectConnect", "dx_wfd.png", "TXT_Body", true);
}

void ZULAPModeConnectionGuideViewController::initializeViewController()
{
    ZULConnectionGuidePage::initializeViewController();
    setUp(8, "DirectWifiConnect", "dx_wfd.png", "TXT_Body", true);
}

// Page 20.

void ZULWiredLANConnectionGuideViewController::initializeViewController()
{
    ZULPrinterConnectionGuideBaseViewController2::initializeViewController();
    caches().connectionType = 2;
    setTitle(text("TITLE", "EthernetConnect"));
    auto shared = resources();
    if (auto path = shared ? shared->preferredHTMLPathForName("dx_lan_11.htm") : std::nullopt)
        summaryHTMLPath = path->string();
}

bool ZULWiredLANConnectionGuideViewController::isSkipView() { return settings().willSkipView(20); }

// Page 21.

ZULUSBConnectionGuideViewController::~ZULUSBConnectionGuideViewController()
{
    m_queuePollingTimer.cancel();
    m_airPrintTimeoutTimer.cancel();
}

void ZULUSBConnectionGuideViewController::initializeViewController()
{
    ZULPrinterUSBConnectionGuideBaseViewController::initializeViewController();
    caches().connectionType = 1;
    setTitle(text("TITLE", "USBWiredConnect"));
    blinkText = text("GUIDE", "USBWiredConnect");
}

bool ZULUSBConnectionGuideViewController::isSkipView()
{
    return settings().willSkipView(21) || settings().operation(21) == 0;
}

bool ZULUSBConnectionGuideViewController::canGoNext() { return settings().operation(21) == 0; }

bool ZULUSBConnectionGuideViewController::canGoPrevious()
{
    auto previous = ZULSequenceManager::sharedManager()->previousSequence();
    return (previous == 10 || previous == 11) && !isRegistered();
}

void ZULUSBConnectionGuideViewController::loadViewDidCall()
{
    ZULPrinterUSBConnectionGuideBaseViewController::loadViewDidCall();
    blinkTextField()->startBlink();
}

void ZULUSBConnectionGuideViewController::didRecivedUSBRegisterdPrinterList(std::size_t count)
{
    ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdPrinterList(count);
    auto manager = model();
    if (!manager || !manager->flagAirPrint()) {
        viewDidFinishWithTimeInterval(3);
        return;
    }
    auto deviceID = manager->deviceID().value_or("");
    auto devices = ZULConnectDevices::current();
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    auto poll = [weak, deviceID, devices] {
        auto page = std::dynamic_pointer_cast<ZULUSBConnectionGuideViewController>(weak.lock());
        if (!page || !devices->hasAirPrintQueueOverUSB(deviceID))
            return;
        page->m_queuePollingTimer.cancel();
        page->m_airPrintTimeoutTimer.cancel();
        caches().isAirPrintQueue = true;
        page->viewDidFinishWithTimeInterval(1);
    };
    m_queuePollingTimer = platform::RunLoop::current().addRepeatingTimer(std::chrono::seconds(1), poll);
    m_airPrintTimeoutTimer = platform::RunLoop::current().addSingleShotTimer(airPrintQueueTimeout, [weak] {
        if (auto page = std::dynamic_pointer_cast<ZULUSBConnectionGuideViewController>(weak.lock())) {
            page->m_queuePollingTimer.cancel();
            page->viewDidFinishWithTimeInterval(3);
        }
    });
}

void ZULUSBConnectionGuideViewController::didRecivedUSBRegisterdScannerList(std::size_t count)
{
    ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdScannerList(count);
    viewDidFinishWithTimeInterval(3);
}

void ZULUSBConnectionGuideViewController::invalidateTimer()
{
    ZULPrinterUSBConnectionGuideBaseViewController::invalidateTimer();
    m_queuePollingTimer.cancel();
    m_airPrintTimeoutTimer.cancel();
}

void ZULUSBConnectionGuideViewController::willGoNext()
{
    ZULPrinterUSBConnectionGuideBaseViewController::willGoNext();
    m_queuePollingTimer.cancel();
    m_airPrintTimeoutTimer.cancel();
    ZULGoogleAnalyticsManager::sharedManager()->sendLog(1, isTimeout() ? 4 : 3, isTimeout() ? 50 : 30);
}

unsigned ZULUSBConnectionGuideViewController::nextSequence()
{
    if (auto result = settings().result(21); result != -1)
        return result == 1 ? 49 : 52;
    return isTimeout() ? 49 : 52;
}

// Page 27.

void ZULUSBWACConnectionGuide2ViewController::initializeViewController()
{
    ZULPrinterUSBConnectionGuideBaseViewController::initializeViewController();
    setTitle(text("TITLE", "WifiAutoConnectWithUSB"));
    blinkText = text("GUIDE", "WifiAutoConnectWithUSB");
}

bool ZULUSBWACConnectionGuide2ViewController::canGoNext() { return settings().currentOperation() == 0; }

void ZULUSBWACConnectionGuide2ViewController::loadViewDidCall()
{
    ZULPrinterUSBConnectionGuideBaseViewController::loadViewDidCall();
    blinkTextField()->startBlink();
}

void ZULUSBWACConnectionGuide2ViewController::didRecivedUSBRegisterdPrinterList(std::size_t count)
{
    ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdPrinterList(count);
    viewDidFinishWithTimeInterval(3);
}

void ZULUSBWACConnectionGuide2ViewController::didRecivedUSBRegisterdScannerList(std::size_t count)
{
    ZULPrinterUSBConnectionGuideBaseViewController::didRecivedUSBRegisterdScannerList(count);
    viewDidFinishWithTimeInterval(3);
}

unsigned ZULUSBWACConnectionGuide2ViewController::nextSequence()
{
    if (isTimeout())
        return 49;
    auto manager = model();
    if (!(manager && manager->flagFGH()) && ZULNetSetupManager::sharedManager()->isCurrentSSID5GHz())
        return 36;
    return 40;
}

// Page 18.

unsigned ZULNoWACSelectionGuideViewController::evaluate2WayType()
{
    auto manager = model();
    if (manager && manager->flagPanel())
        return 0;
    if (manager && manager->flagIFSwitch())
        return 2;
    return 1;
}

void ZULNoWACSelectionGuideViewController::initializeViewController()
{
    ZULPrinterConnectionGuideBaseViewController::initializeViewController();
    setTitle(text("TITLE", "UserSelectConnectWrap"));
    summaryImagePath = icon("dx_userSelectWrap.png");
    summaryText = text("TXT_Body", "UserSelectConnectWrap");
}

bool ZULNoWACSelectionGuideViewController::isSkipView() { return settings().willSkipView(18); }

void ZULNoWACSelectionGuideViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULPrinterConnectionGuideBaseViewController::bindOutlets(binder);
    binder.bind("firstNoWACSelectionGuideItemView", m_items[0])
        .bind("secondNoWACSelectionGuideItemView", m_items[1])
        .action("item1DidClick", [this](platform::ui::UIObject&) {
            selectNoWACSelectionGuideItemViewControllerAtIndex(1);
            viewControllerDidChange();
        })
        .action("item2DidClick", [this](platform::ui::UIObject&) {
            selectNoWACSelectionGuideItemViewControllerAtIndex(2);
            viewControllerDidChange();
        });
}

void ZULNoWACSelectionGuideViewController::viewDidLoad()
{
    ZULPrinterConnectionGuideBaseViewController::viewDidLoad();
    // The model's picture goes beside a connection picture, and this page has none: alone it stood
    // loose beside the summary text.
    alternateDeviceImageView()->setHidden(true);
    static const char* const items[3][2] = { { "Panel", "Push" }, { "WUSB", "Push" }, { "Push", "IFSwitch" } };
    auto type = evaluate2WayType();
    for (int index = 0; index < 2; ++index) {
        std::string name = items[type][index];
        m_items[index]->setTitle(text("LNK_" + name, "UserSelectConnectWrap") + "\n" + text("HLP_" + name, "UserSelectConnectWrap"), 2);
    }
    selectNoWACSelectionGuideItemViewControllerAtIndex(1);
}

void ZULNoWACSelectionGuideViewController::selectNoWACSelectionGuideItemViewControllerAtIndex(unsigned index)
{
    m_items[0]->setState(index == 1 ? ControlState::On : ControlState::Off);
    m_items[1]->setState(index == 2 ? ControlState::On : ControlState::Off);
}

unsigned ZULNoWACSelectionGuideViewController::selectedNoWACSelectionGuide() const
{
    if (m_items[1] && m_items[1]->state() == ControlState::On)
        return 2;
    if (m_items[0] && m_items[0]->state() == ControlState::On)
        return 1;
    return 0;
}

unsigned ZULNoWACSelectionGuideViewController::selectedConnectionType() const
{
    static const unsigned types[3][2] = { { 5, 4 }, { 6, 4 }, { 4, 9 } };
    auto selected = selectedNoWACSelectionGuide();
    return selected == 0 ? 0 : types[evaluate2WayType()][selected - 1];
}

void ZULNoWACSelectionGuideViewController::loadViewDidCall()
{
    ZULPrinterConnectionGuideBaseViewController::loadViewDidCall();
    if (!isSkipView())
        caches().isManualWACMode = false;
}

void ZULNoWACSelectionGuideViewController::willGoNext()
{
    ZULPrinterConnectionGuideBaseViewController::willGoNext();
    caches().connectionType = selectedConnectionType();
}

unsigned ZULNoWACSelectionGuideViewController::nextSequence()
{
    switch (caches().connectionType) {
    case 4:
        return 22;
    case 5:
        return 24;
    case 6:
        return 26;
    case 9:
        return 32;
    default:
        return 0;
    }
}

// Page 47.

void ZULWifiAutoConnectionErrorViewController::initializeViewController()
{
    ZULPrinterConnectionGuideBaseViewController::initializeViewController();
    setTitle(text("TITLE", "WifiAutoConnectError"));
    summaryImagePath = icon("ng_wac.png");
    auto& bag = caches();
    summaryText = bag.connectionType == 15 && !bag.isConjectureMode ? text("MSG_ERRWAC5G", "WifiAutoConnectFPC")
                                                                    : text("TXT_Body", "WifiAutoConnectError");
}

void ZULWifiAutoConnectionErrorViewController::loadViewDidCall()
{
    ZULPrinterConnectionGuideBaseViewController::loadViewDidCall();
    if (settings().willSkipView(47))
        return;
    setLinkTextDelegate(std::dynamic_pointer_cast<ZULLinkTextFieldDelegate>(shared_from_this()));
    caches().isManualWACMode = false;
    blinkTextField()->setStringValue("");
}

unsigned ZULWifiAutoConnectionErrorViewController::nextSequence()
{
    if (auto result = settings().result(47); result != -1)
        return result == 0 ? 24 : result == 1 ? 22 : result == 2 ? 26 : 0;
    auto manager = model();
    if (manager && manager->flagWiFi2Way())
        return 18;
    if (manager && manager->flagPanel())
        return 24;
    if (manager && manager->flagIFSwitch())
        return 22;
    return 26;
}
