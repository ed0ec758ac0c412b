// The configuration protocol's header, checks and ciphers.
#include "KLPCTestSupport.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/protocols/CKLPC.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>

#include <gtest/gtest.h>

using Bytes = std::vector<unsigned char>;

namespace {

std::unique_ptr<CKLPCFunction> function(const char* attributes)
{
    auto document = parseXml(std::string("<Function ") + attributes + "/>");
    auto made = std::make_unique<CKLPCFunction>();
    made->Analyzes(nullptr, document->GetRootElement());
    return made;
}

Bytes bytesOf(const CKLPCPacket& packet)
{
    const unsigned char* p = packet.GetBuffer(0, packet.GetDataLength());
    return Bytes(p, p + packet.GetDataLength());
}

} // namespace

TEST(KLPCPacket, HeaderCarriesTheFunctionAndTheDataLength)
{
    CKLMDKLPC driver;
    CKLPC instance(&driver);
    instance.SetDeviceNumber(0x05);
    auto query = function(R"(deviceType="01" function="0010" packetType="Q")");
    CKLPCPacket packet;
    packet.MakeHeader(&instance, query.get());
    EXPECT_EQ(bytesOf(packet), (Bytes{'N', 'O', 'R', 'V', 'O', 0x51, 0x01, 0x05, 0x00, 0x10, 0, 0, 0, 0}));
    const unsigned char data[6] = {1, 2, 3, 4, 5, 6};
    packet.Write(14, data, 6);
    packet.WriteDataLength();
    EXPECT_EQ(packet.ReadDataLength(), 6);
    EXPECT_FALSE(packet.CheckDataLength());

    auto own = function(R"(deviceType="01" function="0010" packetType="QX" deviceNumber="7F")");
    packet.MakeHeader(&instance, own.get());
    EXPECT_EQ(packet.GetDeviceNumber(), 0x7F);
    EXPECT_EQ(packet.GetPacketType(), 'Q');
}

TEST(KLPCPacket, ReplyChecks)
{
    CKLPCPacket reply(CKLPCPacket::kRecvBufferSize);
    fillReply(reply, {});
    EXPECT_TRUE(reply.CheckHeaderSize());
    EXPECT_TRUE(reply.CheckProtocolID());
    EXPECT_TRUE(reply.CheckReplyPacketType('Q'));
    const unsigned char function[2] = {0x00, 0x10};
    EXPECT_TRUE(reply.CheckFunction(function));

    CKLPCPacket low;
    const unsigned char header[14] = {'N', 'O', 'R', 'V', 'O', 0x10};
    low.Write(0, header, 14);
    for (int type = 0; type < 256; ++type)
        EXPECT_FALSE(low.CheckReplyPacketType(static_cast<unsigned char>(type)));

    CKLPCPacket shortOne;
    shortOne.Write(0, header, 13);
    EXPECT_FALSE(shortOne.CheckHeaderSize());
    EXPECT_FALSE(shortOne.CheckProtocolID());
    EXPECT_EQ(shortOne.GetResult(), 0xF000);
}

TEST(KLPCPacket, CipherChoice)
{
    CKLMDKLPC driver;
    auto status = function(R"(deviceType="00" function="0000" packetType="Q")");
    auto other = function(R"(deviceType="00" function="0001" packetType="Q")");
    auto document = parseXml(R"(<PacketFormat deviceType="00" function="0001" forceEncrypts="true"/>)");
    CKLPCPacketFormat forced;
    forced.Analyzes(nullptr, &driver, document->GetRootElement());
    struct Case {
        const char* name;
        unsigned char deviceNumber, mode, type;
        CKLPCFunction* function;
        CKLPCPacketFormat* format;
        int dataBytes;
        int expected;
    } cases[] = {
        {"no data byte", 0xFE, 1, 1, other.get(), nullptr, 0, 0},
        {"device number 0xFE", 0xFE, 0, 0, other.get(), nullptr, 1, 2},
        {"device number 0xFF", 0xFF, 0, 0, other.get(), nullptr, 1, 0},
        {"mode and type 1, status function", 0, 1, 1, status.get(), nullptr, 1, 0},
        {"mode and type 1", 0, 1, 1, other.get(), nullptr, 1, 1},
        {"forced with type 2", 0, 0, 2, other.get(), &forced, 1, 1},
        {"forced with type 0", 0, 1, 0, other.get(), &forced, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKLPC instance(&driver);
        instance.SetDeviceNumber(c.deviceNumber);
        instance.SetEncryptionMode(c.mode);
        instance.SetEncryptionType(c.type);
        CKLPCPacket packet;
        packet.MakeHeader(&instance, c.function);
        const unsigned char data[1] = {0x42};
        packet.Write(14, data, c.dataBytes);
        EXPECT_EQ(packet.CheckEncrypt(&instance, c.format), c.expected);
    }
}

TEST(KLPCPacket, ModeZeroRoundTripsAndPadsAnOddLength)
{
    CKLMDKLPC driver;
    CKLPC instance(&driver);
    instance.SetEncryptionMode(1);
    instance.SetEncryptionType(1);
    instance.SetMACAddress("00:26:AB:01:02:03");
    auto other = function(R"(deviceType="00" function="0001" packetType="Q")");
    for (Bytes plain : {Bytes{0x42}, Bytes{1, 2, 3, 4, 5, 6, 7, 8}, Bytes{9, 8, 7}}) {
        CKLPCPacket packet;
        packet.MakeHeader(&instance, other.get());
        packet.Write(14, plain.data(), static_cast<int>(plain.size()));
        packet.WriteDataLength();
        packet.Encrypts(&instance, nullptr);
        int expectedLength = 14 + static_cast<int>(plain.size() + plain.size() % 2);
        EXPECT_EQ(packet.GetDataLength(), expectedLength);
        EXPECT_EQ(packet.ReadDataLength(), plain.size());
        EXPECT_NE(dataOf(packet), plain);
        packet.Dencrypts(&instance, nullptr);
        Bytes back = dataOf(packet);
        if (plain.size() % 2)
            plain.push_back(0);
        EXPECT_EQ(back, plain);
    }
}

TEST(KLPCPacket, ModeTwoKeepsTheLengthAndIsItsOwnInverse)
{
    CKLMDKLPC driver;
    CKLPC instance(&driver);
    instance.SetDeviceNumber(0xFE);
    auto other = function(R"(deviceType="00" function="0001" packetType="Q")");
    Bytes plain = {1, 2, 3, 4, 5};
    CKLPCPacket packet;
    packet.MakeHeader(&instance, other.get());
    packet.Write(14, plain.data(), 5);
    packet.Encrypts(&instance, nullptr);
    EXPECT_EQ(packet.GetDataLength(), 19);
    Bytes enciphered = dataOf(packet);
    EXPECT_NE(enciphered, plain);
    packet.Encrypts(&instance, nullptr);
    EXPECT_EQ(dataOf(packet), plain);

    // The key material is a setting: other seeds give another key stream.
    unsigned char seeds[64];
    for (int i = 0; i < 64; ++i)
        seeds[i] = static_cast<unsigned char>(i);
    CKLPCPacket::SetEncryptionKeySeeds(seeds);
    packet.Encrypts(&instance, nullptr);
    EXPECT_NE(dataOf(packet), enciphered);
    CKLPCPacket::SetEncryptionKeySeeds(nullptr);
    packet.Encrypts(&instance, nullptr);
    packet.Encrypts(&instance, nullptr);
    EXPECT_NE(dataOf(packet), enciphered);
}
