#include <torvane/ZULNetworkAvailability.h>

ZULNetworkAvailability::ZULNetworkAvailability(platform::Value reply)
    : m_reply(reply.isDictionary() ? std::move(reply) : platform::Value::dictionary())
{
}

platform::Value ZULNetworkAvailability::wirelessInfo() const
{
    auto info = m_reply.get(wirelessInfoKey);
    return info.isDictionary() ? info : platform::Value::dictionary();
}

unsigned ZULNetworkAvailability::nicAvailability() const
{
    unsigned mask = 0;
    if (m_reply.get("WiredEnabled").toBoolean())
        mask |= Wired;
    if (m_reply.get("WirelessEnabled").toBoolean())
        mask |= Wireless;
    if (m_reply.get("WiFiDirectEnabled").toBoolean())
        mask |= WiFiDirect;
    return mask;
}

std::optional<std::string> ZULNetworkAvailability::ssidString() const
{
    auto ssid = wirelessInfo().get("SSID");
    if (!ssid.isString())
        return std::nullopt;
    return ssid.asString();
}

bool ZULNetworkAvailability::is5GHz() const
{
    auto flag = wirelessInfo().get("Is5GHz");
    return flag.isBoolean() && flag.asBoolean();
}
