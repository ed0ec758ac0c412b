// The test network: the process's own network namespace, the LAN's bridge and the printers on it.
#include <testing/TestNetwork.h>

#include "NetworkCommands.h"

#include <platform/core/RunLoop.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testnet {

namespace {

bool bringLoopbackUp()
{
    // The socket carries no traffic; the interface ioctls just need a descriptor to work through.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request {};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and written back with IFF_UP added, so the interface's other flags
    // stay as they were.
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

// Set by enterOwnNetwork and read through inOwnNetwork. It stays false when the namespace was made
// but its loopback could not be brought up.
bool g_entered = false;

// Adds to `queued` every socket of a socket table (/proc/PID/net/udp, tcp) that holds data, by its
// inode, with the amounts queued.
void readQueuedSockets(const std::string& table, std::map<std::string, std::string>& queued)
{
    std::ifstream in(table);
    std::string line;
    std::getline(in, line); // the heading
    while (std::getline(in, line)) {
        // "sl local rem st tx_queue:rx_queue tr:when retrnsmt uid timeout inode ..."
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        // The inode is the tenth field, so a line with fewer fields is skipped.
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        auto colon = queues.find(':');
        if (colon == std::string::npos)
            continue;
        // Both halves are hexadecimal, sending before receiving: "00000000:0000012C" means an
        // empty send queue and a receive queue of 300.
        if (std::strtoul(queues.substr(0, colon).c_str(), nullptr, 16) != 0 ||
            std::strtoul(queues.substr(colon + 1).c_str(), nullptr, 16) != 0)
            queued[table + " " + inode] = queues;
    }
}

// Adds the computer's own TCP sockets that hold data, read through their descriptors: the kernel's
// table of TCP sockets is a walk of the whole machine's, far too slow to read at every step.
void readQueuedStreams(std::map<std::string, std::string>& queued)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = std::atoi(entry.path().filename().c_str());
        // The socket's inode from its link, not from fstat: the descriptors are other threads', and
        // the thread sanitizer counts a stat of one as a use of it.
        std::error_code unreadable;
        std::string link = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (unreadable || link.rfind("socket:[", 0) != 0)
            continue;
        // "socket:[12345]" has 14 characters; without the 8 of the prefix and the closing bracket,
        // 12345 is left.
        std::string inode = link.substr(8, link.size() - 9);
        int type = 0;
        socklen_t size = sizeof type;
        // Another thread may have closed the descriptor since it was listed; the call then fails
        // and the entry is skipped.
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
            continue;
        int unread = 0;
        int unsent = 0;
        // A request the socket refuses, as a listening TCP socket does, counts as zero.
        if (::ioctl(fd, SIOCINQ, &unread) != 0)
            unread = 0;
        if (::ioctl(fd, SIOCOUTQ, &unsent) != 0)
            unsent = 0;
        // Written unsent first, like the tx:rx of the tables. isQuiet compares the text only to
        // see whether it changed.
        if (unread > 0 || unsent > 0)
            queued["stream " + inode] = std::to_string(unsent) + ":" + std::to_string(unread);
    }
}

} // namespace

// The static runs the attempt once per process, and later calls get the same result, a failure
// included. unshare moves only the calling thread, and threads started afterwards inherit its
// namespace, so this has to come before other threads exist.
bool enterOwnNetwork()
{
    static const bool entered = [] {
        g_entered = ::unshare(CLONE_NEWNET) == 0 && bringLoopbackUp();
        return g_entered;
    }();
    return entered;
}

bool inOwnNetwork() { return g_entered; }

// The object exists before the first command runs, so an error return destroys it and the
// destructor takes down whatever part of the LAN was already made.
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
             { "route", "add", "default", "via", network->gateway(), "dev", "lan0" },
             { "route", "add", "169.254.0.0/16", "dev", "lan0", "scope", "link" },
         }) {
        if (auto done = detail::runIp(command); !done)
            return done.error();
    }
    return network;
}

TestNetwork::~TestNetwork()
{
    // The printers go first, while the bridge their links are attached to still exists.
    m_printers.clear();
    for (const auto& link : m_links)
        detail::removeLink(link);
    detail::removeLink("lan0");
}

// Makes a veth pair outside the bridge: the name "x0" gives "x0" with the address and "x0p" as its
// peer. Linux allows 15 characters in an interface name, so the name given can have at most 14.
platform::Expected<void> TestNetwork::addLink(const std::string& name, const std::string& address, bool up)
{
    detail::removeLink(name);
    std::vector<std::vector<std::string>> commands {
        { "link", "add", name, "type", "veth", "peer", "name", name + "p" },
        { "addr", "add", address, "brd", "+", "dev", name },
    };
    // A veth end has carrier only while its peer is up too, so both are raised.
    if (up) {
        commands.push_back({ "link", "set", name, "up" });
        commands.push_back({ "link", "set", name + "p", "up" });
    }
    // Recorded before the commands run, so the destructor also removes a link whose setup failed
    // halfway.
    m_links.push_back(name);
    for (const auto& command : commands) {
        if (auto done = detail::runIp(command); !done)
            return done.error();
    }
    return {};
}

// Moves each printer that has announced a new address. The first failure ends the pass, and
// printers after it keep their announcements for the next call.
platform::Expected<void> TestNetwork::applyAddressChanges()
{
    for (const auto& printer : m_printers) {
        if (printer->m_announcedAddress.empty())
            continue;
        std::string address = std::move(printer->m_announcedAddress);
        // Emptied before the move, so one announcement leads to one attempt even if moveTo fails.
        // The explicit clear is needed because a moved-from string has no specified content.
        printer->m_announcedAddress.clear();
        if (auto moved = printer->moveTo(address); !moved)
            return moved.error();
    }
    return {};
}

bool TestNetwork::isQuiet()
{
    std::map<std::string, std::string> queued;
    // Each printer has a network namespace of its own, so its UDP sockets show only in the table
    // read through its process.
    std::vector<std::string> processes { "/proc/self" };
    for (const auto& printer : m_printers) {
        if (printer->isRunning())
            processes.push_back("/proc/" + std::to_string(printer->processIdentifier()));
    }
    for (const auto& process : processes)
        readQueuedSockets(process + "/net/udp", queued);
    readQueuedStreams(queued);
    // Data that no one takes (an answer to a socket whose reader has ended) stays put: a socket
    // whose queue has not moved for a while is not something on its way.
    auto now = std::chrono::steady_clock::now();
    bool quiet = true;
    std::map<std::string, QueuedSocket> seen;
    for (const auto& [socket, queues] : queued) {
        auto before = m_queued.find(socket);
        QueuedSocket entry { queues, now };
        // An unchanged queue keeps the time it was first seen; changed text starts again from now.
        // A queue first seen at 0 ms and still the same at 120 ms no longer counts as traffic, but
        // one that changed at 90 ms does.
        if (before != m_queued.end() && before->second.queues == queues)
            entry.since = before->second.since;
        if (now - entry.since < std::chrono::milliseconds(100))
            quiet = false;
        seen.emplace(socket, entry);
    }
    // Sockets that have drained drop out here, so data arriving on them later gets a fresh 100 ms.
    m_queued = std::move(seen);
    return quiet;
}

// Runs the loop and the virtual clock together until the condition holds. The limit is virtual
// time: if only this function moves the clock, a limit of 25 ms is reached after three steps, at
// 30 ms.
bool TestNetwork::pumpUntil(platform::VirtualClock& clock, const std::function<bool()>& done, platform::Clock::Duration limit,
    const std::function<bool()>& busy)
{
    using namespace std::chrono_literals;
    constexpr auto step = 10ms;
    constexpr auto realPerStep = step / 100;
    auto& loop = platform::RunLoop::current();
    auto start = clock.now();
    auto lastStep = std::chrono::steady_clock::now() - realPerStep;
    for (;;) {
        // Pumps until no event is left, so the condition is judged after everything ready has been
        // handled.
        while (loop.pumpOnce(platform::RunLoop::WaitMode::PollForEvents) > 0) {
        }
        if (auto moved = applyAddressChanges(); !moved) {
            std::fprintf(stderr, "testnet: %s\n", moved.error().describe().c_str());
            return false;
        }
        // Tested before the limit, so a condition that becomes true on the last step still counts
        // as success.
        if (done())
            return true;
        if (clock.now() - start >= limit)
            return false;
        auto now = std::chrono::steady_clock::now();
        // The clock stays put while data is in flight, or a timeout could fire before an answer
        // that is already on its way. An empty busy function is skipped, and a busy caller spares
        // the reading of /proc.
        if (now - lastStep >= realPerStep && !(busy && busy()) && isQuiet()) {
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

// Without an address the printer gets the next free host number of the LAN, and without a prefix
// length it gets /24. The number is used up only when no address was given.
platform::Expected<NetworkPrinter*> TestNetwork::addPrinter(PrinterOptions options)
{
    if (options.address.empty())
        options.address = "10.77.0." + std::to_string(m_nextHost++);
    if (options.address.find('/') == std::string::npos)
        options.address += "/24";
    std::unique_ptr<NetworkPrinter> printer(new NetworkPrinter);
    printer->m_address = options.address.substr(0, options.address.find('/'));
    printer->m_link = "lanp" + std::to_string(m_printers.size() + 1);
    auto made = detail::makeNamespace();
    if (!made)
        return made.error();
    printer->m_namespace = made.value();
    std::string inside = printer->namespacePath();
    // The peer is created directly in the printer's namespace, which is why every printer can call
    // its interface eth0.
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
        { "addr", "add", options.address, "brd", "+", "dev", "eth0" },
        { "link", "set", "eth0", "up" },
        { "route", "add", "default", "dev", "eth0" },
    };
    for (const auto& alias : options.aliases)
        within.push_back({ "addr", "add", alias.find('/') == std::string::npos ? alias + "/24" : alias, "brd", "+", "dev", "eth0" });
    for (const auto& command : within) {
        if (auto done = detail::runIp(command, inside); !done)
            return done.error();
    }
    // Done after the inside commands, because the bridge port has no carrier until eth0 is up, and
    // the bridge drops frames for a port that is not forwarding.
    if (auto forwarding = detail::awaitForwarding(printer->m_link); !forwarding)
        return forwarding.error();

    std::vector<std::string> arguments { "--net=" + inside, "--", PRINTER_SIM_PROGRAM, "--fixture", options.fixture,
        "--bind", "0.0.0.0", "--klpc-bind", "0.0.0.0", "--klpc-port", std::to_string(kConfigurationPort),
        "--soap-bind", "0.0.0.0", "--soap-port", std::to_string(kWebServicePort), "--watch-stdin" };
    if (options.multicast) {
        for (const char* argument : { "--klpc-multicast", kDiscoveryGroup, "--klpc-multicast-interface" })
            arguments.push_back(argument);
        arguments.push_back(printer->m_address);
    }
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    if (auto started = printer->start(arguments); !started)
        return started.error();
    // Stored only once started, so a failed printer never joins the list. The network owns it: the
    // returned pointer survives later additions but not the network.
    m_printers.push_back(std::move(printer));
    return m_printers.back().get();
}

} // namespace testnet
