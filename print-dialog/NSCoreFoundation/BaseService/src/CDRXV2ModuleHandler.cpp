#include <calderin/CDRXV2CFModuleHandler.h>
#include <calderin/CDRXV2ModuleHandler.h>

#include <filesystem>

OSStatus CDRXV2ModuleHandler::getModuleFilePath(std::string&)
{
    return kDRXParamErr;
}

OSStatus CDRXV2CFModuleHandler::getModuleIdentifier(std::string&)
{
    return kDRXParamErr;
}

OSStatus CDRXV2CFModuleHandler::getModuleFilePath(std::string&)
{
    return kDRXParamErr;
}

OSStatus CDRXV2CFModuleHandler::initializeWithoutLoadModule()
{
    return drxStatus([&] {
        std::string identifier;
        // A bundle known by identifier whose folder has gone since counts as not found.
        if (getModuleIdentifier(identifier) == kDRXNoErr && onInitializeWithIdentifier(identifier) == kDRXNoErr
            && getBundle() && std::filesystem::is_directory(getBundle()->path()))
            return;
        std::string path;
        DRX_CHECK(getModuleFilePath(path));
        DRX_CHECK(onInitializeWithPath(path));
    });
}

OSStatus CDRXV2CFModuleHandler::initializeModule()
{
    return drxStatus([&] {
        DRX_CHECK(initializeWithoutLoadModule());
        if (!isLoaded())
            DRX_CHECK(load());
    });
}
