// The configuration-protocol instance's request cycle through the module framework: a protocol
// instance over the scripted stream module, on the virtual clock.
#include "KLPCTestSupport.h"

#include <netsetup/modules/CKLCallbackInfo.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/modules/IKLProgressListener.h>
#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>

#include <gtest/gtest.h>

namespace {

const char* kDefinitions = R"(<KLPC>
  <KeyProperty name="MACAddress" propertyPath="KLPC.MAC"/>
  <PacketList name="Read"><Function deviceType="00" function="0010" packetType="Q"/></PacketList>
  <PacketList name="Read_B"><Function deviceType="00" function="0020" packetType="Q"/></PacketList>
  <PacketList name="Tolerant"><Function deviceType="00" function="0010" packetType="Q" onError="false" onTimeout="false"/>
    <Function deviceType="00" function="0020" packetType="Q"/></PacketList>
  <PacketList name="Unformatted"><Function deviceType="01" function="0001" packetType="Q"/>
    <Function deviceType="01" function="0002" packetType="Q"/><Function deviceType="01" function="0003" packetType="Q"/></PacketList>
  <PacketList name="Set"><Function deviceType="00" function="0110" packetType="S"/></PacketList>
  <PacketList name="Admin"><Function deviceType="00" function="0130" packetType="S" forceSetup="true" sendUnencryption="true"/></PacketList>
  <PacketFormat deviceType="00" function="0010" propertyPath="S.10">
    <RecvDataFormat><Field name="v" type="Byte" propertyPath="V.10"/></RecvDataFormat></PacketFormat>
  <PacketFormat deviceType="00" function="0020" propertyPath="S.20">
    <RecvDataFormat><Field name="v" type="Byte" propertyPath="V.20"/></RecvDataFormat></PacketFormat>
  <PacketFormat deviceType="00" function="0110">
    <SendDataFormat><Field name="v" type="Byte" propertyPath="V.10"/></SendDataFormat></PacketFormat>
  <PacketFormat deviceType="00" function="0130"><SendDataFormat><Field name="p" type="Password"/></SendDataFormat></PacketFormat>
  <PacketList name="Bare"><Function deviceType="00" function="0050" packetType="P"/></PacketList>
  <PacketFormat deviceType="00" function="0050"/>
  <PacketList name="Versioned"><Function deviceType="00" function="0060" packetType="Q"/></PacketList>
  <PacketFormat deviceType="00" function="0060" version="3"/>
  <PacketList name="Guarded"><Function deviceType="00" function="0010" packetType="Q" condition="NoSuchScript"/></PacketList>
  <PacketList name="Twice"><Function deviceType="00" function="0070" packetType="S" forceSetup="true" sendUnencryption="true"/></PacketList>
  <PacketFormat deviceType="00" function="0070"><SendDataFormat><Field name="v" type="Byte" propertyPath="V.70"/></SendDataFormat></PacketFormat>
</KLPC>)";

const char* kMapping = R"(<Module name="KLMDKLPC"><Const name="timeout" value="100"/></Module>
  <Instance name="Fn" module="KLMDKLPC" method="Request"><Instance name="Stream" module="TestStream"/></Instance>
  <Instance name="Alone" module="KLMDKLPC" method="Request"/>)";

struct KLPCRequest : ::testing::Test {
    KLPCRequest() { framework.script.clock = &time.clock(); }
    CKLProperty* at(const char* path) { return framework.at(path); }
    StreamScript& script() { return framework.script; }
    // Runs `method` on `list` in a fresh chain.
    void run(const char* method, const char* list, CKLModuleParamCollection* params = nullptr)
    {
        Chain chain(framework, "Fn", params);
        chain.call(method, list);
    }
    platform::ScopedVirtualClock time;
    ProtocolFramework framework{kDefinitions, kMapping};
};

} // namespace

TEST_F(KLPCRequest, AcceptedReplyIsExpandedAndRecordsItsResult)
{
    script().replies = {reply('q', 0x10, 0x0000, {7})};
    run("Request", "Read");
    EXPECT_EQ(at("V.10")->ToByte(0), 7);
    EXPECT_EQ(at("S.10")->ToUShort(9), 0);
    EXPECT_EQ(script().statuses, (std::vector<int>{0}));
    EXPECT_EQ(script().timeouts, (std::vector<int>{100}));
}

TEST_F(KLPCRequest, StrangersPacketsLessThanAMillisecondApartStillTimeOut)
{
    script().replies = {reply('z', 0x10, 0, {})};
    script().repeat = true;
    script().lap = std::chrono::microseconds(400);
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { run("Request", "Read"); }));
    EXPECT_LE(script().reads, 260);
    EXPECT_EQ(script().timeouts.front(), 100);
    EXPECT_EQ(at("S.10")->ToUShort(0), 0x0000);
}

TEST_F(KLPCRequest, RepliesThatAreNoRepliesAreSkipped)
{
    Bytes foreignId = reply('q', 0x10, 0, {1});
    foreignId[0] = 'X';
    script().replies = {Bytes{1, 2, 3}, foreignId, reply('r', 0x10, 0, {1}), reply('q', 0x11, 0, {1}),
                        reply('q', 0x10, 0, {5})};
    run("Request", "Read");
    EXPECT_EQ(at("V.10")->ToByte(0), 5);
    EXPECT_EQ(script().statuses, (std::vector<int>{1, 1, 1, 1, 0}));
}

TEST_F(KLPCRequest, ErrorAnswersRaiseOrAreToleratedByTheFlags)
{
    script().replies = {reply('q', 0x10, 0xF001, {1})};
    try {
        run("Request", "Read");
        FAIL();
    } catch (EKLErrorResultException* e) {
        EXPECT_STREQ(e->GetProtocolName(), "KLPC(00-0010 Q)");
        EXPECT_EQ(e->GetResultCode(), 0xF001);
        e->Destroy();
    }
    EXPECT_EQ(at("S.10")->ToUShort(0), 0xF001);

    script().replies = {reply('q', 0x10, 0xF001, {1}), reply('q', 0x20, 0, {4})};
    run("Request", "Tolerant");
    EXPECT_EQ(at("V.20")->ToByte(0), 4);
    EXPECT_EQ(at("V.10")->GetValueType(), KL_VT_EMPTY);
}

TEST_F(KLPCRequest, BroadcastIgnoresErrorAnswers)
{
    framework.api.SetConst("unicast", "false", "KLMDKLPC", nullptr);
    script().replies = {reply('q', 0x10, 0xF001, {1}), reply('q', 0x10, 0xFF00, {1}), reply('q', 0x10, 0, {3})};
    run("Request", "Read");
    EXPECT_EQ(at("V.10")->ToByte(0), 3);
    EXPECT_EQ(script().statuses, (std::vector<int>{2, 2, 0}));
}

TEST_F(KLPCRequest, ParametersOverrideConstantsAndSuffixNamesTheList)
{
    CKLModuleParamCollection params;
    params.GetParam("retry", true)->Set(3);
    params.GetParam("timeout", true)->Set(40);
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { run("Request", "Read", &params); }));
    EXPECT_EQ(script().written.size(), 3u);
    EXPECT_EQ(script().timeouts, (std::vector<int>{40, 40, 40}));

    // The suffix is appended to the list's name: "Read" runs "Read_B", function 00 0020.
    script().written.clear();
    framework.api.SetConst("packetListSuffix", "_B", nullptr, nullptr);
    run("Send", "Read");
    ASSERT_EQ(script().written.size(), 1u);
    EXPECT_EQ(script().written[0][9], 0x20);
}

TEST_F(KLPCRequest, UnknownListAndUnknownMethodAreRefused)
{
    EXPECT_TRUE(raises<EKLNotExistException>([&] { run("Request", "NoSuchList"); }));
    EXPECT_TRUE(raises<EKLNotExistException>([&] { run("Send", "NoSuchList"); }));
    EXPECT_TRUE(raises<EKLUnsupportedException>([&] { run("Whatever", "NoSuchList"); }));
    EXPECT_TRUE(script().written.empty());
    EXPECT_TRUE(raises<EKLUnsupportedException>([&] { run("Whatever", "Read"); }));
}

// Definitions that cannot work are reported, never taken for a device that said nothing.
TEST_F(KLPCRequest, MissingConditionScriptOrTransportIsRefused)
{
    EXPECT_TRUE(raises<EKLNotExistException>([&] { run("Request", "Guarded"); }));
    EXPECT_TRUE(script().written.empty());
    Chain alone(framework, "Alone");
    EXPECT_TRUE(raises<EKLNullObjectException>([&] { alone.call("Request", "Read"); }));
}

TEST_F(KLPCRequest, ToleratedTimeOutsGoOnAndSendWaitsForNothing)
{
    run("Send", "Tolerant");
    EXPECT_EQ(script().written.size(), 2u);
    EXPECT_EQ(script().reads, 0);
    script().written.clear();
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { run("Request", "Tolerant"); }));
    EXPECT_EQ(script().written.size(), 2u);
}

TEST_F(KLPCRequest, RecvWithoutACompletedExchangeTimesOutWithoutReading)
{
    Chain chain(framework, "Fn");
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { chain.call("Recv", "Read"); }));
    EXPECT_EQ(script().reads, 0);

    script().replies = {reply('q', 0x10, 0, {1}), reply('q', 0x10, 0, {2})};
    chain.call("Request", "Read");
    // A setting request that changes nothing is built but never sent: Recv still waits for the read.
    framework.target->GetRootProperty()->ResetModify();
    chain.call("Send", "Set");
    chain.call("Recv", "Read");
    EXPECT_EQ(at("V.10")->ToByte(0), 2);
}

TEST_F(KLPCRequest, SettingRequestGoesOutOnlyWhenSomethingChanged)
{
    at("V.10")->Set(static_cast<unsigned char>(1));
    framework.target->GetRootProperty()->ResetModify();
    run("Send", "Set");
    EXPECT_TRUE(script().written.empty());
    at("V.10")->Set(static_cast<unsigned char>(2));
    run("Send", "Set");
    ASSERT_EQ(script().written.size(), 1u);
    EXPECT_EQ(script().written[0].back(), 2);
    EXPECT_EQ(script().written[0][5], 'S');
}

namespace {

struct ProgressLog : IKLProgressListener {
    void OnProgress(CKLCMApi*, CKLModuleInstance*, CKLTarget*, CKLCallbackInfo* info) override
    {
        events.push_back(std::string(static_cast<const char*>(info->GetProgressEvent())) + " " +
                         std::to_string(info->GetProgressValue()));
    }
    std::vector<std::string> events;
};

} // namespace

TEST_F(KLPCRequest, ProgressOfAListReachesTheProgressListener)
{
    ProgressLog progress;
    {
        Chain chain(framework, "Fn");
        chain->GetParams()->SetProgressListener(&progress);
        chain.call("Request", "Unformatted");
        // Delivered only by the dispatching thread, and before the chain goes.
        while (framework.api.DispatchCallback(0)) {
        }
    }
    EXPECT_EQ(progress.events, (std::vector<std::string>{"EVENT_START_PACKETLIST 3", "EVENT_DONE_ONE_PACKET 1",
                                                          "EVENT_DONE_ONE_PACKET 2", "EVENT_DONE_ONE_PACKET 3",
                                                          "EVENT_END_PACKETLIST 3"}));
    EXPECT_TRUE(script().written.empty());
}

TEST_F(KLPCRequest, PasswordIsNeverSentInTheClearWhereTheDeviceOffersACipher)
{
    framework.target->SetPassword("secret");
    auto carriesPlain = [](const Bytes& packet) {
        return std::search(packet.begin(), packet.end(), std::begin("secret"), std::end("secret") - 1) != packet.end();
    };
    Chain chain(framework, "Fn");
    auto* device = static_cast<CKLPC*>(chain->GetInstanceIF());
    auto send = [&](unsigned char mode, unsigned char type) {
        script().written.clear();
        CKLModuleParamCollection* params = chain->GetParams();
        params->SetMethodName("Send");
        params->GetParam("packetListName", true)->Set(CKLString("Admin"));
        device->getConsts(chain.get(), params);
        device->SetMACAddress("00:26:AB:01:02:03");
        device->SetEncryptionMode(mode);
        device->SetEncryptionType(type);
        device->Request(chain.get(), params, device->GetDriver()->GetPacketList("Admin"), false);
    };

    // Encryption mode 2 and type 1: the packet rule alone would send it plain.
    send(2, 1);
    ASSERT_EQ(script().written.size(), 1u);
    EXPECT_FALSE(carriesPlain(script().written[0]));
    // Enciphered by the rule and marked "sendUnencryption": no plain copy goes ahead.
    send(1, 1);
    ASSERT_EQ(script().written.size(), 1u);
    EXPECT_FALSE(carriesPlain(script().written[0]));
    // A device that offers no cipher still gets its password (the only form it takes).
    send(1, 0);
    ASSERT_EQ(script().written.size(), 1u);
    EXPECT_TRUE(carriesPlain(script().written[0]));
}

TEST_F(KLPCRequest, WhatGoesOutByPacketTypeVersionAndCipher)
{
    Chain chain(framework, "Fn");
    auto* device = static_cast<CKLPC*>(chain->GetInstanceIF());
    CKLModuleParamCollection* params = chain->GetParams();
    auto send = [&](const char* list, int version, unsigned char mode, unsigned char type) {
        script().written.clear();
        params->SetMethodName("Send");
        device->getConsts(chain.get(), params);
        device->SetVersion(version);
        device->SetMACAddress("00:26:AB:01:02:03");
        device->SetEncryptionMode(mode);
        device->SetEncryptionType(type);
        device->Request(chain.get(), params, device->GetDriver()->GetPacketList(list), false);
        return script().written;
    };
    // A 'P' function without a fitting send data format goes out as the bare header.
    auto bare = send("Bare", 0, 0, 0);
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0].size(), 14u);
    // A format of version 3: skipped for a device of version 2, sent for an unknown version.
    EXPECT_TRUE(send("Versioned", 2, 0, 0).empty());
    EXPECT_EQ(send("Versioned", 3, 0, 0).size(), 1u);
    EXPECT_EQ(send("Versioned", -1, 0, 0).size(), 1u);
    // Enciphered and marked "sendUnencryption": first in the clear, then enciphered.
    at("V.70")->Set(static_cast<unsigned char>(0x5A));
    auto twice = send("Twice", 0, 1, 1);
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].back(), 0x5A);
    EXPECT_NE(twice[1][14], 0x5A);
    EXPECT_EQ(std::vector<unsigned char>(twice[0].begin(), twice[0].begin() + 14),
              std::vector<unsigned char>(twice[1].begin(), twice[1].begin() + 14));
    // In the clear when the device offers no cipher: once.
    EXPECT_EQ(send("Twice", 0, 0, 0).size(), 1u);
}

TEST(KLSubnetInfo, DirectedBroadcastAddresses)
{
    struct Case {
        const char* address;
        const char* mask;
        const char* broadcast;
    } cases[] = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.255"}, {"10.0.0.5", "255.0.0.0", "10.255.255.255"},
        {"172.16.5.4", "255.255.240.0", "172.16.15.255"},   {"192.168.1.20", "", "255.255.255.255"},
        {"", "255.255.255.0", "0.0.0.255"},                 {"192.168.1.77", "255.255.255.255", "192.168.1.77"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(CKLSubnetInfo(c.address, c.mask).GetSubnetBroadcastString(), c.broadcast) << c.address;
    EXPECT_TRUE(raises<EKLInvalidParamException>(
        [] { CKLSubnetInfo("no-such-host..invalid", "255.255.255.0").GetSubnetBroadcastString(); }));
}

TEST_F(KLPCRequest, UseSubnetSendsOncePerSubnetBroadcast)
{
    framework.api.SetConst("useSubnet", "true", "KLMDKLPC", nullptr);
    CKLModuleParamCollection params;
    params.GetParam("toAddress", true)->Set(CKLString(""));
    run("Send", "Read", &params);
    EXPECT_EQ(script().to, (std::vector<std::string>{""}));
    framework.api.GetSubnetInfoList()->Add("192.168.1.0", "255.255.255.0");
    framework.api.GetSubnetInfoList()->Add("10.0.0.0", "255.0.0.0");
    script().to.clear();
    run("Send", "Read");
    EXPECT_EQ(script().to, (std::vector<std::string>{"192.168.1.255", "10.255.255.255"}));
}

TEST(KLPCSettings, DefaultsKeyPropertiesAndTheTwoFormsOfTheMACAddress)
{
    ProtocolFramework framework(R"(<KLPC><KeyProperty name="MACAddress" propertyPath="KLPC.MAC"/>
        <KeyProperty name="KLPCVersion" propertyPath="KLPC.Version"/><KeyProperty name="DeviceNumber" propertyPath="KLPC.Number"/>
        <KeyProperty name="EncryptionMode" propertyPath="KLPC.Mode"/><KeyProperty name="EncryptionType" propertyPath="KLPC.Type"/></KLPC>)",
                                R"(<Instance name="Fn" module="KLMDKLPC" method="Request"><Instance name="Stream" module="TestStream"/></Instance>)");
    Chain chain(framework, "Fn");
    auto* pc = dynamic_cast<CKLPC*>(chain->GetInstanceIF());
    ASSERT_NE(pc, nullptr);
    CKLModuleParamCollection* params = chain->GetParams();
    pc->getConsts(chain.get(), params);
    pc->getParams(params);
    EXPECT_EQ(pc->GetRetry(), 1);
    EXPECT_EQ(pc->GetTimeout(), 10000);
    EXPECT_FALSE(pc->IsUseSubnet());
    EXPECT_TRUE(pc->IsUnicast());
    EXPECT_TRUE(pc->GetMACAddress()->IsEmpty());
    EXPECT_EQ(pc->GetVersion(), 0);

    // A retry of 0 or below is kept as read (an exchange counts it as one attempt); a parameter
    // overrides the constant.
    framework.api.SetConst("retry", "-2", "KLMDKLPC", nullptr);
    framework.api.SetConst("timeout", "5000", nullptr, nullptr);
    params->GetParam("timeout", true)->Set(3000);
    pc->getConsts(chain.get(), params);
    EXPECT_EQ(pc->GetRetry(), -2);
    EXPECT_EQ(pc->GetTimeout(), 3000);

    const unsigned char bytes[6] = {0x00, 0x26, 0xAB, 0x01, 0x02, 0x03};
    framework.at("KLPC.MAC")->Set(const_cast<unsigned char*>(bytes), 6);
    framework.at("KLPC.Version")->Set(static_cast<unsigned char>('M'));
    framework.at("KLPC.Number")->Set(static_cast<unsigned char>(5));
    framework.at("KLPC.Mode")->Set(static_cast<unsigned char>(1));
    framework.at("KLPC.Type")->Set(static_cast<unsigned char>(2));
    pc->getParams(params);
    EXPECT_EQ(std::string(pc->GetMACAddress()->GetAddressString(":", true)), "00:26:AB:01:02:03");
    EXPECT_EQ(pc->GetVersion(), 7);
    EXPECT_EQ(pc->GetDeviceNumber(), 5);
    EXPECT_EQ(pc->GetEncryptionMode(), 1);
    EXPECT_EQ(pc->GetEncryptionType(), 2);
    framework.at("KLPC.MAC")->Set(CKLString("00:26:ab:01:02:03"));
    framework.at("KLPC.Version")->Set(static_cast<unsigned char>('Z'));
    pc->getParams(params);
    EXPECT_EQ(std::string(pc->GetMACAddress()->GetAddressString(":", true)), "00:26:AB:01:02:03");
    // A version character the map lacks passes every format.
    EXPECT_EQ(pc->GetVersion(), -1);
}
