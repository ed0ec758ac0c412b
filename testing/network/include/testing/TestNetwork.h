// A local network of a test's own: the computer (this process) and simulated printers on one LAN.
//
// The process moves into a network namespace of its own when the program starts, before any thread
// (including this header does it; a program of its own calls enterOwnNetwork() first thing in main),
// so every thread of the program, and every process it starts, is on that network and nowhere else.
// A TestNetwork then lays the LAN out in it: a bridge with the computer's address, and per printer an
// unnamed network namespace of the printer's own joined to the bridge by a veth pair, with the printer
// serving the configuration protocol on the devices' real port and group, reached by broadcast,
// multicast and unicast as on a real LAN. Nothing has a name outside the process: the namespaces are
// held by descriptors, the printers are tied to the launching thread (make it on the main thread) and
// end with the process however it ends, and the LAN goes with the object.
//
// Root (or the right to make network namespaces) is needed; where it is missing, make() fails and the
// tests skip.
#pragma once

#include <testing/NetworkPrinter.h>

#include <platform/core/Clock.h>
#include <platform/core/Error.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testnet {

// The devices' configuration-protocol port and discovery group, which the engine's definitions name.
inline constexpr int kConfigurationPort = 18611;
inline constexpr const char* kDiscoveryGroup = "239.255.86.11";
// Where the configuration web service listens on a device.
inline constexpr int kWebServicePort = 80;

// Moves the calling process (its calling thread, so call it before any other thread exists) into a
// network of its own with the loopback interface up. Runs once; later calls answer the first result.
// False where namespaces cannot be made.
bool enterOwnNetwork();
// Whether the process entered a network of its own.
bool inOwnNetwork();

struct PrinterOptions {
    // The simulated printer's fixture file.
    std::string fixture;
    // Its address on the LAN, "A.B.C.D" in the LAN's /24 or "A.B.C.D/PREFIX" elsewhere; empty: the
    // next free one from .2 on.
    std::string address;
    // More addresses on its interface (a printer that comes back from a restart on another one).
    std::vector<std::string> aliases;
    // Joins the discovery group.
    bool multicast = true;
    // More arguments for the simulated printer (`--print-output FILE`, `--job-dir DIR` ...).
    std::vector<std::string> arguments;
};

class TestNetwork {
public:
    // The LAN 10.77.0.0/24 with the computer on 10.77.0.1 and its default route through a gateway
    // that never answers (10.77.0.254): limited broadcasts leave on the LAN, and a printer on an
    // address of another subnet hears them but is out of reach of unicast, as on a real network. A
    // printer on a link-local address (169.254.0.0/16) is reached on the link, as most computers
    // route those. Call on the main thread of a process in its own network.
    static platform::Expected<std::unique_ptr<TestNetwork>> make();
    ~TestNetwork();
    TestNetwork(const TestNetwork&) = delete;
    TestNetwork& operator=(const TestNetwork&) = delete;

    const std::string& computerAddress() const { return m_computer; }
    std::string broadcastAddress() const { return "10.77.0.255"; }
    std::string netmask() const { return "255.255.255.0"; }
    std::string gateway() const { return "10.77.0.254"; }
    // The bridge's interface name in the computer's network.
    std::string interfaceName() const { return "lan0"; }

    // Another interface of the computer that leads to no printer (a veth pair with both ends in the
    // computer's network), with `address` ("A.B.C.D/PREFIX"); `up` brings both ends up.
    platform::Expected<void> addLink(const std::string& name, const std::string& address, bool up);

    // Starts a printer on the LAN and waits for it to be ready; on the main thread.
    platform::Expected<NetworkPrinter*> addPrinter(PrinterOptions options);
    // The same with the defaults for everything but the fixture.
    platform::Expected<NetworkPrinter*> addPrinter(const std::string& fixture);
    const std::vector<std::unique_ptr<NetworkPrinter>>& printers() const { return m_printers; }

    // Gives each printer the fixed address it announced it takes (its address settings were
    // written); pumpUntil does it on every step.
    platform::Expected<void> applyAddressChanges();

    // True when no UDP socket of the computer or of a printer and no TCP socket of the computer holds
    // data not yet read or sent: nothing is on its way, so moving a virtual clock on makes no answer
    // late. Data that has sat in a socket for 100 ms of real time counts as left there, not on its
    // way. (A TCP request a printer has not read yet is not seen: the clock's pace covers it.)
    bool isQuiet();

    // Moves the installed virtual clock on in steps of 10 ms while the network is quiet, pumping the
    // calling thread's run loop, until `done` (checked before every step) or until `limit` has passed
    // on the clock. The clock never runs more than 100 times faster than real time, so that a process
    // that is slow to answer on a busy machine is not timed out on the clock. While `busy` answers
    // true (work of the test's own process under way in real time) the clock does not move either.
    // Returns done().
    bool pumpUntil(platform::VirtualClock& clock, const std::function<bool()>& done, platform::Clock::Duration limit,
        const std::function<bool()>& busy = {});

private:
    TestNetwork() = default;

    std::string m_computer = "10.77.0.1";
    std::vector<std::unique_ptr<NetworkPrinter>> m_printers;
    std::vector<std::string> m_links;
    int m_nextHost = 2;
    struct QueuedSocket {
        std::string queues;
        std::chrono::steady_clock::time_point since;
    };
    // Sockets seen holding data at the last look, by table and inode.
    std::map<std::string, QueuedSocket> m_queued;
};

} // namespace testnet

namespace testnet::detail {
inline const bool ownNetworkAtStart = enterOwnNetwork();
} // namespace testnet::detail
