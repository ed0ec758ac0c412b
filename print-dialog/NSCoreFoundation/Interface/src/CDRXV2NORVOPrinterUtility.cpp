#include <calderin/CDRXV2NORVOPrinterUtility.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PMPrinter.h>
#include <calderin/CDRXV2SystemPath.h>

#include <new>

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
        platform::Ref<CDRXV2Bundle> bundle(new (std::nothrow) CDRXV2Bundle(), platform::adoptRef);
        DRX_REQUIRE(bundle, kDRXMemFullErr);
        mUtilityBundleP = bundle;
        DRX_CHECK(mUtilityBundleP->onInitializeWithPath(utilityPath));
    });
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
        DRX_REQUIRE(version >= 0 && version * 10000 < 4294967296.0, kDRXParamErr);
        outVersion = static_cast<std::uint32_t>(version * 10000);
    });
}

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
        auto list = CDRXV2AEDescriptor::list();
        list.items.push_back(std::move(queue));
        list.items.push_back(CDRXV2AEDescriptor::magnitude(paneCode));
        DRX_CHECK(launchApp(identifier, &list));
    });
}
