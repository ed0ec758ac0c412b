#include <calderin/CDRXV2SystemPath.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/core/SystemRoot.h>

namespace {

// The first folder of the standard-folder lookup, "~" expanded; none for a pair the system has not.
std::optional<std::string> standardFolder(std::uint32_t directory, std::uint32_t domainMask)
{
    if (directory == kDRXLibraryDirectory && (domainMask & kDRXUserDomainMask)) {
        auto home = platform::SystemRoot::homeFolder();
        return platform::SystemRoot::systemPathOf(home).value_or(home.string()) + "/Library";
    }
    if (!(domainMask & kDRXLocalDomainMask))
        return std::nullopt;
    switch (directory) {
    case kDRXLibraryDirectory:
        return "/Library";
    case kDRXUserDirectory:
        return "/Users";
    case kDRXApplicationDirectory:
        return "/Applications";
    default:
        return std::nullopt;
    }
}

} // namespace

OSStatus CDRXV2SystemPath::initializeClass_CDRXSystemPath()
{
    mPathP.reset();
    mPDESystemP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2SystemPath::cleanUpClass_CDRXSystemPath()
{
    mPathP.reset();
    return kDRXNoErr;
}

OSStatus CDRXV2SystemPath::onInitialize(CDRXV2CocoaPDESystem* system)
{
    mPDESystemP = system;
    mPathP.emplace();
    return kDRXNoErr;
}

CDRXV2PDEDataManager* CDRXV2SystemPath::getPDEDataManager() const
{
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}

const std::string* CDRXV2SystemPath::getPath(std::uint32_t number)
{
    return createPath(number) == kDRXNoErr ? getPath() : nullptr;
}

const std::string* CDRXV2SystemPath::getPathWithSubFile(std::uint32_t number, std::string_view subFile)
{
    return createPathWithSubFile(number, subFile) == kDRXNoErr ? getPath() : nullptr;
}

void CDRXV2SystemPath::clearPath()
{
    if (mPathP)
        mPathP->clear();
}

OSStatus CDRXV2SystemPath::appendSubFilePath(std::string_view name)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
        mPathP->append("/").append(name);
    });
}

OSStatus CDRXV2SystemPath::createOSGeneralPath(std::uint32_t directory, std::uint32_t domainMask)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
        auto folder = standardFolder(directory, domainMask);
        DRX_REQUIRE(folder, kDRXParamErr);
        mPathP->append(*folder);
    });
}

OSStatus CDRXV2SystemPath::createPathWithSubFile(std::uint32_t number, std::string_view subFile)
{
    return drxStatus([&] {
        DRX_CHECK(createPath(number));
        DRX_CHECK(appendSubFilePath(subFile));
    });
}

OSStatus CDRXV2SystemPath::createPath(std::uint32_t number)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
        mPathP->clear();
        buildEntry(number);
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
    });
}

void CDRXV2SystemPath::appendMachineAttribute(OSStatus (CDRXV2PDEDataManager::*getter)(std::string&), bool separate)
{
    auto* dataManager = getPDEDataManager();
    DRX_REQUIRE(dataManager, kDRXMemFullErr);
    std::string name;
    DRX_CHECK((dataManager->*getter)(name));
    if (separate)
        DRX_CHECK(appendSubFilePath(name));
    else
        mPathP->append(name);
}

void CDRXV2SystemPath::buildEntry(std::uint32_t number)
{
    auto sub = [&](std::uint32_t parent, std::string_view name) { DRX_CHECK(createPathWithSubFile(parent, name)); };
    auto standard = [&](std::uint32_t directory, std::uint32_t domain) { DRX_CHECK(createOSGeneralPath(directory, domain)); };
    auto under = [&](std::uint32_t parent, OSStatus (CDRXV2PDEDataManager::*getter)(std::string&)) {
        DRX_CHECK(createPath(parent));
        appendMachineAttribute(getter, true);
    };
    switch (number) {
    case 0:
        standard(kDRXLibraryDirectory, kDRXLocalDomainMask);
        DRX_CHECK(appendSubFilePath("Printers"));
        break;
    case 1: sub(0, "NORVO"); break;
    case 2: sub(1, "Glint"); break;
    case 3: sub(1, "Libraries"); break;
    case 4: sub(1, "QELSupport"); break;
    case 5: appendMachineAttribute(&CDRXV2PDEDataManager::getDriverBasePath, false); break;
    case 6: sub(5, "Filter"); break;
    case 7: sub(5, "Libraries"); break;
    case 8: sub(5, "Glint"); break;
    case 9: sub(5, "FB"); break;
    case 10: sub(5, "Halftone"); break;
    case 11: sub(5, "PDE"); break;
    case 12: sub(5, "ColorSync"); break;
    case 13: sub(5, "ColorTable"); break;
    case 14: sub(5, "FBRes"); break;
    case 15: sub(5, "Machine"); break;
    case 16: sub(5, "SupportPrinter"); break;
    case 17: sub(5, "CmdData"); break;
    case 18: sub(2, redEyeCorrectionFrameworkName); break;
    case 19: {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::string module;
        DRX_CHECK(dataManager->getQOTModuleName(module));
        DRX_REQUIRE(!module.empty(), kDRXParamErr);
        sub(2, module);
        break;
    }
    case 20: sub(3, printerDriverLibraryFrameworkName); break;
    case 21: sub(4, "QELSupport.framework"); break;
    case 22: sub(6, rasterFilterApplicationName); break;
    case 23: sub(6, pdfFilterApplicationName); break;
    case 24: sub(7, driverToolFrameworkName); break;
    case 25: sub(7, dataConverterFrameworkName); break;
    case 26: sub(7, "Vigilo2.framework"); break;
    case kDRXPathPrinterUtility: appendMachineAttribute(&CDRXV2PDEDataManager::getPrinterUtilityPath, false); break;
    case kDRXPathCalderinBundle: sub(11, "Calderin.plugin"); break;
    case kDRXPathCalderinResBundle: under(11, &CDRXV2PDEDataManager::getPDEResBundleName); break;
    case kDRXPathMachineBundle: under(15, &CDRXV2PDEDataManager::getMachineBundleName); break;
    case kDRXPathCommandBundle: under(17, &CDRXV2PDEDataManager::getCommandBundleName); break;
    case 2000: sub(1, "NORVO VRD Folder"); break;
    case 2001: sub(2000, "Modules"); break;
    case 2002: sub(2001, "VRD3plugins"); break;
    case 2003: sub(2000, "VRD.framework"); break;
    case 2004: sub(2000, "VRDCommon.framework"); break;
    case 2005: sub(2001, "VRD3.framework"); break;
    case 2006: sub(2001, openerFrameworkName); break;
    case 3000: sub(0, "PPDs"); break;
    case 3001:
        sub(3000, "Contents");
        DRX_CHECK(appendSubFilePath("Resources"));
        break;
    case 4000:
        standard(kDRXLibraryDirectory, kDRXLocalDomainMask);
        DRX_CHECK(appendSubFilePath("Caches"));
        break;
    case 4001: sub(4000, "Norvo"); break;
    case 4002: sub(4001, "Preference"); break;
    case kDRXPathHelpBundle: {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::string market;
        DRX_CHECK(dataManager->getDriverMarketName(market));
        sub(5, "Help");
        DRX_CHECK(appendSubFilePath("Help_" + market));
        appendMachineAttribute(&CDRXV2PDEDataManager::getHelpBundleName, true);
        break;
    }
    case 6000: standard(kDRXLibraryDirectory, kDRXUserDomainMask); break;
    case 6001: sub(6000, "Preferences"); break;
    case 6002:
        standard(kDRXUserDirectory, kDRXLocalDomainMask);
        DRX_CHECK(appendSubFilePath("Shared"));
        break;
    case 6003: standard(kDRXApplicationDirectory, kDRXLocalDomainMask); break;
    case 6004: sub(6003, "Utilities"); break;
    default:
        break;
    }
}
