// The computer's network service (NetworkManager) over D-Bus: devices, Wi-Fi access points, saved
// connections and their secrets, activating and removing connections, IPv4 addresses.
//
// Every call is synchronous and bounded by the bus's own reply time-out; calls from several threads are
// taken one at a time. Answers of the service that are missing or of another type than documented count
// as absent (empty text, 0), never as a crash. Secrets returned by `secrets` are the caller's to wipe.
#pragma once

#include <platform/core/Error.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NetworkManagerClient {
public:
    // The bus the service is reached on: "system" (the default), "session" or a D-Bus address.
    static constexpr const char* busVariable = "SUITE_NETWORKMANAGER_BUS";
    static constexpr const char* errorDomain = "platform.networkmanager";
    enum ErrorCode { BusUnavailable = 1, CallFailed = 2 };

    // Device types and states as the service numbers them.
    static constexpr std::uint32_t deviceTypeEthernet = 1;
    static constexpr std::uint32_t deviceTypeWiFi = 2;
    static constexpr std::uint32_t deviceTypeWiFiP2P = 30;
    static constexpr std::uint32_t deviceStateDisconnected = 30;
    static constexpr std::uint32_t deviceStateActivated = 100;
    static constexpr std::uint32_t activeStateActivated = 2;
    static constexpr std::uint32_t activeStateDeactivated = 4;
    static constexpr std::uint32_t wifiCapability5GHz = 0x400;

    struct ManagerState {
        bool networkingEnabled = false;
        bool wirelessEnabled = false;
        bool wirelessHardwareEnabled = false;
    };
    struct Device {
        std::string path;
        std::string interface;
        std::uint32_t type = 0;
        std::uint32_t state = 0;
        bool managed = false;
        std::string activeConnection; // empty: none
        std::string ip4Config;        // empty: none
        std::uint32_t wirelessCapabilities = 0;
    };
    struct AccessPoint {
        std::string path;
        std::vector<std::uint8_t> ssid;
        std::string bssid;
        std::uint32_t frequency = 0; // MHz
        std::uint32_t mode = 0;      // 1 ad hoc, 2 infrastructure, 3 access point
        std::uint32_t flags = 0;
        std::uint32_t wpaFlags = 0;
        std::uint32_t rsnFlags = 0;
        std::uint8_t strength = 0; // percent
    };
    struct ActiveConnection {
        std::string path;
        std::string connection;
        std::string specificObject;
        std::uint32_t state = 0;
    };
    // What the Wi-Fi work reads of a saved connection; secrets are never part of it.
    struct ConnectionSettings {
        std::string path;
        std::string id;
        std::string uuid;
        std::string type;
        std::vector<std::uint8_t> ssid;
        std::string mode;
        std::string keyManagement; // empty: an open network
        std::uint32_t wepTxKeyIndex = 0;
    };
    struct IPv4Address {
        std::string address;
        std::uint32_t prefix = 0;
    };
    struct Activation {
        std::string connection;
        std::string activeConnection;
    };

    // Connects to the bus that `busVariable` names.
    static Expected<std::unique_ptr<NetworkManagerClient>> connect();
    static Expected<std::unique_ptr<NetworkManagerClient>> connect(const std::string& bus);
    ~NetworkManagerClient();

    // Whether the service is on the bus at all.
    bool isRunning();
    Expected<ManagerState> managerState();
    // The caller's rights by name ("yes", "no", "auth").
    Expected<std::map<std::string, std::string>> permissions();
    Expected<std::vector<Device>> devices();
    // Asks for a new scan; a refusal (one already running) is no error of the caller's.
    Expected<void> requestScan(const std::string& device);
    Expected<std::vector<AccessPoint>> accessPoints(const std::string& device);
    Expected<AccessPoint> accessPoint(const std::string& path);
    Expected<ActiveConnection> activeConnection(const std::string& path);
    Expected<std::vector<ConnectionSettings>> connections();
    Expected<ConnectionSettings> connection(const std::string& path);
    // The text secrets of one setting of a saved connection ("802-11-wireless-security": "psk",
    // "wep-key0" ...).
    Expected<std::map<std::string, std::string>> secrets(const std::string& connection, const std::string& setting);
    // Makes a connection for the Wi-Fi network `ssid` (WPA pass phrase `passphrase`, or open when empty)
    // that never connects by itself, and activates it on `device` through the access point `accessPoint`.
    Expected<Activation> addAndActivateWiFi(const std::string& device, const std::string& accessPoint,
        const std::vector<std::uint8_t>& ssid, std::string_view passphrase, const std::string& id);
    Expected<std::string> activate(const std::string& connection, const std::string& device);
    Expected<void> deleteConnection(const std::string& connection);
    Expected<std::vector<IPv4Address>> ipv4Addresses(const std::string& ip4Config);

private:
    struct State;
    explicit NetworkManagerClient(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// "255.255.255.0" for 24; prefixes above 32 count as 32.
std::string ipv4MaskText(std::uint32_t prefix);

} // namespace platform
