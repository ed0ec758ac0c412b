// The configuration protocol against the simulated printer on 127.0.0.1, from the authored
// base definitions.
#include "KLPCTestSupport.h"
#include "SimulatedPrinter.h"

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCSocketTransport.h>
#include <netsetup/protocols/CKLProbe.h>
#include <netsetup/modules/CKLModuleController.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

std::unique_ptr<CKLXmlDocument> baseDefinitions()
{
    std::ifstream file(std::string(WISPEL_PROTOCOLS_RESOURCES) + "/KLPC.xml");
    std::stringstream text;
    text << file.rdbuf();
    return parseXml(text.str());
}

struct Engine {
    Engine() : definitions(baseDefinitions())
    {
        driver.Initialize(nullptr, definitions->GetRootElement());
    }
    void run(IKLPCTransport& transport, const char* list, CKLTarget& target)
    {
        CKLPC instance(&driver);
        instance.SetTransport(&transport);
        instance.SetTimeout(10000);
        instance.Request(driver.GetPacketList(list), &target, true);
    }
    std::unique_ptr<CKLXmlDocument> definitions;
    CKLMDKLPC driver;
};

const char* text(CKLTarget& target, const char* path)
{
    static CKLString value;
    CKLProperty* node = target.GetRootProperty()->PathToProperty(path, false);
    value = node ? node->ToString("<none>") : CKLString("<missing>");
    return value;
}

} // namespace

TEST(KLPCLoopback, ReadsDeviceInformationOverUdpAndTcp)
{
    SimulatedPrinter printer("klpc-printer.json");
    ASSERT_NE(printer.port(), 0);
    Engine engine;
    for (_KL_PROTOCOLS protocol : {KL_PROTOCOL_UDP, KL_PROTOCOL_TCP}) {
        SCOPED_TRACE(protocol);
        CKLPCSocketTransport transport(protocol, "127.0.0.1", printer.port());
        CKLTarget target;
        engine.run(transport, "GetDeviceInfo", target);
        EXPECT_STREQ(text(target, "KLPC.00_0010.MACAddress"), "0026AB010203");
        EXPECT_STREQ(text(target, "KLPC.00_0010.ModelName"), "NV-Sim 500");
        EXPECT_EQ(target.GetRootProperty()->PathToProperty("KLPC.00_0010.Version", false)->ToByte(0), '3');
        EXPECT_STREQ(text(target, "KLPC.00_0020.IPAddress"), "127.0.0.1");
        EXPECT_STREQ(text(target, "KLPC.00_0020.SubnetMask"), "255.255.255.0");
        EXPECT_STREQ(text(target, "KLPC.00_0021.DeviceName"), "Office");
        EXPECT_EQ(target.GetRootProperty()->PathToProperty("KLPC.00_0100.CipherType", false)->ToUShort(0), 2);
        EXPECT_EQ(target.GetRootProperty()->PathToProperty("KLPC.00_0010.Status", false)->ToUShort(9), 0);
    }
}

TEST(KLPCLoopback, WritesASettingAndReadsItBack)
{
    SimulatedPrinter printer("klpc-printer.json");
    ASSERT_NE(printer.port(), 0);
    Engine engine;
    CKLPCSocketTransport transport(KL_PROTOCOL_UDP, "127.0.0.1", printer.port());
    CKLTarget target;
    engine.run(transport, "GetDeviceInfo", target);
    target.GetRootProperty()->ResetModify();

    // Nothing changed: the setting request is not sent, its status stays empty.
    engine.run(transport, "SetDeviceName", target);
    EXPECT_EQ(target.GetRootProperty()->PathToProperty("KLPC.00_0121.Status", true)->GetValueType(), KL_VT_EMPTY);

    target.GetRootProperty()->PathToProperty("KLPC.00_0021.DeviceName", false)->Set(CKLString("Lab 2"));
    engine.run(transport, "SetDeviceName", target);
    EXPECT_EQ(target.GetRootProperty()->PathToProperty("KLPC.00_0121.Status", false)->ToUShort(9), 0);

    CKLTarget fresh;
    engine.run(transport, "GetDeviceInfo", fresh);
    EXPECT_STREQ(text(fresh, "KLPC.00_0021.DeviceName"), "Lab 2");
}

TEST(KLPCLoopback, UnresolvableHostIsRefusedNotBroadcast)
{
    Engine engine;
    CKLPCSocketTransport transport(KL_PROTOCOL_UDP, "no-such-printer..invalid", 9);
    CKLTarget target;
    EXPECT_TRUE(raises<EKLCommunicationException>([&] { engine.run(transport, "Probe", target); }));
}

TEST(KLPCLoopback, SwitchedOffTransportReportsFailure)
{
    Engine engine;
    CKLPCSocketTransport transport(KL_PROTOCOL_UDP, "127.0.0.1", 9);
    transport.SetEnabled(false);
    CKLTarget target;
    EXPECT_TRUE(raises<EKLCommunicationException>([&] { engine.run(transport, "Probe", target); }));
}

TEST(KLPCLoopback, ProbeFindsEachPrinterOnceAndMergesRepeatedReplies)
{
    SimulatedPrinter first("klpc-printer.json");
    SimulatedPrinter second("klpc-second-printer.json");
    ASSERT_NE(first.port(), 0);
    ASSERT_NE(second.port(), 0);
    Engine engine;
    CKLModuleController controller;
    struct Seen {
        std::set<std::string> devices;
        int merged = 0;
    } seen;
    CKLProbe probe(&controller,
                   [](int code, void* user, CKLCallbackInfo* info) {
                       auto* out = static_cast<Seen*>(user);
                       ASSERT_NE(info->GetTarget(), nullptr);
                       CKLProperty* mac = info->GetTarget()->GetRootProperty()->PathToProperty("KLPC.00_0010.MACAddress", false);
                       out->devices.insert(mac ? static_cast<const char*>(mac->ToString("")) : "-");
                       out->merged += code == 1;
                   },
                   &seen);
    CKLPCSocketTransport toFirst(KL_PROTOCOL_UDP, "127.0.0.1", first.port());
    CKLPCSocketTransport toSecond(KL_PROTOCOL_UDP, "127.0.0.1", second.port());
    CKLPC a(&engine.driver);
    CKLPC b(&engine.driver);
    a.SetTransport(&toFirst);
    b.SetTransport(&toSecond);
    probe.AddPath(&a, engine.driver.GetPacketList("Probe"));
    probe.AddPath(&b, engine.driver.GetPacketList("Probe"));
    probe.SetRetryCount(2);
    probe.SetRetryInterval(20);
    probe.Probe();
    // Each callback is an event; the guard only bounds a hang.
    while ((seen.devices.size() < 2 || seen.merged < 1) && controller.DispatchCallback(30000)) {
    }
    probe.Stop();
    EXPECT_EQ(seen.devices, (std::set<std::string>{"0026AB010203", "0026AB0A0B0C"}));
    EXPECT_GE(seen.merged, 1);
    EXPECT_EQ(probe.GetTargetCount(), 2);
    while (controller.DispatchCallback(0)) {
    }
}
