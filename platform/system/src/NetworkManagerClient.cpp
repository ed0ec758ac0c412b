// NetworkManager's D-Bus interface, read into plain records.
#include <platform/system/NetworkManagerClient.h>

#include "BusConnection.h"

#include <cstdlib>
#include <mutex>
#include <type_traits>

namespace platform {
namespace {

constexpr const char* serviceName = "org.freedesktop.NetworkManager";
constexpr const char* managerPath = "/org/freedesktop/NetworkManager";
constexpr const char* settingsPath = "/org/freedesktop/NetworkManager/Settings";
constexpr const char* managerInterface = "org.freedesktop.NetworkManager";
constexpr const char* settingsInterface = "org.freedesktop.NetworkManager.Settings";
constexpr const char* connectionInterface = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr const char* deviceInterface = "org.freedesktop.NetworkManager.Device";
constexpr const char* wirelessInterface = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr const char* accessPointInterface = "org.freedesktop.NetworkManager.AccessPoint";
constexpr const char* activeInterface = "org.freedesktop.NetworkManager.Connection.Active";
constexpr const char* ip4Interface = "org.freedesktop.NetworkManager.IP4Config";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";

using Properties = std::map<std::string, sdbus::Variant>;
using SettingsMap = std::map<std::string, Properties>;

Error callError(const std::string& what, const sdbus::Error& error)
{
    return Error(NetworkManagerClient::errorDomain, NetworkManagerClient::CallFailed,
        what + ": " + error.getName() + ": " + error.getMessage());
}

// A property of the documented type, else `fallback`.
template <class T>
T read(const Properties& properties, const std::string& name, T fallback = T())
{
    auto it = properties.find(name);
    if (it == properties.end())
        return fallback;
    try {
        if (it->second.containsValueOfType<T>())
            return it->second.get<T>();
    } catch (const sdbus::Error&) {
    }
    return fallback;
}

std::string readPath(const Properties& properties, const std::string& name)
{
    std::string path = read<sdbus::ObjectPath>(properties, name);
    return path == "/" ? std::string() : path;
}

} // namespace

struct NetworkManagerClient::State {
    std::mutex mutex;
    std::unique_ptr<sdbus::IConnection> connection;

    // Runs `body` alone on the connection; a bus error becomes the error of `what`.
    template <class Body>
    auto guarded(const std::string& what, Body&& body) -> Expected<decltype(body())>
    {
        std::lock_guard lock(mutex);
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                return {};
            } else {
                return body();
            }
        } catch (const sdbus::Error& error) {
            return callError(what, error);
        }
    }

    std::unique_ptr<sdbus::IProxy> proxy(const std::string& path)
    {
        return sdbus::createProxy(*connection, serviceName, path);
    }
    Properties all(const std::string& path, const char* interface)
    {
        Properties properties;
        proxy(path)->callMethod("GetAll").onInterface(propertiesInterface).withArguments(std::string(interface)).storeResultsTo(properties);
        return properties;
    }
    ConnectionSettings settingsOf(const std::string& path)
    {
        SettingsMap settings;
        proxy(path)->callMethod("GetSettings").onInterface(connectionInterface).storeResultsTo(settings);
        ConnectionSettings result;
        result.path = path;
        const Properties& connection = settings["connection"];
        result.id = read<std::string>(connection, "id");
        result.uuid = read<std::string>(connection, "uuid");
        result.type = read<std::string>(connection, "type");
        const Properties& wireless = settings["802-11-wireless"];
        result.ssid = read<std::vector<std::uint8_t>>(wireless, "ssid");
        result.mode = read<std::string>(wireless, "mode");
        const Properties& security = settings["802-11-wireless-security"];
        result.keyManagement = read<std::string>(security, "key-mgmt");
        result.wepTxKeyIndex = read<std::uint32_t>(security, "wep-tx-keyidx");
        return result;
    }
};

NetworkManagerClient::NetworkManagerClient(std::unique_ptr<State> state) : m_state(std::move(state)) { }
NetworkManagerClient::~NetworkManagerClient() = default;

Expected<std::unique_ptr<NetworkManagerClient>> NetworkManagerClient::connect()
{
    const char* setting = std::getenv(busVariable);
    return connect(setting && *setting ? setting : "system");
}

Expected<std::unique_ptr<NetworkManagerClient>> NetworkManagerClient::connect(const std::string& bus)
{
    auto connection = connectToBus(bus);
    if (!connection)
        return Error(errorDomain, BusUnavailable, connection.error().message());
    auto state = std::make_unique<State>();
    state->connection = std::move(connection.value());
    return std::unique_ptr<NetworkManagerClient>(new NetworkManagerClient(std::move(state)));
}

bool NetworkManagerClient::isRunning()
{
    auto owned = m_state->guarded("the bus", [&] {
        auto driver = sdbus::createProxy(*m_state->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool result = false;
        driver->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(std::string(serviceName)).storeResultsTo(result);
        return result;
    });
    return owned && *owned;
}

Expected<NetworkManagerClient::ManagerState> NetworkManagerClient::managerState()
{
    return m_state->guarded("the network service's state", [&] {
        Properties properties = m_state->all(managerPath, managerInterface);
        ManagerState state;
        state.networkingEnabled = read<bool>(properties, "NetworkingEnabled");
        state.wirelessEnabled = read<bool>(properties, "WirelessEnabled");
        state.wirelessHardwareEnabled = read<bool>(properties, "WirelessHardwareEnabled");
        return state;
    });
}

Expected<std::map<std::string, std::string>> NetworkManagerClient::permissions()
{
    return m_state->guarded("the network service's permissions", [&] {
        std::map<std::string, std::string> result;
        m_state->proxy(managerPath)->callMethod("GetPermissions").onInterface(managerInterface).storeResultsTo(result);
        return result;
    });
}

Expected<std::vector<NetworkManagerClient::Device>> NetworkManagerClient::devices()
{
    return m_state->guarded("the network devices", [&] {
        std::vector<sdbus::ObjectPath> paths;
        m_state->proxy(managerPath)->callMethod("GetDevices").onInterface(managerInterface).storeResultsTo(paths);
        std::vector<Device> result;
        for (const auto& path : paths) {
            Properties properties = m_state->all(path, deviceInterface);
            Device device;
            device.path = path;
            device.interface = read<std::string>(properties, "Interface");
            device.type = read<std::uint32_t>(properties, "DeviceType");
            device.state = read<std::uint32_t>(properties, "State");
            device.managed = read<bool>(properties, "Managed");
            device.activeConnection = readPath(properties, "ActiveConnection");
            device.ip4Config = readPath(properties, "Ip4Config");
            if (device.type == deviceTypeWiFi)
                device.wirelessCapabilities = read<std::uint32_t>(m_state->all(path, wirelessInterface), "WirelessCapabilities");
            result.push_back(std::move(device));
        }
        return result;
    });
}

Expected<void> NetworkManagerClient::requestScan(const std::string& device)
{
    // A scan is refused while one runs or shortly after the last: the list stays the last one.
    (void)m_state->guarded("a scan", [&] {
        m_state->proxy(device)->callMethod("RequestScan").onInterface(wirelessInterface).withArguments(Properties {});
    });
    return {};
}

Expected<std::vector<NetworkManagerClient::AccessPoint>> NetworkManagerClient::accessPoints(const std::string& device)
{
    auto paths = m_state->guarded("the access points", [&] {
        std::vector<sdbus::ObjectPath> result;
        m_state->proxy(device)->callMethod("GetAllAccessPoints").onInterface(wirelessInterface).storeResultsTo(result);
        return result;
    });
    if (!paths)
        return paths.error();
    std::vector<AccessPoint> result;
    for (const auto& path : *paths) {
        // One that went away between the list and its reading is no longer in range.
        if (auto point = accessPoint(path))
            result.push_back(std::move(point.value()));
    }
    return result;
}

Expected<NetworkManagerClient::AccessPoint> NetworkManagerClient::accessPoint(const std::string& path)
{
    return m_state->guarded("the access point " + path, [&] {
        Properties properties = m_state->all(path, accessPointInterface);
        AccessPoint point;
        point.path = path;
        point.ssid = read<std::vector<std::uint8_t>>(properties, "Ssid");
        point.bssid = read<std::string>(properties, "HwAddress");
        point.frequency = read<std::uint32_t>(properties, "Frequency");
        point.mode = read<std::uint32_t>(properties, "Mode");
        point.flags = read<std::uint32_t>(properties, "Flags");
        point.wpaFlags = read<std::uint32_t>(properties, "WpaFlags");
        point.rsnFlags = read<std::uint32_t>(properties, "RsnFlags");
        point.strength = read<std::uint8_t>(properties, "Strength");
        return point;
    });
}

Expected<NetworkManagerClient::ActiveConnection> NetworkManagerClient::activeConnection(const std::string& path)
{
    return m_state->guarded("the active connection " + path, [&] {
        Properties properties = m_state->all(path, activeInterface);
        ActiveConnection active;
        active.path = path;
        active.connection = readPath(properties, "Connection");
        active.specificObject = readPath(properties, "SpecificObject");
        active.state = read<std::uint32_t>(properties, "State");
        return active;
    });
}

Expected<std::vector<NetworkManagerClient::ConnectionSettings>> NetworkManagerClient::connections()
{
    return m_state->guarded("the saved connections", [&] {
        std::vector<sdbus::ObjectPath> paths;
        m_state->proxy(settingsPath)->callMethod("ListConnections").onInterface(settingsInterface).storeResultsTo(paths);
        std::vector<ConnectionSettings> result;
        for (const auto& path : paths)
            result.push_back(m_state->settingsOf(path));
        return result;
    });
}

Expected<NetworkManagerClient::ConnectionSettings> NetworkManagerClient::connection(const std::string& path)
{
    return m_state->guarded("the connection " + path, [&] { return m_state->settingsOf(path); });
}

Expected<std::map<std::string, std::string>> NetworkManagerClient::secrets(const std::string& connection, const std::string& setting)
{
    // The error names the connection only: a secret never stands in an error.
    return m_state->guarded("the secrets of " + connection, [&] {
        SettingsMap secrets;
        m_state->proxy(connection)->callMethod("GetSecrets").onInterface(connectionInterface).withArguments(setting).storeResultsTo(secrets);
        std::map<std::string, std::string> result;
        for (const auto& [name, value] : secrets[setting]) {
            if (value.containsValueOfType<std::string>())
                result[name] = value.get<std::string>();
        }
        return result;
    });
}

Expected<NetworkManagerClient::Activation> NetworkManagerClient::addAndActivateWiFi(const std::string& device,
    const std::string& accessPoint, const std::vector<std::uint8_t>& ssid, std::string_view passphrase, const std::string& id)
{
    SettingsMap settings;
    settings["connection"] = Properties { { "id", sdbus::Variant(id) }, { "type", sdbus::Variant(std::string("802-11-wireless")) },
        { "autoconnect", sdbus::Variant(false) } };
    settings["802-11-wireless"] = Properties { { "ssid", sdbus::Variant(ssid) }, { "mode", sdbus::Variant(std::string("infrastructure")) } };
    if (!passphrase.empty()) {
        settings["802-11-wireless-security"] = Properties { { "key-mgmt", sdbus::Variant(std::string("wpa-psk")) },
            { "psk", sdbus::Variant(std::string(passphrase)) } };
    }
    return m_state->guarded("joining a Wi-Fi network", [&] {
        sdbus::ObjectPath connection;
        sdbus::ObjectPath active;
        m_state->proxy(managerPath)->callMethod("AddAndActivateConnection").onInterface(managerInterface)
            .withArguments(settings, sdbus::ObjectPath(device), sdbus::ObjectPath(accessPoint.empty() ? "/" : accessPoint))
            .storeResultsTo(connection, active);
        return Activation { connection, active };
    });
}

Expected<std::string> NetworkManagerClient::activate(const std::string& connection, const std::string& device)
{
    return m_state->guarded("activating " + connection, [&] {
        sdbus::ObjectPath active;
        m_state->proxy(managerPath)->callMethod("ActivateConnection").onInterface(managerInterface)
            .withArguments(sdbus::ObjectPath(connection), sdbus::ObjectPath(device), sdbus::ObjectPath("/"))
            .storeResultsTo(active);
        return std::string(active);
    });
}

Expected<void> NetworkManagerClient::deleteConnection(const std::string& connection)
{
    return m_state->guarded("removing " + connection, [&] {
        m_state->proxy(connection)->callMethod("Delete").onInterface(connectionInterface);
    });
}

Expected<std::vector<NetworkManagerClient::IPv4Address>> NetworkManagerClient::ipv4Addresses(const std::string& ip4Config)
{
    return m_state->guarded("the addresses of " + ip4Config, [&] {
        Properties properties = m_state->all(ip4Config, ip4Interface);
        std::vector<IPv4Address> result;
        for (const Properties& entry : read<std::vector<Properties>>(properties, "AddressData")) {
            IPv4Address address { read<std::string>(entry, "address"), read<std::uint32_t>(entry, "prefix") };
            if (!address.address.empty())
                result.push_back(std::move(address));
        }
        return result;
    });
}

std::string ipv4MaskText(std::uint32_t prefix)
{
    if (prefix > 32)
        prefix = 32;
    std::uint32_t mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    return std::to_string(mask >> 24) + "." + std::to_string((mask >> 16) & 0xFF) + "." + std::to_string((mask >> 8) & 0xFF) + "."
        + std::to_string(mask & 0xFF);
}

} // namespace platform
