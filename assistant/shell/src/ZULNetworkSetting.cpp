#include <torvane/ZULNetworkSetting.h>

namespace {
std::string text(const platform::Value& request, const std::string& key)
{
    auto value = request.get(key);
    return value.isString() ? value.asString() : std::string();
}

std::shared_ptr<ZULNetworkSetting> settingWithSuffix(const platform::Value& request, const std::string& suffix)
{
    auto setting = std::make_shared<ZULNetworkSetting>();
    setting->mode = text(request, "AutoIP" + suffix) == "true" ? ZULNetworkSetting::Automatic : ZULNetworkSetting::Manual;
    setting->ipAddress = text(request, "IPAddress" + suffix);
    setting->subnetMask = text(request, "SubnetMask" + suffix);
    setting->gateway = text(request, "Gateway" + suffix);
    return setting;
}
}

std::shared_ptr<ZULNetworkSetting> ZULNetworkSetting::currentSettingWithRequest(const platform::Value& request)
{
    auto setting = settingWithSuffix(request, "");
    setting->isRestore = text(request, "RestoreTCPIPSetting") == "true";
    return setting;
}

std::shared_ptr<ZULNetworkSetting> ZULNetworkSetting::defaultSettingWithRequest(const platform::Value& request)
{
    return settingWithSuffix(request, "_Default");
}

std::string ZULNetworkSetting::description() const
{
    return "Mode:" + std::to_string(mode) + "\nIP Address:" + ipAddress + "\nGateway:" + gateway
        + "\nSubnet Mask:" + subnetMask + "\nRestore:" + (isRestore ? "1" : "0") + "\n";
}
