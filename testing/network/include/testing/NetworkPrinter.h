// One simulated printer of a test network: its own network namespace (held by a descriptor), a veth
// pair to the LAN's bridge, and the simulated printer running there, tied to the thread that made it.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Task.h>

#include <string>
#include <vector>

namespace testnet {

class NetworkPrinter {
public:
    ~NetworkPrinter();
    NetworkPrinter(const NetworkPrinter&) = delete;
    NetworkPrinter& operator=(const NetworkPrinter&) = delete;

    // Its address on the LAN.
    const std::string& address() const { return m_address; }
    // The port of a module of its ready line ("klpc", "soap", "usb", "vekp"); 0 when it has none.
    int portOf(const std::string& module) const;
    // "ADDRESS:PORT" of a module, as the USB and I/O plug-in stand-ins' bus files name a printer.
    std::string endpointOf(const std::string& module) const;
    // Everything it wrote on its standard output so far (its ready line, its job lines).
    const std::string& output() const { return m_output; }
    pid_t processIdentifier() const { return m_task.processIdentifier(); }
    bool isRunning() const { return m_task.isRunning(); }

    // Moves it to `address` ("A.B.C.D/PREFIX"), as when it takes new address settings.
    platform::Expected<void> moveTo(const std::string& address);

    // Takes it off the LAN (its cable pulled: it hears and answers nothing), and back.
    platform::Expected<void> unplug();
    platform::Expected<void> plugIn();

    // The path another process opens to enter its network ("/proc/PID/fd/N").
    std::string namespacePath() const;

private:
    friend class TestNetwork;
    NetworkPrinter() = default;
    // Runs nsenter with `arguments` (which enter its network and start the printer) and waits for
    // the ready line.
    platform::Expected<void> start(const std::vector<std::string>& arguments);

    int m_namespace = -1;
    std::string m_address;
    std::string m_link; // the bridge's end of its veth pair
    platform::Task m_task;
    std::string m_output;
    std::size_t m_scanned = 0;
    // An address the printer announced it takes, not yet given to it.
    std::string m_announcedAddress;
};

} // namespace testnet
