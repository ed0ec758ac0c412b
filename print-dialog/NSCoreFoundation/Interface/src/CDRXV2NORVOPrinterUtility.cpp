/*
 * Finds the printer utility's bundle, checks where it sits on disk and launches it for the current
 * print queue. onInitialize has to succeed first, because the identifier, the version and both
 * launch methods depend on mUtilityBundleP. Each launch goes through prepareLaunch, which pairs
 * the bundle identifier with a descriptor holding the queue name. The pane variant wraps that
 * descriptor in a list together with the pane code.
 */
#include <calderin/CDRXV2NORVOPrinterUtility.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2SystemPath.h>

#include <platform/core/SystemRoot.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <sys/stat.h>

OSStatus CDRXV2NORVOPrinterUtility::initializeClass_CDRXNORVOPrinterUtility()
{
    mPDESystemP = nullptr;
    mUtilityBundleP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2NORVOPrinterUtility::cleanUpClass_CDRXNORVOPrinterUtility()
{
    mUtilityBundleP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2NORVOPrinterUtility::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return drxStatus([&] {
        mPDESystemP = system;
        auto* paths = getSystemPath();
        DRX_REQUIRE(paths, kDRXMemFullErr);
        const auto path = paths->getPath(kDRXPathPrinterUtility);
        DRX_REQUIRE(path, kDRXMemFullErr);
        const std::string utilityPath = *path;
        // The location is checked before any bundle is created, so a refused path leaves
        // mUtilityBundleP as it was.
        DRX_REQUIRE(isTrustedUtilityPath(utilityPath), kDRXParamErr);
        platform::Ref<CDRXV2Bundle> bundle(new (std::nothrow) CDRXV2Bundle(), platform::adoptRef);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mUtilityBundleP = bundle;
        DRX_CHECK(mUtilityBundleP->onInitializeWithPath(utilityPath));
    });
}

// Accepts a directory strictly below /Library/Printers when it and each folder up to and including
// that prefix belong to the owner of the system root and are not writable by group or others. A
// lookup that fails on the way answers false.
bool CDRXV2NORVOPrinterUtility::isTrustedUtilityPath(std::string_view systemPath)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const auto prefix = fs::canonical(platform::SystemRoot::resolve("/Library/Printers"), error);
    if (error)
        return false;
    // canonical resolves symbolic links and "..", so a link below the prefix is judged by the
    // place it points to.
    const auto target = fs::canonical(platform::SystemRoot::resolve(systemPath), error);
    if (error || !fs::is_directory(target, error))
        return false;
    struct stat rootInfo {};
    if (::stat(platform::SystemRoot::root().c_str(), &rootInfo) != 0)
        return false;
    // Compares whole path components, not characters: /Library/PrintersX differs from
    // /Library/Printers in its last component and is refused. The prefix itself is refused too,
    // because targetAt has then reached the end.
    const auto [prefixEnd, targetAt] = std::mismatch(prefix.begin(), prefix.end(), target.begin(), target.end());
    if (prefixEnd != prefix.end() || targetAt == target.end())
        return false;
    // Walks upward from the target. For /Library/Printers/A/B.app it checks B.app, A and Printers,
    // then stops with true.
    for (auto folder = target;; folder = folder.parent_path()) {
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || info.st_uid != rootInfo.st_uid
            || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return false;
        if (folder == prefix)
            return true;
        // The file system root is its own parent, so this ends the walk if the prefix is never
        // met.
        if (folder == folder.parent_path())
            return false;
    }
}

CDRXV2PMPrinter* CDRXV2NORVOPrinterUtility::getPMPrinter() const
{
    auto* dataManager = getPDEDataManager();
    return dataManager ? dataManager->getPMPrinter() : nullptr;
}

OSStatus CDRXV2NORVOPrinterUtility::getNORVOPrinterQueueName(std::string& outName)
{
    return drxStatus([&] {
        auto* printer = getPMPrinter();
        DRX_REQUIRE(printer, kDRXMemFullErr);
        DRX_CHECK(printer->getPrinterID(outName));
    });
}

OSStatus CDRXV2NORVOPrinterUtility::getNORVOPrinterUtilityBundle(CDRXV2Bundle*& outBundle)
{
    outBundle = mUtilityBundleP.get();
    return kDRXNoErr;
}

OSStatus CDRXV2NORVOPrinterUtility::getNORVOPrinterUtilityIdentifier(std::string& outIdentifier)
{
    return drxStatus([&] {
        DRX_REQUIRE(mUtilityBundleP, kDRXMemFullErr);
        DRX_CHECK(mUtilityBundleP->getBundleIdentifier(outIdentifier));
    });
}

OSStatus CDRXV2NORVOPrinterUtility::getNORVOPrinterUtilityVersion(std::uint32_t& outVersion)
{
    return drxStatus([&] {
        DRX_REQUIRE(mUtilityBundleP, kDRXMemFullErr);
        double version = 0;
        DRX_CHECK(mUtilityBundleP->getBundleVersion(version));
        // The range is tested before the cast because converting a double that does not fit is
        // undefined; NaN fails the first comparison. Version 5.25 becomes 52500, and digits beyond
        // the fourth decimal are cut off.
        DRX_REQUIRE(version >= 0 && version * 10000 < 4294967296.0, kDRXParamErr);
        outVersion = static_cast<std::uint32_t>(version * 10000);
    });
}

// Has no status to return: failures leave through the DRX macros, so call it inside a drxStatus
// block as both launch methods do.
void CDRXV2NORVOPrinterUtility::prepareLaunch(std::string& identifier, CDRXV2AEDescriptor& queue)
{
    std::string queueName;
    DRX_CHECK(getNORVOPrinterUtilityIdentifier(identifier));
    DRX_CHECK(getNORVOPrinterQueueName(queueName));
    auto descriptor = CDRXV2AEDescriptor::cString(queueName);
    // A queue name that Mac Roman cannot hold cannot be handed over.
    DRX_REQUIRE(descriptor, kDRXParamErr);
    queue = std::move(*descriptor);
}

OSStatus CDRXV2NORVOPrinterUtility::launchNORVOPrinterUtility()
{
    return drxStatus([&] {
        std::string identifier;
        CDRXV2AEDescriptor queue;
        prepareLaunch(identifier, queue);
        DRX_CHECK(launchApp(identifier, &queue));
    });
}

OSStatus CDRXV2NORVOPrinterUtility::launchNORVOPrinterUtilityWithPane(std::uint32_t paneCode)
{
    return drxStatus([&] {
        std::string identifier;
        CDRXV2AEDescriptor queue;
        prepareLaunch(identifier, queue);
        // The order of the items matters to the receiver of the list: queue name first, pane code
        // second.
        auto list = CDRXV2AEDescriptor::list();
        list.items.push_back(std::move(queue));
        list.items.push_back(CDRXV2AEDescriptor::magnitude(paneCode));
        DRX_CHECK(launchApp(identifier, &list));
    });
}
