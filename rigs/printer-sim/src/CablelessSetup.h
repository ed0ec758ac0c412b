// The printer waiting to be set up without a cable, on its own setup network: the configuration
// protocol's functions of device type 07, answered from the fixture's "klpc" entry
//
//   "cableless": { "mac": "00:26:AB:0C:AB:1E", "model": "NV-Sim 500", "hardwareType": 26,
//                  "setupType": 1, "capability": 3, "probeResult": 0, "joinSilentRequests": 2,
//                  "simpleAP": { "ssid": "NORVO-AP-0001", "supportClients": 5, "clients": 0,
//                                "securityMode": 4, "password": "printer-key" } }
//
// 07 0000 (the setup-mode probe) answers the identity, the hardware type, the newest setup type it
// takes and its capability bits (0x1 storage sharing, 0x2 a simple access point) with the result
// word "probeResult" (0x3000 busy, 0x7000 several clients). 07 0030 answers the simple access
// point, 0xFF00 without one. The settings (07 0010, the Wi-Fi network to join; 07 0020, storage
// sharing) are taken only under the setup lock: 07 0100 "I" with lock mode 0xF0 holds it for its
// time-out in seconds, 07 0100 "S" with lock mode 1 ends it and takes what was sent; anything else
// outside a lock held is answered 0xFF01 and changes nothing, and settings of the wrong shape
// 0xFF02. Once a Wi-Fi network is taken the printer leaves its setup network to join it: it leaves
// the next "joinSilentRequests" requests unanswered, as after a restart. Station mode 3 or 5 is its
// own access point (the name sent does not count), which only a printer with one takes.
#pragma once

#include <platform/core/Value.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace printersim {

class CablelessSetup {
public:
    // The home network the printer was given, as the closing lock took it.
    struct WirelessSettings {
        unsigned staMode = 0;
        unsigned channel = 0;
        std::string ssid; // the name without its padding
        unsigned securityMode = 0;
        std::string key;
        std::optional<unsigned> enableShared;
        // Modes 3 and 5 (5 GHz): the printer opens its simple access point instead of joining a network.
        bool ownAccessPoint() const { return staMode == 3 || staMode == 5; }
    };

    explicit CablelessSetup(const platform::Value& config);

    bool enabled() const { return m_enabled; }
    // Answers a request of device type 07; false for every other request. `joins` is set when the
    // answer makes the printer leave its setup network.
    bool answer(const std::string& key, unsigned char type, const std::string& data, std::uint16_t& result,
                std::string& reply, bool& joins);
    int joinSilentRequests() const { return m_joinSilentRequests; }
    const std::optional<WirelessSettings>& taken() const { return m_taken; }

private:
    bool held() const { return m_locked && std::chrono::steady_clock::now() < m_lockEnds; }

    bool m_enabled = false;
    std::string m_mac; // six bytes
    std::string m_model;
    std::uint32_t m_hardwareType = 0;
    std::uint16_t m_setupType = 0;
    std::uint16_t m_capability = 0;
    std::uint16_t m_probeResult = 0;
    int m_joinSilentRequests = 0;
    bool m_simpleAP = false;
    std::string m_apSSID;
    std::uint32_t m_apSupportClients = 0;
    std::uint32_t m_apClients = 0;
    std::uint32_t m_apSecurityMode = 0;
    std::string m_apPassword;

    bool m_locked = false;
    std::chrono::steady_clock::time_point m_lockEnds;
    std::optional<WirelessSettings> m_pending;
    std::optional<unsigned> m_pendingShared;
    std::optional<WirelessSettings> m_taken;
};

} // namespace printersim
