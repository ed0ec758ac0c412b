// A mocked network service for tests: python3-dbusmock's NetworkManager template on a private bus of
// the test's own, ready once the service's name appears there. The machine's bus is never used.
#pragma once

#include <testing/PrivateBus.h>

#include <platform/core/Task.h>

#include <sdbus-c++/sdbus-c++.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Starts a private bus and a python3 process that serves the mock on it, and keeps one client
// connection to that bus for steering the mock. start() is the way to get an object, and it
// returns one only after the service's name has an owner. The add methods return the object paths
// the mock answers, which the caller passes on to later calls: a device's path goes into
// addAccessPoint(), and both go into addActiveConnection(). Code under test connects through
// address() and sees the state set up here. Calls wait for their reply, and an error reply is
// thrown as sdbus::Error.
class NetworkManagerMock {
public:
    static constexpr const char* service = "org.freedesktop.NetworkManager";
    static constexpr const char* mockInterface = "org.freedesktop.DBus.Mock";
    static constexpr const char* deviceInterface = "org.freedesktop.NetworkManager.Device";
    static constexpr std::uint32_t psk = 0x100; // the template's one kind of secured network

    // A bus or process that cannot start, or a name that never appears, comes back as an error;
    // failures inside sdbus-c++ itself are thrown. On an early return the half-built mock is
    // destroyed, which also ends a process already launched.
    static platform::Expected<std::unique_ptr<NetworkManagerMock>> start()
    {
        std::unique_ptr<NetworkManagerMock> mock(new NetworkManagerMock);
        auto bus = platform::testing::PrivateBus::start(platform::testing::PrivateBus::Policy::Services);
        if (!bus)
            return bus.error();
        mock->m_bus = std::move(bus.value());
        mock->m_connection = sdbus::createSessionBusConnectionWithAddress(mock->m_bus->address());
        auto driver = sdbus::createProxy(*mock->m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
        bool appeared = false;
        // The signal is asked for before the process is launched, so an appearance during the
        // launch is not lost. An empty new owner means the name was given up, which does not
        // count. The handler writes to a local variable, so the proxy must stay local to this
        // function too.
        driver->uponSignal("NameOwnerChanged").onInterface("org.freedesktop.DBus").call(
            [&appeared](const std::string& name, const std::string&, const std::string& owner) {
                if (name == service && !owner.empty())
                    appeared = true;
            });
        driver->finishRegistration();

        const char* path = std::getenv("PATH");
        mock->m_process.setExecutablePath("/usr/bin/python3");
        mock->m_process.setArguments({ "-m", "dbusmock", "--session", "-t", "networkmanager" });
        // The --session option makes the mock take its bus from this variable, which is what puts
        // it on the private bus.
        mock->m_process.setEnvironment({ { "DBUS_SESSION_BUS_ADDRESS", mock->m_bus->address() }, { "PATH", path ? path : "/usr/bin:/bin" } });
        mock->m_process.setStandardInput(platform::Task::Stream::Null);
        mock->m_process.setStandardOutput(platform::Task::Stream::Null);
        mock->m_process.setEndsWithParent(true);
        if (auto launched = mock->m_process.launch(); !launched)
            return launched.error();
        // The name may have appeared before the signal was asked for.
        bool owned = false;
        driver->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(std::string(service)).storeResultsTo(owned);
        appeared = appeared || owned;
        // The limit only guards against a mock that never starts.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!appeared && std::chrono::steady_clock::now() < giveUp && !mock->m_process.hasTerminated()) {
            // Nothing else runs this connection's event loop, so signals are handled here.
            // Everything already queued is worked off before polling, because messages the library
            // has read into its own queue no longer make the descriptor readable.
            while (mock->m_connection->processPendingRequest() && !appeared) {
            }
            if (appeared)
                break;
            // Sleeps until the bus sends something, but for 200 ms at most, so that the outer loop
            // notices a process that ended or a deadline that passed without any message.
            pollfd ready { mock->m_connection->getEventLoopPollData().fd, POLLIN, 0 };
            ::poll(&ready, 1, 200);
        }
        if (!appeared)
            return platform::Error("test", 1, "the mocked network service did not appear on the bus");
        mock->m_main = sdbus::createProxy(*mock->m_connection, service, "/org/freedesktop");
        return mock;
    }

    // The process is ended and waited for in this body, while the bus it is connected to still
    // exists; the members are destroyed only afterwards.
    ~NetworkManagerMock()
    {
        m_main.reset();
        if (m_process.terminate())
            m_process.waitUntilExit(std::chrono::seconds(60));
    }

    const std::string& address() const { return m_bus->address(); }

    std::string addWiFiDevice(const std::string& name, const std::string& interface, int state)
    {
        std::string path;
        m_main->callMethod("AddWiFiDevice").onInterface(mockInterface).withArguments(name, interface, state).storeResultsTo(path);
        return path;
    }
    std::string addAccessPoint(const std::string& device, const std::string& name, const std::string& ssid,
        const std::string& bssid, std::uint32_t mode, std::uint32_t frequency, std::uint8_t strength, std::uint32_t security)
    {
        std::string path;
        // The argument types decide the D-Bus signature of the call, so the integer widths matter:
        // a plain int literal would go out as a signed number.
        m_main->callMethod("AddAccessPoint").onInterface(mockInterface)
            .withArguments(device, name, ssid, bssid, mode, frequency, std::uint32_t(54000), strength, security)
            .storeResultsTo(path);
        return path;
    }
    void removeAccessPoint(const std::string& device, const std::string& point)
    {
        // With no result to store, the call is made when the temporary expression ends, at the
        // semicolon.
        m_main->callMethod("RemoveAccessPoint").onInterface(mockInterface).withArguments(device, point);
    }
    // A saved connection; with `passphrase`, the service gives it as the connection's secret.
    std::string addWiFiConnection(const std::string& device, const std::string& name, const std::string& ssid,
        const std::string& passphrase = {})
    {
        std::string path;
        m_main->callMethod("AddWiFiConnection").onInterface(mockInterface).withArguments(device, name, ssid, std::string("wpa-psk"))
            .storeResultsTo(path);
        // The code runs at each GetSecrets call, where args[0] is the setting name the caller asks
        // for: asked for "802-11-wireless-security", it answers that name with the psk inside.
        // Without a pass phrase, GetSecrets is left as the template has it.
        if (!passphrase.empty())
            setSecrets(path, "ret = {args[0]: {'psk': '" + passphrase + "'}}");
        return path;
    }
    // The connection keeps no pass phrase; or the service refuses to give it.
    void keepNoSecret(const std::string& connection) { setSecrets(connection, "ret = {args[0]: {}}"); }
    void refuseSecrets(const std::string& connection)
    {
        setSecrets(connection, "raise dbus.exceptions.DBusException('no secrets', "
                               "name='org.freedesktop.NetworkManager.AgentManager.NoSecrets')");
    }
    std::string addEthernetDevice(const std::string& name, const std::string& interface, int state)
    {
        std::string path;
        m_main->callMethod("AddEthernetDevice").onInterface(mockInterface).withArguments(name, interface, state).storeResultsTo(path);
        return path;
    }
    void disconnect(const std::string& device)
    {
        m_main->callMethod("SetDeviceDisconnected").onInterface(mockInterface).withArguments(device);
    }
    std::string addActiveConnection(const std::string& device, const std::string& connection, const std::string& point,
        const std::string& name)
    {
        std::string path;
        m_main->callMethod("AddActiveConnection").onInterface(mockInterface)
            .withArguments(std::vector<std::string> { device }, connection, point, name, std::uint32_t(2))
            .storeResultsTo(path);
        return path;
    }
    // The device's IPv4 address; empty `address` takes it away.
    void setAddress(const std::string& device, const std::string& address, std::uint32_t prefix)
    {
        // Each call takes a new number, so the first address lives at IP4Config/1 and the next at
        // IP4Config/2. A path is not used twice, since the mock refuses to add an object that
        // already exists.
        std::string config = "/org/freedesktop/NetworkManager/IP4Config/" + std::to_string(++m_configs);
        if (!address.empty()) {
            std::map<std::string, sdbus::Variant> entry { { "address", sdbus::Variant(address) }, { "prefix", sdbus::Variant(prefix) } };
            std::map<std::string, sdbus::Variant> properties {
                { "AddressData", sdbus::Variant(std::vector<std::map<std::string, sdbus::Variant>> { entry }) } };
            m_main->callMethod("AddObject").onInterface(mockInterface)
                .withArguments(config, std::string("org.freedesktop.NetworkManager.IP4Config"), properties,
                    std::vector<sdbus::Struct<std::string, std::string, std::string, std::string>> {});
        }
        // Done last, so that a client following the changed property finds the object already
        // there. The path "/" is D-Bus's customary way to say no object.
        setProperty(device, deviceInterface, "Ip4Config", sdbus::Variant(sdbus::ObjectPath(address.empty() ? "/" : config)));
    }
    // Any property of any object, of any type, added when the object has none of the name.
    void setProperty(const std::string& path, const std::string& interface, const std::string& name, const sdbus::Variant& value)
    {
        try {
            proxy(path)->callMethod("Set").onInterface("org.freedesktop.DBus.Properties").withArguments(interface, name, value);
        } catch (const sdbus::Error&) {
            // Reached when Set answers with any error, as it does for a property the object lacks.
            // An error from AddProperty goes on to the caller.
            proxy(path)->callMethod("AddProperty").onInterface(mockInterface).withArguments(interface, name, value);
        }
    }
    std::vector<sdbus::ObjectPath> savedConnections()
    {
        std::vector<sdbus::ObjectPath> paths;
        proxy("/org/freedesktop/NetworkManager/Settings")->callMethod("ListConnections")
            .onInterface("org.freedesktop.NetworkManager.Settings").storeResultsTo(paths);
        return paths;
    }

private:
    NetworkManagerMock() = default;
    // What the connection's GetSecrets does, as the mock's code.
    void setSecrets(const std::string& connection, const std::string& code)
    {
        // The signatures say that GetSecrets takes one string and returns settings by name, each a
        // dictionary of variants. A later call for the same connection replaces the earlier code,
        // so a test can change the answer midway.
        proxy(connection)->callMethod("AddMethod").onInterface(mockInterface)
            .withArguments(std::string("org.freedesktop.NetworkManager.Settings.Connection"), std::string("GetSecrets"),
                std::string("s"), std::string("a{sa{sv}}"), code);
    }
    // The proxy borrows m_connection and must not outlive it.
    std::unique_ptr<sdbus::IProxy> proxy(const std::string& path) { return sdbus::createProxy(*m_connection, service, path); }

    // Declaration order matters: members are destroyed from the last to the first, so the proxy
    // goes before its connection, and the connection before the bus.
    std::unique_ptr<platform::testing::PrivateBus> m_bus;
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IProxy> m_main;
    platform::Task m_process;
    int m_configs = 0;
};
