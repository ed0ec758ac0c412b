// The product build of the Wi-Fi helper: the computer's Wi-Fi through NetworkManager.
//
// One computer has one Wi-Fi, so every object of the bundle shares one `Computer`: the service
// connection, the setup-network patterns, the options of the running setup and the connection that was
// active before the computer was moved, which every way out of a setup (end, abort, a failed move,
// cleanup) puts back. Pass phrases are read when asked for, handed on, wiped, and never written anywhere.
#include "SetupNetworkPatterns.h"
#include "WiFiFacts.h"

#include <wifi-helper/KLSFAirPort.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/system/NetworkManagerClient.h>

#include <dlfcn.h>
#include <ifaddrs.h>
#include <linux/wireless.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

using platform::NetworkManagerClient;
using platform::Value;
using namespace std::chrono_literals;

namespace {

using AccessPoint = NetworkManagerClient::AccessPoint;
using Bytes = std::vector<std::uint8_t>;

constexpr auto scanPause = 3s;
constexpr auto activationPoll = 500ms;
// Putting the saved connection back is not waited for without end, even when the service hangs.
constexpr auto restoreLimit = 30s;
constexpr int defaultTotalSeconds = 300;
constexpr int defaultSearchSeconds = 120;
constexpr int longestSeconds = 3600;

enum ErrorLevelValue : std::int64_t { levelNone = 0, levelLow = 1, levelMoveFailed = 2, levelRestoreFailed = 3 };

std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Whether the kernel has an interface up with an IPv4 address that is neither the loopback nor a
// wireless one.
bool hasWiredInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    bool found = false;
    for (ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK) ||
            !(entry->ifa_flags & IFF_UP) || !(entry->ifa_flags & IFF_RUNNING))
            continue;
        // A wireless interface answers the wireless-extensions name request.
        iwreq request {};
        std::strncpy(request.ifr_name, entry->ifa_name, IFNAMSIZ - 1);
        found = probe < 0 || ::ioctl(probe, SIOCGIWNAME, &request) != 0;
    }
    if (probe >= 0)
        ::close(probe);
    ::freeifaddrs(list);
    return found;
}
Bytes bytesOf(const Value& rawName)
{
    if (rawName.isData())
        return rawName.asData();
    std::string name = rawName.toString();
    return Bytes(name.begin(), name.end());
}

Value ok(Value::Dictionary entries = {})
{
    entries["ReturnCode"] = Value(0);
    return Value::dictionary(std::move(entries));
}
Value failed() { return Value::dictionary({ { "ReturnCode", Value(1) } }); }

// A decimal number of seconds from 1 to an hour, as text or number; nullopt otherwise.
std::optional<int> seconds(const Value& value)
{
    std::int64_t number = -1;
    if (value.isInteger()) {
        number = value.toInteger(-1);
    } else if (value.isString()) {
        const std::string& digits = value.asString();
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        number = std::stoll(digits);
    }
    if (number < 1 || number > longestSeconds)
        return std::nullopt;
    return static_cast<int>(number);
}

// The folder of the bundle whose code this is: <bundle>/Contents/MacOS/<name>.so.
std::filesystem::path ownBundleFolder()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<void*>(&ownBundleFolder), &info) || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().parent_path().parent_path();
}

struct Options {
    int totalSeconds = defaultTotalSeconds;
    int searchSeconds = defaultSearchSeconds;
};

// The connection the computer was on before a setup moved it.
struct Saved {
    std::string device;
    std::string connection; // empty: the computer was on no network
};

struct CurrentNetwork {
    NetworkManagerClient::Device device;
    NetworkManagerClient::ActiveConnection active;
    AccessPoint point;
};

class Computer {
public:
    static Computer& shared()
    {
        // Kept for the process: objects of the bundle may be released on any thread in any order.
        static Computer* computer = new Computer();
        return *computer;
    }

    // The service client for the bus the settings name now; nullptr when the bus cannot be reached.
    NetworkManagerClient* client()
    {
        std::lock_guard lock(m_clientMutex);
        const char* setting = std::getenv(NetworkManagerClient::busVariable);
        std::string bus = setting && *setting ? setting : "system";
        if (!m_client || bus != m_bus) {
            // A client handed out before stays alive: another thread may still be using it.
            if (m_client)
                m_retired.push_back(std::move(m_client));
            auto connected = NetworkManagerClient::connect(bus);
            m_client = connected ? std::move(connected.value()) : nullptr;
            m_bus = bus;
        }
        return m_client.get();
    }

    const SetupNetworkPatterns& patterns()
    {
        std::call_once(m_patternsOnce, [this] {
            auto folder = ownBundleFolder();
            auto bundle = folder.empty() ? nullptr : platform::Bundle::withPath(folder);
            auto path = bundle ? bundle->pathForResource("SetupNetworks", "plist") : std::nullopt;
            // Without a usable file no network counts as a setup network: the move then fails.
            if (path) {
                if (auto read = SetupNetworkPatterns::readFile(*path))
                    m_patterns = std::move(read.value());
            }
        });
        return m_patterns;
    }

    std::optional<NetworkManagerClient::Device> wifiDevice()
    {
        NetworkManagerClient* nm = client();
        if (!nm)
            return std::nullopt;
        auto devices = nm->devices();
        if (!devices)
            return std::nullopt;
        for (auto& device : *devices) {
            if (device.type == NetworkManagerClient::deviceTypeWiFi && device.managed)
                return device;
        }
        return std::nullopt;
    }

    // The Wi-Fi network the computer is on now.
    std::optional<CurrentNetwork> current()
    {
        NetworkManagerClient* nm = client();
        auto device = wifiDevice();
        if (!nm || !device || device->activeConnection.empty())
            return std::nullopt;
        auto active = nm->activeConnection(device->activeConnection);
        if (!active || active->state != NetworkManagerClient::activeStateActivated)
            return std::nullopt;
        std::optional<AccessPoint> point;
        if (!active->specificObject.empty()) {
            if (auto read = nm->accessPoint(active->specificObject))
                point = std::move(read.value());
        }
        if (!point && !active->connection.empty()) {
            // No access point named: the strongest one in range with the connection's network name.
            auto settings = nm->connection(active->connection);
            auto points = nm->accessPoints(device->path);
            if (settings && points) {
                for (auto& each : *points) {
                    if (each.ssid == settings->ssid && (!point || each.strength > point->strength))
                        point = each;
                }
            }
        }
        if (!point)
            return std::nullopt;
        return CurrentNetwork { *device, *active, *point };
    }

    // The pass phrase the computer keeps for `ssid` (the active connection `preferred` first); nullopt
    // when none is kept. `requestFailed` tells that the service refused to give it.
    std::optional<std::string> storedPassphrase(const Bytes& ssid, const std::string& preferred = {}, bool* requestFailed = nullptr)
    {
        NetworkManagerClient* nm = client();
        if (!nm)
            return std::nullopt;
        auto connections = nm->connections();
        if (!connections)
            return std::nullopt;
        std::stable_partition(connections->begin(), connections->end(),
            [&](const NetworkManagerClient::ConnectionSettings& each) { return each.path == preferred; });
        for (const auto& connection : *connections) {
            if (connection.ssid != ssid || connection.keyManagement.empty())
                continue;
            auto secrets = nm->secrets(connection.path, "802-11-wireless-security");
            if (!secrets) {
                if (requestFailed)
                    *requestFailed = true;
                return std::nullopt;
            }
            std::string key = connection.keyManagement == "none" ? "wep-key" + std::to_string(connection.wepTxKeyIndex) : "psk";
            std::optional<std::string> found;
            auto it = secrets->find(key);
            if (it != secrets->end() && !it->second.empty())
                found = it->second;
            for (auto& [name, secret] : *secrets)
                klsf::wipe(secret);
            if (found)
                return found;
        }
        return std::nullopt;
    }

    bool keepsNetwork(const Bytes& ssid)
    {
        NetworkManagerClient* nm = client();
        auto connections = nm ? nm->connections() : platform::Expected<std::vector<NetworkManagerClient::ConnectionSettings>>(platform::Error());
        if (!connections)
            return false;
        return std::any_of(connections->begin(), connections->end(),
            [&](const auto& each) { return each.ssid == ssid && !each.keyManagement.empty(); });
    }

    // The contract's description of the computer's network.
    // The kept pass phrase goes with it: a cableless setup hands it to the printer with the name.
    Value describe(const CurrentNetwork& network)
    {
        const bool secured = (network.point.flags & 1) || network.point.wpaFlags || network.point.rsnFlags;
        std::optional<std::string> key = secured ? storedPassphrase(network.point.ssid, network.active.connection) : std::nullopt;
        const bool wep = secured && !(network.point.wpaFlags | network.point.rsnFlags);
        Value described = Value::dictionary({ { "apsESSID", Value::data(network.point.ssid) },
            { "apsBSSID", Value(network.point.bssid) },
            { "apsSecurityMode", Value(klsf::securityMode(network.point, wep && key ? key->size() : 0)) },
            { "apsIsIBSS", Value(network.point.mode == 1) },
            { "apsFrequency", Value(static_cast<std::int64_t>(network.point.frequency)) },
            { "apsChannel", Value(klsf::channelOf(network.point.frequency)) } });
        if (key) {
            described.set("apsPasswordRaw", Value::data(Bytes(key->begin(), key->end())));
            described.set("apsPassword", Value(*key));
            klsf::wipe(*key);
        }
        return described;
    }

    std::optional<std::pair<std::string, std::string>> address()
    {
        NetworkManagerClient* nm = client();
        auto device = wifiDevice();
        if (!nm || !device || device->ip4Config.empty())
            return std::nullopt;
        auto addresses = nm->ipv4Addresses(device->ip4Config);
        if (!addresses || addresses->empty())
            return std::nullopt;
        return std::make_pair(addresses->front().address, platform::ipv4MaskText(addresses->front().prefix));
    }

    // One scan: every access point in range, strongest first.
    std::vector<AccessPoint> scan()
    {
        NetworkManagerClient* nm = client();
        auto device = wifiDevice();
        if (!nm || !device)
            return {};
        (void)nm->requestScan(device->path);
        auto points = nm->accessPoints(device->path);
        if (!points)
            return {};
        std::stable_sort(points->begin(), points->end(), [](const AccessPoint& a, const AccessPoint& b) { return a.strength > b.strength; });
        return std::move(points.value());
    }

    void setOptions(const Value& options)
    {
        std::lock_guard lock(m_stateMutex);
        // "WACMode" changes nothing here: the "WAC2" mode is the same plain join under the same limits.
        // Nor does "SkipChangeWirelessLANConnection": it asks to leave out a move onto a 5 GHz network
        // the computer cannot use, and the computer lists no such network.
        if (auto total = seconds(options.get("TotalTimeoutSec")))
            m_options.totalSeconds = *total;
        if (auto search = seconds(options.get("SearchTimeoutSec")))
            m_options.searchSeconds = *search;
    }
    Options options()
    {
        std::lock_guard lock(m_stateMutex);
        return m_options;
    }

    bool inSetup()
    {
        std::lock_guard lock(m_stateMutex);
        return m_saved.has_value();
    }
    bool joined()
    {
        std::lock_guard lock(m_stateMutex);
        return m_saved.has_value() && m_joined;
    }
    std::int64_t errorLevel()
    {
        std::lock_guard lock(m_stateMutex);
        return m_errorLevel;
    }

    // Readies a setup: keeps the computer's connection to be put back. False without Wi-Fi.
    bool begin()
    {
        auto device = wifiDevice();
        NetworkManagerClient* nm = client();
        if (!device || !nm) {
            setErrorLevel(levelMoveFailed);
            return false;
        }
        std::lock_guard lock(m_stateMutex);
        if (!m_saved) {
            Saved saved { device->path, {} };
            if (!device->activeConnection.empty()) {
                if (auto active = nm->activeConnection(device->activeConnection))
                    saved.connection = active->connection;
            }
            m_saved = saved;
            m_joined = false;
            m_restoredConnection.clear();
        }
        m_errorLevel = levelNone;
        return true;
    }

    // Moves the computer onto the strongest network in range that `wanted` accepts, with `passphrase`
    // (empty: an open network), and announces its address to `delegate`. Searches until the search
    // limit, and waits for the address until the total limit. A failure puts the saved connection back.
    bool join(const std::function<bool(const Bytes&)>& wanted, std::string_view passphrase, KLSFAirPortDelegate* delegate)
    {
        platform::Clock& clock = platform::Clock::current();
        Options limits = options();
        auto total = clock.deadlineAfter(std::chrono::seconds(limits.totalSeconds));
        auto searchEnd = std::min(total, clock.deadlineAfter(std::chrono::seconds(limits.searchSeconds)));
        std::optional<AccessPoint> found;
        while (!found) {
            for (auto& point : scan()) {
                if (wanted(point.ssid)) {
                    found = point;
                    break;
                }
            }
            if (!found && !pause(scanPause, searchEnd))
                return fail(levelMoveFailed);
        }
        NetworkManagerClient* nm = client();
        std::string device;
        {
            std::lock_guard lock(m_stateMutex);
            device = m_saved ? m_saved->device : std::string();
        }
        if (!nm || device.empty())
            return fail(levelMoveFailed);
        // A move from the setup network onto the printer's access point: the setup network's
        // connection is of no more use.
        std::string replaced;
        {
            std::lock_guard lock(m_stateMutex);
            replaced = std::exchange(m_madeConnection, std::string());
        }
        if (!replaced.empty())
            (void)nm->deleteConnection(replaced);
        auto activation = nm->addAndActivateWiFi(device, found->path, found->ssid, passphrase, "setup " + text(found->ssid));
        if (!activation)
            return fail(levelMoveFailed);
        {
            std::lock_guard lock(m_stateMutex);
            m_madeConnection = activation->connection;
        }
        std::optional<std::pair<std::string, std::string>> got;
        while (true) {
            auto active = nm->activeConnection(activation->activeConnection);
            if (active && active->state == NetworkManagerClient::activeStateActivated && (got = address()))
                break;
            if (active && active->state == NetworkManagerClient::activeStateDeactivated)
                return fail(levelMoveFailed);
            if (!pause(activationPoll, total))
                return fail(levelMoveFailed);
        }
        {
            std::lock_guard lock(m_stateMutex);
            m_joined = true;
        }
        if (delegate) {
            Value ip(got->first), mask(got->second);
            std::thread announcer([delegate, ip, mask] { delegate->CablelessSetupStarted(ip, mask); });
            announcer.join();
        }
        return true;
    }

    // Puts the computer back on the connection it had before the setup. True when nothing was to be done
    // or the connection came back.
    bool restore()
    {
        std::optional<Saved> saved;
        std::string made;
        {
            std::lock_guard lock(m_stateMutex);
            saved = m_saved;
            made = m_madeConnection;
        }
        if (!saved)
            return true;
        NetworkManagerClient* nm = client();
        bool restored = nm != nullptr;
        if (nm && !made.empty())
            restored = static_cast<bool>(nm->deleteConnection(made)) && restored;
        if (nm && !saved->connection.empty()) {
            auto active = nm->activate(saved->connection, saved->device);
            restored = restored && active && waitActivated(*nm, *active);
        }
        std::lock_guard lock(m_stateMutex);
        m_madeConnection.clear();
        m_saved.reset();
        m_joined = false;
        m_restoredConnection = saved->connection;
        if (!restored)
            m_errorLevel = levelRestoreFailed;
        return restored;
    }

    // True when the computer is on the connection that was put back (or on none, as before).
    bool restoredAsBefore()
    {
        std::string expected;
        {
            std::lock_guard lock(m_stateMutex);
            if (m_saved)
                return false;
            expected = m_restoredConnection;
        }
        if (expected.empty())
            return true;
        NetworkManagerClient* nm = client();
        auto device = wifiDevice();
        if (!nm || !device || device->activeConnection.empty())
            return false;
        auto active = nm->activeConnection(device->activeConnection);
        return active && active->connection == expected;
    }

    // Ends the wait of a running move; the move then puts the saved connection back.
    void abortRunning()
    {
        std::lock_guard lock(m_waitMutex);
        m_abort = true;
        m_wake.notify_all();
    }
    void clearAbort()
    {
        std::lock_guard lock(m_waitMutex);
        m_abort = false;
    }

    // One move or restore at a time.
    std::mutex& runMutex() { return m_runMutex; }

private:
    Computer() = default;

    bool fail(std::int64_t level)
    {
        setErrorLevel(level);
        restore();
        return false;
    }
    void setErrorLevel(std::int64_t level)
    {
        std::lock_guard lock(m_stateMutex);
        m_errorLevel = level;
    }

    // Waits `step`, at most until `deadline`. False once the deadline has passed or the move was aborted.
    bool pause(platform::Clock::Duration step, platform::Clock::TimePoint deadline)
    {
        platform::Clock& clock = platform::Clock::current();
        std::unique_lock lock(m_waitMutex);
        if (m_abort || clock.now() >= deadline)
            return false;
        auto until = std::min(deadline, clock.deadlineAfter(step));
        while (!m_abort && clock.now() < until)
            clock.waitUntil(m_wake, lock, until);
        return !m_abort && clock.now() < deadline;
    }

    bool waitActivated(NetworkManagerClient& nm, const std::string& activePath)
    {
        platform::Clock& clock = platform::Clock::current();
        auto deadline = clock.deadlineAfter(restoreLimit);
        while (true) {
            auto active = nm.activeConnection(activePath);
            if (active && active->state == NetworkManagerClient::activeStateActivated)
                return true;
            if (!active || active->state == NetworkManagerClient::activeStateDeactivated || clock.now() >= deadline)
                return false;
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            clock.waitUntil(never, lock, std::min(deadline, clock.deadlineAfter(activationPoll)));
        }
    }

    std::mutex m_clientMutex;
    std::unique_ptr<NetworkManagerClient> m_client;
    std::vector<std::unique_ptr<NetworkManagerClient>> m_retired;
    std::string m_bus;
    std::once_flag m_patternsOnce;
    SetupNetworkPatterns m_patterns;

    std::mutex m_runMutex;
    std::mutex m_stateMutex;
    Options m_options;
    std::optional<Saved> m_saved;
    std::string m_madeConnection;
    std::string m_restoredConnection;
    bool m_joined = false;
    std::int64_t m_errorLevel = levelNone;

    std::mutex m_waitMutex;
    std::condition_variable_any m_wake;
    bool m_abort = false;
};

Computer& computer() { return Computer::shared(); }

template <class Base>
class NetworkManagerAirPortOf : public Base {
public:
    Value GetNICAvailability() override
    {
        NetworkManagerClient* nm = computer().client();
        // Without the service the computer is one without Wi-Fi: its wired side is what the
        // kernel has up.
        if (!nm || !nm->isRunning()) {
            bool wired = hasWiredInterfaceUp();
            return ok({ { "HasEnableNIC", Value(wired) }, { "HasEnableWiredNIC", Value(wired) },
                { "HasEnableWirelessNIC", Value(false) }, { "HasEnableWiFiDirect", Value(false) } });
        }
        auto devices = nm->devices();
        if (!devices)
            return failed();
        bool wired = false, wireless = false, direct = false;
        for (const auto& device : *devices) {
            bool usable = device.managed && device.state >= NetworkManagerClient::deviceStateDisconnected;
            wired |= usable && device.type == NetworkManagerClient::deviceTypeEthernet;
            wireless |= usable && device.type == NetworkManagerClient::deviceTypeWiFi;
            direct |= usable && device.type == NetworkManagerClient::deviceTypeWiFiP2P;
        }
        return ok({ { "HasEnableNIC", Value(wired || wireless) }, { "HasEnableWiredNIC", Value(wired) },
            { "HasEnableWirelessNIC", Value(wireless) }, { "HasEnableWiFiDirect", Value(direct) } });
    }
    Value GetWirelessLANStatus() override
    {
        if (!serviceRunning())
            return ok({ { "IsWirelessOn", Value(false) } });
        auto state = managerState();
        if (!state)
            return failed();
        return ok({ { "IsWirelessOn", Value(state->wirelessEnabled && state->wirelessHardwareEnabled) } });
    }
    Value GetCablelessSetupCapabilityWithHWType(const Value& hardwareType, bool) override
    {
        if (!serviceRunning()) {
            if constexpr (std::is_same_v<Base, KLSFSimpleAPAirPortSetup>)
                return ok({ { "CanSimpleAPSetup", Value(false) }, { "CanAutoSetup", Value(false) } });
            else
                return ok({ { "CanCablelessSetup", Value(false) }, { "ESSIDName", Value(std::string()) }, { "Is5GHz", Value(false) } });
        }
        auto state = managerState();
        auto device = computer().wifiDevice();
        if (!state || !device)
            return failed();
        bool wifiOn = state->networkingEnabled && state->wirelessEnabled && state->wirelessHardwareEnabled;
        if constexpr (std::is_same_v<Base, KLSFSimpleAPAirPortSetup>) {
            return ok({ { "CanSimpleAPSetup", Value(wifiOn) }, { "CanAutoSetup", Value(wifiOn) } });
        } else {
            auto current = computer().current();
            std::string name = current && klsf::isAscii(current->point.ssid) ? text(current->point.ssid) : std::string();
            return ok({ { "CanCablelessSetup", Value(wifiOn && computer().patterns().knows(hardwareType.toString())) },
                { "ESSIDName", Value(name) }, { "Is5GHz", Value(current && klsf::is5GHz(current->point.frequency)) } });
        }
    }
    Value GetCablelessSetupCapabilityWithHWType2(const Value& hardwareType) override
    {
        Value answer = GetCablelessSetupCapabilityWithHWType(hardwareType, false);
        bool can = answer.get("CanCablelessSetup").toBoolean() || answer.get("CanSimpleAPSetup").toBoolean();
        return Value::dictionary({ { "CanCablelessSetup", Value(can) } });
    }
    Value GetWirelessSSIDInfo(bool withPassword) override
    {
        auto current = computer().current();
        if (!current || !klsf::isUtf8(current->point.ssid))
            return Value();
        Value info = Value::dictionary({ { "SSID", Value(text(current->point.ssid)) },
            { "Is5GHz", Value(klsf::is5GHz(current->point.frequency)) } });
        if (withPassword) {
            if (auto key = computer().storedPassphrase(current->point.ssid, current->active.connection)) {
                info.set("Password", Value(*key));
                klsf::wipe(*key);
            }
        }
        return info;
    }
    Value GetSSIDList(const Value&) override
    {
        Value list = Value::array();
        std::vector<Bytes> listed;
        for (const auto& point : computer().scan()) {
            // Hidden networks have no name to list; one entry per name, the strongest.
            if (point.ssid.empty() || point.ssid.size() > 32 || !klsf::isUtf8(point.ssid)
                || std::find(listed.begin(), listed.end(), point.ssid) != listed.end())
                continue;
            listed.push_back(point.ssid);
            std::string name = text(point.ssid);
            bool secured = (point.flags & 1) || point.wpaFlags || point.rsnFlags;
            list.append(Value::dictionary({ { "SSID", Value(name) }, { "Is5GHz", Value(klsf::is5GHz(point.frequency)) },
                { "Channel", Value(klsf::channelOf(point.frequency)) }, { "RSSI", Value(klsf::rssiOf(point.strength)) },
                { "MACAddress", Value(point.bssid) }, { "HasPassword", Value(secured && computer().keepsNetwork(point.ssid)) },
                { "HasSecurity", Value(secured) }, { "IsAdhoc", Value(point.mode == 1) },
                { "IsDirectSSID", Value(name.rfind("DIRECT-", 0) == 0) } }));
        }
        return list;
    }
    Value CheckExistWAC2Network(const Value& hardwareType) override
    {
        std::string type = hardwareType.toString();
        for (const auto& point : computer().scan()) {
            if (computer().patterns().matches(type, point.ssid))
                return ok();
        }
        return failed();
    }
    Value GetDevicePropertyForXMLPath(const Value&, const Value&) override { return Value(); }
    Value GetVersion() override { return Value("1.0.0"); }
    Value GetWirelessLANKeychainPassword() override
    {
        auto current = computer().current();
        if (!current)
            return Value("");
        auto key = computer().storedPassphrase(current->point.ssid, current->active.connection);
        Value answer(key ? *key : std::string());
        if (key)
            klsf::wipe(*key);
        return answer;
    }
    Value GetKeychainPassword(const Value& name) override
    {
        // No name at all asks for the network the computer is on; an empty name names none.
        if (name.isNull())
            return GetWirelessLANKeychainPassword();
        auto key = computer().storedPassphrase(bytesOf(name));
        Value answer(key ? *key : std::string());
        if (key)
            klsf::wipe(*key);
        return answer;
    }

    bool IsPCSupport5GHz() override
    {
        auto device = computer().wifiDevice();
        return device && (device->wirelessCapabilities & NetworkManagerClient::wifiCapability5GHz);
    }
    bool IsSupported() override { return computer().wifiDevice().has_value(); }
    bool IsRequireAdminForAirPortControl() override
    {
        NetworkManagerClient* nm = computer().client();
        auto rights = nm ? nm->permissions() : platform::Expected<std::map<std::string, std::string>>(platform::Error());
        if (!rights)
            return false;
        auto it = rights->find("org.freedesktop.NetworkManager.network-control");
        return it != rights->end() && it->second == "auth";
    }
    bool IsCablelessSetupNow() override { return computer().inSetup(); }
    bool IsIBSSCreatedForCablelessSetup() override { return computer().joined(); }
    bool IsWiFiDirect5GHz() override { return false; }
    bool IsSkipedConnectionWiFiDirect5GHz() override { return false; }
    std::int64_t AirPortBundleKind() override { return 1; }
    std::int64_t ErrorLevel() override { return computer().errorLevel(); }

    Value GetCurrentWirelessProperty() override
    {
        auto current = computer().current();
        return current ? computer().describe(*current) : Value();
    }
    Value GetCablelessSetupWirelessProperty() override
    {
        if (!computer().joined())
            return Value();
        return GetCurrentWirelessProperty();
    }
    Value GetKeychainPasswordWithESSID(const Value& rawName) override
    {
        auto key = computer().storedPassphrase(bytesOf(rawName));
        if (!key)
            return Value();
        Value answer = Value::dictionary({ { "apsPasswordRaw", Value::data(Bytes(key->begin(), key->end())) }, { "apsPassword", Value(*key) } });
        klsf::wipe(*key);
        return answer;
    }
    bool HasKeychainPasswordWithESSID(const Value& rawName) override
    {
        auto key = computer().storedPassphrase(bytesOf(rawName));
        if (key)
            klsf::wipe(*key);
        return key.has_value();
    }
    bool CheckChannelTo5GHzBandWithWirelessProperty(const Value& properties) override
    {
        return klsf::is5GHz(static_cast<std::uint32_t>(std::clamp<std::int64_t>(properties.get("apsFrequency").toInteger(), 0, 100000)));
    }
    bool CheckIBSSAndWPAWithWirelessProperty(const Value& properties) override
    {
        std::int64_t security = properties.get("apsSecurityMode").toInteger(-1);
        return properties.get("apsIsIBSS").toBoolean() && (security == KLSFSecurityWPAPersonal || security == KLSFSecurityWPA2Personal);
    }

    bool SetOption(const Value& options) override
    {
        if (!options.isDictionary())
            return false;
        computer().setOptions(options);
        return true;
    }
    bool CheckBeforeCablelessSetupWithHWType(const Value&, Value* error) override
    {
        Value flags = Value::dictionary();
        bool usable = true;
        auto refuse = [&](const char* key, bool value) {
            flags.set(key, Value(value));
            usable = false;
        };
        auto state = managerState();
        auto device = computer().wifiDevice();
        if (!state || !device || !state->networkingEnabled || !state->wirelessEnabled || !state->wirelessHardwareEnabled) {
            refuse("IsNetworkEnabled", false);
        } else {
            NetworkManagerClient* nm = computer().client();
            auto devices = nm ? nm->devices() : devicesError();
            if (devices) {
                for (const auto& other : *devices) {
                    if (other.path != device->path && other.state == NetworkManagerClient::deviceStateActivated
                        && (other.type == NetworkManagerClient::deviceTypeEthernet || other.type == NetworkManagerClient::deviceTypeWiFi))
                        refuse("HasEnableMultiNIC", true);
                }
            }
            auto current = computer().current();
            if (!current) {
                refuse("IsIllegalWirelessProperty", true);
            } else {
                if (current->point.mode == 1) {
                    refuse("IsExistIBSS", true);
                    flags.set("IsIBSSEnabled", Value(true));
                }
                if (!klsf::isAscii(current->point.ssid) || current->point.ssid.size() > 32)
                    refuse("IsESSIDNotASCIIString", true);
                if (klsf::is5GHz(current->point.frequency))
                    flags.set("IsChannelTo5GHzBand", Value(true));
                bool secured = (current->point.flags & 1) || current->point.wpaFlags || current->point.rsnFlags;
                if (secured) {
                    bool requestFailed = false;
                    auto key = computer().storedPassphrase(current->point.ssid, current->active.connection, &requestFailed);
                    if (requestFailed)
                        refuse("IsPasswordRequestError", true);
                    else if (!key)
                        refuse("HasKeychainPassword", false);
                    if (key)
                        klsf::wipe(*key);
                }
            }
        }
        if (!usable && error)
            *error = flags;
        return usable;
    }
    bool RunCablelessSetupWithHWType(const Value& hardwareType) override
    {
        std::lock_guard run(computer().runMutex());
        computer().clearAbort();
        if (!computer().begin())
            return false;
        // The simple access-point setup starts on the setup network too: the printer is found there
        // and tells the name and pass phrase of the access point it opens next.
        std::string type = hardwareType.toString();
        const SetupNetworkPatterns& patterns = computer().patterns();
        return computer().join([&](const Bytes& ssid) { return patterns.matches(type, ssid); }, {}, Delegate());
    }
    bool SetAirPortCablelessSetupWithProperty(const Value& properties) override
    {
        Value name = properties.get("ESSIDName");
        Value password = properties.get("ESSIDPassword");
        if (!name.isString() || name.asString().empty() || name.asString().size() > 32 || !password.isString())
            return false;
        std::lock_guard run(computer().runMutex());
        computer().clearAbort();
        if (!computer().begin())
            return false;
        Bytes wanted = bytesOf(name);
        return computer().join([&](const Bytes& ssid) { return ssid == wanted; }, password.asString(), Delegate());
    }
    bool EndCablelessSetup() override
    {
        std::lock_guard run(computer().runMutex());
        return computer().restore();
    }
    bool CheckAfterCablelessSetup() override { return computer().restoredAsBefore(); }
    bool AbortAirPortCablelessSetup() override
    {
        computer().abortRunning();
        std::lock_guard run(computer().runMutex());
        computer().clearAbort();
        return computer().restore();
    }

    Value GetCurrentIPAddressInfo(bool) override
    {
        auto address = computer().address();
        if (!address)
            return Value();
        return Value::dictionary({ { "IPAddress", Value(address->first) }, { "SubnetMask", Value(address->second) } });
    }
    void SetDelegate(KLSFAirPortDelegate* delegate) override { m_delegate = delegate; }
    KLSFAirPortDelegate* Delegate() override { return m_delegate.load(); }

private:
    static bool serviceRunning()
    {
        NetworkManagerClient* nm = computer().client();
        return nm && nm->isRunning();
    }
    static platform::Expected<NetworkManagerClient::ManagerState> managerState()
    {
        NetworkManagerClient* nm = computer().client();
        if (!nm)
            return platform::Error(NetworkManagerClient::errorDomain, NetworkManagerClient::BusUnavailable, "no bus");
        return nm->managerState();
    }
    static platform::Expected<std::vector<NetworkManagerClient::Device>> devicesError()
    {
        return platform::Error(NetworkManagerClient::errorDomain, NetworkManagerClient::BusUnavailable, "no bus");
    }

    std::atomic<KLSFAirPortDelegate*> m_delegate { nullptr };
};

class KLSFAirPortNetworkManager final : public NetworkManagerAirPortOf<KLSFAirPort> {
};
class KLSFSimpleAPAirPortSetupNetworkManager final : public NetworkManagerAirPortOf<KLSFSimpleAPAirPortSetup> {
};

std::mutex g_sharedMutex;
platform::Ref<KLSFAirPort> g_sharedAirPort;
platform::Ref<KLSFAirPort> g_sharedSimpleAP;

template <class Class>
KLSFAirPort* shared(platform::Ref<KLSFAirPort>& slot)
{
    std::lock_guard lock(g_sharedMutex);
    if (!slot)
        slot = platform::Ref<KLSFAirPort>(new Class(), platform::adoptRef);
    return slot.get();
}

void cleanup(platform::Ref<KLSFAirPort>& slot)
{
    {
        std::lock_guard lock(g_sharedMutex);
        slot = nullptr;
    }
    // The last word on a setup still open: the computer goes back to its own network.
    if (computer().inSetup()) {
        computer().abortRunning();
        std::lock_guard run(computer().runMutex());
        computer().clearAbort();
        computer().restore();
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) platform::Object* SuiteCreatePrincipalObject(const char* className)
{
    if (!className)
        return nullptr;
    std::string_view name(className);
    if (name == "KLSFAirPort")
        return new KLSFAirPortNetworkManager();
    if (name == "KLSFSimpleAPAirPortSetup")
        return new KLSFSimpleAPAirPortSetupNetworkManager();
    return nullptr;
}

extern "C" __attribute__((visibility("default"))) KLSFAirPort* KLSFAirPortSharedAirPort()
{
    return shared<KLSFAirPortNetworkManager>(g_sharedAirPort);
}
extern "C" __attribute__((visibility("default"))) void KLSFAirPortCleanupSharedAirPort() { cleanup(g_sharedAirPort); }
extern "C" __attribute__((visibility("default"))) KLSFAirPort* KLSFSimpleAPAirPortSetupSharedSimpleAPAirPortSetup()
{
    return shared<KLSFSimpleAPAirPortSetupNetworkManager>(g_sharedSimpleAP);
}
extern "C" __attribute__((visibility("default"))) void KLSFSimpleAPAirPortSetupCleanupSharedSimpleAPAirPortSetup()
{
    cleanup(g_sharedSimpleAP);
}
