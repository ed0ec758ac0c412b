/*
 * Checks the SNMP message encoding and the agent that answers from a fixture's table of values.
 * Requests are built as SNMPMessage objects, encoded, given to the agent, and the reply is decoded
 * again, so most tests use encoder and decoder together; byte literals pin down the encoding by
 * itself. The agent keeps state, since a value written by a set request is what later reads
 * return. Faults belong to single OIDs and spoil or suppress only the replies that concern them.
 */
#include "SNMPAgent.h"

#include <platform/core/Json.h>

#include <gtest/gtest.h>

using namespace printersim;
using namespace vekwire;

namespace {

// Returns null after a refused fixture, and a fixture may also validly yield a null agent, so
// callers assert the pointer before they use it.
std::unique_ptr<SNMPAgent> agentOf(const std::string& json)
{
    auto value = platform::Json::parse(json);
    EXPECT_TRUE(value) << json;
    auto agent = SNMPAgent::fromFixture(value.value());
    EXPECT_TRUE(agent) << (agent ? "" : agent.error().describe());
    return agent ? std::move(agent.value()) : nullptr;
}

const char* const table = R"({ "snmp": { "values": {
    "1.3.6.1.2.1.1.5.0": "NV-Sim 500",
    "1.3.6.1.2.1.1.3.0": { "timeticks": 4000000000 },
    "1.3.6.1.2.1.1.7.0": { "integer": -1 },
    "1.3.6.1.2.1.1.9.0": { "hex": "00ff" },
    "1.3.6.1.2.1.2.1.0": { "integer": 5 } },
  "faults": { "1.3.6.1.2.1.1.7.0": "boolean", "1.3.6.1.2.1.1.9.0": "long-length",
              "1.3.6.1.2.1.2.1.0": "truncated", "1.3.6.1.2.1.1.3.0": "silent" } } })";

// Bindings carry null values, as a read request needs; a set request replaces them afterwards.
// Each OID must parse, since the result is dereferenced unchecked.
SNMPMessage request(std::uint8_t pduType, std::vector<std::string> oids, std::string community = "public")
{
    SNMPMessage message;
    message.pduType = pduType;
    message.community = std::move(community);
    message.requestID = 77;
    for (const auto& oid : oids)
        message.bindings.push_back(SNMPBinding::null(*parseOID(oid)));
    return message;
}

// An empty result means either that the agent stayed silent or that its reply did not decode.
// Tests that must tell these apart call answer directly.
std::optional<SNMPMessage> ask(SNMPAgent& agent, const SNMPMessage& message)
{
    auto reply = agent.answer(encodeMessage(message));
    if (!reply)
        return std::nullopt;
    return decodeMessage(*reply);
}

} // namespace

TEST(SNMPMessage, EncodesAsBERWants)
{
    // The first two arcs share one byte: 1 * 40 + 3 = 43 = 0x2B.
    EXPECT_EQ(encodeTLV(TagObjectIdentifier, oidContent(*parseOID("1.3.6.1"))), std::string("\x06\x03\x2B\x06\x01", 5));
    // Arcs above 127 are split into groups of 7 bits: 200 = 1 * 128 + 72 gives 81 48, the top bit
    // marking that more follows.
    EXPECT_EQ(oidContent(*parseOID("1.3.200")), std::string("\x2B\x81\x48", 3));
    // 200 is 0xC8, whose top bit would make it negative, so a zero byte goes in front. The
    // unsigned 4000000000 below needs one for the same reason.
    EXPECT_EQ(encodeTLV(TagInteger, integerContent(200)), std::string("\x02\x02\x00\xC8", 4));
    EXPECT_EQ(encodeTLV(TagInteger, integerContent(-1)), std::string("\x02\x01\xFF", 3));
    EXPECT_EQ(unsignedContent(4000000000u), std::string("\x00\xEE\x6B\x28\x00", 5));
    // A length above 127 takes the long form: 0x81 says that one length byte follows, here 0xC8 =
    // 200.
    EXPECT_EQ(encodeTLV(TagOctetString, std::string(200, 'x')).substr(0, 3), std::string("\x04\x81\xC8", 3));
    // A single arc cannot fill the shared first byte, a first arc may be at most 2, and the last
    // text exceeds 32 bits.
    for (const char* bad : { "", "1", "1..3", "1.3.", "1.3 .6", "a.b", "3.1", "1.3.99999999999" })
        EXPECT_FALSE(parseOID(bad)) << bad;
}

TEST(SNMPMessage, DecodingRefusesWhatRunsPastItsInput)
{
    auto good = encodeMessage(request(GetRequest, { "1.3.6.1.2.1.1.5.0" }));
    ASSERT_TRUE(decodeMessage(good));
    EXPECT_FALSE(decodeMessage(good.substr(0, good.size() - 1)));
    EXPECT_FALSE(decodeMessage(good + "x"));
    EXPECT_FALSE(decodeMessage(std::string("\x30\x84\x00\x00\x00\x01\x00", 7)));
    // The header claims 0x0401 = 1025 bytes of content, and none follow.
    EXPECT_FALSE(decodeMessage(std::string("\x30\x82\x04\x01", 4)));
    EXPECT_FALSE(decodeMessage({}));
}

TEST(SNMPAgent, AnswersGetAndGetNextFromTheTable)
{
    auto agent = agentOf(table);
    ASSERT_TRUE(agent);
    auto name = ask(*agent, request(GetRequest, { "1.3.6.1.2.1.1.5.0" }));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->pduType, GetResponse);
    EXPECT_EQ(name->requestID, 77);
    ASSERT_EQ(name->bindings.size(), 1u);
    EXPECT_EQ(name->bindings[0].kind, TagOctetString);
    EXPECT_EQ(name->bindings[0].content, "NV-Sim 500");

    // The OID asked for need not exist: the answer is the first entry after it in OID order.
    auto next = ask(*agent, request(GetNextRequest, { "1.3.6.1.2.1.1.4" }));
    ASSERT_TRUE(next);
    EXPECT_EQ(oidText(next->bindings.at(0).oid), "1.3.6.1.2.1.1.5.0");

    auto missing = ask(*agent, request(GetRequest, { "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0" }));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->errorStatus, NoSuchName);
    // The index counts from 1 and names the second binding, the one that is missing; both bindings
    // still come back.
    EXPECT_EQ(missing->errorIndex, 2);
    EXPECT_EQ(missing->bindings.size(), 2u);
    // This OID sorts after the table's last entry, so there is no next value to give.
    auto past = ask(*agent, request(GetNextRequest, { "1.3.6.1.2.1.3" }));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->errorStatus, NoSuchName);
}

TEST(SNMPAgent, CommunitiesGateReadsAndWrites)
{
    auto agent = agentOf(table);
    ASSERT_TRUE(agent);
    // A wrong community gets no reply at all, not an error status.
    EXPECT_FALSE(ask(*agent, request(GetRequest, { "1.3.6.1.2.1.1.5.0" }, "private")));
    auto set = request(SetRequest, { "1.3.6.1.2.1.1.5.0" });
    set.bindings[0] = { *parseOID("1.3.6.1.2.1.1.5.0"), TagOctetString, "renamed", std::nullopt };
    EXPECT_FALSE(ask(*agent, set)); // the read community may not write
    // The fixture names no communities, so the agent accepts this one for writing by default.
    set.community = "qimra";
    auto written = ask(*agent, set);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->errorStatus, NoError);
    EXPECT_EQ(ask(*agent, request(GetRequest, { "1.3.6.1.2.1.1.5.0" }))->bindings.at(0).content, "renamed");
}

TEST(SNMPAgent, FaultsOfTheFixture)
{
    auto agent = agentOf(table);
    ASSERT_TRUE(agent);
    // Called directly, so that an empty result can only mean silence and not a reply that failed
    // to decode.
    EXPECT_FALSE(agent->answer(encodeMessage(request(GetRequest, { "1.3.6.1.2.1.1.3.0" }))));

    auto boolean = ask(*agent, request(GetRequest, { "1.3.6.1.2.1.1.7.0" }));
    ASSERT_TRUE(boolean);
    EXPECT_EQ(boolean->bindings.at(0).kind, TagBoolean);

    auto longLength = agent->answer(encodeMessage(request(GetRequest, { "1.3.6.1.2.1.1.9.0" })));
    ASSERT_TRUE(longLength);
    // The value's header claims 0x0401 = 1025 bytes while only the two bytes 00 FF follow, which
    // is why decoding must fail.
    EXPECT_NE(longLength->find(std::string("\x04\x82\x04\x01\x00\xFF", 6)), std::string::npos);
    EXPECT_FALSE(decodeMessage(*longLength));

    // GetNext lands on the truncated value: the fault follows the OID answered.
    auto truncated = agent->answer(encodeMessage(request(GetNextRequest, { "1.3.6.1.2.1.1.9.0" })));
    ASSERT_TRUE(truncated);
    EXPECT_FALSE(decodeMessage(*truncated));
}

TEST(SNMPAgent, USBFramesCarryThePDUAlone)
{
    auto agent = agentOf(table);
    ASSERT_TRUE(agent);
    auto pdu = encodePDU(request(GetRequest, { "1.3.6.1.2.1.1.5.0" }));
    std::string command = "mb";
    // The length is two bytes, low byte first, and counts the PDU alone. The high byte is fixed at
    // zero, so the PDU must stay below 256 bytes.
    command.push_back(static_cast<char>(pdu.size()));
    command.push_back('\0');
    command += pdu;
    ASSERT_TRUE(SNMPAgent::isUSBCommand(command));
    auto reply = agent->answerUSB(command);
    ASSERT_TRUE(reply);
    ASSERT_GT(reply->size(), 23u);
    EXPECT_EQ(reply->substr(0, 2), "mb");
    // Unlike in the command, the reply's length covers the whole frame.
    EXPECT_EQ(static_cast<std::uint8_t>((*reply)[2]) | static_cast<std::uint8_t>((*reply)[3]) << 8, reply->size());
    // The PDU sits between 21 bytes in front and 2 behind, hence the 23 taken off the size.
    auto decoded = decodePDU(reply->substr(21, reply->size() - 23));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->bindings.at(0).content, "NV-Sim 500");

    // With one byte missing, the stated length no longer matches the data, so it is not taken for
    // a complete command.
    EXPECT_FALSE(SNMPAgent::isUSBCommand(command.substr(0, command.size() - 1)));
    EXPECT_FALSE(SNMPAgent::isUSBCommand("cd\x00\x00"));
}

TEST(SNMPAgent, FixturesItCannotRead)
{
    auto none = SNMPAgent::fromFixture(*platform::Json::parse(R"({ "name": "x" })"));
    // A fixture without an snmp section is not an error: it succeeds and holds a null agent.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value());
    for (const char* bad : {
             R"({ "snmp": 5 })",
             R"({ "snmp": { "values": { "1.3.x": "a" } } })",
             R"({ "snmp": { "values": { "1.3.6": { "counter": -1 } } } })",
             R"({ "snmp": { "values": { "1.3.6": { "hex": "abc" } } } })",
             R"({ "snmp": { "faults": { "1.3.6": "unheard-of" } } })",
         }) {
        auto parsed = platform::Json::parse(bad);
        // The text must be valid JSON, so that the refusal comes from reading the fixture and not
        // from the parser.
        ASSERT_TRUE(parsed) << bad;
        EXPECT_FALSE(SNMPAgent::fromFixture(parsed.value())) << bad;
    }
}
