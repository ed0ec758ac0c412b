// The socket module on 127.0.0.1, each instance made by the framework from a mapping: settings
// from constants and call parameters, unicast exchanges with a local echo socket, one socket per
// local address with receive threads, the narrowing to the answering socket, retries of opening
// and writing decided by the definitions' scripts, stop, the driver's switch, and lock order
// against a caller that stops under the target's lock.
#include "KLPCTestSupport.h"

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

#include <arpa/inet.h>
#include <netinet/in.h>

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
                // The wait takes no lock, so the destructor's Close can wake it; it closes the
                // socket once the wait has left.
                m_socket.WaitRecv(-1, nullptr);
                CKLSocketAddress from;
                int n = m_socket.RecvFrom(buffer + 5, sizeof buffer - 5, &from);
                std::copy_n("echo:", 5, buffer);
                m_socket.SendTo(buffer, n + 5, from);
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

class TwoInterfaceSockModule : public CKLModule {
protected:
    IKLModInstanceIF* onNew() override { return new TwoInterfaceSock(); }
    void onDelete(IKLModInstanceIF* object) override { delete object; }
};

// One socket instance made by a framework of its own: its constants are run-time constants of its
// instance, its call values parameters of its collection, its retry rules the scripts given.
class SockHarness {
public:
    explicit SockHarness(bool twoInterfaces = false, const std::string& scripts = "")
        : m_folder(scripts.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                   : std::vector<std::pair<std::string, std::string>>{{"Retry.scr", scripts}}),
          m_name(twoInterfaces ? "Two" : "One")
    {
        CKLCMApiConfig config;
        m_folder.Configure(config);
        config.SetModuleLibraries(&CKLCMApi::InitializeModuleLibraries);
        api.Initialize(&config, nullptr);
        api.AddModuleStaticLibrary("TwoInterfaceSock", new TwoInterfaceSockModule());
        m_mapping = parseXml(R"(<ModuleMapping><Instance name="One" module="KLMDSock"/>)"
                             R"(<Instance name="Two" module="TwoInterfaceSock"/></ModuleMapping>)");
        api.getModuleController()->AnalyzeModuleMapping(m_mapping->GetRootElement());
        m_root = api.getModuleController()->CreateModuleInstance(nullptr, m_name.c_str(), nullptr);
        m_sock = m_root ? dynamic_cast<CKLSock*>(m_root->GetInstanceIF()) : nullptr;
        EXPECT_NE(m_sock, nullptr);
    }
    ~SockHarness()
    {
        if (m_root)
            m_root->Destroy();
        api.Terminate();
    }
    CKLSock* operator->() { return m_sock; }
    CKLSock& sock() { return *m_sock; }
    CKLModuleInstance* instance() { return m_root; }
    void SetConst(const char* name, const char* value) { api.SetConst(name, value, nullptr, m_name.c_str()); }
    void SetParam(const char* name, const char* value)
    {
        if (value)
            m_root->GetParams()->GetParam(name, true)->Set(CKLString(value));
        else
            m_root->GetParams()->RemoveAt(name);
    }
    void SetTarget(CKLTarget* target) { m_root->GetParams()->SetTarget(target); }
    // A target bound to this framework.
    void bind(CKLTarget& target) { target.SetApi(&api); }

    CKLCMApi api;

private:
    DefinitionFolder m_folder;
    std::string m_name;
    std::unique_ptr<CKLXmlDocument> m_mapping;
    CKLModuleInstance* m_root = nullptr;
    CKLSock* m_sock = nullptr;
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

void pointAt(SockHarness& sock, const EchoSocket& echo)
{
    sock.SetConst("toAddress", "127.0.0.1");
    sock.SetConst("toPort", std::to_string(echo.port()).c_str());
}

// One packet read as the protocol instance above reads it: one wait of `timeout`.
std::string readText(SockHarness& sock, int timeout)
{
    unsigned char buffer[256];
    sock.SetParam("timeout", std::to_string(timeout).c_str());
    sock.SetParam("retry", "1");
    int n = sock->Read(buffer, sizeof buffer);
    return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
}

void writeText(SockHarness& sock, const std::string& text)
{
    if (!sock->IsOpen())
        sock->Open(KL_OPEN_MODE_WRITE);
    sock->Write(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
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
        SockHarness sock(true);
        sock.SetConst("socketMode", c.first);
        sock->Open(KL_OPEN_MODE_WRITE);
        if (c.second) {
            sock->Close();
            sock.SetConst("socketMode", c.second);
            sock->Open(KL_OPEN_MODE_WRITE);
        }
        EXPECT_EQ(sock->GetSocketCount(), c.sockets);
    }
}

TEST(KLSock, UnicastExchangeWritesTheSenderIntoTheTarget)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SockHarness sock;
    pointAt(sock, echo);
    sock.SetConst("fromAddressPath", "Net.From.Address");
    sock.SetConst("fromPortPath", "Net.From.Port");
    CKLTarget target;
    sock.bind(target);
    sock.SetTarget(&target);
    writeText(sock, "ping");
    EXPECT_EQ(readText(sock, 1000), "echo:ping");
    EXPECT_EQ(textAt(target, "Net.From.Address"), "127.0.0.1");
    EXPECT_EQ(target.GetRootProperty()->PathToProperty("Net.From.Port", false)->ToInt32(0), echo.port());
}

TEST(KLSock, CallValuesComeFromParametersThenTargetThenConstants)
{
    platform::ScopedVirtualClock clock;
    SockHarness sock;
    CKLTarget target;
    sock.bind(target);
    target.GetRootProperty()->PathToProperty("Dev.Port", true)->Set(CKLString("9100"));
    target.GetRootProperty()->PathToProperty("Dev.Address", true)->Set(CKLString("127.0.0.9"));
    sock.SetTarget(&target);
    sock.SetConst("toAddress", "127.0.0.5");
    sock.SetConst("toPort", "7");
    sock.SetConst("timeout", "2500");
    sock->Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock->GetDestination().GetAddress()), "127.0.0.5");
    EXPECT_EQ(sock->GetDestination().GetPort(), 7);
    EXPECT_EQ(sock->GetCallTimeout(), 2500);
    EXPECT_EQ(sock->GetCallRetry(), 1);

    // Constants are read again only when opening from the closed state; a module constant is
    // found when the instance has none.
    sock.SetConst("toAddressPath", "Dev.Address");
    sock.api.SetConst("toPortPath", "Dev.Port", "KLMDSock", nullptr);
    sock->Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock->GetDestination().GetAddress()), "127.0.0.5");
    sock->Close();
    sock->Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock->GetDestination().GetAddress()), "127.0.0.9");
    EXPECT_EQ(sock->GetDestination().GetPort(), 9100);

    sock.SetParam("toAddress", "127.0.0.3");
    sock.SetParam("toPort", "11");
    sock.SetParam("retry", "4");
    sock->Open(KL_OPEN_MODE_WRITE);
    EXPECT_EQ(std::string(sock->GetDestination().GetAddress()), "127.0.0.3");
    EXPECT_EQ(sock->GetDestination().GetPort(), 11);
    EXPECT_EQ(sock->GetCallRetry(), 4);
}

TEST(KLSock, ReadingAndWritingRefuseUntilASocketIsOpen)
{
    platform::ScopedVirtualClock clock;
    unsigned char byte = 0;
    SockHarness fresh;
    EXPECT_EQ(codeOf<EKLOpenException>([&] { fresh->Read(&byte, 1); }), 0);
    EXPECT_EQ(codeOf<EKLOpenException>([&] { fresh->Write(&byte, 1); }), 0);

    // No socket can be made for "ipx"; without a retry script the opening reports nothing.
    SockHarness ipx;
    ipx.SetConst("protocol", "IPX");
    ipx->Open(KL_OPEN_MODE_WRITE);
    EXPECT_FALSE(ipx->IsOpen());
    EXPECT_EQ(codeOf<EKLOpenException>([&] { ipx->Read(&byte, 1); }), 0);
    EXPECT_EQ(codeOf<EKLOpenException>([&] { ipx->Write(&byte, 1); }), 0);
}

TEST(KLSock, SingleSocketWaitsAsOftenAsTheCallRetrySays)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SockHarness sock;
    pointAt(sock, echo);
    sock->Open(KL_OPEN_MODE_WRITE);
    unsigned char buffer[64];
    sock.SetParam("timeout", "1000");
    sock.SetParam("retry", "3");
    auto start = clock->now();
    auto reading = std::async(std::launch::async, [&] { return raises<EKLTimeoutException>([&] { sock->Read(buffer, 64); }); });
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
        int n = sock->Read(buffer, sizeof buffer);
        return std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    });
    sock->Write(reinterpret_cast<const unsigned char*>("late"), 4);
    EXPECT_EQ(waiting.get(), "echo:late");
}

TEST(KLSock, OneSocketPerAddressWithReceiveThreadsAndNarrowingToTheAnsweringOne)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SockHarness sock(true);
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multiSelect");
    sock.SetConst("bindAddressPath", "Net.Bind");
    CKLTarget target;
    sock.bind(target);
    target.GetRootProperty()->PathToProperty("Net.Bind", true)->Set(CKLString("10.1.1.1"));
    sock.SetTarget(&target);

    writeText(sock, "hello");
    // The opening dropped the bind address held before.
    EXPECT_EQ(textAt(target, "Net.Bind"), "");
    ASSERT_EQ(sock->GetOpenSocketCount(), 2);
    auto senders = echo.awaitSenders(2);
    EXPECT_NE(senders[0], senders[1]);

    EXPECT_EQ(readText(sock, 1000), "echo:hello");
    EXPECT_EQ(sock->GetRecvThreadCount(), 2);
    EXPECT_EQ(readText(sock, 1000), "echo:hello");
    sock.instance()->SetLastPacketStatus(KLCM_PACKET_STATUS_SKIP);
    EXPECT_EQ(sock->GetOpenSocketCount(), 2);
    // The socket that received the packet handed out last is the one kept.
    sock.instance()->SetLastPacketStatus(KLCM_PACKET_STATUS_OK);
    EXPECT_EQ(sock->GetOpenSocketCount(), 1);
    std::string kept;
    for (CKLSocket* socket : sock->GetSockets())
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
    SockHarness sock(true);
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multi");
    sock->Open(KL_OPEN_MODE_WRITE);
    sock.SetParam("timeout", "60000");
    auto reading = std::async(std::launch::async, [&] {
        unsigned char buffer[64];
        return raises<EKLStopFunctionException>([&] { sock->Read(buffer, 64); });
    });
    clock->awaitWaiters(1);
    sock.instance()->Stop();
    EXPECT_TRUE(reading.get());
    EXPECT_FALSE(sock->IsOpen());
    EXPECT_EQ(sock->GetRecvThreadCount(), 0);
    unsigned char byte = 0;
    EXPECT_TRUE(raises<EKLOpenException>([&] { sock->Write(&byte, 1); }));
    // The stopped instance refuses its stream altogether.
    EXPECT_TRUE(raises<EKLStopFunctionException>([&] { sock.instance()->GetSendStream(); }));
}

TEST(KLSock, RetryableOpeningFailureWaitsOnceThenGivesUpWithCode65)
{
    platform::ScopedVirtualClock clock;
    // An address no interface of this machine has: binding fails, nothing is sent.
    auto failing = [] {
        auto sock = std::make_unique<SockHarness>(false, "bool IsRetryForOpenError(int code) { return code == "
                                                             + std::to_string(EADDRNOTAVAIL) + "; }");
        sock->SetConst("bindAddress", "192.0.2.1");
        sock->SetConst("port", "4000");
        return sock;
    };
    auto sock = failing();
    auto start = clock->now();
    auto opening = std::async(std::launch::async,
                              [&] { return codeOf<EKLOpenException>([&] { (*sock)->Open(KL_OPEN_MODE_WRITE); }); });
    driveUntilReady(clock, opening, 100ms);
    EXPECT_EQ(opening.get(), 65);
    EXPECT_GE(clock->now() - start, 3000ms);
    EXPECT_LE(clock->now() - start, 4100ms);

    auto stopped = failing();
    auto stopping = std::async(std::launch::async, [&] {
        return raises<EKLStopFunctionException>([&] { (*stopped)->Open(KL_OPEN_MODE_WRITE); });
    });
    clock->awaitWaiters(1);
    // The opening holds the instance lock while it waits, so the stop's closing waits for it.
    auto stop = std::async(std::launch::async, [&] { (*stopped)->Stop(nullptr, nullptr); });
    // Time moves only once the stop is asked for, else the retry could run out before it arrives.
    while (!(*stopped)->IsStop())
        std::this_thread::yield();
    driveUntilReady(clock, stopping, 100ms);
    EXPECT_TRUE(stopping.get());
    stop.get();
}

TEST(KLSock, RetryableWriteFailureSendsOnceMoreAfterTheWait)
{
    platform::ScopedVirtualClock clock;
    // The script counts its questions in a common constant.
    SockHarness sock(false, "bool IsRetryForWriteError(int code) { SetConst(\"asked\", GetConst(\"asked\") + \"x\"); "
                            "return code == " + std::to_string(EHOSTUNREACH) + "; }");
    // A name the resolver refuses without a lookup leaves no address to send to.
    sock.SetConst("toAddress", "x..invalid");
    sock.SetConst("toPort", "9");
    sock->Open(KL_OPEN_MODE_WRITE);
    auto start = clock->now();
    auto writing = std::async(std::launch::async, [&] { return raises<EKLCommunicationException>([&] { writeText(sock, "x"); }); });
    driveUntilReady(clock, writing, 100ms);
    EXPECT_TRUE(writing.get());
    EXPECT_STREQ(sock.api.GetConst("asked", nullptr, nullptr), "xx");
    EXPECT_GE(clock->now() - start, 3000ms);

    // Without a retry script the first failure passes at once.
    SockHarness plain;
    plain.SetConst("toAddress", "x..invalid");
    plain.SetConst("toPort", "9");
    EXPECT_TRUE(raises<EKLCommunicationException>([&] { writeText(plain, "x"); }));
}

TEST(KLSock, DriverMakesIndependentInstancesThatRefuseWhileSwitchedOff)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SockHarness first;
    CKLModuleController* controller = first.api.getModuleController();
    auto* driver = dynamic_cast<CKLMDSock*>(controller->getModule("KLMDSock"));
    ASSERT_NE(driver, nullptr);
    first.api.SetConst("toAddress", "127.0.0.1", "KLMDSock", nullptr);
    first.api.SetConst("toPort", std::to_string(echo.port()).c_str(), "KLMDSock", nullptr);
    CKLModuleInstance* second = controller->CreateModuleInstance(nullptr, "One", nullptr);
    CKLSock* a = &first.sock();
    auto* b = dynamic_cast<CKLSock*>(second->GetInstanceIF());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(std::string(a->GetClassName()), "CKLSock");
    EXPECT_STREQ(a->GetStreamType(), "Socket");
    EXPECT_EQ(first.instance()->GetSendStream(), static_cast<IKLStream*>(a));
    EXPECT_EQ(first.instance()->GetRecvStream(), static_cast<IKLStream*>(a));
    writeText(first, "on");
    EXPECT_EQ(readText(first, 1000), "echo:on");

    // Switched off, the instances refuse instead of "succeeding" without any I/O.
    driver->Terminate(nullptr);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { writeText(first, "off"); }), ENETDOWN);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { readText(first, 1000); }), ENETDOWN);
    EXPECT_EQ(codeOf<EKLCommunicationException>([&] { b->Open(KL_OPEN_MODE_WRITE); }), ENETDOWN);
    EXPECT_FALSE(b->IsOpen());
    driver->Initialize(nullptr);
    b->Open(KL_OPEN_MODE_WRITE);
    b->Write(reinterpret_cast<const unsigned char*>("back"), 4);
    unsigned char buffer[64];
    second->GetParams()->GetParam("timeout", true)->Set(1000);
    int n = b->Read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n)), "echo:back");
    second->Destroy();
}

TEST(KLSock, StopUnderTheTargetsLockDoesNotDeadlockWithAnOpeningThatReadsTheTarget)
{
    platform::ScopedVirtualClock clock;
    SockHarness sock;
    SignallingTarget target;
    sock.bind(target);
    target.GetRootProperty()->PathToProperty("Dev.Address", true)->Set(CKLString("127.0.0.1"));
    sock.SetConst("toAddressPath", "Dev.Address");
    sock.SetTarget(&target);
    target.Lock();
    auto opening = std::async(std::launch::async, [&] { sock->Open(KL_OPEN_MODE_WRITE); });
    target.awaitRequests(2);
    // What a target does when it stops its instances: it holds its own lock meanwhile.
    auto stopping = std::async(std::launch::async, [&] { sock->Stop(nullptr, nullptr); });
    // The bound only turns a deadlock into a failure instead of a hang.
    EXPECT_EQ(stopping.wait_for(60s), std::future_status::ready);
    target.Unlock();
    opening.get();
    EXPECT_TRUE(sock->IsStop());
}

TEST(KLSock, StopUnderTheTargetsLockEndsReceiveThreadsWhileAReaderWaitsForTheTarget)
{
    platform::ScopedVirtualClock clock;
    EchoSocket echo;
    SockHarness sock(true);
    SignallingTarget target;
    sock.bind(target);
    pointAt(sock, echo);
    sock.SetConst("socketMode", "multi");
    sock.SetConst("fromAddressPath", "Net.From");
    sock.SetTarget(&target);
    writeText(sock, "one");
    echo.awaitSenders(2);
    sock.SetParam("timeout", "60000");
    target.Lock();
    auto reading = std::async(std::launch::async, [&] {
        unsigned char buffer[64];
        try {
            sock->Read(buffer, 64);
        } catch (EKLException* e) {
            e->Destroy();
        }
    });
    // The reader took a packet and now waits for the target while the second packet is queued.
    target.awaitRequests(2);
    auto stopping = std::async(std::launch::async, [&] { sock->Stop(nullptr, nullptr); });
    EXPECT_EQ(stopping.wait_for(60s), std::future_status::ready);
    target.Unlock();
    reading.get();
    EXPECT_EQ(sock->GetRecvThreadCount(), 0);
}

TEST(KLSock, AFullPacketQueueDropsLaterPacketsAndAShortBufferTakesAPacketsHead)
{
    platform::ScopedVirtualClock clock;
    SockHarness sock(true);
    sock.SetConst("socketMode", "multi");
    sock.SetConst("toAddress", "127.0.0.1");
    sock.SetConst("toPort", "9");
    sock->Open(KL_OPEN_MODE_READ);
    ASSERT_EQ(sock->GetOpenSocketCount(), 2);
    // A read that finds nothing starts the receive threads.
    auto first = std::async(std::launch::async, [&] { return readText(sock, 1000); });
    clock->awaitWaiters(1);
    clock->advance(1000ms);
    ASSERT_EQ(first.get(), "");
    ASSERT_EQ(sock->GetRecvThreadCount(), 2);

    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(sock->GetSockets()[0]->GetDescriptor(), reinterpret_cast<sockaddr*>(&bound), &length);
    CKLSocketAddress to(KL_PROTOCOL_UDP, "127.0.0.1", ntohs(bound.sin_port));
    CKLSocket sender;
    sender.Open(KL_PROTOCOL_UDP);
    // One at a time, each taken in by a receive thread before the next: the kernel's buffer never
    // drops one, the queue alone does.
    const int sent = CKLSock::kMaxQueuedPackets + 3;
    for (int i = 0; i < sent; ++i) {
        std::string text = "packet " + std::to_string(i);
        sender.SendTo(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), to);
        while (sock->GetQueuedPacketCount() + sock->GetDroppedPacketCount() < i + 1)
            std::this_thread::yield();
    }
    EXPECT_EQ(sock->GetQueuedPacketCount(), CKLSock::kMaxQueuedPackets);
    EXPECT_EQ(sock->GetDroppedPacketCount(), 3);

    // The copy into the caller's buffer stops at its size.
    unsigned char head[4] = {};
    sock.SetParam("timeout", "1000");
    EXPECT_EQ(sock->Read(head, 3), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head), 4), std::string("pac\0", 4));
    for (int i = 1; i < CKLSock::kMaxQueuedPackets; ++i)
        ASSERT_EQ(readText(sock, 1000), "packet " + std::to_string(i));
    // The dropped ones never come.
    auto last = std::async(std::launch::async, [&] { return readText(sock, 1000); });
    clock->awaitWaiters(1);
    clock->advance(1000ms);
    EXPECT_EQ(last.get(), "");
    sender.Close();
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
        SockHarness sock;
        sock.SetConst("castType", c.castType);
        sock.SetConst("TTL", "5");
        sock.SetConst("TTL_MULTI", "7");
        sock->Open(KL_OPEN_MODE_WRITE);
        ASSERT_EQ(sock->GetSocketCount(), 1);
        EXPECT_EQ(option(sock.sock(), SOL_SOCKET, SO_BROADCAST), c.broadcast);
        if (c.broadcast) {
            EXPECT_EQ(option(sock.sock(), IPPROTO_IP, IP_TTL), c.ttl);
        }
        EXPECT_EQ(option(sock.sock(), IPPROTO_IP, IP_MULTICAST_TTL), c.multicastTtl);
        // A call value for the multicast TTL waits for the next opening from the closed state.
        sock.SetParam("TTL_MULTI", "9");
        sock->Open(KL_OPEN_MODE_WRITE);
        EXPECT_EQ(option(sock.sock(), IPPROTO_IP, IP_MULTICAST_TTL), c.multicastTtl);
    }
}

TEST(KLSock, MulticastLeavesEachInterfaceBySocketOfItsOwnAddress)
{
    platform::ScopedVirtualClock clock;
    SockHarness sock(true);
    sock.SetConst("socketMode", "multi");
    sock.SetConst("castType", "multicast");
    sock.SetConst("TTL_MULTI", "1");
    sock->Open(KL_OPEN_MODE_WRITE);
    ASSERT_EQ(sock->GetSocketCount(), 2);
    std::vector<std::string> interfaces;
    for (const auto& socket : sock->GetSockets()) {
        in_addr chosen{};
        socklen_t length = sizeof chosen;
        ASSERT_EQ(::getsockopt(socket->GetDescriptor(), IPPROTO_IP, IP_MULTICAST_IF, &chosen, &length), 0);
        char text[INET_ADDRSTRLEN] = {};
        interfaces.push_back(::inet_ntop(AF_INET, &chosen, text, sizeof text));
        int ttl = -1;
        length = sizeof ttl;
        ::getsockopt(socket->GetDescriptor(), IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &length);
        EXPECT_EQ(ttl, 1);
    }
    EXPECT_EQ(interfaces, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
}
