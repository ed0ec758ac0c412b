#include <reachwell/QBPrinterStatusInkInfo.h>
#include <reachwell/QBPrinterStatusReply.h>

#include <gtest/gtest.h>

namespace {

// A 256-byte status buffer with the header, the body's length (unless given) and the body.
QBData statusBuffer(const QBData& body, std::optional<unsigned> length = std::nullopt)
{
    std::string header = "@BDC ST2\r\n";
    QBData buffer(header.begin(), header.end());
    unsigned size = length.value_or(static_cast<unsigned>(body.size()));
    buffer.push_back(static_cast<std::uint8_t>(size & 0xFF));
    buffer.push_back(static_cast<std::uint8_t>(size >> 8));
    buffer.insert(buffer.end(), body.begin(), body.end());
    buffer.resize(std::max<std::size_t>(buffer.size(), 256), 0);
    return buffer;
}

QBData text(const std::string& value)
{
    return QBData(value.begin(), value.end());
}

} // namespace

TEST(QBPrinterStatusReply, ReadsTheFieldsOfAReply)
{
    struct Case {
        const char* name;
        QBData buffer;
        unsigned statusCode;
        unsigned errorCode;
        std::optional<std::string> serial;
        std::optional<std::string> tank;
        int ema;
    } cases[] = {
        { "all zero bytes", QBData(256, 0), 0, 0, std::nullopt, std::nullopt, 0 },
        { "status, error and serial", statusBuffer({ 0x01, 0x01, 0x04, 0x02, 0x01, 0x05, 0x40, 0x04, 'S', 'N', '0', '1' }),
            4, 5, "SN01", std::nullopt, 0 },
        // The serial number's value holds the status identifier and a length: only a walk that moves past
        // whole fields finds the real status field behind it.
        { "value holding an identifier", statusBuffer({ 0x40, 0x02, 0x01, 0x09, 0x01, 0x01, 0x04 }), 4, 0,
            std::string("\x01\x09", 2), std::nullopt, 0 },
        { "zero-length fields are passed", statusBuffer({ 0x0A, 0x00, 0x02, 0x00, 0x01, 0x01, 0x07 }), 7, 0,
            std::nullopt, std::nullopt, 0 },
        { "tank -1", statusBuffer({ 0x0D, 0x01, 0xFF }), 0, 0, std::nullopt, "-1", 0 },
        { "tank reads its first byte only", statusBuffer({ 0x0D, 0x02, 0xFF, 0x05 }), 0, 0, std::nullopt, "-1", 0 },
        { "EMA flags set", statusBuffer({ 0x0A, 0x03, 0x00, 0x00, 0x03 }), 0, 0, std::nullopt, std::nullopt, 1 },
        { "EMA flags half set", statusBuffer({ 0x0A, 0x03, 0x00, 0x00, 0x01 }), 0, 0, std::nullopt, std::nullopt, 2 },
        { "EMA field too short", statusBuffer({ 0x0A, 0x02, 0x00, 0x03 }), 0, 0, std::nullopt, std::nullopt, 0 },
        { "zero body length", statusBuffer({ 0x01, 0x01, 0x04 }, 0), 0, 0, std::nullopt, std::nullopt, 0 },
        { "body longer than the buffer", statusBuffer({ 0x01, 0x01, 0x04 }, 245), 0, 0, std::nullopt, std::nullopt, 0 },
        { "other header", [] { auto b = statusBuffer({ 0x01, 0x01, 0x04 }); b[7] = '3'; return b; }(), 0, 0,
            std::nullopt, std::nullopt, 0 },
        { "truncated header", text("@BDC ST2\r\n\x03"), 0, 0, std::nullopt, std::nullopt, 0 },
        { "field running past the body", statusBuffer({ 0x02, 0x01, 0x05, 0x01, 0x09, 0x04 }), 0, 5, std::nullopt,
            std::nullopt, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = QBPrinterStatusReply::initWithStatusData(c.buffer);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->statusCode(), c.statusCode);
        EXPECT_EQ(reply->errorCode(), c.errorCode);
        EXPECT_EQ(reply->serialID(), c.serial);
        EXPECT_EQ(reply->maintenanceTankFreeSpace(), c.tank);
        EXPECT_EQ(reply->isEMAEnable(), c.ema);
        EXPECT_FALSE(reply->inkInfomation());
    }
}

TEST(QBPrinterStatusReply, FieldLookupTellsMissingFromCutShort)
{
    auto reply = QBPrinterStatusReply::initWithStatusData(statusBuffer({ 0x01, 0x01, 0x04, 0x02, 0x09, 0x05 }));
    EXPECT_EQ(reply->dataWithOffset(0x01), QBData { 0x04 });
    EXPECT_EQ(reply->dataWithOffset(0x0F), QBData {});
    EXPECT_EQ(reply->dataWithOffset(0x02), std::nullopt);

    // A last field with its identifier only is found, with no value.
    auto lastByte = QBPrinterStatusReply::initWithStatusData(statusBuffer({ 0x01, 0x01, 0x04, 0x40 }));
    EXPECT_EQ(lastByte->dataWithOffset(0x40), QBData {});
    EXPECT_EQ(lastByte->statusCode(), 4u);
}

// A field that is there with no value is not a field that is missing.
TEST(QBPrinterStatusReply, PresentFieldWithoutValueIsNotAbsent)
{
    struct Case {
        const char* name;
        QBData body;
        std::optional<std::string> serial;
        std::optional<std::size_t> inkCount;
    } cases[] = {
        { "neither field", { 0x01, 0x01, 0x04 }, std::nullopt, std::nullopt },
        { "both fields empty", { 0x0F, 0x00, 0x40, 0x00 }, "", 0 },
        { "serial identifier as the last byte", { 0x01, 0x01, 0x04, 0x40 }, "", std::nullopt },
        { "ink field of one byte", { 0x0F, 0x01, 0x03 }, std::nullopt, 0 },
        { "fields running past the body", { 0x0F, 0x09, 0x03 }, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = QBPrinterStatusReply::initWithStatusData(statusBuffer(c.body));
        EXPECT_EQ(reply->serialID(), c.serial);
        auto inks = reply->inkInfomation();
        EXPECT_EQ(inks.has_value(), c.inkCount.has_value());
        if (inks && c.inkCount) {
            EXPECT_EQ(inks->size(), *c.inkCount);
        }
    }
}

TEST(QBPrinterStatusReply, NilDataGivesNoReply)
{
    EXPECT_EQ(QBPrinterStatusReply::initWithStatusData(std::nullopt), nullptr);
}

TEST(QBPrinterStatusReply, InkListPutsTheUnifiedCartridgeLast)
{
    auto reply = QBPrinterStatusReply::initWithStatusData(
        statusBuffer({ 0x0F, 0x0A, 0x03, 0x40, 0x02, 0x50, 0x40, 0x05, 0x30, 0x01, 0x03, 0x60 }));
    auto inks = reply->inkInfomation();
    ASSERT_TRUE(inks);
    ASSERT_EQ(inks->size(), 2u);
    EXPECT_EQ((*inks)[0]->inkNameCode(), 0x01);
    EXPECT_EQ((*inks)[0]->colorCode(), 0x03);
    EXPECT_EQ((*inks)[0]->remainCount(), 0x60);
    EXPECT_TRUE((*inks)[0]->unifyColorCodeList().empty());
    EXPECT_EQ((*inks)[1]->inkNameCode(), 0x40);
    EXPECT_EQ((*inks)[1]->colorCode(), 0x02);
    EXPECT_EQ((*inks)[1]->remainCount(), 0x30);
    EXPECT_EQ((*inks)[1]->unifyColorCodeList(), (std::vector<std::uint32_t> { 4, 7 }));
}

TEST(QBPrinterStatusReply, InkListEdgeCases)
{
    struct Case {
        const char* name;
        QBData value;
        std::vector<std::uint8_t> names; // ink name codes in list order
        std::vector<std::uint32_t> unifiedColors;
    } cases[] = {
        { "one byte", { 0x03 }, {}, {} },
        { "entry size 0 ends the list", { 0x00, 0x01, 0x02, 0x03 }, {}, {} },
        { "cut-short entry ends the list", { 0x03, 0x01, 0x02, 0x03, 0x05, 0x06 }, { 0x01 }, {} },
        { "larger entries skip their extra bytes", { 0x04, 0x01, 0x02, 0x03, 0xEE, 0x05, 0x06, 0x07, 0xEE }, { 0x01, 0x05 }, {} },
        { "plain entry between unified ones", { 0x03, 0x40, 0x01, 0x10, 0x02, 0x02, 0x20, 0x40, 0x11, 0x30 }, { 0x02, 0x40 },
            { 3, 0x11 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBPrinterStatusReply reply(QBData(256, 0));
        auto inks = reply.inkInfomationList(c.value);
        std::vector<std::uint8_t> names;
        for (const auto& ink : inks)
            names.push_back(ink->inkNameCode());
        EXPECT_EQ(names, c.names);
        if (!inks.empty()) {
            EXPECT_EQ(inks.back()->unifyColorCodeList(), c.unifiedColors);
        }
    }
}

TEST(QBPrinterStatusReply, UnifiedRemainingAmountAndColourNumbers)
{
    struct { std::uint8_t kept, fresh, expected; } remains[] = {
        { 0x50, 0x30, 0x30 }, { 0x30, 0x50, 0x30 }, { 0x30, 0x65, 0x65 }, { 0x30, 0x64, 0x30 }, { 0x30, 0x30, 0x30 },
    };
    for (const auto& r : remains)
        EXPECT_EQ(QBPrinterStatusReply::determineUseRemainingInk(r.kept, r.fresh), r.expected) << int(r.kept) << " " << int(r.fresh);
    struct { std::uint8_t code; std::uint32_t number; } colours[] = { { 0, 1 }, { 8, 10 }, { 9, 12 }, { 16, 19 }, { 17, 17 }, { 200, 200 } };
    for (const auto& c : colours)
        EXPECT_EQ(QBPrinterStatusReply::printerColorNumber(c.code), c.number) << int(c.code);
}
