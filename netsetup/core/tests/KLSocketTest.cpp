// Sockets on 127.0.0.1 and address arithmetic.
#include <netsetup/core/CKLSocket.h>
#include <netsetup/core/OSVersion.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <list>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs the address and socket classes against the system's own network stack, with traffic kept on
// 127.0.0.1. Sockets are bound to port 0 so that the system picks a free one, and boundPort() then
// asks the descriptor for it and turns it into host byte order. A server therefore has to be
// bound, and for TCP also listening, before a client can be given its port. Errors arrive as
// exceptions thrown by pointer; the tests hand them to expectRaise or catch them and release them
// with Destroy().
int boundPort(const CKLSocket& socket)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket.GetDescriptor(), reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

TEST(KLSocketAddress, DefaultsAndTypes)
{
    CKLSocketAddress address;
    EXPECT_EQ(klText(address.GetAddress()), "0.0.0.0");
    EXPECT_EQ(address.GetPort(), 0);
    EXPECT_EQ(address.GetProtocol(), KL_PROTOCOL_UDP);
    EXPECT_EQ(address.GetAddressType(), KL_ADDRESS_TYPE_IPV4);
    address.SetAddress("");
    EXPECT_EQ(klText(address.GetAddress()), "0.0.0.0");
    CKLSocketAddress tcp(KL_PROTOCOL_TCP, "10.0.0.5", 80);
    EXPECT_EQ(tcp.GetAddressType(), KL_ADDRESS_TYPE_IPV4);
    // The protocol decides the address type, whatever the text looks like. IPX has no IP form
    // here, so the size is 0 and the sockaddr is all zero bytes.
    CKLSocketAddress ipx(KL_PROTOCOL_IPX, "whatever", 0);
    EXPECT_EQ(ipx.GetAddressType(), KL_ADDRESS_TYPE_IPX);
    EXPECT_EQ(ipx.GetIPAddressSize(), 0);
    sockaddr_in zero{};
    EXPECT_EQ(std::memcmp(ipx.GetSockaddr(), &zero, sizeof zero), 0);
    ipx.SetAddress("");
    EXPECT_EQ(klText(ipx.GetAddress()), "");
    CKLSocketAddress broadcast(KL_PROTOCOL_UDP, "255.255.255.255", 1);
    // No htonl is needed: all bits are set, so the value is the same in either byte order.
    EXPECT_EQ(reinterpret_cast<const sockaddr_in*>(broadcast.GetSockaddr())->sin_addr.s_addr, INADDR_BROADCAST);
}

TEST(KLSocketAddress, OrderingEqualityAndSubnets)
{
    CKLSocketAddress a(KL_PROTOCOL_UDP, "10.0.0.2", 1);
    CKLSocketAddress b(KL_PROTOCOL_UDP, "10.0.0.10", 0);
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_TRUE(a < b);
    CKLSocketAddress p80(KL_PROTOCOL_UDP, "192.168.0.1", 80);
    CKLSocketAddress p81(KL_PROTOCOL_UDP, "192.168.0.1", 81);
    // Compare leaves the port out and Equals includes it, so a Compare of 0 does not mean that two
    // addresses are equal.
    EXPECT_EQ(p80.Compare(p81), 0);
    EXPECT_FALSE(p80.Equals(p81));
    EXPECT_TRUE(p80.Equals(CKLSocketAddress(KL_PROTOCOL_UDP, "192.168.0.1", 80)));
    // An IPX address sorts before an IPv4 one.
    EXPECT_LT(CKLSocketAddress(KL_PROTOCOL_IPX, "", 0).Compare(a), 0);

    CKLSocketAddress host(KL_PROTOCOL_UDP, "192.168.1.23", 5);
    // Works in place: the bits outside the mask are set, so 23 becomes 255, and the port is kept.
    host.ConvertSubnetBroadcast("255.255.255.0");
    EXPECT_EQ(klText(host.GetAddress()), "192.168.1.255");
    EXPECT_EQ(host.GetPort(), 5);
    CKLSocketAddress net(KL_PROTOCOL_UDP, "192.168.1.23", 5);
    // The counterpart clears the bits outside the mask, so 23 becomes 0.
    net.ConvertNetworkAddress("255.255.255.0");
    EXPECT_EQ(klText(net.GetAddress()), "192.168.1.0");
    CKLSocketAddress any(KL_PROTOCOL_UDP, "172.16.5.4", 0);
    // An empty mask leaves no network part, so all 32 bits are set.
    any.ConvertSubnetBroadcast("");
    EXPECT_EQ(klText(any.GetAddress()), "255.255.255.255");
    CKLSocketAddress classB(KL_PROTOCOL_UDP, "172.16.5.4", 0);
    classB.ConvertNetworkAddress(CKLSocketAddress(KL_PROTOCOL_UDP, "255.255.0.0", 0));
    EXPECT_EQ(klText(classB.GetAddress()), "172.16.0.0");
}

TEST(KLSocketAddress, AddressTextCheck)
{
    struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"0.0.0.0", true},   {"255.255.255.255", true}, {"010.000.000.001", true}, {"256.0.0.1", false},
        {"1.2.3.1000", false}, {"1..2.3", false},        {"1.2.3.4.", false},       {"1.2.3.4a", false},
        {"1.2.3", false},    {"", false},               {"a.b.c.d", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(CKLSocketAddress::IsEnableIPv4AddressString(c.text), c.valid) << c.text;
    // A null pointer is answered with false.
    EXPECT_FALSE(CKLSocketAddress::IsEnableIPv4AddressString(nullptr));
}

TEST(KLSocketAddress, NameThatDoesNotResolveIsNoBroadcast)
{
    // An empty label is refused by the resolver itself, so no lookup leaves the machine.
    CKLSocketAddress unresolved;
    unresolved.SetAddressInfo(KL_PROTOCOL_UDP, "no-such-printer..invalid", 9);
    // Zeroed first, so that the family is not AF_INET unless the call sets it.
    sockaddr_in address{};
    CKLSocketAddress::getSockaddr(&address, unresolved);
    EXPECT_NE(address.sin_family, AF_INET);
    EXPECT_NE(address.sin_addr.s_addr, htonl(INADDR_BROADCAST));

    // The real broadcast address must still be accepted, although its bits equal that error value.
    CKLSocketAddress broadcast;
    broadcast.SetAddressInfo(KL_PROTOCOL_UDP, "255.255.255.255", 9);
    CKLSocketAddress::getSockaddr(&address, broadcast);
    EXPECT_EQ(address.sin_family, AF_INET);
    EXPECT_EQ(address.sin_addr.s_addr, htonl(INADDR_BROADCAST));
}

TEST(KLSocketAddress, ListNeverHoldsLoopbackOrDuplicates)
{
    std::list<CKLSocketAddress> list;
    CKLSocketAddress::GetAddressList(list);
    ASSERT_FALSE(list.empty());
    for (const CKLSocketAddress& address : list)
        EXPECT_NE(klText(address.GetAddress()), "127.0.0.1");
    size_t first = list.size();
    // The second call receives the filled list: it keeps what is there and checks new entries
    // against it.
    CKLSocketAddress::GetAddressList(list);
    // Real interfaces are not appended again; only the "0.0.0.0" stand-in may repeat.
    size_t standIns = 0;
    for (const CKLSocketAddress& address : list)
        standIns += klText(address.GetAddress()) == "0.0.0.0";
    EXPECT_LE(list.size(), first + (standIns > 0 ? 1 : 0));
}

TEST(KLSocket, NothingIsSentToANameThatDoesNotResolve)
{
    CKLSocket client;
    client.Open(KL_PROTOCOL_UDP);
    CKLSocketAddress unresolved(KL_PROTOCOL_UDP, "no-such-printer..invalid", 9);
    expectRaise<EKLCommunicationException>(
        [&] { client.SendTo(reinterpret_cast<const unsigned char*>("ping"), 4, unresolved); },
        [](EKLCommunicationException& e) { EXPECT_EQ(e.GetSystemErrorCode(), EHOSTUNREACH); });
    // UDP meets the unresolved name in SendTo, TCP already in Connect, since those are the calls
    // that take the target.
    CKLSocket tcp;
    tcp.Open(KL_PROTOCOL_TCP);
    CKLSocketAddress unresolvedTcp(KL_PROTOCOL_TCP, "no-such-printer..invalid", 9);
    expectRaise<EKLCommunicationException>([&] { tcp.Connect(unresolvedTcp); });
    client.Close();
    tcp.Close();
}

TEST(KLSocket, UdpEchoOnLoopback)
{
    CKLSocket server;
    server.Open(KL_PROTOCOL_UDP, 65536, 65536);
    CKLSocketAddress local(KL_PROTOCOL_UDP, "127.0.0.1", 0);
    server.Bind(&local);
    // A repeated Bind neither fails nor moves the socket to another port.
    server.Bind(nullptr); // bound once per Open
    int port = boundPort(server);
    ASSERT_GT(port, 0);

    CKLSocket client;
    client.Open(KL_PROTOCOL_UDP);
    client.SetBroadcast(4, true);
    CKLSocketAddress target(KL_PROTOCOL_UDP, "127.0.0.1", port);
    client.SendTo(reinterpret_cast<const unsigned char*>("ping"), 4, target);

    ASSERT_TRUE(server.WaitRecv(5000, "127.0.0.1"));
    unsigned char buffer[16];
    CKLSocketAddress from;
    // The sender's address and port are stored in the last argument, which is what lets the server
    // answer the client below.
    ASSERT_EQ(server.RecvFrom(buffer, sizeof buffer, &from), 4);
    EXPECT_EQ(klText(from.GetAddress()), "127.0.0.1");
    server.SendTo(buffer, 4, from);
    ASSERT_TRUE(client.WaitRecv(5000, "127.0.0.1"));
    // Null is accepted when the sender is of no interest.
    EXPECT_EQ(client.RecvFrom(buffer, sizeof buffer, nullptr), 4);
    EXPECT_EQ(std::memcmp(buffer, "ping", 4), 0);
    server.Close();
    client.Close();
    // Closing a socket that is already closed has to pass without an error.
    server.Close();
    // The text given to WaitRecv is not an address to look up; it comes back in the exception as
    // the peer's name.
    expectRaise<EKLCommunicationException>([&] { server.WaitRecv(10, "closed"); },
                                           [](EKLCommunicationException& e) {
                                               EXPECT_EQ(e.GetSystemErrorCode(), 9);
                                               EXPECT_EQ(klText(e.GetAddress()), "closed");
                                           });
}

TEST(KLSocket, TcpPeerThatClosesAndSendWithoutSignal)
{
    CKLSocket listener;
    listener.Open(KL_PROTOCOL_TCP);
    CKLSocketAddress local(KL_PROTOCOL_TCP, "127.0.0.1", 0);
    listener.Bind(&local);
    listener.Listen(1);
    int port = boundPort(listener);

    CKLSocket client;
    client.Open(KL_PROTOCOL_TCP);
    // Connect can return before Accept is called, because the system completes the handshake for a
    // listening socket. That lets one thread play both sides.
    client.Connect(CKLSocketAddress(KL_PROTOCOL_TCP, "127.0.0.1", port));
    CKLSocket accepted = listener.Accept();
    accepted.Send(reinterpret_cast<const unsigned char*>("hello"), 5);
    accepted.Close();

    unsigned char buffer[16];
    int got = 0;
    // TCP may deliver the 5 bytes in pieces, so they are gathered until complete.
    while (got < 5 && client.WaitRecv(5000, "peer"))
        got += client.Recv(buffer + got, sizeof buffer - static_cast<size_t>(got));
    EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
    // A close by the peer also makes the socket readable, so the wait succeeds. The Recv that
    // follows meets the end of the stream and raises an exception instead of returning 0.
    ASSERT_TRUE(client.WaitRecv(5000, "peer"));
    expectRaise<EKLOpenException>([&] { client.Recv(buffer, sizeof buffer); },
                                  [](EKLOpenException& e) { EXPECT_EQ(klText(e.GetFilePath()), "127.0.0.1"); });
    // Sending to the closed peer fails with an error, never with SIGPIPE.
    bool failed = false;
    // The first send after the peer has closed can still succeed, because the system merely queues
    // the byte; the peer's reset makes a later one fail. Hence up to 50 attempts, ending at the
    // first error.
    for (int i = 0; i < 50 && !failed; ++i) {
        try {
            client.Send(reinterpret_cast<const unsigned char*>("x"), 1);
        } catch (EKLException* e) {
            // An exception of another type does not count, so the loop would go on and the test
            // could fail.
            failed = dynamic_cast<EKLCommunicationException*>(e) != nullptr;
            e->Destroy();
        }
        if (!failed)
            std::this_thread::yield();
    }
    EXPECT_TRUE(failed);
    client.Close();
    listener.Close();
}

TEST(KLSocket, SilentPeerTimesOutOnTheClock)
{
    // In place before the wait begins, so that its 100 ms are virtual ones.
    platform::ScopedVirtualClock clock;
    CKLSocket silent;
    silent.Open(KL_PROTOCOL_UDP);
    CKLSocketAddress local(KL_PROTOCOL_UDP, "127.0.0.1", 0);
    silent.Bind(&local);
    auto start = clock->now();
    // WaitRecv blocks, so it gets its own thread. The exception is caught and released there, and
    // only a bool crosses over; otherwise get() would rethrow the bare pointer in the test.
    auto waited = std::async(std::launch::async, [&] {
        bool timedOut = false;
        try {
            silent.WaitRecv(100, "127.0.0.1");
        } catch (EKLException* e) {
            timedOut = dynamic_cast<EKLTimeoutException*>(e) != nullptr;
            e->Destroy();
        }
        return timedOut;
    });
    // At 10 ms a step, at least ten steps are needed before the wait can expire.
    while (waited.wait_for(2ms) != std::future_status::ready)
        clock->advance(10ms);
    EXPECT_TRUE(waited.get());
    // Only a lower bound can be checked, since steps made before the wait began count here too.
    EXPECT_GE(clock->now() - start, 100ms);
    silent.Close();
}

TEST(KLSocket, OpenFailures)
{
    CKLSocket ipx;
    expectRaise<EKLCommunicationException>([&] { ipx.Open(KL_PROTOCOL_IPX); });
    EXPECT_FALSE(ipx.IsOpen());
    CKLSocket udp;
    udp.Open(KL_PROTOCOL_UDP);
    int descriptor = udp.GetDescriptor();
    // Open on an open socket changes nothing: the UDP descriptor stays although TCP is asked for.
    // Another protocol needs a Close first.
    udp.Open(KL_PROTOCOL_TCP);
    EXPECT_EQ(udp.GetDescriptor(), descriptor);
    {
        // A copy shares the descriptor, and the end of its scope must not close it for the
        // original.
        CKLSocket copy(udp);
        EXPECT_EQ(copy.GetDescriptor(), descriptor);
    }
    EXPECT_TRUE(udp.IsOpen());
    CKLSocket taken;
    taken.Open(KL_PROTOCOL_UDP);
    CKLSocketAddress local(KL_PROTOCOL_UDP, "127.0.0.1", 0);
    // Takes the port first, so that the other socket's Bind to the same one has to fail.
    udp.Bind(&local);
    CKLSocketAddress same(KL_PROTOCOL_UDP, "127.0.0.1", boundPort(udp));
    expectRaise<EKLCommunicationException>([&] { taken.Bind(&same); },
                                           [](EKLCommunicationException& e) { EXPECT_EQ(klText(e.GetAddress()), "127.0.0.1"); });
    udp.Close();
    taken.Close();
}
