#include <pagesinstall/ZULInstallPages.h>

#include <pagesinstall/ZULDownloadSoftwareViewController.h>
#include <pagesinstall/ZULHardwareSetupGuideViewController.h>
#include <pagesinstall/ZULInstallOptionViewController.h>
#include <pagesinstall/ZULInstallSoftwareGuideViewController.h>
#include <pagesinstall/ZULInstallSoftwareViewController.h>
#include <pagesinstall/ZULLicenseViewController.h>
#include <pagesinstall/ZULReSettingViewController.h>
#include <pagesinstall/ZULSoftwareUpdaterViewController.h>
#include <pagesinstall/ZULSystemCheckViewController.h>

#include <torvane/ZULPageRegistry.h>

void ZULInstallPages::registerPages()
{
    ZULPageRegistry::registerPage<ZULLicenseViewController>("ZULLicenseViewController");
    ZULPageRegistry::registerPage<ZULSystemCheckViewController>("ZULSystemCheckViewController");
    ZULPageRegistry::registerPage<ZULInstallOptionViewController>("ZULInstallOptionViewController");
    ZULPageRegistry::registerPage<ZULReSettingViewController>("ZULReSettingViewController");
    ZULPageRegistry::registerPage<ZULDownloadSoftwareViewController>("ZULDownloadSoftwareViewController");
    ZULPageRegistry::registerPage<ZULInstallSoftwareViewController>("ZULInstallSoftwareViewController");
    ZULPageRegistry::registerPage<ZULInstallSoftwareGuideViewController>("ZULInstallSoftwareGuideViewController");
    ZULPageRegistry::registerPage<ZULSoftwareUpdaterViewController>("ZULSoftwareUpdaterViewController");
    ZULPageRegistry::registerPage<ZULHardwareSetupGuideViewController>("ZULHardwareSetupGuideViewController");
}

namespace {
const bool registeredAtLoad = [] {
    ZULInstallPages::registerPages();
    return true;
}();
}
