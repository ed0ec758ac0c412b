#include <connect/ZULConnectPages.h>

#include <connect/ZULConnectionPages.h>
#include <connect/ZULConnectionRoutePages.h>

#include <torvane/ZULPageRegistry.h>

void ZULConnectPages::registerPages()
{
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
}

namespace {
const bool registeredAtLoad = [] {
    ZULConnectPages::registerPages();
    return true;
}();
}
