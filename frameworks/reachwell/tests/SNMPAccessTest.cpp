/*
 * Tests the two SNMP controllers against peers held in memory. One peer decodes and encodes whole
 * messages with MIBDataManager for QBMIBAccessController; the other answers single OIDs with a
 * hand-built reply record for QBExtensionAccessController. Both keep their values in maps ordered
 * by OID arcs, so a GetNext is a search for the next key. The controllers call the peers through
 * captured pointers or references, so a peer has to outlive its controller. The last test opens
 * both controllers through the plug-in instead.
 */
#include "PrinterSimulator.h"

#include <reachwell/MIBDataManager.h>
#include <reachwell/QBExtensionAccessController.h>
#include <reachwell/QBMIBAccessController.h>
#include <reachwell/QBReachwellSettings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A small agent: answers GetRequest and GetNextRequest from a table of OIDs to values.
class Agent {
public:
    // Keyed by arcs and not by text, because GetNext needs numeric order: arc 10 comes after arc
    // 9, while as text it would come before.
    std::map<SNMPOID, SNMPBindingRequest> table;
    bool isUSB = false;
    std::int32_t errorStatus = 0;
    // IDs of the requests that could be decoded, in order of arrival; commands below keeps the raw
    // bytes of all of them, framing included.
    std::vector<std::int32_t> requestIDs;
    std::vector<QBData> commands;

    void add(const std::string& oid, SNMPBindingRequest value)
    {
        SNMPOID arcs;
        MIBDataManager::snmpStrToOID(oid, 0, arcs);
        // The record carries its own OID, so the reply names the entry that was found. For GetNext
        // that differs from the OID that was asked.
        value.oid = oid;
        table[arcs] = value;
    }

    QBMIBAccessController::Exchange exchange()
    {
        return [this](const QBData& command) { return answer(command); };
    }

    std::optional<QBData> answer(const QBData& command)
    {
        commands.push_back(command);
        MIBDataManager request;
        const std::uint8_t* pdu = command.data();
        std::size_t length = command.size();
        if (isUSB) {
            // A USB command starts with m, b and the length of the rest, low byte first. A 40-byte
            // PDU has 28 00 there and makes 44 bytes in all. The size is tested first so that the
            // four header bytes can be read.
            if (command.size() < 4 || command[0] != 'm' || command[1] != 'b'
                || std::size_t(command[2] | command[3] << 8) != command.size() - 4)
                return std::nullopt;
            pdu += 4;
            length -= 4;
        }
        // The same flag goes to decode and encode, so request and reply take the form of the
        // transport being played.
        if (request.decode(pdu, length, isUSB) != 0)
            return std::nullopt;
        requestIDs.push_back(request.getRequestID());
        std::vector<SNMPBindingRequest> answers;
        for (std::size_t i = 0; i < request.getBindingCount(); ++i) {
            const auto& oid = request.getBinding(i)->oid;
            // upper_bound gives the first OID strictly after the one asked, which itself need not
            // be in the table: 1.3.6.1.2.1.1 leads to 1.3.6.1.2.1.1.5.0. Any other request needs
            // an exact match.
            auto it = request.getSNMPPack()->pduType == SNMPGetNextRequest ? table.upper_bound(oid) : table.find(oid);
            if (it != table.end())
                answers.push_back(it->second);
        }
        // When no binding matched, the reply repeats the first asked OID without a value. The
        // controller then reports SNMPNull with error status 0.
        if (answers.empty())
            answers.push_back({ .oid = MIBDataManager::oidText(request.getBinding(0)->oid) });
        MIBDataManager reply;
        reply.setPacketTableWithOIDs(request.getRequestID(), SNMPGetResponse, answers);
        QBData encoded;
        if (reply.encode(encoded, isUSB) != 0)
            return std::nullopt;
        // The record's error status is the third integer of the PDU.
        if (errorStatus)
            patchErrorStatus(encoded);
        if (!isUSB)
            return encoded;
        // A USB reply wraps the PDU in 21 bytes before it and 2 after it. With at least one byte
        // of PDU that makes 24, the shortest length the controller accepts. The 0xEE filling would
        // spoil the decoding if the controller cut at the wrong place.
        QBData framed(21, 0xEE);
        framed.insert(framed.end(), encoded.begin(), encoded.end());
        framed.push_back(0xEE);
        framed.push_back(0xEE);
        return framed;
    }

private:
    void patchErrorStatus(QBData& encoded)
    {
        auto* id = MIBDataManager_GetRequestID(encoded.data(), encoded.size(), isUSB);
        // The pointer stands on the length byte of the request ID. Adding 1 passes that byte,
        // id[0] passes the ID's content, and 2 passes the tag and length of the error status. With
        // the length byte at offset 20 and a one-byte ID, the status is at 20 + 1 + 1 + 2 = 24.
        std::size_t at = static_cast<std::size_t>(id - encoded.data()) + 1 + id[0] + 2;
        encoded[at] = static_cast<std::uint8_t>(errorStatus);
    }
};

// The request dictionary the MIB controller takes. A device index of 0 leaves the OID as written,
// while another value is added as its last arc.
platform::Value request(const std::string& oid, std::int64_t pduType = SNMPGetRequest, std::int64_t index = 0)
{
    return platform::Value::dictionary({ { "OID", platform::Value::string(oid) },
        { "PDUType", platform::Value::integer(pduType) }, { "DeviceIndex", platform::Value::integer(index) } });
}

} // namespace

TEST(QBMIBAccessController, RequestIDsWrapBelow32768AndSkipZero)
{
    EXPECT_EQ(QBMIBAccessController::nextRequestID(1), 2);
    EXPECT_EQ(QBMIBAccessController::nextRequestID(32766), 32767);
    EXPECT_EQ(QBMIBAccessController::nextRequestID(32767), 1);
    // 999,999 + 1 is 1,000,000, and 30 times 32,768 is 983,040, which leaves 16,960. The ID is
    // therefore reduced modulo 32,768, with a result of 0 replaced by 1, as the case before shows.
    EXPECT_EQ(QBMIBAccessController::nextRequestID(999'999), 16960);
}

TEST(QBMIBAccessController, ReadsOneValueOverEachTransport)
{
    for (bool usb : { false, true }) {
        SCOPED_TRACE(usb ? "USB" : "network");
        Agent agent;
        agent.isUSB = usb;
        agent.add("1.3.6.1.2.1.1.5.0", { .valueKind = SNMPOctetString, .bytes = { 'P', 'X' } });
        // Above 2,147,483,647, so the value survives only if it is kept unsigned from the encoder
        // to the result.
        agent.add("1.3.6.1.2.1.25.3.2.1.3.1", { .valueKind = SNMPCounter, .unsignedNumber = 4000000000u });
        // Starts at the last ID before the wrap. The first request then goes out as 1, and the
        // four requests below use 1 to 4.
        QBMIBAccessController controller(agent.exchange(), usb, 32767);

        auto name = controller.getMIBData(request("1.3.6.1.2.1.1.5.0"));
        ASSERT_TRUE(name.isDictionary());
        EXPECT_EQ(name["ErrorStatus"].toInteger(-1), 0);
        EXPECT_EQ(name["BindingCount"].toInteger(), 1);
        EXPECT_EQ(name["OID"].toString(), "1.3.6.1.2.1.1.5.0");
        EXPECT_EQ(name["ValueType"].toInteger(), SNMPOctetString);
        EXPECT_EQ(name["Value"], platform::Value::data(QBData { 'P', 'X' }));

        // Index 1 completes the column OID to the row 1.3.6.1.2.1.25.3.2.1.3.1, the one in the
        // table.
        auto counter = controller.getMIBData(request("1.3.6.1.2.1.25.3.2.1.3", SNMPGetRequest, 1));
        EXPECT_EQ(counter["Value"].toUnsigned(), 4000000000u);
        auto next = controller.getMIBData(request("1.3.6.1.2.1.1", SNMPGetNextRequest));
        EXPECT_EQ(next["OID"].toString(), "1.3.6.1.2.1.1.5.0");
        auto missing = controller.getMIBData(request("1.3.6.1.9"));
        EXPECT_EQ(missing["ValueType"].toInteger(), SNMPNull);
        EXPECT_FALSE(missing.contains("Value"));

        EXPECT_EQ(agent.requestIDs, (std::vector<std::int32_t> { 1, 2, 3, 4 }));
        if (usb) {
            // The first byte shows the form sent: the m of the USB frame, or 0x30, the SEQUENCE
            // tag that opens a whole SNMP message.
            EXPECT_EQ(agent.commands[0][0], 'm');
        } else {
            EXPECT_EQ(agent.commands[0][0], 0x30);
        }
    }
}

TEST(QBMIBAccessController, ErrorStatusLeavesTheBindingsOut)
{
    Agent agent;
    agent.errorStatus = 2;
    agent.add("1.3.6.1.2.1.1.5.0", { .valueKind = SNMPInteger, .number = 5 });
    QBMIBAccessController controller(agent.exchange(), false, 1);
    // The agent still encodes the value 5 in this reply. The controller has to drop it because the
    // status is not zero.
    auto result = controller.getMIBData(request("1.3.6.1.2.1.1.5.0"));
    EXPECT_EQ(result["ErrorStatus"].toInteger(), 2);
    EXPECT_FALSE(result.contains("OID"));
    EXPECT_FALSE(result.contains("Value"));
}

TEST(QBMIBAccessController, SeveralBindingsInOneMessage)
{
    Agent agent;
    agent.add("1.3.6.1.2.1.1.1.0", { .valueKind = SNMPOctetString, .bytes = { 'a' } });
    agent.add("1.3.6.1.2.1.1.3.0", { .valueKind = SNMPTimeTicks, .unsignedNumber = 77 });
    QBMIBAccessController controller(agent.exchange(), false, 10);
    auto requests = platform::Value::array({ request("1.3.6.1.2.1.1.1.0"), request("1.3.6.1.2.1.1.3.0") });

    // The multi call returns one dictionary for the whole message, with the bindings under
    // MultiData. The list call returns a plain array of results.
    auto multi = controller.getMultiMIBData(requests);
    ASSERT_TRUE(multi["MultiData"].isArray());
    ASSERT_EQ(multi["MultiData"].size(), 2u);
    EXPECT_EQ(multi["MultiData"][1]["Value"].toInteger(), 77);
    EXPECT_EQ(multi["BindingCount"].toInteger(), 2);

    auto list = controller.getMIBDataList(requests);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0)["Value"], platform::Value::data(QBData { 'a' }));
    // The OID is one the agent can answer, so the null comes from the count: a multi request needs
    // more than one entry.
    EXPECT_TRUE(controller.getMultiMIBData(platform::Value::array({ request("1.3.6.1.2.1.1.1.0") })).isNull());
}

TEST(QBMIBAccessController, BadRepliesGiveNothing)
{
    struct Case {
        const char* name;
        bool usb;
        // The garbage row is a SEQUENCE that announces five bytes and holds one. The USB row is
        // one byte below the 24 that its framing and a PDU need.
        std::optional<QBData> reply;
    } cases[] = {
        { "no reply", false, std::nullopt },
        { "garbage", false, QBData { 0x30, 0x05, 0x01 } },
        { "USB reply shorter than 24 bytes", true, QBData(23, 0) },
        { "oversized reply", false, QBData(2000, 0x30) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBMIBAccessController controller([&](const QBData&) { return c.reply; }, c.usb, 1);
        EXPECT_TRUE(controller.getMIBData(request("1.3.6.1")).isNull());
        // A list in which no request succeeds is null, not an empty array.
        EXPECT_TRUE(controller.getMIBDataList(platform::Value::array({ request("1.3.6.1") })).isNull());
    }
    QBMIBAccessController controller([](const QBData&) { return QBData(); }, false, 1);
    EXPECT_TRUE(controller.getMIBData(request("not an oid")).isNull());
}

namespace {

// The plug-in's reply record with one binding after the header.
platform::Value replyPacket(const std::string& oid, const std::string& value, std::uint32_t kind = SNMPOctetString)
{
    // A 288-byte header, a binding with 2,072 fixed bytes, then the value. All starts as zero, so
    // fields not set below, among them the error status, read as zero.
    QBData packet(288 + 2072 + value.size(), 0);
    // Copies words in the byte order of the host, because the record is a structure in memory and
    // not a wire format.
    auto put32 = [&](std::size_t at, std::uint32_t word) { std::memcpy(packet.data() + at, &word, 4); };
    put32(260, SNMPGetResponse);
    put32(264, 42);
    put32(276, 1);
    // The header stores where its first binding begins, as a 64-bit offset from the start of the
    // packet.
    std::uint64_t first = 288;
    std::memcpy(packet.data() + 280, &first, 8);
    SNMPOID arcs;
    MIBDataManager::snmpStrToOID(oid, 0, arcs);
    // The arc count comes first and the arcs follow in 4 bytes each, so the third arc is at 288 +
    // 4 + 8 = 300. The offset of the OID's text, at 288 + 2056, stays zero, and the controller
    // forms the reply OID from the arcs.
    put32(288, static_cast<std::uint32_t>(arcs.size()));
    for (std::size_t i = 0; i < arcs.size(); ++i)
        put32(288 + 4 + 4 * i, arcs[i]);
    put32(288 + 2064, kind);
    put32(288 + 2068, static_cast<std::uint32_t>(value.size()));
    std::memcpy(packet.data() + 288 + 2072, value.data(), value.size());
    return platform::Value::data(packet);
}

// A scanner's private MIB walked with GetNext over the plug-in.
struct ScannerMIB {
    std::map<SNMPOID, std::string> table;
    std::vector<std::pair<std::uint32_t, std::string>> sent;
    // When false, GetNext finds nothing while GetRequest still works, which forces the controller
    // onto its second attempt.
    bool answerGetNext = true;

    void add(const std::string& oid, const std::string& value)
    {
        SNMPOID arcs;
        MIBDataManager::snmpStrToOID(oid, 0, arcs);
        table[arcs] = value;
    }

    QBExtensionAccessController::Sender sender()
    {
        return [this](std::uint32_t pduType, const std::string& oid, int) {
            sent.emplace_back(pduType, oid);
            SNMPOID arcs;
            MIBDataManager::snmpStrToOID(oid, 0, arcs);
            // GetNext searches for the next key and the other kinds for the exact one. A miss
            // returns a null value, which the controller takes as no reply.
            auto it = pduType == SNMPGetNextRequest ? (answerGetNext ? table.upper_bound(arcs) : table.end()) : table.find(arcs);
            if (it == table.end())
                return platform::Value();
            return replyPacket(MIBDataManager::oidText(it->first), it->second);
        };
    }
};

} // namespace

TEST(QBExtensionAccessController, ReplyPacketBecomesADictionary)
{
    // The single byte 0xE9 becomes the UTF-8 pair C3 A9 in ValueString. ValueLen still counts the
    // two raw bytes.
    auto reply = QBExtensionAccessController::dictionaryWithReplyPacket(replyPacket("1.3.6.1.2.1.1.5.0", "A\xE9"), "1.3.6.1.2.1.1.5");
    // The request OID is the text the caller passed in, while the reply OID comes from the packet,
    // so the two may differ.
    EXPECT_EQ(reply["Request OID"].toString(), "1.3.6.1.2.1.1.5");
    EXPECT_EQ(reply["Reply OID"].toString(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(reply["PDUType"].toString(), "GetResponce");
    EXPECT_EQ(reply["ErrorStatus"].toString(), "noError(0)");
    EXPECT_EQ(reply["RequestID"].toInteger(), 42);
    EXPECT_EQ(reply["ValueType"].toString(), "OctetString");
    EXPECT_EQ(reply["ValueLen"].toInteger(), 2);
    EXPECT_EQ(reply["ValueString"].toString(), "A\xC3\xA9");

    // Codes without a name are shown as hex without leading zeros, so 6 becomes 0x6.
    EXPECT_EQ(QBExtensionAccessController::pduTypeName(0xA5), "0xA5");
    EXPECT_EQ(QBExtensionAccessController::errorStatusName(6), "0x6");
    EXPECT_EQ(QBExtensionAccessController::valueTypeName(0x41), "0x41");
}

TEST(QBExtensionAccessController, MalformedPacketsCountAsNoReply)
{
    auto good = replyPacket("1.3.6.1", "abc").asData();
    // Overwrites one field in a copy, leaving the good packet intact for the next row. The good
    // packet has 288 + 2072 + 3 = 2363 bytes. A value length of 4 is thus one byte too many, 600
    // arcs would run over the fields behind them, and text at the last byte finds a c and no
    // terminating zero.
    auto withWord = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        auto bytes = good;
        std::memcpy(bytes.data() + at, &value, width);
        return platform::Value::data(bytes);
    };
    struct Case {
        const char* name;
        platform::Value packet;
    } cases[] = {
        { "not data", platform::Value::string("x") },
        { "header cut short", platform::Value::data(QBData(good.begin(), good.begin() + 200)) },
        { "no binding", withWord(280, 0, 8) },
        { "binding past the packet", withWord(280, good.size(), 8) },
        { "value longer than the packet", withWord(288 + 2068, 4, 4) },
        { "too many arcs", withWord(288, 600, 4) },
        { "OID text past the packet", withWord(288 + 2056, good.size() + 5, 8) },
        { "OID text without its end", withWord(288 + 2056, good.size() - 1, 8) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QBExtensionAccessController::dictionaryWithReplyPacket(c.packet, "1.3").isNull());
    }
}

TEST(QBExtensionAccessController, ScannerFirmwareVersionFromTheFirmwareRow)
{
    ScannerMIB mib;
    auto table = QBExtensionAccessController::firmwareTableOID();
    auto values = QBExtensionAccessController::firmwareValueOID();
    EXPECT_EQ(table, "1.3.6.1.4.1." + std::to_string(QBReachwellSettings::defaultEnterpriseNumber) + ".1.1.3.1.21.1.1.2");
    mib.add(table + ".1", "Main");
    mib.add(table + ".2", "Network");
    // The label's row picks the value's row. Firmware is the third label, so its index counted
    // from zero is 2 and the version is the third value, 3.10. The fourth value has no label and
    // shows that the last row is not simply taken.
    mib.add(table + ".3", "Firmware");
    mib.add(values + ".1", "1.00");
    mib.add(values + ".2", "2.00");
    mib.add(values + ".3", "3.10");
    mib.add(values + ".4", "4.00");
    QBExtensionAccessController controller(mib.sender());

    bool found = false;
    EXPECT_EQ(controller.indexOfFirmwareUpdateInfo(&found), 2u);
    EXPECT_TRUE(found);
    EXPECT_EQ(controller.scannerFirmwareVersion(), "3.10");
    EXPECT_EQ(controller.stringValueAtIndex(0, values), "1.00");
    // This label is the last row of its column, so the next OID is the first row of the value
    // column.
    EXPECT_EQ(controller.valueStringForOIDString(table + ".3"), "1.00"); // GetNext leaves the row
}

TEST(QBExtensionAccessController, WalkEndsOutsideTheTable)
{
    ScannerMIB mib;
    auto table = QBExtensionAccessController::firmwareTableOID();
    mib.add(table + ".1", "Main");
    mib.add(QBExtensionAccessController::firmwareValueOID() + ".1", "Firmware"); // next column, not this table
    QBExtensionAccessController controller(mib.sender());
    // Starts as true, so the call has to write false itself when the walk ends without a match.
    bool found = true;
    controller.indexOfFirmwareUpdateInfo(&found);
    EXPECT_FALSE(found);
    EXPECT_EQ(controller.scannerFirmwareVersion(), std::nullopt);
}

TEST(QBExtensionAccessController, WalkEndsWhenThePeerRepeatsItself)
{
    auto table = QBExtensionAccessController::firmwareTableOID();
    std::size_t calls = 0;
    // Answers each GetNext with the same OID. The second reply does not move forward, so the walk
    // must stop after two calls or it would go on for ever.
    QBExtensionAccessController controller([&](std::uint32_t, const std::string&, int) {
        ++calls;
        return replyPacket(table + ".1", "Main");
    });
    bool found = true;
    controller.indexOfFirmwareUpdateInfo(&found);
    EXPECT_FALSE(found);
    EXPECT_EQ(calls, 2u);
}

TEST(QBExtensionAccessController, GetRequestWhenGetNextGivesNothing)
{
    ScannerMIB mib;
    mib.answerGetNext = false;
    mib.add("1.3.6.1.2.1.1.5.0", "name");
    QBExtensionAccessController controller(mib.sender());
    EXPECT_EQ(controller.valueStringForOIDString("1.3.6.1.2.1.1.5.0"), "name");
    // One lookup makes two sends: GetNext first, then GetRequest for the same OID. The unknown OID
    // below goes through both and still yields nothing.
    ASSERT_EQ(mib.sent.size(), 2u);
    EXPECT_EQ(mib.sent[0].first, SNMPGetNextRequest);
    EXPECT_EQ(mib.sent[1].first, SNMPGetRequest);
    EXPECT_EQ(controller.valueStringForOIDString("1.3.6.1.2.1.1.6.0"), std::nullopt);
}

// Through the stand-in plug-in with a printer whose fixture has no SNMP agent: connections and
// sessions open, and nothing answers.
TEST(SNMPThroughThePlugIn, ControllersOpenAndAnswerNothing)
{
    PrinterSimulator usbPrinter("usb-printer.json");
    PrinterSimulator networkPrinter("network-printer.json");
    ReachwellSandbox sandbox;
    sandbox.setDevices({ &usbPrinter, &networkPrinter });

    for (auto* printer : { &usbPrinter, &networkPrinter }) {
        auto controller = QBMIBAccessController::initWithPrinterAddress(printer->address());
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->isUSB(), printer == &usbPrinter);
        // Zero is not a valid ID, so a new controller has to start above it.
        EXPECT_GT(controller->requestID(), 0);
        EXPECT_TRUE(controller->getMIBData(request("1.3.6.1.2.1.1.5.0")).isNull());
    }
    EXPECT_FALSE(QBMIBAccessController::initWithPrinterAddress({}));

    auto extension = QBExtensionAccessController::initWithIPAddress("127.0.0.1");
    ASSERT_TRUE(extension);
    // Opening does not need an agent to answer. Its absence shows at the first lookup, as an empty
    // result.
    EXPECT_EQ(extension->scannerFirmwareVersion(), std::nullopt);
    EXPECT_FALSE(QBExtensionAccessController::initWithIPAddress(""));
}
