/*
 * Checks the command packets byte by byte and the reply classes against replies made by hand. Text
 * replies, built with bytes, are searched for markers such as "SID:"; counter replies, filled with
 * putLittle, are read at fixed offsets, low byte first. Cutting a reply short shows which fields
 * then drop out of a sum or fall back to another value.
 */
#include <reachwell/QBCDData.h>
#include <reachwell/QBCommandData.h>
#include <reachwell/QBDIData.h>
#include <reachwell/QBExCDData.h>
#include <reachwell/QBIAData.h>
#include <reachwell/QBIIData.h>
#include <reachwell/QBPacketCommand.h>
#include <reachwell/QBVIData.h>

#include <gtest/gtest.h>

namespace {

QBData bytes(std::string_view text)
{
    return QBData(text.begin(), text.end());
}

// Writes the low byte first: 0x0102 in two bytes gives 02 01. The data must already reach offset +
// width, since nothing is grown here.
void putLittle(QBData& data, std::size_t offset, std::uint32_t value, std::size_t width)
{
    for (std::size_t index = 0; index < width; ++index)
        data[offset + index] = static_cast<std::uint8_t>(value >> (8 * index));
}

} // namespace

TEST(QBPacketCommand, BuildsTheCommandsByteForByte)
{
    // Two letters, the number of parameter bytes as 16 bits with the low byte first, then the
    // parameters. extensionBlock(0x0102) has two of them, so 02 00 is followed by 02 01.
    struct {
        QBData command;
        QBData expected;
    } cases[] = {
        { QBPacketCommand::counterData(), { 0x63, 0x64, 0x01, 0x00, 0x00 } },
        { QBPacketCommand::extensionAreaSize(), { 0x63, 0x64, 0x02, 0x00, 0x00, 0x00 } },
        { QBPacketCommand::extensionBlock(0x0102), { 0x63, 0x64, 0x02, 0x00, 0x02, 0x01 } },
        { QBPacketCommand::deviceInformation(), { 0x64, 0x69, 0x01, 0x00, 0x01 } },
        { QBPacketCommand::inkCartridgeInformation(), { 0x69, 0x61, 0x01, 0x00, 0x00 } },
        { QBPacketCommand::cartridgeInformation(3), { 0x69, 0x69, 0x02, 0x00, 0x01, 0x03 } },
        { QBPacketCommand::versionInformation(7), { 0x76, 0x69, 0x01, 0x00, 0x07 } },
        { QBPacketCommand::ex06(9), { 0x65, 0x78, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x09 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.command, c.expected);
}

TEST(QBCommandData, UnsupportedAnswersAreExact)
{
    // Just "di:NA;" and "di:;" with a single closing zero byte mean unsupported; another ending,
    // another command or no reply leaves the command supported. The lengths are given because a
    // plain literal would stop at the zero byte.
    struct {
        std::optional<QBData> reply;
        bool supported;
    } cases[] = {
        { bytes(std::string_view("di:NA;\0", 7)), false },
        { bytes(std::string_view("di:;\0", 5)), false },
        { bytes("di:NA;\f"), true },
        { bytes(std::string_view("di:NA;\0\0", 8)), true },
        { bytes(std::string_view("ia:NA;\0", 7)), true },
        { QBData {}, true },
        { std::nullopt, true },
    };
    for (const auto& c : cases) {
        QBCommandData data(c.reply);
        EXPECT_EQ(data.isCommandSupport("di"), c.supported) << (c.reply ? std::string(c.reply->begin(), c.reply->end()) : "nil");
    }
}

TEST(QBCommandData, CutsBetweenTheLastMarkers)
{
    // The last "A:" and the last ";B" are taken, so "second" is cut out and not "x".
    QBCommandData data(bytes("A:x;B:first;A:second;B:end"));
    EXPECT_EQ(data.dataWithKeyData("A:", ";B"), bytes("second"));
    EXPECT_EQ(data.dataWithKeyData("B:", ";A"), std::nullopt); // the last ";A" lies before the last "B:"
    EXPECT_EQ(data.dataWithKeyData("Z:", ";B"), std::nullopt);
    // Bytes 0 and 1 are the key and byte 3 the end marker, which leaves byte 2, the "x". An empty
    // key range or ranges beyond the data give nothing.
    EXPECT_EQ(data.dataWithRange({ 0, 2 }, { 3, 1 }), bytes("x"));
    EXPECT_EQ(data.dataWithRange({ 0, 0 }, { 3, 1 }), std::nullopt);
    EXPECT_EQ(data.dataWithRange({ 1000, 2 }, { 2000, 1 }), std::nullopt);
    EXPECT_EQ(QBCommandData::convertDataForString(std::nullopt), std::nullopt);
}

TEST(QBReplyClasses, ReadTheirMarkers)
{
    auto di = QBDIData::printerDIDataWithData(bytes("di:01;MFG:NORVO;MDL:NV-Sim 500;CLS:PRINTER;RID:15;DDS:0;\f"));
    EXPECT_EQ(di->deviceID(), "NV-Sim 500");
    EXPECT_EQ(di->rid(), "15");
    auto unsupportedDI = QBDIData::printerDIDataWithData(bytes(std::string_view("di:NA;\0", 7)));
    EXPECT_EQ(unsupportedDI->deviceID(), std::nullopt);
    EXPECT_EQ(unsupportedDI->rid(), std::nullopt);
    EXPECT_EQ(QBDIData::printerDIDataWithData(std::nullopt), nullptr);

    auto ia = QBIAData::printerCSICDataWithData(bytes("ia:00;<T01>, T02 ,,<T03>;\f"));
    // Brackets and spaces are stripped and the empty entry between the two commas is skipped.
    EXPECT_EQ(ia->inkModelNumberList(), (std::vector<std::string> { "T01", "T02", "T03" }));
    EXPECT_EQ(QBIAData::printerCSICDataWithData(bytes(std::string_view("ia:NA;\0", 7)))->inkModelNumberList(), std::nullopt);

    auto ii = QBIIData::printerIIDataWithData(bytes("ii:01;SID:CART77;LOG:0;\f"));
    EXPECT_EQ(ii->serialID(), "CART77");
    EXPECT_EQ(QBIIData::printerIIDataWithData(bytes(std::string_view("ii:NA;\0", 7)))->serialID(), std::nullopt);

    EXPECT_EQ(QBVIData::printerVIDataWithData(bytes("vi:00:V1.23;\f"))->stringValue(), "V1.23");
    EXPECT_EQ(QBVIData::printerVIDataWithData(bytes(std::string_view("vi:NA;\0", 7)))->stringValue(), std::nullopt);
    EXPECT_EQ(QBVIData::printerVIDataWithData(bytes("vi;\f"))->stringValue(), std::nullopt);
    // Unlike QBDIData, this class gives an object even without a reply, and only its value is
    // missing.
    EXPECT_EQ(QBVIData::printerVIDataWithData(std::nullopt)->stringValue(), std::nullopt);
}

TEST(QBCDData, ReplacedCartridges)
{
    // 0xFF marks a byte that doesn't count: 2 and 0xFF give 2, 1 and 2 give 3, two 0xFF give no
    // value. A reply of 17 bytes lacks byte 17 and gives 0, although byte 16 holds 4.
    struct {
        std::size_t size;
        std::uint8_t byte16, byte17;
        std::optional<std::int64_t> expected;
    } cases[] = {
        { 30, 2, 0xFF, 2 }, { 30, 0xFF, 0xFF, std::nullopt }, { 30, 1, 2, 3 }, { 18, 4, 0xFF, 4 }, { 17, 4, 4, 0 },
    };
    for (const auto& c : cases) {
        QBData reply(std::max<std::size_t>(c.size, 18), 0);
        reply[16] = c.byte16;
        reply[17] = c.byte17;
        reply.resize(c.size);
        EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->replacedCartridgeNumber(), c.expected) << c.size;
    }
    EXPECT_EQ(QBCDData::printerCDDataWithData(std::nullopt)->replacedCartridgeNumber(), std::nullopt);
}

TEST(QBCDData, FirstPrintDateCountsBackAsTheCalendar)
{
    // The year since 2000 starts at bit 9, the month at bit 5 and the day at bit 0. Values out of
    // range roll over: month 0 and day 0 of 2000 go back to 1999-11-30, and month 13 of 2001 is
    // January 2002.
    auto unix = [](int days) { return platform::Date::fromUnixTime(days * 86400.0); };
    // Days since 1970-01-01.
    EXPECT_EQ(QBCDData::dateOfPackedDay(0), unix(10925));                          // 1999-11-30
    EXPECT_EQ(QBCDData::dateOfPackedDay((21 << 9) | (3 << 5) | 15), unix(18701));  // 2021-03-15
    EXPECT_EQ(QBCDData::dateOfPackedDay((1 << 9) | (13 << 5) | 1), unix(11688));   // 2002-01-01 (month 13)

    QBData reply(21, 0);
    putLittle(reply, 18, (21 << 9) | (3 << 5) | 15, 2);
    EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->firstPrintDate(), unix(18701));
    reply.resize(20);
    EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->firstPrintDate(), unix(10925));
}

TEST(QBCDData, TotalPrintsSkipNegativeAndMissingCounters)
{
    // 100 + 7 + 258 make 365; the -5 is skipped and doesn't lower the sum.
    QBData reply(65, 0);
    putLittle(reply, 34, 100, 4);
    putLittle(reply, 38, static_cast<std::uint32_t>(-5), 4);
    putLittle(reply, 54, 7, 4);
    putLittle(reply, 62, 0x0102, 2);
    EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->totalPrintNumber(), 100 + 7 + 0x0102);
    reply.resize(64); // the 16-bit count is no longer held
    EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->totalPrintNumber(), 107);
    reply.resize(58); // nor the counter at 54
    EXPECT_EQ(QBCDData::printerCDDataWithData(reply)->totalPrintNumber(), 100);
}

TEST(QBExCDData, SumsTheMonochromeAndColourCounters)
{
    // The area ends right behind the last counter, 17510 + 4 = 17514. Monochrome is 5 + 6 + 1 = 12
    // and colour 7 + 8 = 15; cut to 17512, the half counter is left out and colour is 7.
    QBData area(17514, 0);
    putLittle(area, 17370, 5, 4);
    putLittle(area, 17390, 6, 4);
    putLittle(area, 17466, 1, 4);
    putLittle(area, 17394, 7, 4);
    putLittle(area, 17510, 8, 4);
    auto counters = QBExCDData::printerExCDDataWithData(area);
    EXPECT_EQ(counters->totalPrintMonochromeCount(), 12u);
    EXPECT_EQ(counters->totalPrintColorCount(), 15u);
    EXPECT_EQ(counters->totalPrintCount(), 27u);
    area.resize(17512); // the last colour counter is cut
    EXPECT_EQ(QBExCDData::printerExCDDataWithData(area)->totalPrintColorCount(), 7u);
    EXPECT_EQ(QBExCDData::printerExCDDataWithData(std::nullopt)->totalPrintCount(), 0u);
}
