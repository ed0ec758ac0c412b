#include <calderin/CDRXV2CalderinBundle.h>

#include <calderin/CDRXV2SystemPath.h>

OSStatus CDRXV2CalderinBundle::initializeClass_CDRXCalderinBundle()
{
    mPDESystemP = nullptr;
    return kDRXNoErr;
}

OSStatus CDRXV2CalderinBundle::onInitializeWithPathNumber(CDRXV2CocoaPDESystem* system, std::uint32_t number)
{
    return drxStatus([&] {
        DRX_REQUIRE(system, kDRXMemFullErr);
        mPDESystemP = system;
        auto* paths = getSystemPath();
        DRX_REQUIRE(paths, kDRXMemFullErr);
        const auto path = paths->getPath(number);
        DRX_REQUIRE(path, kDRXParamErr);
        DRX_CHECK(onInitializeWithPath(*path));
    });
}

OSStatus CDRXV2CalderinBundle::onInitialize(CDRXV2CocoaPDESystem* system)
{
    return onInitializeWithPathNumber(system, kDRXPathCalderinBundle);
}

bool CDRXV2CalderinBundle::isResourceBaseName(std::string_view fileName)
{
    return !fileName.empty() && fileName != "." && fileName != ".."
        && fileName.find_first_of("/\\") == std::string_view::npos && fileName.find('\0') == std::string_view::npos;
}

OSStatus CDRXV2CalderinBundle::getUIPluginResourceFilePath(std::string_view fileName, std::string& outPath) const
{
    // Names come from driver data: a base name only, never a way out of the folder.
    if (!isResourceBaseName(fileName))
        return kDRXParamErr;
    return getPathForSubFile(fileName, kDRXUIPluginResourcesFolder, outPath);
}
