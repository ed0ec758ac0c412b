/*
 * Feeds JSON fixtures to PacketResponder and compares the raw bytes it answers to commands, status
 * requests and the device ID request. JSON text goes through PrinterFixture, which may refuse it,
 * and the accepted fixture is moved into a responder. Order matters where one responder is asked
 * repeatedly: status codes advance with each request, and a followed fixture file is rewritten
 * between requests.
 */
#include "PacketResponder.h"

#include <platform/core/File.h>
#include <platform/core/Json.h>

#include <filesystem>

#include <stdlib.h>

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

// Takes numbers because a string made from a plain literal would end at its first zero byte.
// Values above 127, such as 0xC0, are narrowed to one char.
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
    // Keys join the command letters to the payload in hex. The request d, i, 1, 0, 1 has a
    // low-byte-first payload length of 1 and the payload 01, so it finds di:01.
    auto responder = responderOf(R"({"replies": {"di:01": "di:MDL:X;CLS:PRINTER;"}, "unsupported": ["ia"],
        "stall": ["vi:00"], "overlong": ["ii:0101"], "extension": {"blocks": 2, "counters": {"130": 258}}})");
    // No reply at all (nullopt) is the stall, which differs from an NA reply. The command ex,
    // absent from the fixture, gets the same NA as the listed ia. For cd, block 0 reports the
    // block count, 2, and block 3 lies past the end.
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
    // Blocks are numbered from 1 and hold 128 bytes, so 130 - 128 = 2, counted from the data's
    // start at byte 21. The counter 258 is 0x0102, stored low byte first: 2, then 1.
    EXPECT_EQ((*block)[21 + 2], 2); // offset 130 lies in block 2 at 2
    EXPECT_EQ((*block)[21 + 3], 1);
}

TEST(PacketResponder, StatusCodesFollowTheSequenceAndTheLastStays)
{
    auto responder = responderOf(R"({"status": {"codes": [2, 4], "error": 5, "serial": "SN1"}})");
    for (int code : { 2, 4, 4 }) {
        auto reply = responder.statusReply();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->substr(0, 10), "@BDC ST2\r\n");
        // Six bytes of status and error fields plus five for the serial (tag, length, SN1) make
        // 11.
        EXPECT_EQ(static_cast<unsigned char>((*reply)[10]), 11u);
        EXPECT_EQ((*reply)[14], code);
    }
}

TEST(PacketResponder, DeviceIDCarriesItsLengthPrefix)
{
    auto responder = responderOf(R"({"deviceID": "MFG:NORVO;"})");
    // The prefix counts its own two bytes, 2 + 10 = 12, and puts the high byte first, unlike the
    // lengths in commands.
    EXPECT_EQ(responder.deviceIDReply(), bytes({ 0, 12 }) + "MFG:NORVO;");
}

TEST(PacketResponder, RefusesABadFixture)
{
    auto value = platform::Json::parse(R"({"replies": {"cd:00": {"hex": "0g"}}})");
    EXPECT_FALSE(PrinterFixture::fromValue(value.value()));
}

TEST(PacketResponder, TheLoadedPaperIsPartOfTheStatusReply)
{
    // The reply has its own field order, not the fixture's. Roll widths are 16-bit, low byte
    // first: 8640 is 0x21C0, sent as C0 21. The paperRemain entries take one, two and two bytes,
    // hence the field length 5.
    auto responder = responderOf(R"({"status": {"codes": [4], "paper": {"paperPath": [3, 0, 2],
        "rollWidth": [8640, 12960], "media": [1, 20, 1, 21], "paperRemain": [0, 5, 6], "hardware": "08000000",
        "paperSetting": "020300140400d417000002"}}})");
    auto reply = responder.statusReply();
    ASSERT_TRUE(reply);
    // After the status and error fields (6 bytes): the paper fields in their order.
    const std::string expected = bytes({ 0x06, 3, 3, 0, 2, 0x21, 5, 0, 5, 0, 6, 0, 0x2C, 4, 0xC0, 0x21, 0xA0, 0x32,
        0x2D, 4, 1, 20, 1, 21, 0x28, 4, 8, 0, 0, 0, 0x3F, 11, 2, 3, 0, 0x14, 4, 0, 0xD4, 0x17, 0, 0, 2 });
    EXPECT_EQ(reply->substr(12 + 6), expected);
    EXPECT_EQ(static_cast<unsigned char>((*reply)[10]), 6u + expected.size());

    // Too few path entries, a width above the 16-bit limit of 65535 and a digit that is not hex
    // are each refused on loading, before a responder exists.
    for (const char* bad : { R"({"status": {"paper": {"paperPath": [3]}}})", R"({"status": {"paper": {"rollWidth": [70000]}}})",
             R"({"status": {"paper": {"paperSetting": "0g"}}})" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PrinterFixture::fromValue(platform::Json::parse(bad).value()));
    }
}

TEST(PacketResponder, AFollowedFixtureFileChangesThePrinterBetweenRequests)
{
    // mkdtemp writes the final name into this array, so it must be writable and not a pointer to a
    // literal.
    char folder[] = "/tmp/printer-sim-fixture-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path path = std::filesystem::path(folder) / "printer.json";
    auto write = [&](const std::string& text) { ASSERT_TRUE(platform::File::writeAtomically(path, text)); };
    write(R"({"status": {"codes": [4], "paper": {"rollWidth": [8640]}}})");
    auto fixture = PrinterFixture::readFile(path);
    ASSERT_TRUE(fixture);
    PacketResponder responder(std::move(fixture.value()));
    // Nothing waits between a write and the next request, so a change has to show in the very next
    // reply.
    responder.followFixtureFile(path);
    EXPECT_EQ(responder.statusReply()->substr(18, 4), bytes({ 0x2C, 2, 0xC0, 0x21 }));
    write(R"({"status": {"codes": [4], "paper": {"rollWidth": [12960]}}})");
    EXPECT_EQ(responder.statusReply()->substr(18, 4), bytes({ 0x2C, 2, 0xA0, 0x32 }));
    write(R"({"stall": ["status"]})");
    EXPECT_FALSE(responder.statusReply()) << "the printer has fallen silent";
    write("not json");
    EXPECT_FALSE(responder.statusReply()) << "a file that does not read keeps the printer as it was";
    std::filesystem::remove_all(folder);
}
