// Probing by broadcast, inside network namespaces the test makes itself: the engine in one, the
// simulated printer in the other, a veth pair between them. Skips where namespaces cannot be made.
#include "KLPCTestSupport.h"
#include "SimulatedPrinter.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCSocketTransport.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Sends a broadcast probe from one network namespace to a simulated printer in another and checks
// what is learned from the reply. NamespacePair builds the network by running shell commands
// through run, and the engine part runs on its own thread inside its namespace. Results come back
// in local variables that are read after the join.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Two namespaces joined by a veth pair on 10.77.0.0/24; removed again at the end.
class NamespacePair {
public:
    // The chain stops at the first command that fails and leaves ok false. The process id in the
    // names keeps parallel runs apart.
    NamespacePair()
    {
        std::string id = std::to_string(::getpid());
        engine = "klpc-engine-" + id;
        device = "klpc-device-" + id;
        ok = run("ip netns add " + engine) && run("ip netns add " + device) &&
             run("ip -n " + engine + " link add klpc0 type veth peer name klpc1 netns " + device) &&
             run("ip -n " + engine + " addr add 10.77.0.1/24 broadcast 10.77.0.255 dev klpc0") &&
             run("ip -n " + device + " addr add 10.77.0.2/24 broadcast 10.77.0.255 dev klpc1") &&
             run("ip -n " + engine + " link set klpc0 up") && run("ip -n " + device + " link set klpc1 up") &&
             run("ip -n " + engine + " link set lo up") && run("ip -n " + device + " link set lo up");
    }
    // Runs after a partial set-up too; deleting a namespace that was never made merely fails, and
    // the result is ignored.
    ~NamespacePair()
    {
        run("ip netns del " + engine);
        run("ip netns del " + device);
    }
    std::string engine;
    std::string device;
    bool ok = false;
};

std::unique_ptr<CKLXmlDocument> baseDefinitions()
{
    std::ifstream file(std::string(WISPEL_PROTOCOLS_RESOURCES) + "/KLPC.xml");
    std::stringstream text;
    text << file.rdbuf();
    return parseXml(text.str());
}

} // namespace

TEST(KLPCBroadcast, ProbeFindsThePrinterInsideATestNamespace)
{
    NamespacePair namespaces;
    if (!namespaces.ok)
        GTEST_SKIP() << "network namespaces cannot be made here";
    // The printer is launched through ip netns exec, so it lives in the device namespace. It binds
    // to the wildcard address because on Linux a socket bound to its unicast address would not
    // receive the broadcast.
    SimulatedPrinter printer("klpc-printer.json", {"/usr/sbin/ip", "netns", "exec", namespaces.device},
                             {"--klpc-bind", "0.0.0.0"});
    ASSERT_NE(printer.port(), 0);

    auto definitions = baseDefinitions();
    CKLMDKLPC driver;
    driver.Initialize(nullptr, definitions->GetRootElement());
    CKLTarget target;
    std::string failure;
    CKLString from;
    // The engine's socket is made on a thread that has joined the engine's namespace only.
    std::thread engine([&] {
        // setns with CLONE_NEWNET moves only the calling thread, so the test's main thread stays
        // in its own network.
        int fd = ::open(("/var/run/netns/" + namespaces.engine).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
            // Carried out as text and checked on the main thread after the join.
            failure = "cannot join the engine namespace";
            if (fd >= 0)
                ::close(fd);
            return;
        }
        ::close(fd);
        // Declared before the instance that uses it, so it is destroyed after that instance.
        CKLPCSocketTransport transport(KL_PROTOCOL_UDP, "10.77.0.255", printer.port(), true);
        CKLPC instance(&driver);
        instance.SetTransport(&transport);
        instance.SetUnicast(false);
        instance.SetTimeout(10000);
        try {
            instance.Request(driver.GetPacketList("Probe"), &target, true);
            from = transport.GetFromAddress().GetAddress();
        } catch (EKLException* e) {
            failure = static_cast<const char*>(e->ToTraceString());
            e->Destroy();
        }
    });
    // Joining first makes failure, from and target readable here without a lock.
    engine.join();
    ASSERT_EQ(failure, "");
    EXPECT_STREQ(from, "10.77.0.2");
    CKLProperty* mac = target.GetRootProperty()->PathToProperty("KLPC.00_0010.MACAddress", false);
    ASSERT_NE(mac, nullptr);
    EXPECT_STREQ(mac->ToString(""), "0026AB010203");
}
