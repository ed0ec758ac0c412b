#include <pagesinstall/ZULSoftwareUpdaterLocation.h>

#include <torvane/ZULSequenceManager.h>
#include <torvane/ZULSoftwareInfoManager.h>

#include <platform/core/SystemRoot.h>

#include <filesystem>

std::optional<std::string> ZULSoftwareUpdaterLocation::softwareUpdaterPath()
{
    auto info = ZULSequenceManager::sharedManager()->services().get<ZULSoftwareInfoManager>();
    if (!info)
        info = ZULSoftwareInfoManager::sharedManager();
    return info ? info->softwareUpdaterPath() : std::nullopt;
}

bool ZULSoftwareUpdaterLocation::isInstalled()
{
    auto path = softwareUpdaterPath();
    auto resolved = path ? platform::SystemRoot::tryResolve(*path) : std::nullopt;
    std::error_code error;
    return resolved && std::filesystem::exists(*resolved, error);
}
