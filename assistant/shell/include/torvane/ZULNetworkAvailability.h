// The computer's network environment as the network-setup bundle reports it.
//
// The connection pages own the full record; the shell reads only the interface mask, the current
// network's name and whether it is a 5 GHz network. The reply keys read here are this shell's
// assumption until those pages fix them: "WiredEnabled", "WirelessEnabled", "WiFiDirectEnabled"
// (Booleans) and the dictionary "WirelessNetworkInfo" with "SSID", "Is5GHz" and "Password".
#pragma once

#include <platform/core/Value.h>

#include <optional>
#include <string>

class ZULNetworkAvailability {
public:
    enum NICAvailability : unsigned { Wired = 1, Wireless = 2, WiFiDirect = 4 };
    static constexpr const char* wirelessInfoKey = "WirelessNetworkInfo";

    explicit ZULNetworkAvailability(platform::Value reply = platform::Value::dictionary());
    static ZULNetworkAvailability initWithDictionary(platform::Value reply)
    {
        return ZULNetworkAvailability(std::move(reply));
    }

    const platform::Value& dictionary() const { return m_reply; }
    unsigned nicAvailability() const;
    // "SSID" of the wireless-network information; nothing when absent.
    std::optional<std::string> ssidString() const;
    // The wireless-network information has "Is5GHz" and it is true.
    bool is5GHz() const;

private:
    platform::Value wirelessInfo() const;

    platform::Value m_reply;
};
