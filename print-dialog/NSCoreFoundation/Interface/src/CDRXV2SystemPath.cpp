/*
 * Turns path numbers into file system paths, built up in the single string mPathP. createPath
 * clears the string and buildEntry fills it, either from the table of sub-entries or from the
 * switch, which uses standard folders and names read from the settings. Entries based on another
 * entry call createPath again for their parent, so the parent has to be built before anything is
 * appended. onInitialize has to run first, because it creates the string.
 */
#include <calderin/CDRXV2SystemPath.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2PDEDataManager.h>

#include <platform/core/SystemRoot.h>

namespace {

// The first folder of the standard-folder lookup, "~" expanded; none for a pair the system has not.
std::optional<std::string> standardFolder(std::uint32_t directory, std::uint32_t domainMask)
{
    // Tested before the local domain, so a mask with both bits set gives the library in the home
    // folder.
    if (directory == kDRXLibraryDirectory && (domainMask & kDRXUserDomainMask)) {
        auto home = platform::SystemRoot::homeFolder();
        return platform::SystemRoot::systemPathOf(home).value_or(home.string()) + "/Library";
    }
    // The user domain is served for the library only; asking for the applications folder with just
    // the user bit gives none.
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
    // Creates the empty string. Until then mPathP has no value and createPath fails with
    // kDRXMemFullErr.
    mPathP.emplace();
    return kDRXNoErr;
}

CDRXV2PDEDataManager* CDRXV2SystemPath::getPDEDataManager() const
{
    return mPDESystemP ? mPDESystemP->getPDEDataManager() : nullptr;
}

// Returns a copy, so a later request does not change it. A failed build gives no value, while a
// number without an entry gives an empty string.
std::optional<std::string> CDRXV2SystemPath::getPath(std::uint32_t number)
{
    if (createPath(number) != kDRXNoErr || !mPathP)
        return std::nullopt;
    return *mPathP;
}

std::optional<std::string> CDRXV2SystemPath::getPathWithSubFile(std::uint32_t number, std::string_view subFile)
{
    if (createPathWithSubFile(number, subFile) != kDRXNoErr || !mPathP)
        return std::nullopt;
    return *mPathP;
}

void CDRXV2SystemPath::clearPath()
{
    if (mPathP)
        mPathP->clear();
}

// Puts the slash in itself, so names are passed without a leading one.
OSStatus CDRXV2SystemPath::appendSubFilePath(std::string_view name)
{
    return drxStatus([&] {
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
        mPathP->append("/").append(name);
    });
}

// Appends to what is there instead of replacing it, so the string has to be empty beforehand;
// createPath sees to that.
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
        // buildEntry returns nothing, so its failures travel through the DRX checks to the
        // drxStatus around this call.
        buildEntry(number);
        DRX_REQUIRE(mPathP, kDRXMemFullErr);
    });
}

// Appends a name read from the settings. With separate false it goes in without a slash, for
// settings that hold the start of the path themselves. mPathP is used unchecked here, which relies
// on createPath having tested it.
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

namespace {

// The entries made of another entry, "/" and a fixed name.
struct SubEntry {
    std::uint32_t number;
    // Either another table entry or a number handled by the switch. Each chain has to end in the
    // switch, since a loop of parents would recurse without end.
    std::uint32_t parent;
    std::string_view name;
};

constexpr SubEntry subEntries[] = {
    { 1, 0, "NORVO" },
    { 2, 1, "Glint" },
    { 3, 1, "Libraries" },
    { 4, 1, "QELSupport" },
    { 6, 5, "Filter" },
    { 7, 5, "Libraries" },
    { 8, 5, "Glint" },
    { 9, 5, "FB" },
    { 10, 5, "Halftone" },
    { 11, 5, "PDE" },
    { 12, 5, "ColorSync" },
    { 13, 5, "ColorTable" },
    { 14, 5, "FBRes" },
    { 15, 5, "Machine" },
    { 16, 5, "SupportPrinter" },
    { 17, 5, "CmdData" },
    { 18, 2, CDRXV2SystemPath::redEyeCorrectionFrameworkName },
    { 20, 3, CDRXV2SystemPath::printerDriverLibraryFrameworkName },
    { 21, 4, "QELSupport.framework" },
    { 22, 6, CDRXV2SystemPath::rasterFilterApplicationName },
    { 23, 6, CDRXV2SystemPath::pdfFilterApplicationName },
    { 24, 7, CDRXV2SystemPath::driverToolFrameworkName },
    { 25, 7, CDRXV2SystemPath::dataConverterFrameworkName },
    { 26, 7, "Vigilo2.framework" },
    { kDRXPathCalderinBundle, 11, "Calderin.plugin" },
    { 2000, 1, "NORVO VRD Folder" },
    { 2001, 2000, "Modules" },
    { 2002, 2001, "VRD3plugins" },
    { 2003, 2000, "VRD.framework" },
    { 2004, 2000, "VRDCommon.framework" },
    { 2005, 2001, "VRD3.framework" },
    { 2006, 2001, CDRXV2SystemPath::openerFrameworkName },
    { 3000, 0, "PPDs" },
    { 4001, 4000, "Norvo" },
    { 4002, 4001, "Preference" },
    { 6001, 6000, "Preferences" },
    { 6004, 6003, "Utilities" },
};

} // namespace

void CDRXV2SystemPath::buildEntry(std::uint32_t number)
{
    // The table is searched before the switch, so a number present in both would take its path
    // from the table. For 6004 it builds parent 6003, "/Applications", and appends "Utilities" to
    // give "/Applications/Utilities".
    for (const auto& entry : subEntries) {
        if (entry.number == number) {
            DRX_CHECK(createPathWithSubFile(entry.parent, entry.name));
            return;
        }
    }
    auto standard = [&](std::uint32_t directory, std::uint32_t domain, std::string_view subFolder) {
        DRX_CHECK(createOSGeneralPath(directory, domain));
        if (!subFolder.empty())
            DRX_CHECK(appendSubFilePath(subFolder));
    };
    // Building the parent clears the string, so it has to come before the name is appended.
    auto under = [&](std::uint32_t parent, OSStatus (CDRXV2PDEDataManager::*getter)(std::string&)) {
        DRX_CHECK(createPath(parent));
        appendMachineAttribute(getter, true);
    };
    switch (number) {
    case 0:
        standard(kDRXLibraryDirectory, kDRXLocalDomainMask, "Printers");
        break;
    case 5:
        // The driver's base path starts this entry, and the table's entries 6 to 17 hang below it.
        appendMachineAttribute(&CDRXV2PDEDataManager::getDriverBasePath, false);
        break;
    case 19: {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::string module;
        DRX_CHECK(dataManager->getQOTModuleName(module));
        // An empty name would otherwise yield the folder of entry 2 with a slash at its end and
        // pass for a valid path.
        DRX_REQUIRE(!module.empty(), kDRXParamErr);
        DRX_CHECK(createPathWithSubFile(2, module));
        break;
    }
    case kDRXPathPrinterUtility:
        appendMachineAttribute(&CDRXV2PDEDataManager::getPrinterUtilityPath, false);
        break;
    case kDRXPathCalderinResBundle:
        under(11, &CDRXV2PDEDataManager::getPDEResBundleName);
        break;
    case kDRXPathMachineBundle:
        under(15, &CDRXV2PDEDataManager::getMachineBundleName);
        break;
    case kDRXPathCommandBundle:
        under(17, &CDRXV2PDEDataManager::getCommandBundleName);
        break;
    case 3001:
        // Two levels are added to entry 3000, giving "/Library/Printers/PPDs/Contents/Resources".
        DRX_CHECK(createPathWithSubFile(3000, "Contents"));
        DRX_CHECK(appendSubFilePath("Resources"));
        break;
    case 4000:
        standard(kDRXLibraryDirectory, kDRXLocalDomainMask, "Caches");
        break;
    case kDRXPathHelpBundle: {
        auto* dataManager = getPDEDataManager();
        DRX_REQUIRE(dataManager, kDRXMemFullErr);
        std::string market;
        DRX_CHECK(dataManager->getDriverMarketName(market));
        DRX_CHECK(createPathWithSubFile(5, "Help"));
        // The market name is part of the folder name: for "EU" the path runs from the base path
        // through "Help/Help_EU" to the help bundle's name.
        DRX_CHECK(appendSubFilePath("Help_" + market));
        appendMachineAttribute(&CDRXV2PDEDataManager::getHelpBundleName, true);
        break;
    }
    case 6000:
        standard(kDRXLibraryDirectory, kDRXUserDomainMask, {});
        break;
    case 6002:
        standard(kDRXUserDirectory, kDRXLocalDomainMask, "Shared");
        break;
    case 6003:
        standard(kDRXApplicationDirectory, kDRXLocalDomainMask, {});
        break;
    default:
        // Every other number, 27 among them, is the empty path.
        break;
    }
}
