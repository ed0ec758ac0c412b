#include <reachwell/QBICADeviceInfo.h>

#include <platform/core/PropertyList.h>

std::shared_ptr<QBICADeviceInfo> QBICADeviceInfo::initWithBundlePath(const std::filesystem::path& bundlePath)
{
    std::error_code error;
    if (bundlePath.empty() || !std::filesystem::exists(bundlePath, error))
        return nullptr;
    return std::make_shared<QBICADeviceInfo>(bundlePath);
}

QBICADeviceInfo::QBICADeviceInfo(std::filesystem::path bundlePath)
    : m_bundle(std::move(bundlePath))
{
}

platform::Value QBICADeviceInfo::resourcePlist(const char* name) const
{
    auto plist = platform::PropertyList::readFile(m_bundle / "Contents" / "Resources" / name);
    return plist ? *plist : platform::Value();
}

platform::Value QBICADeviceInfo::deviceInfo() const
{
    return resourcePlist("DeviceInfo.plist");
}

platform::Value QBICADeviceInfo::devices() const
{
    auto devices = deviceInfo()["devices"];
    return devices.isDictionary() ? devices : platform::Value();
}

platform::Value QBICADeviceInfo::deviceMatchingInfo() const
{
    return resourcePlist("DeviceMatchingInfo.plist");
}
