/*
 * Checks the replies that PacketResponder gives to raw command packets, status requests and device
 * ID requests. Each test turns a small JSON fixture into a responder or expects the fixture to be
 * refused, then compares whole replies or bytes at fixed offsets.
 */
#include "PacketResponder.h"

#include <platform/core/Json.h>

#include <gtest/gtest.h>

using printersim::PacketResponder;
using printersim::PrinterFixture;

namespace {

PacketResponder responderOf(const char* json)
{
    auto value = platform::Json::parse(json);
    EXPECT_TRUE(value);
    auto fixture = PrinterFixture::fromValue(value.value());
    EXPECT_TRUE(fixture) << (fixture ? "" : fixture.error().describe());
    return PacketResponder(std::move(fixture.value()));
}

// Takes numbers so that zero bytes survive; a plain literal would end at the first one.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (int value : values)
        text.push_back(static_cast<char>(value));
    return text;
}

} // namespace

TEST(PacketResponder, AnswersCommandsFromTheFixture)
{
    auto responder = responderOf(R"({"replies": {"di:01": "di:MDL:X;CLS:PRINTER;"}, "unsupported": ["ia"],
        "stall": ["vi:00"], "overlong": ["ii:0101"], "extension": {"blocks": 2, "counters": {"130": 258}}})");
    // A command is two letters, the count of data bytes with its low byte first, and the data. So
    // 'd', 'i', 1, 0, 1 matches the fixture key "di:01". A stalled command has no reply at all,
    // unlike an unsupported one, which gets "NA".
    struct Case {
        std::string command;
        std::optional<std::string> reply;
    } cases[] = {
        { bytes({ 'd', 'i', 1, 0, 1 }), "di:MDL:X;CLS:PRINTER;" },
        { bytes({ 'i', 'a', 1, 0, 0 }), std::string("ia:NA;\0", 7) },
        { bytes({ 'e', 'x', 1, 0, 0 }), std::string("ex:NA;\0", 7) },
        { bytes({ 'v', 'i', 1, 0, 0 }), std::nullopt },
        { bytes({ 'c', 'd', 2, 0, 0, 0 }), std::string("@BDC PS\r\ncd:\0\0:\2\0;\f", 19) },
        { bytes({ 'c', 'd', 2, 0, 3, 0 }), std::string("@BDC PS\r\ncd:\3\0:NA;\f", 19) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(responder.reply(c.command), c.reply);
    }
    EXPECT_EQ(responder.reply(bytes({ 'i', 'i', 2, 0, 1, 1 }))->size(), 7u + 4000u);

    auto block = responder.reply(bytes({ 'c', 'd', 2, 0, 2, 0 }));
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), 153u);
    // 258 is 0x0102, stored low byte first as 2 and 1. Block 2 begins at offset 128, which puts
    // counter 130 at its third byte.
    EXPECT_EQ((*block)[21 + 2], 2); // offset 130 lies in block 2 at 2
    EXPECT_EQ((*block)[21 + 3], 1);
}

TEST(PacketResponder, StatusCodesFollowTheSequenceAndTheLastStays)
{
    auto responder = responderOf(R"({"status": {"codes": [2, 4], "error": 5, "serial": "SN1"}})");
    // Three requests against two codes show that the last code repeats once the list is used up.
    for (int code : { 2, 4, 4 }) {
        auto reply = responder.statusReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->substr(0, 10), "@BDC ST2\r\n");
        EXPECT_EQ(static_cast<unsigned char>((*reply)[10]), 11u);
        EXPECT_EQ((*reply)[14], code);
    }
}

TEST(PacketResponder, DeviceIDCarriesItsLengthPrefix)
{
    auto responder = responderOf(R"({"deviceID": "MFG:NORVO;"})");
    // The prefix counts itself, high byte first: 2 + 10 characters = 12.
    EXPECT_EQ(responder.deviceIDReply(), bytes({ 0, 12 }) + "MFG:NORVO;");
}

TEST(PacketResponder, RefusesABadFixture)
{
    // The text is valid JSON, so parsing succeeds; it is the "g", no hexadecimal digit, that
    // fromValue must refuse.
    auto value = platform::Json::parse(R"({"replies": {"cd:00": {"hex": "0g"}}})");
    EXPECT_FALSE(PrinterFixture::fromValue(value.value()));
}
