// The description files of an image-capture driver bundle: "DeviceInfo.plist" (its "devices" dictionary
// is keyed by model name) and "DeviceMatchingInfo.plist" in the bundle's resources.
#pragma once

#include <platform/core/Value.h>

#include <filesystem>
#include <memory>

class QBICADeviceInfo {
public:
    // `bundlePath` is a host path; nil when it does not exist.
    static std::shared_ptr<QBICADeviceInfo> initWithBundlePath(const std::filesystem::path& bundlePath);
    explicit QBICADeviceInfo(std::filesystem::path bundlePath);

    // Each a null Value when its file is missing or unreadable.
    platform::Value deviceInfo() const;
    platform::Value devices() const;
    platform::Value deviceMatchingInfo() const;

private:
    platform::Value resourcePlist(const char* name) const;

    std::filesystem::path m_bundle;
};
