// The computer's network environment as the network-setup bundle reports it: the network-information
// dictionary (the "KLSF" content of a reply, or the immediate query's answer).
//
// Every reading goes to the dictionary; a missing key or sub-key, or one of another type, reads as NO or
// nothing. Booleans may come as Booleans, numbers or the texts "true"/"yes"/"1".
#pragma once

#include <platform/core/Value.h>

#include <optional>
#include <string>

class ZULNetworkAvailability {
public:
    enum NICAvailability : unsigned { Wired = 1, Wireless = 2, WiFiDirect = 4 };

    explicit ZULNetworkAvailability(platform::Value dictionary = platform::Value::dictionary());
    static ZULNetworkAvailability initWithDictionary(platform::Value dictionary)
    {
        return ZULNetworkAvailability(std::move(dictionary));
    }

    const platform::Value& dictionary() const { return m_dictionary; }

    platform::Value nicAvailabilityDictionary() const;
    bool hasEnableNIC() const;
    bool hasEnableWiredNIC() const;
    bool hasEnableWirelessNIC() const;
    bool hasEnableWiFiDirect() const;
    // 1 wired, 2 wireless, 4 Wi-Fi Direct.
    unsigned nicAvailability() const;
    bool isPCSupport5GHz() const;
    platform::Value cablelessSetupCapabilityWithHWType() const;
    bool canCablelessSetup() const;
    // The capability, and either the flag set or the computer's current network not at 5 GHz.
    bool canCablelessSetupWithFlagFGH(bool flagFGH) const;
    platform::Value simpleAPSetupCapabilityWithHWType() const;
    bool canSimpleAPSetup() const;
    platform::Value getWirelessSSIDInfo() const;
    // The computer's current network is at 5 GHz.
    bool is5GHz() const;
    // The computer's current network name; nothing when absent.
    std::optional<std::string> ssidString() const;

    std::string description() const { return m_dictionary.describe(); }

private:
    platform::Value subDictionary(std::string_view key) const;
    static bool flag(const platform::Value& dictionary, std::string_view key);

    platform::Value m_dictionary;
};
