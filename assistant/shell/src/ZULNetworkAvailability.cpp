#include <torvane/ZULNetworkAvailability.h>

ZULNetworkAvailability::ZULNetworkAvailability(platform::Value dictionary)
    : m_dictionary(dictionary.isDictionary() ? std::move(dictionary) : platform::Value::dictionary())
{
}

platform::Value ZULNetworkAvailability::subDictionary(std::string_view key) const
{
    auto value = m_dictionary.get(key);
    return value.isDictionary() ? value : platform::Value::dictionary();
}

bool ZULNetworkAvailability::flag(const platform::Value& dictionary, std::string_view key)
{
    auto value = dictionary.get(key);
    if (value.isDictionary() || value.isArray() || value.isNull())
        return false;
    return value.toBoolean(false);
}

platform::Value ZULNetworkAvailability::nicAvailabilityDictionary() const { return subDictionary("GetNICAvailability"); }
bool ZULNetworkAvailability::hasEnableNIC() const { return flag(nicAvailabilityDictionary(), "HasEnableNIC"); }
bool ZULNetworkAvailability::hasEnableWiredNIC() const { return flag(nicAvailabilityDictionary(), "HasEnableWiredNIC"); }
bool ZULNetworkAvailability::hasEnableWirelessNIC() const
{
    return flag(nicAvailabilityDictionary(), "HasEnableWirelessNIC");
}
bool ZULNetworkAvailability::hasEnableWiFiDirect() const { return flag(nicAvailabilityDictionary(), "HasEnableWiFiDirect"); }

unsigned ZULNetworkAvailability::nicAvailability() const
{
    unsigned mask = 0;
    if (hasEnableWiredNIC())
        mask |= Wired;
    if (hasEnableWirelessNIC())
        mask |= Wireless;
    if (hasEnableWiFiDirect())
        mask |= WiFiDirect;
    return mask;
}

bool ZULNetworkAvailability::isPCSupport5GHz() const { return flag(m_dictionary, "IsPCSupport5GHz"); }

platform::Value ZULNetworkAvailability::cablelessSetupCapabilityWithHWType() const
{
    return subDictionary("GetCablelessSetupCapabilityWithHWType2");
}
bool ZULNetworkAvailability::canCablelessSetup() const
{
    return flag(cablelessSetupCapabilityWithHWType(), "CanCablelessSetup");
}
bool ZULNetworkAvailability::canCablelessSetupWithFlagFGH(bool flagFGH) const
{
    return canCablelessSetup() && (flagFGH || !is5GHz());
}

platform::Value ZULNetworkAvailability::simpleAPSetupCapabilityWithHWType() const
{
    return subDictionary("GetSimpleAPSetupCapabilityWithHWType");
}
bool ZULNetworkAvailability::canSimpleAPSetup() const { return flag(simpleAPSetupCapabilityWithHWType(), "CanSimpleAPSetup"); }

platform::Value ZULNetworkAvailability::getWirelessSSIDInfo() const { return subDictionary("GetWirelessSSIDInfo"); }
bool ZULNetworkAvailability::is5GHz() const { return flag(getWirelessSSIDInfo(), "Is5GHz"); }

std::optional<std::string> ZULNetworkAvailability::ssidString() const
{
    auto ssid = getWirelessSSIDInfo().get("SSID");
    if (!ssid.isString())
        return std::nullopt;
    return ssid.asString();
}
