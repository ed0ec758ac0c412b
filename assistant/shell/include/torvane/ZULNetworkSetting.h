// A printer's TCP/IP setting as the network-setup bundle asks for it and the IP address sheet answers it.
#pragma once

#include <platform/core/Value.h>

#include <memory>
#include <string>

class ZULNetworkSetting {
public:
    enum Mode : unsigned { Automatic = 1, Manual = 2 };

    // The current setting of a TCP/IP request: "AutoIP" "true" gives automatic, anything else manual;
    // "IPAddress", "SubnetMask", "Gateway"; restore when "RestoreTCPIPSetting" is "true".
    static std::shared_ptr<ZULNetworkSetting> currentSettingWithRequest(const platform::Value& request);
    // The default setting: the same keys with "_Default"; never restore.
    static std::shared_ptr<ZULNetworkSetting> defaultSettingWithRequest(const platform::Value& request);

    std::string description() const;

    unsigned mode = 0;
    std::string ipAddress;
    std::string subnetMask;
    std::string gateway;
    bool isRestore = false;
};
