// The test network: the process's own network namespace, the LAN's bridge and the printers on it.
#include <testing/TestNetwork.h>

#include "NetworkCommands.h"

#include <platform/core/RunLoop.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testnet {

namespace {

bool bringLoopbackUp()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

bool g_entered = false;

// True when one of the socket tables (/proc/PID/net/udp, tcp) lists a socket with queued data.
bool hasQueuedData(const std::string& table)
{
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        // "sl local rem st tx_queue:rx_queue ..."
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        if (!(fields >> slot >> local >> remote >> state >> queues))
            continue;
        auto colon = queues.find(':');
        if (colon == std::string::npos)
            continue;
        if (std::strtoul(queues.substr(0, colon).c_str(), nullptr, 16) != 0 ||
            std::strtoul(queues.substr(colon + 1).c_str(), nullptr, 16) != 0)
            return true;
    }
    return false;
}

bool processQuiet(const std::string& proc)
{
    return !hasQueuedData(proc + "/net/udp") && !hasQueuedData(proc + "/net/tcp");
}

} // namespace

bool enterOwnNetwork()
{
    static const bool entered = [] {
        g_entered = ::unshare(CLONE_NEWNET) == 0 && bringLoopbackUp();
        return g_entered;
    }();
    return entered;
}

bool inOwnNetwork() { return g_entered; }

platform::Expected<std::unique_ptr<TestNetwork>> TestNetwork::make()
{
    if (!inOwnNetwork())
        return platform::Error("testnet", 1, "the process is not in a network of its own");
    std::unique_ptr<TestNetwork> network(new TestNetwork);
    // A LAN left by an earlier network of this process goes first.
    detail::removeLink("lan0");
    for (const auto& command : std::vector<std::vector<std::string>> {
             { "link", "add", "lan0", "type", "bridge", "mcast_snooping", "0" },
             { "addr", "add", network->m_computer + "/24", "broadcast", network->broadcastAddress(), "dev", "lan0" },
             { "link", "set", "lan0", "up" },
             { "route", "add", "default", "dev", "lan0" },
         }) {
        if (auto done = detail::runIp(command); !done)
            return done.error();
    }
    return network;
}

TestNetwork::~TestNetwork()
{
    m_printers.clear();
    detail::removeLink("lan0");
}

bool TestNetwork::isQuiet() const
{
    if (!processQuiet("/proc/self"))
        return false;
    for (const auto& printer : m_printers) {
        if (printer->isRunning() && !processQuiet("/proc/" + std::to_string(printer->processIdentifier())))
            return false;
    }
    return true;
}

bool TestNetwork::pumpUntil(platform::VirtualClock& clock, const std::function<bool()>& done, platform::Clock::Duration limit)
{
    using namespace std::chrono_literals;
    constexpr auto step = 10ms;
    constexpr auto realPerStep = step / 100;
    auto& loop = platform::RunLoop::current();
    auto start = clock.now();
    auto lastStep = std::chrono::steady_clock::now() - realPerStep;
    for (;;) {
        while (loop.pumpOnce(platform::RunLoop::WaitMode::PollForEvents) > 0) {
        }
        if (done())
            return true;
        if (clock.now() - start >= limit)
            return false;
        auto now = std::chrono::steady_clock::now();
        if (now - lastStep >= realPerStep && isQuiet()) {
            lastStep = now;
            clock.advance(step);
        } else {
            std::this_thread::yield();
        }
    }
}

platform::Expected<NetworkPrinter*> TestNetwork::addPrinter(const std::string& fixture)
{
    PrinterOptions options;
    options.fixture = fixture;
    return addPrinter(std::move(options));
}

platform::Expected<NetworkPrinter*> TestNetwork::addPrinter(PrinterOptions options)
{
    if (options.address.empty())
        options.address = "10.77.0." + std::to_string(m_nextHost++);
    std::unique_ptr<NetworkPrinter> printer(new NetworkPrinter);
    printer->m_address = options.address;
    printer->m_link = "lanp" + std::to_string(m_printers.size() + 1);
    auto made = detail::makeNamespace();
    if (!made)
        return made.error();
    printer->m_namespace = made.value();
    std::string inside = printer->namespacePath();
    std::vector<std::vector<std::string>> outside {
        { "link", "add", printer->m_link, "type", "veth", "peer", "name", "eth0", "netns", inside },
        { "link", "set", printer->m_link, "master", "lan0" },
        { "link", "set", printer->m_link, "up" },
    };
    for (const auto& command : outside) {
        if (auto done = detail::runIp(command); !done)
            return done.error();
    }
    std::vector<std::vector<std::string>> within {
        { "link", "set", "lo", "up" },
        { "addr", "add", options.address + "/24", "broadcast", broadcastAddress(), "dev", "eth0" },
        { "link", "set", "eth0", "up" },
        { "route", "add", "default", "dev", "eth0" },
    };
    for (const auto& alias : options.aliases)
        within.push_back({ "addr", "add", alias + "/24", "dev", "eth0" });
    for (const auto& command : within) {
        if (auto done = detail::runIp(command, inside); !done)
            return done.error();
    }

    std::vector<std::string> arguments { "--net=" + inside, "--", PRINTER_SIM_PROGRAM, "--fixture", options.fixture,
        "--bind", "0.0.0.0", "--klpc-bind", "0.0.0.0", "--klpc-port", std::to_string(kConfigurationPort),
        "--soap-bind", "0.0.0.0", "--soap-port", std::to_string(kWebServicePort), "--watch-stdin" };
    if (options.multicast) {
        for (const char* argument : { "--klpc-multicast", kDiscoveryGroup, "--klpc-multicast-interface" })
            arguments.push_back(argument);
        arguments.push_back(options.address);
    }
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    if (auto started = printer->start(arguments); !started)
        return started.error();
    m_printers.push_back(std::move(printer));
    return m_printers.back().get();
}

} // namespace testnet
