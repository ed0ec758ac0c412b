// The engine from its built definition container against the simulated printer: probing by
// unicast on 127.0.0.1 and by broadcast and multicast on a test network of the program's own, reading
// the device information into the target's tree, writing a setting and reading it back, and following
// a restart by polling. Results arrive through DispatchCallback.
#include "KLPCTestSupport.h"
#include <testing/SimulatedPrinter.h>
#include <testing/TestNetwork.h>

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLMargeConditionList.h>
#include <netsetup/modules/CKLTargetList.h>
#include <netsetup/modules/IKLFunctionListener.h>
#include <netsetup/protocols/CKLPC.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

namespace {

struct Listener : IKLFunctionListener {
    void OnProbe(CKLCMApi*, CKLModuleInstance*, CKLTarget* target, CKLCallbackInfo* info) override
    {
        found.push_back(target);
        merged.push_back(info->IsMarge());
    }
    void OnDone(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo* info) override
    {
        done.push_back(static_cast<const char*>(info->GetInstanceName()));
    }
    void OnException(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo* info) override
    {
        failures.push_back(static_cast<const char*>(info->GetException()->ToTraceString()));
    }
    std::vector<CKLTarget*> found;
    std::vector<bool> merged;
    std::vector<std::string> done;
    std::vector<std::string> failures;
};

// A module API started from the container built out of the readable definitions, with the MAC
// address as the merge condition of probed devices.
struct Engine {
    Engine()
    {
        config.SetDefineFilePath(WISPEL_DEFINITION_CONTAINER);
        config.SetModuleLibraries(&CKLCMApi::InitializeModuleLibraries);
        api.Initialize(&config, nullptr);
        api.GetMargeConditionList()->Add()->SetPropertyPath("KLPC.00_0010.MACAddress");
        list = api.CreateTargetList();
    }
    ~Engine()
    {
        list->Destroy();
        api.Terminate();
    }
    // Delivers records until `done` holds; the bound only guards against a hang.
    template <typename F> bool dispatchUntil(F&& done)
    {
        auto& clock = platform::Clock::current();
        auto end = clock.deadlineAfter(std::chrono::seconds(30));
        while (!done() && clock.now() < end)
            api.DispatchCallback(20);
        return done();
    }
    // A target for the printer at its loopback address, as a probe would have left it.
    CKLTarget* deviceAt(const SimulatedPrinter& printer)
    {
        CKLTarget* device = api.CreateTarget();
        device->GetRootProperty()->PathToProperty("IPAddress", true)->Set(CKLString("127.0.0.1"));
        device->GetRootProperty()->PathToProperty("Port", true)->Set(printer.portOf("klpc"));
        return device;
    }
    // Probes with the given call parameters until a device answered; the first device found.
    CKLTarget* probe(CKLModuleParamCollection& params)
    {
        CKLModuleInstance* probe = api.Probe(&listener, list, nullptr, function, &params);
        EXPECT_NE(probe, nullptr);
        bool answered = dispatchUntil([&] {
            bool found = !listener.found.empty() && (!waitForMerge || listener.merged.back());
            return found || !listener.failures.empty();
        });
        if (probe)
            probe->Destroy();
        EXPECT_TRUE(answered);
        EXPECT_EQ(listener.failures, std::vector<std::string>{});
        return listener.found.empty() ? nullptr : listener.found.front();
    }
    CKLCMApiConfig config;
    CKLCMApi api;
    CKLTargetList* list = nullptr;
    Listener listener;
    bool waitForMerge = false;
    // The probing function; null is "Probe".
    const char* function = nullptr;
};

std::string text(CKLTarget* target, const char* path)
{
    CKLProperty* node = target->GetRootProperty()->PathToProperty(path, false);
    return node ? static_cast<const char*>(node->ToString("")) : "<none>";
}

void execute(CKLTarget* target, const char* function, const char* list, CKLModuleParamCollection* params = nullptr)
{
    try {
        target->ExecFunction(function, list, nullptr, nullptr, nullptr, params, nullptr, nullptr);
    } catch (EKLException* e) {
        ADD_FAILURE() << list << ": " << static_cast<const char*>(e->ToTraceString());
        e->Destroy();
    }
}

struct NamespaceProbe {
    std::string failure;
    std::string mac;
    std::string from;
    std::string port;
};

// Probes the test network through the given function (null: "Probe").
NamespaceProbe probeTheLAN(const char* function, const std::function<void(CKLModuleParamCollection&)>& fill)
{
    NamespaceProbe result;
    Engine engine;
    engine.function = function;
    CKLModuleParamCollection params;
    fill(params);
    if (CKLTarget* device = engine.probe(params)) {
        result.mac = text(device, "KLPC.00_0010.MACAddress");
        result.from = text(device, "IPAddress");
        result.port = text(device, "Port");
    } else {
        result.failure = "no device answered";
    }
    return result;
}

// The test network with the simulated printer on 10.77.0.2; null (and the test skipped) where no
// network of its own can be made.
std::unique_ptr<testnet::TestNetwork> networkWithPrinter()
{
    auto network = testnet::TestNetwork::make();
    if (!network) {
        ADD_FAILURE() << network.error().describe();
        return nullptr;
    }
    auto printer = network.value()->addPrinter(WISPEL_PROTOCOLS_FIXTURES "/klpc-printer.json");
    if (!printer) {
        ADD_FAILURE() << printer.error().describe();
        return nullptr;
    }
    return std::move(network.value());
}

} // namespace

TEST(KLPCEngine, ProbesReadsWritesAndFollowsARebootOfTheSimulatedPrinter)
{
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/klpc-printer.json");
    ASSERT_NE(printer.portOf("klpc"), 0);
    Engine engine;
    CKLModuleParamCollection params;
    params.GetParam("toAddress", true)->Set(CKLString("127.0.0.1"));
    params.GetParam("toPort", true)->Set(printer.portOf("klpc"));
    // Repeated sends close together: the later answers of the same device merge into its entry.
    engine.api.SetConst("Probe_RetryInterval", "50", nullptr, "Probe");
    engine.waitForMerge = true;
    CKLTarget* device = engine.probe(params);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(engine.listener.merged.front());
    EXPECT_TRUE(engine.listener.merged.back());
    EXPECT_EQ(engine.listener.found.back(), device);
    EXPECT_EQ(text(device, "KLPC.00_0010.MACAddress"), "0026AB010203");
    EXPECT_EQ(text(device, "IPAddress"), "127.0.0.1");
    EXPECT_EQ(text(device, "Port"), std::to_string(printer.portOf("klpc")));
    EXPECT_EQ(engine.list->GetCount(), 1);

    // The device information, at the address the probe left in the tree.
    execute(device, "SingleSocketFunction_Unicast", "GetDeviceInfo");
    EXPECT_EQ(text(device, "KLPC.00_0010.ModelName"), "NV-Sim 500");
    EXPECT_EQ(text(device, "KLPC.00_0020.IPAddress"), "127.0.0.1");
    EXPECT_EQ(text(device, "KLPC.00_0021.DeviceName"), "Office");
    EXPECT_EQ(text(device, "KLPC.00_0021.Status"), "0");

    // A setting request that changes nothing is not sent; its status stays empty.
    device->ResetModify();
    execute(device, "SingleSocketFunction_Unicast", "SetDeviceName");
    EXPECT_EQ(text(device, "KLPC.00_0121.Status"), "");

    // A setting written and read back, over TCP this time.
    device->GetRootProperty()->PathToProperty("KLPC.00_0021.DeviceName", true)->Set(CKLString("Lab 2"));
    execute(device, "SingleSocketFunction_Unicast", "SetDeviceName");
    device->GetRootProperty()->PathToProperty("KLPC.00_0021.DeviceName", true)->Set(CKLString(""));
    execute(device, "SingleSocketFunction_TCP", "GetDeviceInfo");
    EXPECT_EQ(text(device, "KLPC.00_0021.DeviceName"), "Lab 2");

    // A restart leaves the printer silent for a while; polling reports the path that answered.
    execute(device, "SingleSocketFunction_Unicast", "Reboot");
    CKLModuleParamCollection polling;
    polling.GetParam("timeoutList", true)->Set(CKLString("-1,100"));
    polling.GetParam("maxTimeout", true)->Set(20000);
    CKLModuleInstance* poll = nullptr;
    try {
        poll = device->ExecFunction("RebootPolling", "RebootPolling", &engine.listener, nullptr, nullptr, &polling,
                                    nullptr, nullptr);
    } catch (EKLException* e) {
        ADD_FAILURE() << static_cast<const char*>(e->ToTraceString());
        e->Destroy();
    }
    ASSERT_NE(poll, nullptr);
    EXPECT_TRUE(engine.dispatchUntil([&] { return !engine.listener.done.empty() || !engine.listener.failures.empty(); }));
    poll->Destroy();
    EXPECT_EQ(engine.listener.done, std::vector<std::string>{"RebootPolling.UDP"});
    EXPECT_EQ(engine.listener.failures, std::vector<std::string>{});

    // Polled without a listener, the call returns once the printer answers, naming the path.
    execute(device, "SingleSocketFunction_Unicast", "Reboot");
    execute(device, "RebootPolling", "RebootPolling", &polling);
    EXPECT_STREQ(polling.GetReturn().ToString(""), "RebootPolling.UDP");
}

TEST(KLPCEngine, DeviceCommandListsUnlockWriteAndLockTheDevice)
{
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/klpc-printer.json");
    ASSERT_NE(printer.portOf("klpc"), 0);
    Engine engine;
    CKLTarget* device = engine.deviceAt(printer);
    auto set = [&](const char* path, auto value) { device->GetRootProperty()->PathToProperty(path, true)->Set(value); };
    device->SetPassword("admin");
    execute(device, "SingleSocketFunction_Unicast", "GetSupportInformation_Unicast");
    EXPECT_EQ(text(device, "KLPC.00_0100.CipherType"), "2");
    // The name, the address settings and the six of the Wi-Fi.
    EXPECT_EQ(engine.api.GetPacketCount("SingleSocketFunction_Unicast", "SetDetail_Unicast"), 8);

    // A configuration command's order: unlock with the password, write, lock again.
    set("KLPC.LockMode", static_cast<unsigned char>(0xF0));
    set("KLPC.LockTimeout", static_cast<unsigned short>(24));
    execute(device, "SingleSocketFunction_Unicast", "Unlock_Unicast");
    set("KLPC.00_0021.DeviceName", CKLString("Lab 4"));
    execute(device, "SingleSocketFunction_Unicast", "SetDetail_Unicast");
    set("KLPC.LockMode", static_cast<unsigned char>(0x01));
    execute(device, "SingleSocketFunction_Unicast", "Lock_Unicast");
    EXPECT_EQ(text(device, "KLPC.00_0100.Status"), "0");
    set("KLPC.00_0021.DeviceName", CKLString(""));
    execute(device, "SingleSocketFunction_Unicast", "GetDetail_Unicast");
    EXPECT_EQ(text(device, "KLPC.00_0021.DeviceName"), "Lab 4");
    device->Destroy(true);
}

TEST(KLPCEngine, EncipheredPrinterIsReadAndWrittenThroughTheCipher)
{
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/klpc-enciphered-printer.json");
    ASSERT_NE(printer.portOf("klpc"), 0);
    Engine engine;
    CKLTarget* device = engine.deviceAt(printer);
    auto set = [&](const char* path, auto value) { device->GetRootProperty()->PathToProperty(path, true)->Set(value); };
    // The device enciphers every packet with data; the tree holds its settings as a record of it
    // does once they were read: MAC address, encryption mode and type.
    set("KLPC.00_0010.MACAddress", CKLString("0026AB010207"));
    set("KLPC.00_0100.EncryptionMode", static_cast<unsigned char>(1));
    set("KLPC.00_0100.EncryptionType", static_cast<unsigned char>(1));
    execute(device, "SingleSocketFunction_Unicast", "GetDeviceInfo");
    EXPECT_EQ(text(device, "KLPC.00_0010.ModelName"), "NV-Sim 700");
    EXPECT_EQ(text(device, "KLPC.00_0100.EncryptionType"), "1");

    // Enciphered both ways: an odd-length setting over TCP (one padding byte) and the reads.
    set("KLPC.00_0021.DeviceName", CKLString("Lab 3"));
    execute(device, "SingleSocketFunction_TCP", "SetDeviceName");
    set("KLPC.00_0021.DeviceName", CKLString(""));
    set("KLPC.00_0010.ModelName", CKLString(""));
    execute(device, "SingleSocketFunction_Unicast", "GetDeviceInfo");
    EXPECT_EQ(text(device, "KLPC.00_0021.DeviceName"), "Lab 3");
    EXPECT_EQ(text(device, "KLPC.00_0010.ModelName"), "NV-Sim 700");
    device->Destroy(true);
}

TEST(KLPCEngine, BuiltInDriversMakeTheChainsOfTheDefinitions)
{
    Engine engine;
    CKLModuleController* controller = engine.api.getModuleController();
    for (const char* name : {"KLMDExecFunc", "KLMDProbe", "KLMDRebootPolling", "KLMDKLPC", "KLMDSock"})
        EXPECT_NE(controller->getModule(name), nullptr) << name;
    EXPECT_EQ(engine.api.GetPacketCount("SingleSocketFunction_Unicast", "GetDeviceInfo"), 4);
    // The limited broadcast and the five local-network paths.
    EXPECT_EQ(engine.api.GetPacketCount("Probe", "Probe"), 6);
    EXPECT_EQ(engine.api.GetPacketCount("SingleSocketFunction_Unicast", "NoSuchList"), 0);
    // Every road a command can take to one device: unicast, the limited broadcast, and the directed
    // broadcast of the network the device was found on.
    for (const char* base : {"SingleSocketFunction", "MultiSocketFunction"})
        for (const char* road : {"_Unicast", "_Broadcast", "_LocalNetworkDBC"})
            EXPECT_EQ(engine.api.GetPacketCount((std::string(base) + road).c_str(), "CablelessGetSimpleAPInfo_Broadcast"), 1)
                << base << road;

    // A protocol instance over a socket instance, whose two streams are the socket itself.
    CKLModuleInstance* chain = controller->CreateModuleInstance(nullptr, "SingleSocketFunction_Unicast", nullptr);
    ASSERT_NE(chain, nullptr);
    EXPECT_NE(dynamic_cast<CKLPC*>(chain->GetInstanceIF()), nullptr);
    CKLModuleInstance* sock = chain->GetFirstSubInstance();
    ASSERT_NE(sock, nullptr);
    EXPECT_EQ(sock->GetSendStream(), sock->GetRecvStream());
    EXPECT_EQ(sock->GetSendStream(), dynamic_cast<IKLStream*>(sock->GetInstanceIF()));
    EXPECT_TRUE(raises<EKLUnsupportedException>([&] { chain->GetSendStream(); }));
    chain->Destroy();

    // The drivers come up again, from the same container, after the framework was terminated.
    engine.api.Terminate();
    EXPECT_EQ(controller->getModule("KLMDKLPC"), nullptr);
    engine.api.Initialize(&engine.config, nullptr);
    EXPECT_EQ(engine.api.GetPacketCount("SingleSocketFunction_Unicast", "GetDeviceInfo"), 4);
}

TEST(KLPCEngine, UnresolvableHostIsRefusedNotBroadcast)
{
    // The definitions' write rule grants one more attempt after its wait; the clock is driven.
    platform::ScopedVirtualClock clock;
    Engine engine;
    CKLTarget* device = engine.api.CreateTarget();
    device->GetRootProperty()->PathToProperty("IPAddress", true)->Set(CKLString("no-such-printer..invalid"));
    device->GetRootProperty()->PathToProperty("Port", true)->Set(9);
    auto refused = std::async(std::launch::async, [&] {
        return raises<EKLCommunicationException>([&] {
            device->ExecFunction("SingleSocketFunction_Unicast", "GetDeviceInfo", nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr);
        });
    });
    while (refused.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (clock->waiterCount() > 0)
            clock->advance(std::chrono::milliseconds(100));
        else
            std::this_thread::yield();
    }
    EXPECT_TRUE(refused.get());
    device->Destroy(true);
}

TEST(KLPCEngine, ProbeFindsThePrinterByBroadcastOnTheTestNetwork)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = networkWithPrinter();
    ASSERT_TRUE(network);
    // The definitions' limited broadcast on the devices' port, and the LAN's directed broadcast.
    for (const char* to : {"", "10.77.0.255"}) {
        SCOPED_TRACE(to);
        NamespaceProbe probe = probeTheLAN(nullptr, [&](CKLModuleParamCollection& params) {
            if (*to)
                params.GetParam("toAddress", true)->Set(CKLString(to));
        });
        ASSERT_EQ(probe.failure, "");
        EXPECT_EQ(probe.mac, "0026AB010203");
        EXPECT_EQ(probe.from, "10.77.0.2");
        EXPECT_EQ(probe.port, std::to_string(testnet::kConfigurationPort));
    }
}

// Probes through "Probe_Multicast", the printer joined to the definitions' group on its own link;
// what the engine's tree holds of the device that answered.
void expectMulticastProbeFindsThePrinter()
{
    std::string group;
    std::string port;
    {
        Engine engine;
        group = static_cast<const char*>(engine.api.GetConst("KLPCMulticastGroup", nullptr, nullptr));
        port = static_cast<const char*>(engine.api.GetConst("KLPCMulticastPort", nullptr, nullptr));
        EXPECT_EQ(engine.api.GetPacketCount("Probe_Multicast", "Probe"), 1);
    }
    EXPECT_EQ(group, testnet::kDiscoveryGroup);
    EXPECT_EQ(port, std::to_string(testnet::kConfigurationPort));
    // No destination of the caller's: the definitions' group and port carry the request.
    NamespaceProbe probe = probeTheLAN("Probe_Multicast", [](CKLModuleParamCollection&) {});
    ASSERT_EQ(probe.failure, "");
    EXPECT_EQ(probe.mac, "0026AB010203");
    EXPECT_EQ(probe.from, "10.77.0.2");
    EXPECT_EQ(probe.port, port);
}

TEST(KLPCEngine, ProbeFindsThePrinterByMulticastOnTheTestNetwork)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = networkWithPrinter();
    ASSERT_TRUE(network);
    // Sent out of every local interface: one socket and receive thread each, the answer arriving
    // on the one that leads to the printer.
    ASSERT_TRUE(network->addLink("klpc2", "10.78.0.1/24", true));
    expectMulticastProbeFindsThePrinter();
}

TEST(KLPCEngine, MulticastProbeIsNotStoppedByALocalInterfaceThatIsDown)
{
    if (!testnet::inOwnNetwork())
        GTEST_SKIP() << "network namespaces cannot be made here";
    auto network = networkWithPrinter();
    ASSERT_TRUE(network);
    // An address on a link that is down: every send out of it fails.
    ASSERT_TRUE(network->addLink("klpc2", "10.78.0.1/24", false));
    expectMulticastProbeFindsThePrinter();
}

// A printer waiting on its setup network: the setup-mode probe finds it and reads what setup it
// takes, its simple access point is read, the home network's settings are refused outside the lock
// and taken inside it, and the printer, gone to join that network, is followed until it answers.
TEST(KLPCEngine, CablelessSetupProbesUnlocksSetsLocksAndFollowsThePrinterAway)
{
    SimulatedPrinter printer(WISPEL_PROTOCOLS_FIXTURES "/klpc-cableless-printer.json");
    ASSERT_NE(printer.portOf("klpc"), 0);
    Engine engine;
    EXPECT_EQ(engine.api.GetPacketCount("CablelessSetupProbe", "CablelessSetupProbe"), 1);
    engine.api.SetConst("Probe_RetryInterval", "50", nullptr, "CablelessSetupProbe");
    CKLModuleParamCollection params;
    params.GetParam("toAddress", true)->Set(CKLString("127.0.0.1"));
    params.GetParam("toPort", true)->Set(printer.portOf("klpc"));
    CKLModuleInstance* probe =
        engine.api.Probe(&engine.listener, engine.list, "CablelessSetupProbe", "CablelessSetupProbe", &params);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(engine.dispatchUntil([&] { return !engine.listener.found.empty() || !engine.listener.failures.empty(); }));
    probe->Destroy();
    ASSERT_EQ(engine.listener.failures, std::vector<std::string>{});
    ASSERT_FALSE(engine.listener.found.empty());
    CKLTarget* device = engine.listener.found.front();
    EXPECT_EQ(text(device, "KLPC.00_0010.MACAddress"), "0026AB0CAB1E");
    EXPECT_EQ(text(device, "KLPC.07_0000"), "0");
    EXPECT_EQ(text(device, "KLPC.07_0000.HardwareType"), "26");
    EXPECT_EQ(text(device, "KLPC.07_0000.CablelessSetupType"), "1");
    EXPECT_EQ(text(device, "KLPC.07_0000.CablelessSetupCapability"), "3");

    execute(device, "SingleSocketFunction_Unicast", "CablelessGetSimpleAPInfo_Unicast");
    EXPECT_EQ(text(device, "KLPC.07_0030.SSID"), "NORVO-AP-0001");
    EXPECT_EQ(text(device, "KLPC.07_0030.SupportClientCount"), "5");
    EXPECT_EQ(text(device, "KLPC.07_0030.ClientCount"), "1");
    EXPECT_EQ(text(device, "KLPC.07_0030.SecurityMode"), "4");
    EXPECT_EQ(text(device, "KLPC.07_0030.SecurityPassword"), "printer-key");

    auto set = [&](const char* path, auto value) { device->GetRootProperty()->PathToProperty(path, true)->Set(value); };
    auto bytes = [](const std::string& text, int size) {
        CKLByteArray array;
        std::string padded = text;
        padded.resize(static_cast<std::size_t>(size), '\0');
        array.Write(reinterpret_cast<const unsigned char*>(padded.data()), size);
        return array;
    };
    set("KLPC.07_0010.STAMode", static_cast<unsigned char>(1));
    set("KLPC.07_0010.Channel", static_cast<unsigned char>(11));
    set("KLPC.07_0010.SSID", bytes("HomeNet", 32));
    set("KLPC.07_0010.SecurityMode", static_cast<unsigned char>(4));
    set("KLPC.07_0010.SecurityPassword", bytes("home-secret", 11));
    set("KLPC.07_0020.EnableShared", static_cast<unsigned char>(1));
    set("KLPC.07_0020.Reserved", static_cast<unsigned char>(0));
    EXPECT_TRUE(raises<EKLErrorResultException>([&] {
        device->ExecFunction("SingleSocketFunction_Unicast", "CablelessSetupSetDetailWirelessLAN_Unicast", nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr);
    })) << "settings outside the setup lock are refused";

    set("KLPC.LockMode", static_cast<unsigned char>(0xF0));
    set("KLPC.LockTimeout", static_cast<unsigned short>(60));
    execute(device, "SingleSocketFunction_Unicast", "CablelessSetupUnlock_Unicast");
    execute(device, "SingleSocketFunction_Unicast", "CablelessSetupSetDetailWirelessLAN_Unicast");
    execute(device, "SingleSocketFunction_Unicast", "CablelessSetupSetDetailStorage_Unicast");
    set("KLPC.LockMode", static_cast<unsigned char>(0x01));
    execute(device, "SingleSocketFunction_Unicast", "CablelessSetupLock_Unicast");
    EXPECT_EQ(text(device, "KLPC.07_0100.Status"), "0");
    EXPECT_EQ(text(device, "KLPC.07_0010.Status"), "0");
    EXPECT_EQ(text(device, "KLPC.07_0020.Status"), "0");

    // The printer has left for the home network: it answers again after a few silent requests.
    CKLModuleParamCollection polling;
    polling.GetParam("timeoutList", true)->Set(CKLString("-1,100"));
    polling.GetParam("maxTimeout", true)->Set(20000);
    execute(device, "RebootPolling", "RebootPolling", &polling);
    EXPECT_STREQ(polling.GetReturn().ToString(""), "RebootPolling.UDP");
}
