// The SNMP clients against the simulated printer's agent, through the stand-in plug-in: whole messages
// over the network (ioctl 12), "mb" framed PDUs over USB (control) and single OIDs through the extension
// interface.
#include "PrinterSimulator.h"

#include <reachwell/MIBDataManager.h>
#include <reachwell/QBExtensionAccessController.h>
#include <reachwell/QBMIBAccessController.h>
#include <reachwell/QBReachwellSettings.h>
#include <reachwell/QBVEKExtensionHandler.h>
#include <reachwell/QBVEKPluginAccess.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The strings of this block are built in the order they are written. Both table OIDs read this
// one, so it has to stay before them.
const std::string enterprise = "1.3.6.1.4.1." + std::to_string(QBReachwellSettings::defaultEnterpriseNumber);
const std::string firmwareTable = enterprise + ".1.1.3.1.21.1.1.2";
const std::string firmwareValues = enterprise + ".1.1.3.1.21.1.1.3";
// Longer than the room the plug-in's reply packet keeps for a value.
const std::string longName(1100, 'n');

// A printer of the kind ("usb" or "network") whose agent holds a small MIB, three malformed answers and
// one it never gives.
std::string fixture(const std::string& kind)
{
    // The faults name OIDs that also have a value, and change how that value is answered.
    // 1.3.6.1.2.1.1.4.0 is left out of the values, so the tests can use it for an error answer and
    // for a GetNext that starts in a gap and lands on 1.3.6.1.2.1.1.5.0. The inserted strings go
    // into the JSON unescaped, so they must hold no quotes or backslashes.
    return R"({ "name": "NV-Sim 500", "kind": ")" + kind + R"(", "transport": 1,
      "deviceID": "MFG:NORVO;MDL:NV-Sim 500;CLS:PRINTER;", "status": { "codes": [4] },
      "snmp": { "values": {
          "1.3.6.1.2.1.1.1.0": "NORVO NV-Sim 500",
          "1.3.6.1.2.1.1.3.0": { "timeticks": 123456 },
          "1.3.6.1.2.1.1.5.0": "office",
          "1.3.6.1.2.1.1.6.0": ")" + longName + R"(",
          "1.3.6.1.2.1.1.7.0": { "integer": 72 },
          "1.3.6.1.2.1.25.3.2.1.3.1": "NV-Sim 500 printer",
          "1.3.6.1.2.1.43.10.2.1.4.1.1": { "counter": 4000000000 },
          "1.3.6.1.2.1.43.11.1.1.9.1.1": { "integer": -2 },
          "1.3.6.1.2.1.43.11.1.1.9.1.2": { "integer": 40 },
          "1.3.6.1.2.1.43.11.1.1.9.1.3": { "integer": 41 },
          "1.3.6.1.2.1.43.11.1.1.9.1.4": { "integer": 42 },
          ")" + firmwareTable + R"(.1": "Main",
          ")" + firmwareTable + R"(.2": "Network",
          ")" + firmwareTable + R"(.3": "Firmware",
          ")" + firmwareValues + R"(.1": "1.00",
          ")" + firmwareValues + R"(.2": "2.05",
          ")" + firmwareValues + R"(.3": "3.10" },
        "faults": {
          "1.3.6.1.2.1.43.11.1.1.9.1.2": "truncated",
          "1.3.6.1.2.1.43.11.1.1.9.1.3": "long-length",
          "1.3.6.1.2.1.43.11.1.1.9.1.4": "boolean",
          "1.3.6.1.2.1.1.3.0": "silent" } } })";
}

// Index 0 leaves the OID as written; index 1 adds a last arc 1, which turns a column into the row
// of the first device.
platform::Value request(const std::string& oid, std::int64_t pduType = SNMPGetRequest, std::int64_t index = 0)
{
    return platform::Value::dictionary({ { "OID", platform::Value::string(oid) },
        { "PDUType", platform::Value::integer(pduType) }, { "DeviceIndex", platform::Value::integer(index) } });
}

// Octet strings come back as data, not as text, so the expected side has to be wrapped the same
// way.
platform::Value text(const std::string& value)
{
    return platform::Value::data(QBData(value.begin(), value.end()));
}

} // namespace

TEST(SNMPSimulatedPrinter, MIBControllerReadsOverEachTransport)
{
    ReachwellSandbox sandbox;
    for (const char* kind : { "network", "usb" }) {
        SCOPED_TRACE(kind);
        // A new printer for each transport, so the set at the end of one round cannot affect the
        // reads of the next.
        PrinterSimulator printer(fixture(kind));
        ASSERT_TRUE(printer.isReady());
        auto controller = QBMIBAccessController::initWithPrinterAddress(printer.address());
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->isUSB(), std::string(kind) == "usb");

        auto description = controller->getMIBData(request("1.3.6.1.2.1.1.1.0"));
        // The default of -1 keeps a missing key from passing as status 0.
        EXPECT_EQ(description["ErrorStatus"].toInteger(-1), 0);
        EXPECT_EQ(description["BindingCount"].toInteger(), 1);
        EXPECT_EQ(description["OID"].toString(), "1.3.6.1.2.1.1.1.0");
        EXPECT_EQ(description["ValueType"].toInteger(), SNMPOctetString);
        EXPECT_EQ(description["Value"], text("NORVO NV-Sim 500"));

        // The hrDevice index is the OID's last arc.
        auto device = controller->getMIBData(request("1.3.6.1.2.1.25.3.2.1.3", SNMPGetRequest, 1));
        EXPECT_EQ(device["Value"], text("NV-Sim 500 printer"));
        auto pages = controller->getMIBData(request("1.3.6.1.2.1.43.10.2.1.4.1.1"));
        EXPECT_EQ(pages["ValueType"].toInteger(), SNMPCounter);
        // 4,000,000,000 does not fit a signed 32-bit integer, so the counter has to be read
        // unsigned.
        EXPECT_EQ(pages["Value"].toUnsigned(), 4000000000u);
        auto level = controller->getMIBData(request("1.3.6.1.2.1.43.11.1.1.9.1.1"));
        // Negative integers keep their sign, unlike the counter above.
        EXPECT_EQ(level["Value"].toInteger(), -2);
        // No row starts with this OID, so GetNext goes on to the next one the agent holds.
        auto next = controller->getMIBData(request("1.3.6.1.2.1.1.4", SNMPGetNextRequest));
        EXPECT_EQ(next["OID"].toString(), "1.3.6.1.2.1.1.5.0");
        EXPECT_EQ(next["Value"], text("office"));

        auto missing = controller->getMIBData(request("1.3.6.1.2.1.1.4.0"));
        // Status 2 is noSuchName, and the error index counts bindings from 1. With an error the
        // binding is left out, so OID is absent.
        EXPECT_EQ(missing["ErrorStatus"].toInteger(), 2);
        EXPECT_EQ(missing["ErrorIndex"].toInteger(), 1);
        EXPECT_FALSE(missing.contains("OID"));

        // The write community of the settings opens the agent to a set.
        auto set = controller->getMIBData(request("1.3.6.1.2.1.1.5.0", SNMPSetRequest));
        EXPECT_EQ(set["ErrorStatus"].toInteger(-1), 0);
        // The request carries no value, and the binding in the answer is Null although the status
        // reports success.
        EXPECT_EQ(set["ValueType"].toInteger(), SNMPNull);
    }
}

TEST(SNMPSimulatedPrinter, MIBControllerSendsSeveralBindingsAsOneMessage)
{
    ReachwellSandbox sandbox;
    PrinterSimulator printer(fixture("network"));
    auto controller = QBMIBAccessController::initWithPrinterAddress(printer.address());
    ASSERT_TRUE(controller);
    // Asked against OID order, .7.0 before .5.0. The results must follow the order of the requests
    // and not that of the MIB.
    auto requests = platform::Value::array({ request("1.3.6.1.2.1.1.7.0"), request("1.3.6.1.2.1.1.5.0") });

    auto multi = controller->getMultiMIBData(requests);
    EXPECT_EQ(multi["BindingCount"].toInteger(), 2);
    ASSERT_EQ(multi["MultiData"].size(), 2u);
    EXPECT_EQ(multi["MultiData"].at(0)["Value"].toInteger(), 72);
    EXPECT_EQ(multi["MultiData"].at(1)["Value"], text("office"));

    // The second OID is the one the agent stays silent on. Here one failure costs a single entry,
    // whereas in the multi call all bindings share one message.
    auto list = controller->getMIBDataList(platform::Value::array({ request("1.3.6.1.2.1.1.7.0"), request("1.3.6.1.2.1.1.3.0") }));
    ASSERT_EQ(list.size(), 1u) << "the unanswered request is left out";
    EXPECT_EQ(list.at(0)["OID"].toString(), "1.3.6.1.2.1.1.7.0");
}

TEST(SNMPSimulatedPrinter, MIBControllerRefusesMalformedAnswers)
{
    ReachwellSandbox sandbox;
    // Each row fails at another point: cut data, a length one above 1,024, a value type that is
    // not accepted, silence, and a 1,100-byte value that cannot fit the 512-byte buffer.
    struct Case {
        const char* name;
        const char* oid;
    } cases[] = {
        { "reply cut short", "1.3.6.1.2.1.43.11.1.1.9.1.2" },
        { "value length of 1,025", "1.3.6.1.2.1.43.11.1.1.9.1.3" },
        { "boolean value", "1.3.6.1.2.1.43.11.1.1.9.1.4" },
        { "no answer", "1.3.6.1.2.1.1.3.0" },
        { "reply longer than the 512-byte buffer", "1.3.6.1.2.1.1.6.0" },
    };
    for (const char* kind : { "network", "usb" }) {
        PrinterSimulator printer(fixture(kind));
        // One controller serves all the rows of a transport, so a bad answer that left bytes or
        // state behind would disturb the rows after it.
        auto controller = QBMIBAccessController::initWithPrinterAddress(printer.address());
        ASSERT_TRUE(controller);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.name);
            EXPECT_TRUE(controller->getMIBData(request(c.oid)).isNull());
            // The first OID is good, yet the result is null: one bad binding spoils the whole
            // message, and no partial result is returned.
            EXPECT_TRUE(controller->getMultiMIBData(platform::Value::array({ request("1.3.6.1.2.1.1.5.0"), request(c.oid) })).isNull());
        }
        // The connection is still good after the bad answers.
        EXPECT_EQ(controller->getMIBData(request("1.3.6.1.2.1.1.5.0"))["Value"], text("office")) << kind;
    }
}

TEST(SNMPSimulatedPrinter, ExtensionControllerReadsTheScannerFirmwareVersion)
{
    ReachwellSandbox sandbox;
    PrinterSimulator printer(fixture("network"));
    auto extension = QBExtensionAccessController::initWithIPAddress(printer.endpoint());
    ASSERT_TRUE(extension);

    bool found = false;
    // An index counted from zero: Firmware is the third label, so 2, and the version is then read
    // from the third row of the value column.
    EXPECT_EQ(extension->indexOfFirmwareUpdateInfo(&found), 2u);
    EXPECT_TRUE(found);
    EXPECT_EQ(extension->scannerFirmwareVersion(), "3.10");

    // With no kind given the controller tries GetNext first, so a name without a row gives the
    // next one, 1.3.6.1.2.1.1.5.0.
    auto reply = extension->actionSendWithOID("1.3.6.1.2.1.1.4");
    EXPECT_EQ(reply["Request OID"].toString(), "1.3.6.1.2.1.1.4");
    EXPECT_EQ(reply["Reply OID"].toString(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(reply["Version"].toInteger(-1), 0);
    EXPECT_EQ(reply["PDUType"].toString(), "GetResponce");
    EXPECT_EQ(reply["ErrorStatus"].toString(), "noError(0)");
    EXPECT_EQ(reply["BindingCount"].toInteger(), 1);
    EXPECT_GT(reply["RequestID"].toInteger(), 0);
    EXPECT_EQ(reply["ValueType"].toString(), "OctetString");
    EXPECT_EQ(reply["ValueLen"].toInteger(), 6);
    EXPECT_EQ(reply["ValueString"].toString(), "office");

    // An integer comes as its content bytes.
    auto services = extension->actionSendWithOID("1.3.6.1.2.1.1.7.0", SNMPGetRequest, 0);
    EXPECT_EQ(services["ValueType"].toString(), "Integer");
    // The value 72 is encoded as the single byte 0x48, which shown as text is H. Callers that want
    // the number have to convert the byte themselves.
    EXPECT_EQ(services["ValueString"].toString(), "H");
    // Past the last OID GetNext answers noSuchName, with the asked OID.
    auto end = extension->actionSendWithOID(firmwareValues + ".3");
    EXPECT_EQ(end["ErrorStatus"].toString(), "noSuchName(2)");
    EXPECT_EQ(end["ValueType"].toString(), "Null");
}

TEST(SNMPSimulatedPrinter, ExtensionControllerRefusesAValueItsPacketDoesNotHold)
{
    ReachwellSandbox sandbox;
    PrinterSimulator printer(fixture("network"));
    auto extension = QBExtensionAccessController::initWithIPAddress(printer.endpoint());
    ASSERT_TRUE(extension);
    // The plug-in keeps the first 1,024 bytes of the long value and reports its whole length.
    EXPECT_TRUE(extension->actionSendWithOID("1.3.6.1.2.1.1.6.0", SNMPGetRequest, 0).isNull());
    // GetNext from the OID before it lands on it, so the GetRequest that follows answers.
    auto fallback = extension->actionSendWithOID("1.3.6.1.2.1.1.5.0");
    // The reply OID equals the asked one. GetNext alone could not give that, so it proves that the
    // second attempt answered.
    EXPECT_EQ(fallback["Reply OID"].toString(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(fallback["ValueString"].toString(), "office");
    // Malformed messages from the agent never reach the controller as a packet.
    EXPECT_TRUE(extension->actionSendWithOID("1.3.6.1.2.1.43.11.1.1.9.1.3", SNMPGetRequest, 0).isNull());
    // The agent stays silent on this OID. The caller sees the same null as for a malformed
    // message.
    EXPECT_TRUE(extension->actionSendWithOID("1.3.6.1.2.1.1.3.0", SNMPGetRequest, 0).isNull());
}

TEST(SNMPSimulatedPrinter, ExtensionSendHonoursItsChecks)
{
    ReachwellSandbox sandbox;
    PrinterSimulator printer(fixture("network"));
    auto handler = QBVEKExtensionHandler::initWithPath(QBVEKPluginAccess::vekPath());
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->open(printer.endpoint()), 0);
    auto send = [&](std::uint32_t kind, const std::string& oid, int hrDevice, bool checkStatus, bool checkIDAndOID) {
        // Starts as a string, so isData() later tells a packet that was written from one that was
        // left alone.
        platform::Value pack = platform::Value::string("untouched");
        // The 2 is the number of tries, which the row for the silent OID relies on.
        int result = handler->send(static_cast<int>(kind), oid, hrDevice, 2, 100, {}, checkStatus, checkIDAndOID, &pack);
        return std::pair { result, pack };
    };

    // Both checks are on. The reply names the OID with the device arc added, so the comparison has
    // to use 1.3.6.1.2.1.25.3.2.1.3.1 and not the text passed in.
    auto [found, packet] = send(SNMPGetRequest, "1.3.6.1.2.1.25.3.2.1.3", 1, true, true);
    ASSERT_EQ(found, 0);
    ASSERT_TRUE(packet.isData());
    VEKReplyPacketHeader header;
    // The size is tested before the copy, since the copy reads a whole header. Copying into a
    // structure also avoids reading the bytes through a pointer of another type.
    ASSERT_GE(packet.asData().size(), sizeof header);
    std::memcpy(&header, packet.asData().data(), sizeof header);
    EXPECT_STREQ(header.community, "public");
    EXPECT_EQ(header.pduType, SNMPGetResponse);
    // The second argument is just the label for Request OID; the reply OID is taken from the
    // packet.
    auto reply = QBExtensionAccessController::dictionaryWithReplyPacket(packet, "asked");
    EXPECT_EQ(reply["Reply OID"].toString(), "1.3.6.1.2.1.25.3.2.1.3.1");

    struct Case {
        const char* name;
        std::uint32_t kind;
        const char* oid;
        // Decides what an error answer means. The same noSuchName reply gives 0 and a packet when
        // this is false, and -1 without one when it is true.
        bool checkStatus;
        int result;
    } cases[] = {
        { "noSuchName unchecked", SNMPGetRequest, "1.3.6.1.2.1.1.4.0", false, 0 },
        { "noSuchName checked", SNMPGetRequest, "1.3.6.1.2.1.1.4.0", true, -1 },
        { "GetNext moves on to other OIDs", SNMPGetNextRequest, "1.3.6.1.2.1.1.4", true, 0 },
        { "an OID that is no OID", SNMPGetRequest, "1.3.x", false, -1 },
        { "a request kind that is no request", SNMPGetResponse, "1.3.6.1.2.1.1.5.0", false, -1 },
        { "no answer, tried twice", SNMPGetRequest, "1.3.6.1.2.1.1.3.0", false, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check of ID and OID stays on for all rows. The GetNext row still passes, so a reply
        // with another OID is accepted for that kind.
        auto [result, pack] = send(c.kind, c.oid, 0, c.checkStatus, true);
        EXPECT_EQ(result, c.result);
        // A packet is handed over exactly when the call returns 0; after a failure the caller's
        // value is unchanged.
        EXPECT_EQ(pack.isData(), c.result == 0);
    }

    handler->close();
    // This OID has a value and both checks are off, so the closed connection is the one reason
    // left for -1.
    EXPECT_EQ(send(SNMPGetRequest, "1.3.6.1.2.1.1.5.0", 0, false, false).first, -1);
}
