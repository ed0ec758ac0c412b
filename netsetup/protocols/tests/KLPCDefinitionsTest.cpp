// Functions, packet formats, data-format search and the driver's version map.
#include "KLPCTestSupport.h"

#include <netsetup/protocols/CKLMDKLPC.h>
#include <netsetup/xml-script/CKLDefineLoader.h>
#include <netsetup/protocols/CKLPCFunction.h>
#include <netsetup/protocols/CKLPCPacketDataFormat.h>
#include <netsetup/protocols/CKLPCPacketFormat.h>
#include <netsetup/protocols/CKLPCPacketList.h>
#include <netsetup/xml-script/EKLDefineFormatException.h>

#include <gtest/gtest.h>

TEST(KLPCFunction, AttributeErrors)
{
    for (const char* attributes : {R"(deviceType="0" function="0010" packetType="Q")",
                                   R"(deviceType="00" function="001" packetType="Q")",
                                   R"(deviceType="00" function="0010" packetType="")", R"(function="0010" packetType="Q")"}) {
        SCOPED_TRACE(attributes);
        auto document = parseXml(std::string("<Function ") + attributes + "/>");
        CKLPCFunction function;
        EXPECT_TRUE(raises<EKLDefineFormatException>([&] { function.Analyzes(nullptr, document->GetRootElement()); }));
    }
}

TEST(KLPCFunction, FlagsAndKey)
{
    auto document = parseXml(R"(<Function deviceType="01" function="00aB" packetType="S" onTimeout="FALSE" )"
                             R"(errorWithDataOK="1" saveDeviceNumber="yes"/>)");
    CKLPCFunction function;
    function.Analyzes(nullptr, document->GetRootElement());
    EXPECT_STREQ(function.GetKey(), "0100aB");
    EXPECT_EQ(function.GetFunctionBytes()[1], 0xAB);
    EXPECT_FALSE(function.IsOnTimeout());
    EXPECT_TRUE(function.IsErrorWithDataOK());
    EXPECT_FALSE(function.IsSaveDeviceNumber());
    EXPECT_TRUE(function.IsOnError());
}

TEST(KLPCPacketFormat, SearchTakesTheHighestApplicableVersionAndTheLaterOnTies)
{
    CKLMDKLPC driver;
    auto document = parseXml(R"(<PacketFormat deviceType="00" function="0010">)"
                             R"(<RecvDataFormat version="1"><Field name="a" type="Byte"/></RecvDataFormat>)"
                             R"(<RecvDataFormat version="3"/>)"
                             R"(<RecvDataFormat version="3" result="0000" packetType="qr"/>)"
                             R"(<RecvDataFormat version="ZZ"/>)"
                             R"(</PacketFormat>)");
    CKLPCPacketFormat format;
    format.Analyzes(nullptr, &driver, document->GetRootElement());
    const unsigned char ok[2] = {0, 0};
    const unsigned char error[2] = {0xF0, 0};
    CKLPCPacketDataFormat* found = format.SearchRecvDataFormat(&driver, 5, ok, 'q');
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetPacketType(), "qr");
    found = format.SearchRecvDataFormat(&driver, 5, error, 'q');
    EXPECT_EQ(found->GetVersion(), 3);
    EXPECT_STREQ(found->GetPacketType(), "");
    EXPECT_STREQ(format.SearchRecvDataFormat(&driver, 5, ok, 's')->GetPacketType(), "");
    EXPECT_STREQ(format.SearchRecvDataFormat(&driver, 5, ok, 0)->GetPacketType(), "qr");
    EXPECT_EQ(format.SearchRecvDataFormat(&driver, -1, ok, 0)->GetVersion(), -1);
    EXPECT_EQ(format.SearchRecvDataFormat(&driver, 0, ok, 0), nullptr);
    EXPECT_EQ(format.SearchSendDataFormat(&driver, 5, 'Q'), nullptr);
}

TEST(KLPCPacketDataFormat, MACFieldOffset)
{
    struct Case {
        const char* fields;
        int offset;
    } cases[] = {
        {R"(<Field name="a" type="ULong"/><Field name="b" type="UShort"/><Field name="m" type="MACAddress"/>)", 6},
        {R"(<Field name="a" type="ULong"/><Field name="m" type="MACAddress" offset="20"/>)", 20},
        {R"(<Field name="a" type="ULong"/>)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto document = parseXml(std::string("<F>") + c.fields + "</F>");
        CKLPCPacketDataFormat format;
        format.Analyzes(nullptr, nullptr, document->GetRootElement());
        EXPECT_EQ(format.GetMACFieldOffset(), c.offset);
    }
}

TEST(KLMDKLPC, VersionsAndComparison)
{
    CKLMDKLPC driver;
    struct Case {
        const char* text;
        int version;
    } cases[] = {{"", 0}, {"3", 3}, {"M", 7}, {"4E", 8}, {"ZZ", -1}, {"Z", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(driver.StringToVersion(c.text), c.version) << c.text;
    EXPECT_EQ(CKLMDKLPC::CompareVersion(-1, -1), 0);
    EXPECT_EQ(CKLMDKLPC::CompareVersion(-1, 3), 1);
    EXPECT_EQ(CKLMDKLPC::CompareVersion(3, -1), -1);
    EXPECT_EQ(CKLMDKLPC::CompareVersion(2, 5), -3);

    auto document = parseXml(R"(<KLPC><VersionMap char="P" varsionNumber="9"/><VersionMap char="1" varsionNumber="5"/>)"
                             R"(<VersionMap char="2"/><VersionMap char="Q" hex="52" varsionNumber="4"/></KLPC>)");
    driver.AnalyzesDefinitions(nullptr, document->GetRootElement());
    EXPECT_EQ(driver.StringToVersion("P"), 9);
    EXPECT_EQ(driver.StringToVersion("1"), 5);
    EXPECT_EQ(driver.StringToVersion("2"), 2);
    EXPECT_EQ(driver.StringToVersion("Q"), 4);
    EXPECT_EQ(driver.StringToVersion("R"), -1);
    driver.Terminate(nullptr);
    driver.AnalyzesDefinitions(nullptr, nullptr);
    EXPECT_EQ(driver.StringToVersion("1"), 1);
}

TEST(KLMDKLPC, DuplicatesAreRefusedAndListsCount)
{
    CKLMDKLPC driver;
    auto good = parseXml(R"(<KLPC><PacketList name="Probe"><Function deviceType="00" function="0010" packetType="Q"/>)"
                         R"(<Function deviceType="01" function="0010" packetType="Q"/></PacketList>)"
                         R"(<PacketFormat deviceType="00" function="0010"/><PacketFormat deviceType="01" function="0010"/></KLPC>)");
    driver.AnalyzesDefinitions(nullptr, good->GetRootElement());
    EXPECT_EQ(driver.GetPacketCount("Probe"), 2);
    EXPECT_EQ(driver.GetPacketCount("Missing"), 0);
    EXPECT_NE(driver.GetPacketFormat("010010"), nullptr);
    driver.Terminate(nullptr);

    for (const char* bad : {R"(<KLPC><PacketFormat deviceType="00" function="0010"/><PacketFormat deviceType="00" function="0010"/></KLPC>)",
                            R"(<KLPC><PacketList name="A"/><PacketList name="A"/></KLPC>)", R"(<KLPC><PacketList/></KLPC>)"}) {
        SCOPED_TRACE(bad);
        auto document = parseXml(bad);
        EXPECT_TRUE(raises<EKLDefineFormatException>([&] { driver.AnalyzesDefinitions(nullptr, document->GetRootElement()); }));
        driver.Terminate(nullptr);
    }
}

TEST(KLMDKLPC, BuiltContainerHoldsTheBaseDefinitions)
{
    CKLDefineLoader loader;
    loader.Load(WISPEL_DEFINITION_CONTAINER);
    CKLXmlDocument* document = loader.GetDocument("KLPC", false);
    ASSERT_NE(document, nullptr);
    CKLMDKLPC driver;
    driver.AnalyzesDefinitions(nullptr, document->GetRootElement());
    EXPECT_EQ(driver.GetPacketCount("Probe"), 1);
    EXPECT_EQ(driver.GetPacketCount("GetDeviceInfo"), 4);
    EXPECT_NE(driver.GetPacketFormat("000021"), nullptr);
    EXPECT_STREQ(driver.GetKeyPropertyPath("CipherType"), "KLPC.00_0100.CipherType");
}
