// Network availability: the rule through the seam, and this machine's interfaces against ip link.
#include <hostprobe/QBLinuxHostSystem.h>
#include <hostprobe/QBSystemNetworkEnvironment.h>

#include "CommandOutput.h"
#include "FakeHostSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using Type = QBNetworkInterfaceType;

// Checks the availability rule on invented interface lists and then on the interfaces this machine
// has. The first test sets the services of the fake host and asks the static query, which reads
// them through the host seam. The second turns the output of ip link into flags by name, compares
// them with what the Linux host reports, and works out the expected answer from those flags alone.
TEST(QBSystemNetworkEnvironment, NeedsAnInterfaceBesidesLoopbackThatIsUpWithLink)
{
    struct Case {
        const char* name;
        std::vector<QBNetworkService> services;
        bool expected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{"lo", Type::Loopback, true, true}}, false},
        {"disconnected PPP and Wi-Fi without link",
            {{"lo", Type::Loopback, true, true}, {"ppp0", Type::PPP, true, false}, {"wlan0", Type::WiFi, true, false}},
            false},
        {"wired link without address", {{"eth0", Type::Ethernet, true, true}}, true},
        {"connected PPP", {{"ppp0", Type::PPP, true, true}}, true},
        {"link on a down interface", {{"eth0", Type::Ethernet, false, true}}, false},
        {"second interface usable",
            {{"eth0", Type::Ethernet, true, false}, {"wlan0", Type::WiFi, true, true}}, true},
    };
    FakeHostFixture fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by the cases, so the whole list is replaced each time. The query
        // must read the host afresh on every call for this to work.
        fake.host->services = c.services;
        EXPECT_EQ(QBSystemNetworkEnvironment::isNetworkAvailable(), c.expected);
    }
}

struct LinkFlags {
    bool loopback = false;
    bool up = false;
    bool lowerUp = false;
};

// "2: eth0@if5: <BROADCAST,MULTICAST,UP,LOWER_UP> mtu ..." per line.
std::map<std::string, LinkFlags> ipLinks()
{
    std::map<std::string, LinkFlags> links;
    std::istringstream lines(commandOutput("ip -o link show"));
    for (std::string line; std::getline(lines, line);) {
        // For "2: eth0@if5: <" the separators are at 1 and 11, so the name is the 8 characters
        // from 3: "eth0@if5".
        auto nameStart = line.find(": ");
        // Without a first separator the sum wraps round to 1, still a valid start, and the check
        // below drops the line.
        auto nameEnd = line.find(": ", nameStart + 2);
        auto flagsStart = line.find('<'), flagsEnd = line.find('>');
        if (nameStart == std::string::npos || nameEnd == std::string::npos || flagsEnd == std::string::npos)
            continue;
        std::string name = line.substr(nameStart + 2, nameEnd - nameStart - 2);
        // Without an '@' find gives npos and substr keeps the whole name.
        name = name.substr(0, name.find('@'));
        // A comma at both ends lets a flag be found as a whole word: ",UP," does not match inside
        // ",LOWER_UP,".
        std::string flags = ",";
        flags.append(line, flagsStart + 1, flagsEnd - flagsStart - 1).append(",");
        links[name] = {flags.find(",LOOPBACK,") != std::string::npos, flags.find(",UP,") != std::string::npos,
            flags.find(",LOWER_UP,") != std::string::npos};
    }
    return links;
}

TEST(QBSystemNetworkEnvironment, AgreesWithIpLinkOnThisMachine)
{
    // Interfaces may come and go while the test runs (other tests make them): ask until ip link tells the
    // same before and after reading them ourselves.
    std::map<std::string, LinkFlags> links;
    std::vector<QBNetworkService> services;
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto before = commandOutput("ip -o link show");
        links = ipLinks();
        services = QBLinuxHostSystem().networkServices();
        // Equal output on both sides means the two readings in between saw the same links. After
        // five unequal attempts the last readings are used.
        if (commandOutput("ip -o link show") == before)
            break;
    }
    ASSERT_FALSE(links.empty()) << "ip link printed nothing";
    bool expected = false;
    for (const auto& [name, flags] : links)
        expected = expected || (!flags.loopback && flags.up && flags.lowerUp);
    for (const auto& service : services) {
        SCOPED_TRACE(service.name);
        auto link = links.find(service.name);
        // Has to stop the test here, because the lines below dereference the iterator.
        ASSERT_NE(link, links.end());
        EXPECT_EQ(service.type == Type::Loopback, link->second.loopback);
        EXPECT_EQ(service.isUp, link->second.up);
        EXPECT_EQ(service.hasLink, link->second.lowerUp);
    }
    // The loop finds services that ip link lacks; the count finds links that the services lack.
    EXPECT_EQ(services.size(), links.size());
    QBScopedHostSystem linux(std::make_shared<QBLinuxHostSystem>());
    EXPECT_EQ(QBSystemNetworkEnvironment::isNetworkAvailable(), expected);
}

} // namespace
