#include <pagesinstall/ZULSoftwareUpdaterLocation.h>

#include <torvane/ZULSoftwareInfoManager.h>

#include <platform/core/SystemRoot.h>

#include <filesystem>
#include <mutex>

namespace {
std::mutex overrideMutex;
std::shared_ptr<ZULSoftwareInfoManager>& softwareInfoOverride()
{
    static std::shared_ptr<ZULSoftwareInfoManager> manager;
    return manager;
}
}

void ZULSoftwareUpdaterLocation::setSoftwareInfoManager(std::shared_ptr<ZULSoftwareInfoManager> manager)
{
    std::lock_guard lock(overrideMutex);
    softwareInfoOverride() = std::move(manager);
}

std::optional<std::string> ZULSoftwareUpdaterLocation::softwareUpdaterPath()
{
    std::shared_ptr<ZULSoftwareInfoManager> info;
    {
        std::lock_guard lock(overrideMutex);
        info = softwareInfoOverride();
    }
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
