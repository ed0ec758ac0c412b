// The request cycle against a scripted transport, on the virtual clock.
#include "KLPCTestSupport.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCPacketList.h>
#include <netsetup/protocols/CKLRebootPolling.h>
#include <netsetup/modules/CKLSubnetInfoList.h>
#include <netsetup/protocols/IKLPCTransport.h>

#include <platform/core/Clock.h>

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <deque>
#include <functional>

using Bytes = std::vector<unsigned char>;

namespace {

const char* kDefinitions = R"(<KLPC>
  <KeyProperty name="MACAddress" propertyPath="KLPC.MAC"/>
  <PacketList name="Read"><Function deviceType="00" function="0010" packetType="Q"/></PacketList>
  <PacketList name="Tolerant"><Function deviceType="00" function="0010" packetType="Q" onError="false" onTimeout="false"/>
    <Function deviceType="00" function="0020" packetType="Q"/></PacketList>
  <PacketList name="Set"><Function deviceType="00" function="0110" packetType="S"/></PacketList>
  <PacketFormat deviceType="00" function="0010" propertyPath="S.10">
    <RecvDataFormat><Field name="v" type="Byte" propertyPath="V.10"/></RecvDataFormat></PacketFormat>
  <PacketFormat deviceType="00" function="0020" propertyPath="S.20">
    <RecvDataFormat><Field name="v" type="Byte" propertyPath="V.20"/></RecvDataFormat></PacketFormat>
  <PacketFormat deviceType="00" function="0110">
    <SendDataFormat><Field name="v" type="Byte" propertyPath="V.10"/></SendDataFormat></PacketFormat>
</KLPC>)";

// Answers each read from a script; every read moves the virtual clock by `lap`.
struct ScriptedTransport : IKLPCTransport {
    void SetToAddress(const char*) override {}
    void WritePacket(const unsigned char* bytes, int length) override { written.emplace_back(bytes, bytes + length); }
    int ReadPacket(unsigned char* buffer, int capacity, int timeoutMilliseconds) override
    {
        ++reads;
        timeouts.push_back(timeoutMilliseconds);
        if (reads > 10000)
            ADD_FAILURE() << "the wait does not end";
        if (clock)
            clock->advance(lap);
        if (replies.empty() || reads > 10000)
            KL_THROW(EKLTimeoutException, "KLMDSock", "KLMDSock");
        Bytes reply = replies.front();
        if (!repeat)
            replies.pop_front();
        int n = std::min<int>(capacity, static_cast<int>(reply.size()));
        std::copy(reply.begin(), reply.begin() + n, buffer);
        return n;
    }
    void SetLastPacketStatus(int status) override { statuses.push_back(status); }

    platform::VirtualClock* clock = nullptr;
    std::chrono::microseconds lap{0};
    std::deque<Bytes> replies;
    bool repeat = false;
    std::vector<Bytes> written;
    std::vector<int> timeouts;
    std::vector<int> statuses;
    int reads = 0;
};

Bytes reply(unsigned char type, unsigned char function, unsigned short result, Bytes data)
{
    Bytes bytes = {'N', 'O', 'R', 'V', 'O', type, 0, 0, 0, function, static_cast<unsigned char>(result >> 8),
                   static_cast<unsigned char>(result), 0, static_cast<unsigned char>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

struct KLPCRequest : ::testing::Test {
    KLPCRequest() : definitions(parseXml(kDefinitions))
    {
        driver.Initialize(nullptr, definitions->GetRootElement());
        instance.SetTransport(&transport);
        instance.SetTimeout(100);
        transport.clock = &time.clock();
    }
    CKLProperty* at(const char* path) { return target.GetRootProperty()->PathToProperty(path, true); }
    platform::ScopedVirtualClock time;
    std::unique_ptr<CKLXmlDocument> definitions;
    CKLMDKLPC driver;
    CKLPC instance{&driver};
    ScriptedTransport transport;
    CKLTarget target;
};

} // namespace

TEST_F(KLPCRequest, AcceptedReplyIsExpandedAndRecordsItsResult)
{
    transport.replies = {reply('q', 0x10, 0x0000, {7})};
    instance.Request(driver.GetPacketList("Read"), &target, true);
    EXPECT_EQ(at("V.10")->ToByte(0), 7);
    EXPECT_EQ(at("S.10")->ToUShort(9), 0);
    EXPECT_EQ(transport.statuses, (std::vector<int>{0}));
}

TEST_F(KLPCRequest, StrangersPacketsLessThanAMillisecondApartStillTimeOut)
{
    transport.replies = {reply('z', 0x10, 0, {})};
    transport.repeat = true;
    transport.lap = std::chrono::microseconds(400);
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { instance.Request(driver.GetPacketList("Read"), &target, true); }));
    EXPECT_LE(transport.reads, 260);
    EXPECT_EQ(transport.timeouts.front(), 100);
    EXPECT_EQ(at("S.10")->ToUShort(0), 0x0000);
}

TEST_F(KLPCRequest, RepliesThatAreNoRepliesAreSkipped)
{
    Bytes foreignId = reply('q', 0x10, 0, {1});
    foreignId[0] = 'X';
    transport.replies = {Bytes{1, 2, 3}, foreignId, reply('r', 0x10, 0, {1}), reply('q', 0x11, 0, {1}),
                         reply('q', 0x10, 0, {5})};
    instance.Request(driver.GetPacketList("Read"), &target, true);
    EXPECT_EQ(at("V.10")->ToByte(0), 5);
    EXPECT_EQ(transport.statuses, (std::vector<int>{1, 1, 1, 1, 0}));
}

TEST_F(KLPCRequest, ErrorAnswersRaiseOrAreToleratedByTheFlags)
{
    transport.replies = {reply('q', 0x10, 0xF001, {1})};
    try {
        instance.Request(driver.GetPacketList("Read"), &target, true);
        FAIL();
    } catch (EKLErrorResultException* e) {
        EXPECT_STREQ(e->GetProtocolName(), "KLPC(00-0010 Q)");
        EXPECT_EQ(e->GetResultCode(), 0xF001);
        e->Destroy();
    }
    EXPECT_EQ(at("S.10")->ToUShort(0), 0xF001);

    transport.replies = {reply('q', 0x10, 0xF001, {1}), reply('q', 0x20, 0, {4})};
    instance.Request(driver.GetPacketList("Tolerant"), &target, true);
    EXPECT_EQ(at("V.20")->ToByte(0), 4);
    EXPECT_EQ(at("V.10")->GetValueType(), KL_VT_EMPTY);
}

TEST_F(KLPCRequest, BroadcastIgnoresErrorAnswers)
{
    instance.SetUnicast(false);
    transport.replies = {reply('q', 0x10, 0xF001, {1}), reply('q', 0x10, 0xFF00, {1}), reply('q', 0x10, 0, {3})};
    instance.Request(driver.GetPacketList("Read"), &target, true);
    EXPECT_EQ(at("V.10")->ToByte(0), 3);
    EXPECT_EQ(transport.statuses, (std::vector<int>{2, 2, 0}));
}

TEST_F(KLPCRequest, RetriesSendAgainAndToleratedTimeOutsGoOn)
{
    instance.SetRetry(3);
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { instance.Request(driver.GetPacketList("Read"), &target, true); }));
    EXPECT_EQ(transport.written.size(), 3u);

    transport.written.clear();
    instance.SetRetry(1);
    transport.replies.clear();
    instance.Request(driver.GetPacketList("Tolerant"), &target, false);
    EXPECT_EQ(transport.written.size(), 2u);
}

TEST_F(KLPCRequest, RecvWithoutACompletedExchangeTimesOutWithoutReading)
{
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { instance.Recv(&target); }));
    EXPECT_EQ(transport.reads, 0);

    transport.replies = {reply('q', 0x10, 0, {1}), reply('q', 0x10, 0, {2})};
    instance.Request(driver.GetPacketList("Read"), &target, true);
    // A setting request that changes nothing is built but never sent: Recv still waits for the read.
    target.GetRootProperty()->ResetModify();
    instance.Request(driver.GetPacketList("Set"), &target, false);
    instance.Recv(&target);
    EXPECT_EQ(at("V.10")->ToByte(0), 2);
}

TEST_F(KLPCRequest, SettingRequestGoesOutOnlyWhenSomethingChanged)
{
    at("V.10")->Set(static_cast<unsigned char>(1));
    target.GetRootProperty()->ResetModify();
    instance.Request(driver.GetPacketList("Set"), &target, false);
    EXPECT_TRUE(transport.written.empty());
    at("V.10")->Set(static_cast<unsigned char>(2));
    instance.Request(driver.GetPacketList("Set"), &target, false);
    ASSERT_EQ(transport.written.size(), 1u);
    EXPECT_EQ(transport.written[0].back(), 2);
    EXPECT_EQ(transport.written[0][5], 'S');
}

TEST(KLRebootPolling, TimeoutListChoosesByElapsedTime)
{
    CKLRebootPolling polling;
    EXPECT_EQ(polling.GetCycleTimeout(999999), 10);
    polling.SetTimeoutList("5000,100|bad|20000,x|-1,1000");
    EXPECT_EQ(polling.GetCycleTimeout(0), 100);
    EXPECT_EQ(polling.GetCycleTimeout(5000), 0);
    EXPECT_EQ(polling.GetCycleTimeout(20000), 1000);
}

TEST_F(KLPCRequest, RebootPollingFollowsTheDeviceUntilItAnswers)
{
    // The device is silent for its restart, then answers on the second path only.
    ScriptedTransport silent;
    silent.clock = &time.clock();
    silent.lap = std::chrono::milliseconds(50);
    CKLPC wired(&driver);
    wired.SetTransport(&silent);
    transport.lap = std::chrono::milliseconds(50);
    for (int i = 0; i < 5; ++i)
        transport.replies.push_back(reply('z', 0x10, 0, {}));
    transport.replies.push_back(reply('q', 0x10, 0, {9}));
    CKLRebootPolling polling;
    polling.SetTimeoutList("-1,40");
    polling.AddPath("Wired", &wired, driver.GetPacketList("Read"));
    polling.AddPath("Wireless", &instance, driver.GetPacketList("Read"));
    EXPECT_STREQ(polling.RebootPolling(&target), "Wireless");
    EXPECT_EQ(at("V.10")->ToByte(0), 9);
    EXPECT_GE(silent.reads, 2);

    CKLRebootPolling never;
    never.SetMaxTimeout(1000);
    never.AddPath("Wired", &wired, driver.GetPacketList("Read"));
    auto before = time->now();
    EXPECT_TRUE(raises<EKLTimeoutException>([&] { never.RebootPolling(&target); }));
    EXPECT_GE(time->now() - before, std::chrono::milliseconds(1000));
    EXPECT_LT(time->now() - before, std::chrono::milliseconds(1200));
}

TEST_F(KLPCRequest, PasswordIsNeverSentInTheClearWhereTheDeviceOffersACipher)
{
    auto document = parseXml(R"(<KLPC><PacketList name="Admin"><Function deviceType="00" function="0130" packetType="S" )"
                             R"(forceSetup="true" sendUnencryption="true"/></PacketList>)"
                             R"(<PacketFormat deviceType="00" function="0130"><SendDataFormat>)"
                             R"(<Field name="p" type="Password"/></SendDataFormat></PacketFormat></KLPC>)");
    CKLMDKLPC admin;
    admin.Initialize(nullptr, document->GetRootElement());
    CKLPC device(&admin);
    device.SetTransport(&transport);
    device.SetMACAddress("00:26:AB:01:02:03");
    target.SetPassword("secret");
    auto carriesPlain = [](const Bytes& packet) {
        return std::search(packet.begin(), packet.end(), std::begin("secret"), std::end("secret") - 1) != packet.end();
    };

    // Encryption mode 2 and type 1: the packet rule alone would send it plain.
    device.SetEncryptionMode(2);
    device.SetEncryptionType(1);
    device.Request(admin.GetPacketList("Admin"), &target, false);
    ASSERT_EQ(transport.written.size(), 1u);
    EXPECT_FALSE(carriesPlain(transport.written[0]));

    // Enciphered by the rule and marked "sendUnencryption": no plain copy goes ahead.
    transport.written.clear();
    device.SetEncryptionMode(1);
    device.Request(admin.GetPacketList("Admin"), &target, false);
    ASSERT_EQ(transport.written.size(), 1u);
    EXPECT_FALSE(carriesPlain(transport.written[0]));

    // A device that offers no cipher still gets its password (the only form it takes).
    transport.written.clear();
    device.SetEncryptionType(0);
    device.Request(admin.GetPacketList("Admin"), &target, false);
    ASSERT_EQ(transport.written.size(), 1u);
    EXPECT_TRUE(carriesPlain(transport.written[0]));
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
    struct Addressed : ScriptedTransport {
        void SetToAddress(const char* address) override { current = address ? address : ""; }
        void WritePacket(const unsigned char* bytes, int length) override
        {
            to.push_back(current);
            ScriptedTransport::WritePacket(bytes, length);
        }
        std::string current;
        std::vector<std::string> to;
    } addressed;
    instance.SetTransport(&addressed);
    CKLSubnetInfoList subnets;
    instance.SetUseSubnet(true, &subnets);
    instance.Request(driver.GetPacketList("Read"), &target, false);
    EXPECT_EQ(addressed.to, (std::vector<std::string>{""}));
    subnets.Add("192.168.1.0", "255.255.255.0");
    subnets.Add("10.0.0.0", "255.0.0.0");
    addressed.to.clear();
    instance.Request(driver.GetPacketList("Read"), &target, false);
    EXPECT_EQ(addressed.to, (std::vector<std::string>{"192.168.1.255", "10.255.255.255"}));
}
