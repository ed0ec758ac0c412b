// The test network as the engine meets it: printers on the LAN that answer configuration-protocol
// requests sent by broadcast, to the discovery group and to their own address, on the real port.
#include <testing/TestNetwork.h>

#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <set>

using testnet::TestNetwork;

namespace {

const std::string kFixture = std::string(TEST_NETWORK_DATA) + "/printer.json";

// A request of one function ("NORVO", the type, device type 0, the function, the data).
std::string request(unsigned function, char type = 'Q', const std::string& data = {})
{
    std::string packet("NORVO");
    packet += type;
    // The explicit length keeps the zero bytes; without it the literal would end at the first one
    // and add nothing.
    packet += std::string("\x00\x00", 2);
    packet += static_cast<char>(function >> 8);
    packet += static_cast<char>(function & 0xFF);
    packet += std::string("\x00\x00", 2);
    // Sizes and functions are sent high byte first. With function 0x0112 and 17 bytes of data, the
    // function is 01 12, the size 00 11 and the whole packet 14 + 17 = 31 bytes.
    packet += static_cast<char>(data.size() >> 8);
    packet += static_cast<char>(data.size() & 0xFF);
    return packet + data;
}

// The address and port are those the datagram came from, not anything the printer says about
// itself; the function is read from the packet's header.
struct Answer {
    std::string from;
    int port = 0;
    unsigned function = 0;
};

// A UDP socket of the computer's, as the engine's probe opens one.
class Computer {
public:
    // Needs a living TestNetwork, since the multicast interface is chosen by the computer's LAN
    // address. The socket is not bound: the first send gives it a port, and the answers come back
    // to that port.
    Computer()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Linux refuses a send to a broadcast address unless the socket has asked for this option.
        int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        // Datagrams to the discovery group leave by the interface that holds this address, the
        // LAN's bridge.
        in_addr interface {};
        ::inet_pton(AF_INET, "10.77.0.1", &interface);
        ::setsockopt(m_fd, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface);
    }
    ~Computer() { ::close(m_fd); }

    // True only when the whole packet was handed to the kernel, which does not mean that a printer
    // heard it.
    bool send(const std::string& to, const std::string& packet)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(testnet::kConfigurationPort);
        ::inet_pton(AF_INET, to.c_str(), &address.sin_addr);
        return ::sendto(m_fd, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) ==
            static_cast<ssize_t>(packet.size());
    }
    // Waits for the next answer; the bound only guards against a hang.
    std::optional<Answer> receive()
    {
        if (!awaitAnswer())
            return std::nullopt;
        return take();
    }
    // Waits until an answer is there, without reading it; the bound only guards against a hang.
    bool awaitAnswer()
    {
        pollfd ready { m_fd, POLLIN, 0 };
        // A timeout gives 0 and an error -1, so both count as no answer.
        return ::poll(&ready, 1, 60'000) == 1;
    }
    // Reads one datagram and blocks if none is waiting, so awaitAnswer comes first. A datagram
    // that is not an answer is consumed too and gives nullopt.
    std::optional<Answer> take()
    {
        char buffer[1500];
        sockaddr_in from {};
        socklen_t size = sizeof from;
        ssize_t length = ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        // 14 bytes is the header that request() builds, and a failed read, at -1, is caught by the
        // same test. Requests carry a capital type letter and answers a small one, so a request is
        // not taken for an answer.
        if (length < 14 || std::string(buffer, 5) != "NORVO" || buffer[5] < 'a' || buffer[5] > 'z')
            return std::nullopt;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // The function sits at offsets 8 and 9, after the 5 letters, the type and 2 bytes. The
        // casts prevent sign extension where char is signed: a low byte of 0x80 would otherwise
        // turn the result negative.
        return Answer { text, ntohs(from.sin_port), static_cast<unsigned>((static_cast<unsigned char>(buffer[8]) << 8) |
                                                      static_cast<unsigned char>(buffer[9])) };
    }

private:
    int m_fd = -1;
};

// Reports the failure with ADD_FAILURE because gtest's fatal assertions work only in functions
// returning void. The caller must still check for null to stop its test.
std::unique_ptr<TestNetwork> makeNetwork()
{
    auto network = TestNetwork::make();
    if (!network) {
        ADD_FAILURE() << network.error().describe();
        return nullptr;
    }
    return std::move(network.value());
}

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in, which
// has to be the test itself.
#define REQUIRE_OWN_NETWORK()                                                                                          \
    if (!testnet::inOwnNetwork())                                                                                      \
    GTEST_SKIP() << "network namespaces cannot be made here"

} // namespace

TEST(TestNetwork, PrintersAnswerBroadcastMulticastAndUnicastOnTheirRealPort)
{
    REQUIRE_OWN_NETWORK();
    auto network = makeNetwork();
    ASSERT_TRUE(network);
    auto first = network->addPrinter(kFixture);
    ASSERT_TRUE(first) << first.error().describe();
    auto second = network->addPrinter(kFixture);
    ASSERT_TRUE(second) << second.error().describe();
    // Host 1 is the computer, so the printers are numbered from 2 in the order they are added.
    EXPECT_EQ(first.value()->address(), "10.77.0.2");
    EXPECT_EQ(second.value()->address(), "10.77.0.3");
    EXPECT_EQ(first.value()->portOf("klpc"), testnet::kConfigurationPort);

    struct Case {
        const char* to;
        std::set<std::string> answered;
    };
    // The first three reach every printer: the limited broadcast, the LAN's own broadcast and the
    // group. The last is one printer's own address, so the other must stay out of the set.
    const Case cases[] = {
        { "255.255.255.255", { "10.77.0.2", "10.77.0.3" } },
        { "10.77.0.255", { "10.77.0.2", "10.77.0.3" } },
        { testnet::kDiscoveryGroup, { "10.77.0.2", "10.77.0.3" } },
        { "10.77.0.3", { "10.77.0.3" } },
    };
    Computer computer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(computer.send(c.to, request(0x10)));
        std::set<std::string> answered;
        // Counts distinct senders, so a second answer from one printer cannot stand in for the
        // other's. A missing answer ends in the failed assertion after receive's time limit.
        while (answered.size() < c.answered.size()) {
            auto answer = computer.receive();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->port, testnet::kConfigurationPort);
            answered.insert(answer->from);
        }
        EXPECT_EQ(answered, c.answered);
    }
}

// The printer that keeps its cable is the control: its answer shows that the broadcast went out,
// so the other's silence is not just a lost request.
TEST(TestNetwork, AnUnpluggedPrinterHearsNothingUntilItIsPluggedInAgain)
{
    REQUIRE_OWN_NETWORK();
    auto network = makeNetwork();
    ASSERT_TRUE(network);
    auto kept = network->addPrinter(kFixture);
    ASSERT_TRUE(kept) << kept.error().describe();
    auto pulled = network->addPrinter(kFixture);
    ASSERT_TRUE(pulled) << pulled.error().describe();
    ASSERT_TRUE(pulled.value()->unplug());

    Computer computer;
    // Asked while unplugged (function 0x10), then again once plugged in (0x21): every answer up to
    // both answers of the second request comes from the printer that kept its cable or is to 0x21.
    ASSERT_TRUE(computer.send("10.77.0.255", request(0x10)));
    auto answer = computer.receive();
    ASSERT_TRUE(answer);
    // Only the connected printer can be the sender here, as the other has no cable yet.
    EXPECT_EQ(answer->from, kept.value()->address());
    ASSERT_TRUE(pulled.value()->plugIn());
    ASSERT_TRUE(computer.send("10.77.0.255", request(0x21)));
    std::map<std::string, int> secondAnswers;
    // Ends only when two different printers have answered function 0x21. Late answers to 0x10 may
    // still turn up in between and are allowed from the connected printer alone.
    while (secondAnswers.size() < 2) {
        answer = computer.receive();
        ASSERT_TRUE(answer);
        if (answer->function == 0x21)
            ++secondAnswers[answer->from];
        else
            EXPECT_EQ(answer->from, kept.value()->address());
    }
    EXPECT_EQ(secondAnswers.count(pulled.value()->address()), 1u);
}

// Checks the queue reading behind isQuiet with one datagram that is deliberately left in the
// computer's socket.
TEST(TestNetwork, IsNotQuietWhileAnAnswerWaitsUnread)
{
    REQUIRE_OWN_NETWORK();
    auto network = makeNetwork();
    ASSERT_TRUE(network);
    auto printer = network->addPrinter(kFixture);
    ASSERT_TRUE(printer) << printer.error().describe();
    Computer computer;
    EXPECT_TRUE(network->isQuiet());
    ASSERT_TRUE(computer.send(printer.value()->address(), request(0x10)));
    // Waits without reading, so the answer stays queued for the next check. receive() would empty
    // the socket and leave nothing to see.
    ASSERT_TRUE(computer.awaitAnswer());
    // This has to follow at once: a queue that isQuiet has seen unchanged for 100 ms stops
    // counting as traffic.
    EXPECT_FALSE(network->isQuiet());
    ASSERT_TRUE(computer.take());
    EXPECT_TRUE(network->isQuiet());
}

TEST(TestNetwork, ANewNetworkReplacesTheLastOneOfTheProcess)
{
    REQUIRE_OWN_NETWORK();
    // Each round's network is destroyed at the end of the loop body, after the Computer declared
    // later. The second round then builds the same bridge and addresses again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto network = makeNetwork();
        ASSERT_TRUE(network);
        auto printer = network->addPrinter(kFixture);
        ASSERT_TRUE(printer) << printer.error().describe();
        // The same address in both rounds shows that host numbers start afresh with each network.
        EXPECT_EQ(printer.value()->address(), "10.77.0.2");
        Computer computer;
        ASSERT_TRUE(computer.send("10.77.0.2", request(0x10)));
        auto answer = computer.receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->from, "10.77.0.2");
    }
}

TEST(TestNetwork, AProgramRunsOnTheComputersSideAndEndsWithItsStatus)
{
    REQUIRE_OWN_NETWORK();
    // The program sees the computer's address on the LAN and reaches the printer's port over it.
    auto run = platform::Task::run(TEST_NETWORK_PROGRAM,
        { "--printer", kFixture, "--", "/bin/sh", "-c",
            "/usr/sbin/ip -4 -o addr show dev lan0 | grep -q ' 10.77.0.1/24 ' && exit 3" });
    ASSERT_TRUE(run) << run.error().describe();
    // The shell exits with 3 only if grep found the address; otherwise the status is that of the
    // failed pipeline. The value also differs from the 2, 125 and 127 that the tool returns for
    // its own failures.
    EXPECT_EQ(run.value().exitStatus, 3) << run.value().standardError;
    EXPECT_NE(run.value().standardOutput.find("test-network printer 10.77.0.2 klpc=10.77.0.2:18611"), std::string::npos)
        << run.value().standardOutput;
}

TEST(TestNetwork, APrinterOutsideTheLANHearsItsBroadcastsAndAnswersFromItsOwnAddress)
{
    REQUIRE_OWN_NETWORK();
    auto network = makeNetwork();
    ASSERT_TRUE(network);
    testnet::PrinterOptions options;
    options.fixture = kFixture;
    options.address = "169.254.10.20/16";
    auto printer = network->addPrinter(options);
    ASSERT_TRUE(printer) << printer.error().describe();
    EXPECT_EQ(printer.value()->address(), "169.254.10.20");
    Computer computer;
    // The limited broadcast belongs to no subnet, so a printer with a foreign address accepts it
    // too.
    ASSERT_TRUE(computer.send("255.255.255.255", request(0x10)));
    auto answer = computer.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, "169.254.10.20");
}

// The move takes two stages: the printer announces its new address on its output, and the network
// then changes the interface when applyAddressChanges is called.
TEST(TestNetwork, APrinterGivenAFixedAddressMovesThere)
{
    REQUIRE_OWN_NETWORK();
    auto network = makeNetwork();
    ASSERT_TRUE(network);
    auto printer = network->addPrinter(std::string(TEST_NETWORK_DATA) + "/moving-printer.json");
    ASSERT_TRUE(printer) << printer.error().describe();
    Computer computer;
    // Address on, a fixed address (0x8000), 10.77.0.50/24, gateway 10.77.0.254.
    const std::string settings("\x01\x00\x00\x80\x00\x0A\x4D\x00\x32\xFF\xFF\xFF\x00\x0A\x4D\x00\xFE", 17);
    ASSERT_TRUE(computer.send(printer.value()->address(), request(0x0112, 'S', settings)));
    // Each answer is read before the next request, so none is left over to be mistaken for the
    // final one.
    ASSERT_TRUE(computer.receive());
    // The closing lock applies it.
    ASSERT_TRUE(computer.send(printer.value()->address(), request(0x0100, 'S', std::string("\x01\x00\x00", 3))));
    ASSERT_TRUE(computer.receive());
    // The output is collected while the run loop runs, so waiting without pumping it would never
    // see the line.
    ASSERT_TRUE(platform::RunLoop::current().runUntil(
        [&] { return printer.value()->output().find("printer-sim address 10.77.0.50/24") != std::string::npos; },
        std::chrono::minutes(1)));
    ASSERT_TRUE(network->applyAddressChanges());
    EXPECT_EQ(printer.value()->address(), "10.77.0.50");
    // Sent to the new address, so an answer proves that the interface really moved and not just
    // the recorded address.
    ASSERT_TRUE(computer.send("10.77.0.50", request(0x0012)));
    auto answer = computer.receive();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->from, "10.77.0.50");
    EXPECT_EQ(answer->function, 0x0012u);
}
