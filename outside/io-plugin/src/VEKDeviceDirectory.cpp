/*
 * Finds simulated printers and turns the JSON description each one gives of itself into a
 * DeviceRecord. There are two ways to find them: probeDevices asks the endpoints listed in
 * $VEKP_DEVICES one by one over TCP, and searchLocalNetwork broadcasts a single UDP question and
 * gathers answers until a deadline. Both send the same Describe request, skip whatever does not
 * answer with a JSON dictionary, and end in recordOf. No state is kept between calls, so each call
 * asks the printers anew.
 */
#include <io-plugin/VEKDeviceDirectory.h>

#include <io-plugin/VEKWireClient.h>

#include <platform/core/Json.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string_view>

namespace vekplugin {

using platform::Value;

platform::Value addressData(const std::string& endpoint)
{
    std::string text = "vekp://" + endpoint;
    return Value::data(Value::Bytes(text.begin(), text.end()));
}

namespace {

// Splits the list at semicolons and commas. Empty pieces and those parseEndpoint rejects are
// dropped silently, so callers may parse the returned entries again without checking; an entry
// listed twice is returned twice.
std::vector<std::string> listedEndpoints()
{
    std::vector<std::string> endpoints;
    const char* list = std::getenv("VEKP_DEVICES");
    if (!list)
        return endpoints;
    std::string_view rest(list);
    while (!rest.empty()) {
        auto cut = rest.find_first_of(";,");
        auto piece = rest.substr(0, cut);
        if (!piece.empty() && parseEndpoint(piece))
            endpoints.emplace_back(piece);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
    }
    return endpoints;
}

// A missing key and a value of another type both give an empty string, so a sparse description
// still yields a record.
std::string text(const Value& description, std::string_view key)
{
    auto value = description.get(key);
    return value.isString() ? value.asString() : std::string();
}

DeviceRecord recordOf(const std::string& endpoint, const Value& description)
{
    DeviceRecord record;
    record.endpoint = endpoint;
    // Any other kind, or none at all, counts as a network printer.
    record.isUSB = text(description, "kind") == "usb";
    auto endpointValue = parseEndpoint(endpoint);
    std::string host = endpointValue ? endpointValue->host : std::string();

    auto printer = Value::dictionary();
    printer.set("InfoPrinterName", text(description, "name"));
    printer.set("InfoAddress", addressData(endpoint));
    // The name a printer announces on the network is its own (its model name), as over USB: hosts name
    // the printer's queue after it, so the address would show where a person expects the printer.
    printer.set("InfoTargetName", text(description, "name"));
    printer.set("InfoDeviceURI", "vekp://" + endpoint);
    printer.set("InfoUUID", text(description, "uuid"));
    printer.set("InfoDeviceID", text(description, "deviceID"));
    printer.set("InfoMACAddress", text(description, "mac"));
    if (!record.isUSB)
        printer.set("IPv4", host);
    printer.set("InfoIOXType", record.isUSB ? 1 : 4);
    record.printerInfo = printer;

    // The scanner part is filled only when the description claims a scanner; otherwise scannerInfo
    // keeps its default.
    if (description.get("scanner").toBoolean()) {
        auto scanner = Value::dictionary();
        scanner.set("InfoScannerName", text(description, "name"));
        scanner.set("InfoAddress", addressData(endpoint));
        scanner.set("InfoMACAddress", text(description, "mac"));
        scanner.set("InfoTargetName", host);
        scanner.set("InfoProductID", text(description, "productID"));
        scanner.set("InfoLocationID", description.get("locationID").toInteger());
        scanner.set("InfoScannerTargetType", record.isUSB ? "USB" : "IPv4");
        record.scannerInfo = scanner;
    }
    return record;
}

// The inode of a process's network namespace; 0 where it cannot be read.
ino_t networkOf(const char* process)
{
    struct stat status {};
    return ::stat((std::string("/proc/") + process + "/ns/net").c_str(), &status) == 0 ? status.st_ino : 0;
}

// True only in a network namespace that is not the machine's own: not the first process's and, where that
// cannot be read, not the kernel's first network (whose number is fixed, 0xEFFFFFF9).
bool onNetworkOfItsOwn()
{
    // An unreadable own namespace gives 0 and so false: in doubt, nothing is broadcast. If only
    // process 1 is unreadable, machine is 0, the second test passes and the fixed number decides.
    const ino_t own = networkOf("self"), machine = networkOf("1");
    return own != 0 && own != machine && own != 0xEFFFFFF9u;
}

} // namespace

// Waits out the whole limit even after printers have answered, since nothing tells how many there
// are.
std::vector<DeviceRecord> searchLocalNetwork(std::chrono::milliseconds limit)
{
    std::vector<DeviceRecord> devices;
    if (!onNetworkOfItsOwn())
        return devices;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return devices;
    // Without this option the system refuses to send to a broadcast address.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    const std::string request = vekwire::encodeFrame(vekwire::Describe, {});
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) == 0) {
        for (const ifaddrs* at = interfaces; at; at = at->ifa_next) {
            // An interface may have no address at all, so the null test has to come before the
            // family is read.
            if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP)
                || !(at->ifa_flags & IFF_BROADCAST) || (at->ifa_flags & IFF_LOOPBACK) || !at->ifa_broadaddr)
                continue;
            // Works on a copy, because the interface's broadcast address carries no port of its
            // own.
            sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(at->ifa_broadaddr);
            target.sin_port = htons(vekwire::searchPort);
            ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target);
        }
        ::freeifaddrs(interfaces);
    }
    // A printer that hears the question through several interfaces may answer more than once; the
    // same address and port are recorded once.
    std::set<std::string> seen;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The time left is recomputed from a fixed deadline, so stray datagrams cannot prolong the
    // search: with a limit of 500 ms, one arriving after 120 ms leaves at most 380.
    for (auto left = limit; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) {
        pollfd waiting {fd, POLLIN, 0};
        if (::poll(&waiting, 1, int(left.count())) <= 0)
            break;
        char datagram[64 * 1024];
        sockaddr_in sender {};
        socklen_t size = sizeof sender;
        const ssize_t got = ::recvfrom(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&sender), &size);
        // A failed receive becomes an empty buffer, which takeFrame reports as incomplete, and the
        // loop goes on.
        std::string buffer(datagram, got > 0 ? std::size_t(got) : 0);
        bool malformed = false;
        auto frame = vekwire::takeFrame(buffer, malformed);
        if (!frame || frame->code != vekwire::Done)
            continue;
        auto description = platform::Json::parse(frame->payload);
        if (!description || !description.value().isDictionary())
            continue;
        // The sender's UDP port is not the one to connect to: the host comes from the datagram,
        // the TCP port from the description.
        const auto port = description.value().get("vekpPort").toInteger(0);
        char host[INET_ADDRSTRLEN] = {};
        if (port <= 0 || port > 65535 || !::inet_ntop(AF_INET, &sender.sin_addr, host, sizeof host))
            continue;
        const std::string endpoint = std::string(host) + ":" + std::to_string(port);
        if (seen.insert(endpoint).second)
            devices.push_back(recordOf(endpoint, description.value()));
    }
    ::close(fd);
    return devices;
}

// Asks one printer after another, each with its own client, so a silent one can hold up the rest
// for its reply time-out. Records keep the order of the list.
std::vector<DeviceRecord> probeDevices()
{
    std::vector<DeviceRecord> devices;
    for (const auto& endpoint : listedEndpoints()) {
        VEKWireClient client;
        if (!client.connect(*parseEndpoint(endpoint)))
            continue;
        auto answer = client.request(vekwire::Describe);
        if (!answer)
            continue;
        auto description = platform::Json::parse(*answer);
        if (!description || !description.value().isDictionary())
            continue;
        devices.push_back(recordOf(endpoint, description.value()));
    }
    return devices;
}

} // namespace vekplugin
