#include <connect/ZULConnectPages.h>

#include <connect/ZULAPConfigSSIDSettingViewController.h>
#include <connect/ZULConnectionGuidePages.h>
#include <connect/ZULConnectionPages.h>
#include <connect/ZULConnectionRoutePages.h>
#include <connect/ZULIPTextField.h>
#include <connect/ZULPanelGuidePages.h>

#include <torvane/ZULPageRegistry.h>

#include <platform/ui/ClassRegistry.h>

#include <mutex>

void ZULConnectPages::registerPages()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::ui::ClassRegistry::shared().add<ZULIPTextField>("ZULIPTextField", "View"); });
    ZULPageRegistry::registerPage<ZULAccessDestinationViewController>("ZULAccessDestinationViewController");
    ZULPageRegistry::registerPage<ZULNetworkCheckViewController>("ZULNetworkCheckViewController");
    ZULPageRegistry::registerPage<ZUL5GHzWarningViewController>("ZUL5GHzWarningViewController");
    ZULPageRegistry::registerPage<ZULWiFiDirectWarningViewController>("ZULWiFiDirectWarningViewController");
    ZULPageRegistry::registerPage<ZULFirewallWarningViewController>("ZULFirewallWarningViewController");
    ZULPageRegistry::registerPage<ZULWiredLANConnectionGuideViewController>("ZULWiredLANConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULUSBConnectionGuideViewController>("ZULUSBConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULWACViewController>("ZULWACViewController");
    ZULPageRegistry::registerPage<ZULWiredLANConnectionViewController>("ZULWiredLANConnectionViewController");
    ZULPageRegistry::registerPage<ZULManualConnectionViewController>("ZULManualConnectionViewController");
    ZULPageRegistry::registerPage<ZULUSBWACConnectionViewController>("ZULUSBWACConnectionViewController");
    ZULPageRegistry::registerPage<ZULWiFiDirectConnectionViewController>("ZULWiFiDirectConnectionViewController");
    ZULPageRegistry::registerPage<ZULConfiguredConnectionViewController>("ZULConfiguredConnectionViewController");
    ZULPageRegistry::registerPage<ZULAPConfigConnectionViewController>("ZULAPConfigConnectionViewController");
    ZULPageRegistry::registerPage<ZULWAC5ViewController>("ZULWAC5ViewController");
    ZULPageRegistry::registerPage<ZULUSBWAC5ConnectionViewController>("ZULUSBWAC5ConnectionViewController");
    ZULPageRegistry::registerPage<ZULNICErrorViewController>("ZULNICErrorViewController");
    ZULPageRegistry::registerPage<ZULConnectionErrorViewController>("ZULConnectionErrorViewController");
    ZULPageRegistry::registerPage<ZULUSBErrorViewController>("ZULUSBErrorViewController");
    ZULPageRegistry::registerPage<ZULNWSettingCompletionViewController>("ZULNWSettingCompletionViewController");
    ZULPageRegistry::registerPage<ZULWiFiSwitchGuideViewController>("ZULWiFiSwitchGuideViewController");
    ZULPageRegistry::registerPage<ZULWACGuideViewController>("ZULWACGuideViewController");
    ZULPageRegistry::registerPage<ZULNoWACSelectionGuideViewController>("ZULNoWACSelectionGuideViewController");
    ZULPageRegistry::registerPage<ZULWACPanelGuideViewController>("ZULWACPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULAOSSConnectionGuideViewController>("ZULAOSSConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULAOSSConnectionPanelGuideViewController>("ZULAOSSConnectionPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULManualConnectionGuideViewController>("ZULManualConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULManualConnectionPanelGuideViewController>("ZULManualConnectionPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULUSBWACConnectionGuideViewController>("ZULUSBWACConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULUSBWACConnectionGuide2ViewController>("ZULUSBWACConnectionGuide2ViewController");
    ZULPageRegistry::registerPage<ZULWiFiDirectConnectionGuideViewController>("ZULWiFiDirectConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULWiFiDirectConnectionPanelGuideViewController>(
        "ZULWiFiDirectConnectionPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULAPModeConnectionGuideViewController>("ZULAPModeConnectionGuideViewController");
    ZULPageRegistry::registerPage<ZULAPModeConnectionPanelGuideViewController>("ZULAPModeConnectionPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULAPConfigPanelGuideViewController>("ZULAPConfigPanelGuideViewController");
    ZULPageRegistry::registerPage<ZULAPConfigPanelGuide2ViewController>("ZULAPConfigPanelGuide2ViewController");
    ZULPageRegistry::registerPage<ZULWifiAutoConnectionErrorViewController>("ZULWifiAutoConnectionErrorViewController");
    ZULPageRegistry::registerPage<ZULAPConfigErrorViewController>("ZULAPConfigErrorViewController");
    ZULPageRegistry::registerPage<ZULNoWiFiErrorViewController>("ZULNoWiFiErrorViewController");
    ZULPageRegistry::registerPage<ZULAPConfigSSIDSettingViewController>("ZULAPConfigSSIDSettingViewController");
    ZULPageRegistry::registerPage<ZULWAC5SSIDSettingViewController>("ZULWAC5SSIDSettingViewController");
    ZULPageRegistry::registerPage<ZULUSBWAC5SSIDSettingViewController>("ZULUSBWAC5SSIDSettingViewController");
}

namespace {
const bool registeredAtLoad = [] {
    ZULConnectPages::registerPages();
    return true;
}();
}
