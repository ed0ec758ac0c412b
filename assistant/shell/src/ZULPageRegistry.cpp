#include <torvane/ZULPageRegistry.h>

#include <torvane/ZULBaseViewController.h>

#include <array>
#include <map>
#include <mutex>

namespace {

// Index: sequence number minus 3.
constexpr std::array<const char*, 68> pageClasses = {
    "ZULLicenseViewController",
    "ZULSystemCheckViewController",
    "ZULInstallOptionViewController",
    "ZULReSettingViewController",
    "ZULDownloadSoftwareViewController",
    "ZULInstallSoftwareViewController",
    "ZULInstallSoftwareGuideViewController",
    "ZULHardwareSetupGuideViewController",
    "ZULAccessDestinationViewController",
    "ZULNetworkCheckViewController",
    "ZUL5GHzWarningViewController",
    "ZULWiFiDirectWarningViewController",
    "ZULFirewallWarningViewController",
    "ZULWiFiSwitchGuideViewController",
    "ZULWACGuideViewController",
    "ZULNoWACSelectionGuideViewController",
    "ZULWACPanelGuideViewController",
    "ZULWiredLANConnectionGuideViewController",
    "ZULUSBConnectionGuideViewController",
    "ZULAOSSConnectionGuideViewController",
    "ZULAOSSConnectionPanelGuideViewController",
    "ZULManualConnectionGuideViewController",
    "ZULManualConnectionPanelGuideViewController",
    "ZULUSBWACConnectionGuideViewController",
    "ZULUSBWACConnectionGuide2ViewController",
    "ZULWiFiDirectConnectionGuideViewController",
    "ZULWiFiDirectConnectionPanelGuideViewController",
    "ZULAPModeConnectionGuideViewController",
    "ZULAPModeConnectionPanelGuideViewController",
    "ZULAPConfigSSIDSettingViewController",
    "ZULAPConfigPanelGuideViewController",
    "ZULAPConfigPanelGuide2ViewController",
    "ZULWAC5SSIDSettingViewController",
    "ZULUSBWAC5SSIDSettingViewController",
    "ZULWACViewController",
    "ZULWiredLANConnectionViewController",
    "ZULManualConnectionViewController",
    "ZULUSBWACConnectionViewController",
    "ZULWiFiDirectConnectionViewController",
    "ZULConfiguredConnectionViewController",
    "ZULAPConfigConnectionViewController",
    "ZULWAC5ViewController",
    "ZULUSBWAC5ConnectionViewController",
    "ZULNICErrorViewController",
    "ZULWifiAutoConnectionErrorViewController",
    "ZULConnectionErrorViewController",
    "ZULUSBErrorViewController",
    "ZULAPConfigErrorViewController",
    "ZULNoWiFiErrorViewController",
    "ZULNWSettingCompletionViewController",
    "ZULFWUpdateCheckViewController",
    "ZULFWUpdateGuideViewController",
    "ZULFWUpdateViewController",
    "ZULFWUpdateErrorViewController",
    "ZULPrintCenterViewController",
    "ZULPaperSetupGuideViewController",
    "ZULInkChargeViewController",
    "ZULTestPrintViewController",
    "ZULTrindlePairingViewController",
    "ZULTrindleTestScanViewController",
    "ZULTrindlePairingErrorViewController",
    "ZULTrindleTimeoutErrorViewController",
    "ZULSoftwareUpdaterViewController",
    "ZULFinalCheckViewController",
    "ZULCompletionViewController",
    "ZULNorvoRegViewController",
    "ZULSnapwellViewController",
    "ZULSoftwareUpdaterViewController2",
};

std::mutex registryMutex;
std::map<std::string, ZULPageRegistry::Factory, std::less<>>& factories()
{
    static std::map<std::string, ZULPageRegistry::Factory, std::less<>> table;
    return table;
}

} // namespace

std::optional<std::string> ZULPageRegistry::classNameForSequence(unsigned sequence)
{
    if (sequence < firstPageSequence || sequence > lastPageSequence)
        return std::nullopt;
    return pageClasses[sequence - firstPageSequence];
}

void ZULPageRegistry::registerPage(std::string className, Factory factory)
{
    std::lock_guard lock(registryMutex);
    factories()[std::move(className)] = std::move(factory);
}

void ZULPageRegistry::registerPage(unsigned sequence, Factory factory)
{
    if (auto name = classNameForSequence(sequence))
        registerPage(*name, std::move(factory));
}

void ZULPageRegistry::unregisterPage(std::string_view className)
{
    std::lock_guard lock(registryMutex);
    if (auto found = factories().find(className); found != factories().end())
        factories().erase(found);
}

void ZULPageRegistry::unregisterAll()
{
    std::lock_guard lock(registryMutex);
    factories().clear();
}

std::shared_ptr<ZULBaseViewController> ZULPageRegistry::makePage(unsigned sequence)
{
    auto name = classNameForSequence(sequence);
    if (!name)
        return nullptr;
    Factory factory;
    {
        std::lock_guard lock(registryMutex);
        auto found = factories().find(*name);
        if (found == factories().end())
            return nullptr;
        factory = found->second;
    }
    auto page = factory();
    if (page)
        page->setSequence(sequence);
    return page;
}
