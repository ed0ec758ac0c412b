#include <reachwell/QBICADriverController.h>

#include <reachwell/QBICADeviceInfo.h>

#include <platform/core/SystemRoot.h>
#include <tessel/QBFileManager.h>
#include <tessel/QBString.h>

std::optional<std::string> QBICADriverController::icaDriverBundlePathWithMatchingModelName(const std::string& modelName)
{
    std::optional<std::string> found;
    QBFileManager::enumerateContentsOfDirectoryAtPath(platform::SystemRoot::resolve(devicesFolder),
        [&](const std::filesystem::path& entry, bool&) {
            auto info = QBICADeviceInfo::initWithBundlePath(entry);
            if (!info)
                return;
            auto devices = info->devices();
            for (const auto& key : devices.keys()) {
                if (QBString::isEqualToDeviceID(key, modelName)) {
                    found = std::string(devicesFolder) + entry.filename().string();
                    return;
                }
            }
        });
    return found;
}
