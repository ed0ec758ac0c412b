// The socket module on 127.0.0.1: settings, unicast exchanges with a local echo socket, one socket
// per local address with receive threads, the narrowing to the answering socket, retries of
// opening and writing, stop, the driver's switch, lock order against a caller that stops under
// the target's lock, and the protocol chained over it against the simulated printer.
#include "KLPCTestSupport.h"
#include "SimulatedPrinter.h"

#include <netsetup/core/CKLThread.h>
#include <netsetup/modules/CKLCMApi.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/protocols/CKLMDSock.h>
#include <netsetup/protocols/CKLSock.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A UDP socket on 127.0.0.1 that answers every datagram with "echo:" and the datagram, and
// remembers who sent what.
class EchoSocket {
public:
    EchoSocket()
    {
        m_socket.Open(KL_PROTOCOL_UDP);
        CKLSocketAddress local(KL_PROTOCOL_UDP, "127.0.0.1", 0);
        m_socket.Bind(&local);
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ::getsockname(m_socket.GetDescriptor(), reinterpret_cast<sockaddr*>(&bound), &length);
        m_port = ntohs(bound.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~EchoSocket()
    {
        m_socket.Close();
        m_thread.join();
    }
    int port() const { return m_port; }
    // Blocks until `count` datagrams came; returns their senders' addresses.
    std::vector<std::string> awaitSenders(size_t count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_arrived.wait(hold, [&] { return m_senders.size() >= count; });
        return m_senders;
    }

private:
    void run()
    {
        unsigned char buffer[2048];
        for (;;) {
            try {
                CKLSocket copy(m_socket);
                copy.WaitRecv(-1, nullptr);
                CKLSocketAddress from;
                int n = copy.RecvFrom(buffer + 5, sizeof buffer - 5, &from);
                std::copy_n("echo:", 5, buffer);
                copy.SendTo(buffer, n + 5, from);
                std::lock_guard<std::mutex> hold(m_lock);
                m_senders.push_back(static_cast<const char*>(from.GetAddress()));
                m_arrived.notify_all();
            } catch (EKLException* e) {
                e->Destroy();
                return;
            }
        }
    }

    CKLSocket m_socket;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_senders;
};

// Two local addresses on the loopback interface stand in for two network interfaces.
class TwoInterfaceSock : public CKLSock {
protected:
    void getAddressList(std::list<CKLSocketAddress>& list) override
    {
        list.emplace_back(KL_PROTOCOL_UDP, "127.0.0.1", 0);
        list.emplace_back(KL_PROTOCOL_UDP, "127.0.0.2", 0);
    }
};

// A target that tells when a thread starts waiting for its lock.
class SignallingTarget : public CKLTarget {
public:
    bool Lock() override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_requests;
        }
        m_requested.notify_all();
        return CKLTarget::Lock();
    }
    void awaitRequests(int count)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_requested.wait(hold, [&] { return m_requests >= count; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_requested;
    int m_requests = 0;
};

template <typename E, typename F> int codeOf(F&& body)
{
    try {
        body();
    } catch (E* e) {
        int code = e->GetSystemErrorCode();
        e->Destroy();
        return code;
    } catch (EKLException* e) {
        e->Destroy();
        return -2;
    }
    return -1;
}

std::string textAt(CKLTarget& target, const char* path)
{
    CKLProperty* node = target.GetRootProperty()->PathToProperty(path, false);
    return node ? static_cast<const char*>(node->ToString("")) : "<missing>";
}

void pointAt(CKLSock& sock, const EchoSocket& echo)
{
    sock.SetConst("toAddress", "127.0.0.1");
    sock.SetConst("toPort", std::to_string(echo.port()).c_str());
}

std::string readText(CKLSock& sock, int timeout)
{
    unsigned char buffer[256];
    int n = sock.ReadPacket(buffer, sizeof buffer, timeout);
    return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
}

void writeText(CKLSock& sock, const std::string& text)
{
    sock.WritePacket(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
}

// Advances the virtual clock in `step`s while `done` is not ready and someone waits on the clock.
template <typename T> void driveUntilReady(platform::ScopedVirtualClock& clock, std::future<T>& done,
                                           platform::Clock::Duration step)
{
    while (done.wait_for(0s) != std::future_status::ready) {
        if (clock->waiterCount() > 0)
            clock->advance(step);
        else
            std::this_thread::yield();
    }
}

} // namespace

TEST(KLSock, SocketModeWordsIgnoreCaseAndAnUnknownWordKeepsTheMode)
{
    struct Case {
        const char* first;
        const char* second;
        int sockets;
    } cases[] = {
        {"SINGLE", nullptr, 1},
        {"Multi", nullptr, 2},
        {"multiselect", nullptr, 2},
        {"multi", "bogus", 2},
        {"nothing-known", nullptr, 1},
    };
    platform::ScopedVirtualClock clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TwoInterfaceSock sock;
        sock.SetConst("socketMode", c.first);
        sock.Open(KL_OPEN_MODE_WRITE);
        if (c.second) {
            sock.Close();
            sock.SetConst("socketMode", c.second);
            sock.Open(KL_OPEN_MODE_WRITE);
        }
        EXPECT_EQ(sock.GetSocketCount(), c.sockets);
    }
}

TEST(KLSock, UnicastExchangeWritesTheSenderIntoTheTarget)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    CKLSock sock;
    pointAt(sock, echo);
    sock.SetConst("fromAddressPath", "Net.From.Address");
    sock.SetConst("fromPortPath", "Net.From.Port");
    CKLTarget target;
    sock.SetTarget(&target);
    writeText(sock, "ping");
    EXPECT_EQ(readText(sock, 1000), "echo:ping");
    EXPECT_EQ(textAt(target, "Net.From.Address"), "127.0.0.1");
    EXPECT_EQ(target.GetRootProperty()->PathToProperty("Net.From.Port", false)->ToInt32(0), echo.port());
}

TEST(KLSock, CallValuesComeFromParametersThenTargetThenConstants)
{
    platform::ScopedVirtualClock clock;
    CKLTarget target;
    target.GetRootProperty()->PathToProperty("Dev.Port", true)->Set(CKLString("9100"));
    target.GetRootProperty()->PathToProperty("Dev.Address", true)->Set(CKLString("127.0.0.9"));
    CKLSock sock;
    sock.SetTarget(&target);
    sock.SetConst("toAddress", "127.0.0.5");
    sock.SetConst("toPort", "7");
    sock.SetConst("timeout", "2500");
    sock.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock.GetDestination().GetAddress()), "127.0.0.5");
    EXPECT_EQ(sock.GetDestination().GetPort(), 7);
    EXPECT_EQ(sock.GetCallTimeout(), 2500);
    EXPECT_EQ(sock.GetCallRetry(), 1);

    // Constants are read again only when opening from the closed state.
    sock.SetConst("toAddressPath", "Dev.Address");
    sock.SetConst("toPortPath", "Dev.Port");
    sock.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock.GetDestination().GetAddress()), "127.0.0.5");
    sock.Close();
    sock.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock.GetDestination().GetAddress()), "127.0.0.9");
    EXPECT_EQ(sock.GetDestination().GetPort(), 9100);

    sock.SetParam("toAddress", "127.0.0.3");
    sock.SetParam("toPort", "11");
    sock.SetParam("retry", "4");
    sock.Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock.GetDestination().GetAddress()), "127.0.0.3");
    EXPECT_EQ(sock.GetDestination().GetPort(), 11);
    EXPECT_EQ(sock.GetCallRetry(), 4);
}

TEST(KLSock, ReadingAndWritingRefuseUntilASocketIsOpen)
{
    platform::ScopedVirtualClock clock;
    unsigned char byte = 0;
    CKLSock fresh;
    EXPECT_EQ(codeOf<EKLOpenException>([&] { fresh.Read(&byte, 1); }), 0);
    EXPECT_EQ(codeOf<EKLOpenException>([&] { fresh.Write(&byte, 1); }), 0);

    // No socket can be made for "ipx"; without a retry rule the opening reports nothing.
    CKLSock ipx;
    ipx.SetConst("protocol", "IPX");
    ipx.Open(KL_OPEN_MODE_WRITE);
    EXPECT_FALSE(ipx.IsOpen());
    EXPECT_EQ(codeOf<EKLOpenException>([&] { ipx.Read(&byte, 1); }), 0);
    EXPECT_EQ(codeOf<EKLOpenException>([&] { ipx.Write(&byte, 1); }), 0);
}

TEST(KLSock, SingleSocketWaitsAsOftenAsTheCallRetrySays)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    CKLSock sock;
    pointAt(sock, echo);
    sock.Open(KL_OPEN_MODE_WRITE);
    unsigned char buffer[64];
    sock.SetParam("timeout", "1000");
    sock.SetParam("retry", "3");
    auto start = clock->now();
    auto reading = std::async(std::launch::async, [&] { return raises<EKLTimeoutException>([&] { sock.Read(buffer, 64); }); });
    // The socket's waits poll the clock; advance it until the read gives up.
    while (reading.wait_for(0s) != std::future_status::ready) {
        clock->advance(10ms);
        std::this_thread::yield();
    }
    EXPECT_TRUE(reading.get());
    EXPECT_GE(clock->now() - start, 3000ms);

    // With no limit the read waits through its time-outs until data comes.
    sock.SetParam("timeout", "0");
    sock.SetParam("retry", "0");
    auto waiting = std::async(std::launch::async, [&] {
        int n = sock.Read(buffer, sizeof buffer);
        return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    });
    sock.Write(reinterpret_cast<const unsigned char*>("late"), 4);
    EXPECT_EQ(waiting.get(), "echo:late");
}

TEST(KLSock, OneSocketPerAddressWithReceiveThreadsAndNarrowingToTheAnsweringOne)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    TwoInterfaceSock sock;
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multiSelect");
    sock.SetConst("bindAddressPath", "Net.Bind");
    CKLTarget target;
    target.GetRootProperty()->PathToProperty("Net.Bind", true)->Set(CKLString("10.1.1.1"));
    sock.SetTarget(&target);

    writeText(sock, "hello");
    // The opening dropped the bind address held before.
    EXPECT_EQ(textAt(target, "Net.Bind"), "");
    ASSERT_EQ(sock.GetOpenSocketCount(), 2);
    auto senders = echo.awaitSenders(2);
    EXPECT_NE(senders[0], senders[1]);

    EXPECT_EQ(readText(sock, 1000), "echo:hello");
    EXPECT_EQ(sock.GetRecvThreadCount(), 2);
    EXPECT_EQ(readText(sock, 1000), "echo:hello");
    sock.SetLastPacketStatus(1);
    EXPECT_EQ(sock.GetOpenSocketCount(), 2);
    // The socket that received the packet handed out last is the one kept.
    sock.SetLastPacketStatus(0);
    EXPECT_EQ(sock.GetOpenSocketCount(), 1);
    std::string kept;
    for (CKLSocket* socket : sock.GetSockets())
        if (socket->IsOpen())
            kept = static_cast<const char*>(socket->GetBindAddress().GetAddress());
    EXPECT_EQ(textAt(target, "Net.Bind").substr(0, kept.size()), kept);

    // Nothing more comes within the call time-out: 0 bytes, no failure.
    auto empty = std::async(std::launch::async, [&] { return readText(sock, 1000); });
    clock->awaitWaiters(1);
    clock->advance(1000ms);
    EXPECT_EQ(empty.get(), "");

    // Later writes go out of the kept socket only.
    writeText(sock, "again");
    senders = echo.awaitSenders(3);
    EXPECT_EQ(senders[2], kept);
    EXPECT_EQ(readText(sock, 1000), "echo:again");
}

TEST(KLSock, StopWakesAMultiSocketReadWithStop)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    TwoInterfaceSock sock;
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multi");
    sock.Open(KL_OPEN_MODE_WRITE);
    auto reading = std::async(std::launch::async, [&] {
        unsigned char buffer[64];
        sock.SetParam("timeout", "60000");
        return raises<EKLStopFunctionException>([&] { sock.Read(buffer, 64); });
    });
    clock->awaitWaiters(1);
    sock.Stop();
    EXPECT_TRUE(reading.get());
    EXPECT_FALSE(sock.IsOpen());
    EXPECT_EQ(sock.GetRecvThreadCount(), 0);
    unsigned char byte = 0;
    EXPECT_TRUE(raises<EKLOpenException>([&] { sock.Write(&byte, 1); }));
}

TEST(KLSock, RetryableOpeningFailureWaitsOnceThenGivesUpWithCode65)
{
    platform::ScopedVirtualClock clock;
    // An address no interface of this machine has: binding fails, nothing is sent.
    auto failing = [] {
        auto sock = std::make_unique<CKLSock>();
        sock->SetConst("bindAddress", "192.0.2.1");
        sock->SetConst("port", "4000");
        sock->SetRetryRule([](const char* function, int code) {
            return std::string(function) == "IsRetryForOpenError" && code == EADDRNOTAVAIL;
        });
        return sock;
    };
    auto sock = failing();
    auto start = clock->now();
    auto opening = std::async(std::launch::async, [&] { return codeOf<EKLOpenException>([&] { sock->Open(KL_OPEN_MODE_WRITE); }); });
    driveUntilReady(clock, opening, 100ms);
    EXPECT_EQ(opening.get(), 65);
    EXPECT_GE(clock->now() - start, 3000ms);
    EXPECT_LE(clock->now() - start, 4100ms);

    auto stopped = failing();
    auto stopping = std::async(std::launch::async, [&] {
        return raises<EKLStopFunctionException>([&] { stopped->Open(KL_OPEN_MODE_WRITE); });
    });
    clock->awaitWaiters(1);
    // The opening holds the instance lock while it waits, so the stop's closing waits for it.
    auto stop = std::async(std::launch::async, [&] { stopped->Stop(); });
    // Time moves only once the stop is asked for, else the retry could run out before it arrives.
    while (!stopped->IsStop())
        std::this_thread::yield();
    driveUntilReady(clock, stopping, 100ms);
    EXPECT_TRUE(stopping.get());
    stop.get();
}

TEST(KLSock, RetryableWriteFailureSendsOnceMoreAfterTheWait)
{
    platform::ScopedVirtualClock clock;
    CKLSock sock;
    // A name the resolver refuses without a lookup leaves no address to send to.
    sock.SetConst("toAddress", "x..invalid");
    sock.SetConst("toPort", "9");
    int asked = 0;
    sock.SetRetryRule([&](const char* function, int code) {
        ++asked;
        return std::string(function) == "IsRetryForWriteError" && code == EHOSTUNREACH;
    });
    sock.Open(KL_OPEN_MODE_WRITE);
    auto start = clock->now();
    auto writing = std::async(std::launch::async, [&] { return raises<EKLCommunicationException>([&] { writeText(sock, "x"); }); });
    driveUntilReady(clock, writing, 100ms);
    EXPECT_TRUE(writing.get());
    EXPECT_EQ(asked, 2);
    EXPECT_GE(clock->now() - start, 3000ms);

    // Without a rule the first failure passes at once.
    sock.SetRetryRule(nullptr);
    EXPECT_TRUE(raises<EKLCommunicationException>([&] { writeText(sock, "x"); }));
}

TEST(KLSock, DriverMakesIndependentInstancesThatRefuseWhileSwitchedOff)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    CKLCMApi api;
    api.Initialize(nullptr, nullptr);
    CKLModuleController* controller = api.getModuleController();
    auto* driver = dynamic_cast<CKLMDSock*>(controller->getModule("KLMDSock"));
    ASSERT_NE(driver, nullptr);
    driver->SetConst("toAddress", "127.0.0.1");
    driver->SetConst("toPort", std::to_string(echo.port()).c_str());
    auto mapping = parseXml(R"(<ModuleMapping><Instance name="Device" module="KLMDSock"/></ModuleMapping>)");
    controller->AnalyzeModuleMapping(mapping->GetRootElement());
    CKLModuleInstance* first = controller->CreateModuleInstance(nullptr, "Device", nullptr);
    CKLModuleInstance* second = controller->CreateModuleInstance(nullptr, "Device", nullptr);
    auto* a = dynamic_cast<CKLSock*>(first->GetInstanceIF());
    auto* b = dynamic_cast<CKLSock*>(second->GetInstanceIF());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(std::string(a->GetClassName()), "CKLSock");
    EXPECT_STREQ(a->GetStreamType(), "Socket");
    EXPECT_EQ(first->GetSendStream(), static_cast<IKLStream*>(a));
    writeText(*a, "on");
    EXPECT_EQ(readText(*a, 1000), "echo:on");

    // Switched off, the instances refuse instead of "succeeding" without any I/O.
    driver->Terminate(nullptr);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { writeText(*a, "off"); }), ENETDOWN);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { readText(*a, 1000); }), ENETDOWN);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { b->Open(KL_OPEN_MODE_WRITE); }), ENETDOWN);
    EXPECT_FALSE(b->IsOpen());
    driver->Initialize(nullptr);
    writeText(*b, "back");
    EXPECT_EQ(readText(*b, 1000), "echo:back");
    first->Destroy();
    second->Destroy();
    api.Terminate();
}

TEST(KLSock, StopUnderTheTargetsLockDoesNotDeadlockWithAnOpeningThatReadsTheTarget)
{
    platform::ScopedVirtualClock clock;
    SignallingTarget target;
    target.GetRootProperty()->PathToProperty("Dev.Address", true)->Set(CKLString("127.0.0.1"));
    CKLSock sock;
    sock.SetConst("toAddressPath", "Dev.Address");
    sock.SetTarget(&target);
    target.Lock();
    auto opening = std::async(std::launch::async, [&] { sock.Open(KL_OPEN_MODE_WRITE); });
    target.awaitRequests(2);
    // What a target does when it stops its instances: it holds its own lock meanwhile.
    auto stopping = std::async(std::launch::async, [&] { sock.Stop(); });
    // The bound only turns a deadlock into a failure instead of a hang.
    EXPECT_EQ(stopping.wait_for(60s), std::future_status::ready);
    target.Unlock();
    opening.get();
    EXPECT_TRUE(sock.IsStop());
}

TEST(KLSock, StopUnderTheTargetsLockEndsReceiveThreadsWhileAReaderWaitsForTheTarget)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SignallingTarget target;
    TwoInterfaceSock sock;
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multi");
    sock.SetConst("fromAddressPath", "Net.From");
    sock.SetTarget(&target);
    writeText(sock, "one");
    echo.awaitSenders(2);
    target.Lock();
    auto reading = std::async(std::launch::async, [&] {
        unsigned char buffer[64];
        try {
            sock.ReadPacket(buffer, 64, 60000);
        } catch (EKLException* e) {
            e->Destroy();
        }
    });
    // The reader took a packet and now waits for the target while the second packet is queued.
    target.awaitRequests(2);
    auto stopping = std::async(std::launch::async, [&] { sock.Stop(); });
    EXPECT_EQ(stopping.wait_for(60s), std::future_status::ready);
    target.Unlock();
    reading.get();
    EXPECT_EQ(sock.GetRecvThreadCount(), 0);
}

TEST(KLSock, CastTypeSetsTheSocketOptionsAtOpening)
{
    platform::ScopedVirtualClock clock;
    auto option = [](CKLSock& sock, int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        ::getsockopt(sock.GetSockets().front()->GetDescriptor(), level, name, &value, &length);
        return value;
    };
    struct Case {
        const char* castType;
        int broadcast;
        int ttl;
        int multicastTtl;
    } cases[] = {
        {"unicast", 0, 64, 1},
        {"Broadcast", 1, 5, 1},
        {"multicast", 0, 64, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.castType);
        CKLSock sock;
        sock.SetConst("castType", c.castType);
        sock.SetConst("TTL", "5");
        sock.SetConst("TTL_MULTI", "7");
        sock.Open(KL_OPEN_MODE_WRITE);
        ASSERT_EQ(sock.GetSocketCount(), 1);
        EXPECT_EQ(option(sock, SOL_SOCKET, SO_BROADCAST), c.broadcast);
        if (c.broadcast) {
            EXPECT_EQ(option(sock, IPPROTO_IP, IP_TTL), c.ttl);
        }
        EXPECT_EQ(option(sock, IPPROTO_IP, IP_MULTICAST_TTL), c.multicastTtl);
        // A call value for the multicast TTL waits for the next opening from the closed state.
        sock.SetParam("TTL_MULTI", "9");
        sock.Open(KL_OPEN_MODE_WRITE);
        EXPECT_EQ(option(sock, IPPROTO_IP, IP_MULTICAST_TTL), c.multicastTtl);
    }
}
