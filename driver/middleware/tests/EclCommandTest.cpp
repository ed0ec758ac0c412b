// The command builder: every command code to its bytes, and the senders above it.
#include "EclCommand.h"

#include <linewright/replay/EclDecoder.h>
#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using linewright::EclDecoder;
using linewright::FbInstanceFixture;

namespace {

using Bytes = std::vector<uint8_t>;

// Starts from a value-initialized record, so the fields outside u (x, y and z) are zero unless a
// test sets them. The expected bytes show v going out low byte first: 0x1234 becomes 34 12.
TAG_ECL_REC withValue(uint16_t v)
{
    TAG_ECL_REC r{};
    r.u.v = v;
    return r;
}

// The 32-bit counterpart, used for the four-byte commands. The word also goes out low byte first,
// so 0x04030201 reads 01 02 03 04 in the output and a misplaced byte is easy to spot.
TAG_ECL_REC withWord(uint32_t w)
{
    TAG_ECL_REC r{};
    r.u.w = w;
    return r;
}

// Sets the first four parameter bytes one by one, and arguments left out write zero. p[0] is the
// first of them to go out: withBytes(5, 0x11) ends its command with 05 11.
TAG_ECL_REC withBytes(uint8_t p0, uint8_t p1 = 0, uint8_t p2 = 0, uint8_t p3 = 0)
{
    TAG_ECL_REC r{};
    r.u.p[0] = p0;
    r.u.p[1] = p1;
    r.u.p[2] = p2;
    r.u.p[3] = p3;
    return r;
}

// Gives upper-case pairs separated by single spaces, with none at the end. The expected strings
// must be written in exactly this form, because the tests compare text and not byte values.
std::string hex(const Bytes& bytes)
{
    std::string text;
    // Holds two hex digits, the space and the terminating null, which is exactly what one byte
    // needs.
    char part[4];
    for (uint8_t b : bytes) {
        std::snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    // The loop leaves a space after the last pair. An empty input has none, and pop_back on an
    // empty string is undefined, hence the check.
    if (!text.empty())
        text.pop_back();
    return text;
}

// Each command the senders made, as hex, one string per output call.
std::vector<std::string> sent(const FbInstanceFixture& f)
{
    // Keeps one string per command instead of joining them, so a test can tell two short commands
    // from one long one, and an empty vector means that nothing was sent.
    std::vector<std::string> out;
    for (const auto& command : f.host.commands())
        out.push_back(hex(command.bytes));
    return out;
}

// One row of the command tables. twoHead is copied into the instance before the call, since it
// decides which codes are accepted; bytes is the expected hex text and stays empty in the table of
// refused commands, where it is not compared.
struct CommandCase {
    uint32_t code;
    bool twoHead;
    TAG_ECL_REC record;
    const char* bytes;
};

} // namespace

// Drives UniversalECL directly with hand-built records, so a failure here points at the byte
// layout and not at the arithmetic in the senders. Most results are then decoded again, to check
// that writer and reader agree on the code.
TEST(LinewrightEcl, EveryCommandCodeGivesItsBytes)
{
    static const uint8_t data[] = {0xAA, 0xBB};
    // Code 3 sends the buffer as it is, without a prefix: data points at the bytes and x holds how
    // many there are. The record only borrows the buffer, which has to outlive the call.
    TAG_ECL_REC raw{};
    raw.u.data = data;
    raw.x = 2;
    TAG_ECL_REC raster = withBytes(1, 10, 10, 8);
    raster.x = 0x0200;
    // The value and the byte parameters share storage. 14400 is 0x3840 and occupies p[0] and p[1]
    // as 40 38, which leaves p[2] and p[3] free for 10 and 20: the output ends in 40 38 0A 14.
    TAG_ECL_REC resolution = withValue(14400);
    resolution.u.p[2] = 10;
    resolution.u.p[3] = 20;
    // Both halves of x and y differ, so swapped fields or a wrong byte order would change the
    // text: x 0x0102 goes out as 02 01, then y 0x0304 as 04 03.
    TAG_ECL_REC raster2 = withBytes(0x12, 1, 2);
    raster2.x = 0x0102;
    raster2.y = 0x0304;
    // With a size, code 18 adds 4 to the second parameter byte, so 1 becomes 05, and appends a
    // zero byte and the four bytes of z after y.
    TAG_ECL_REC raster2Size = raster2;
    raster2Size.z = 0x04030201;
    // The same header with 0 in p[1] gives 04, which shows that the 4 is added whatever the
    // compression value is.
    TAG_ECL_REC raster2Raw = raster2Size;
    raster2Raw.u.p[1] = 0;
    // Here count supplies the length in the command prefix, 03 00, and the number of bytes that
    // follow. Code 5 uses the same letter with a fixed length of one.
    TAG_ECL_REC mode{};
    mode.u.mode.count = 3;
    mode.u.mode.bytes[0] = 1;
    mode.u.mode.bytes[1] = 2;
    mode.u.mode.bytes[2] = 3;

    const CommandCase cases[] = {
        {0, false, withValue(2), "1B 72 02"},
        {1, false, withValue(0x0201), "1B 28 72 02 00 01 02"},
        {3, false, raw, "AA BB"},
        {4, false, raster, "1B 2E 01 0A 0A 08 00 02"},
        {5, false, withBytes(3), "1B 28 69 01 00 03"},
        {6, false, withValue(0x1234), "1B 28 56 02 00 34 12"},
        {7, false, withValue(0x1234), "1B 28 76 02 00 34 12"},
        {8, false, withValue(0x1234), "1B 24 34 12"},
        {9, false, withValue(0x1234), "1B 5C 34 12"},
        {10, false, withValue(0x1234), "1B 28 5C 04 00 A0 05 34 12"},
        {11, false, {}, "0C"},
        {12, false, {}, "0D"},
        {13, false, {}, "1B 06"},
        {14, false, withValue(0x1234), "1B 28 64 04 00 A0 05 34 12"},
        {15, false, withBytes(5, 0x11), "1B 28 65 02 00 05 11"},
        {16, true, resolution, "1B 28 44 04 00 40 38 0A 14"},
        {17, true, raster2, "1B 69 12 01 02 02 01 04 03"},
        {18, true, raster2Size, "1B 69 12 05 02 02 01 04 03 00 01 02 03 04"},
        {18, true, raster2Raw, "1B 69 12 04 02 02 01 04 03 00 01 02 03 04"},
        {19, false, withWord(0x04030201), "1B 28 56 04 00 01 02 03 04"},
        {20, false, withWord(0x04030201), "1B 28 76 04 00 01 02 03 04"},
        {21, false, withWord(0x04030201), "1B 28 24 04 00 01 02 03 04"},
        {22, false, withBytes(1, 2), "1B 28 4B 03 00 00 01 02"},
        {23, false, withBytes(0x31), "1B 55 31"},
        {24, false, mode, "1B 28 69 03 00 01 02 03"},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // A new fixture for each case keeps the recorded commands apart, so commands()[0] is the
        // one this case sent.
        FbInstanceFixture f;
        f.fb->command.twoHead = c.twoHead;
        ASSERT_EQ(UniversalECL(f.fb, c.code, 0, &c.record), 1);
        // Must stay fatal: the lines below index the first command, which does not exist if
        // nothing was sent.
        ASSERT_EQ(f.host.commands().size(), 1u);
        EXPECT_EQ(f.host.commands()[0].code, c.code);
        EXPECT_EQ(hex(f.host.commands()[0].bytes), c.bytes);
        if (c.code == 3 || c.code == 4 || c.code == 17 || c.code == 18)
            continue;  // raster data and raster headers are read back with their rows elsewhere
        const auto decoded = EclDecoder::decode(f.host.commands()[0].bytes);
        // The message dereferences the error, which is fine because gtest evaluates the streamed
        // part only when the assertion fails.
        ASSERT_FALSE(decoded.error) << *decoded.error;
        ASSERT_EQ(decoded.commands.size(), 1u);
        EXPECT_EQ(decoded.commands[0].code, static_cast<int>(c.code));
    }
}

// A refusal has to show in two ways, a return value of 0 and no output at all. The rows cover
// codes with no command (2 and 25), codes that do not fit the head type in either direction, and a
// mode block that is too long.
TEST(LinewrightEcl, RefusedCommandsSendNothing)
{
    TAG_ECL_REC longMode{};
    // A count of 17 is refused before output, so no part of the mode command may reach the host.
    longMode.u.mode.count = 17;
    const CommandCase cases[] = {
        {2, false, {}, ""},
        {25, false, {}, ""},
        {0, true, withValue(1), ""},
        {1, true, withValue(1), ""},
        {4, true, withBytes(0), ""},
        {16, false, withValue(14400), ""},
        {17, false, withBytes(0), ""},
        {18, false, withBytes(0), ""},
        {24, false, longMode, ""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code) + (c.twoHead ? " two-head" : ""));
        FbInstanceFixture f;
        f.fb->command.twoHead = c.twoHead;
        EXPECT_EQ(UniversalECL(f.fb, c.code, 1, &c.record), 0);
        EXPECT_TRUE(f.host.commands().empty());
    }
}

// One move carries at most 16383, so 40000 is split into 16383 + 16383 + 7234. The pieces must add
// up to the full distance, as each is a relative move.
TEST(LinewrightEcl, LongHorizontalMovesGoOutInChunks)
{
    FbInstanceFixture f;
    f.fb->init.hResolution = 720;
    ASSERT_EQ(SendHPos1Command(f.fb, 40000), 1);
    const auto listing = EclDecoder::listing(EclDecoder::decode(f.host.stream()));
    EXPECT_EQ(listing, "move-h 16383\nmove-h 16383\nmove-h 7234\n");
}

// The position sent is x plus the left offset, brought to the unit of the command. At 1440 an
// offset of 96 counts double, 96 x 2 + 10 = 202, while positions in dots leave it alone, 96 + 10 =
// 106. A sum of zero succeeds without sending anything.
TEST(LinewrightEcl, HorizontalPositionForms)
{
    struct Case {
        const char* name;
        uint16_t hResolution;
        uint32_t leftOffset;
        bool fourByte;
        bool dots;
        int32_t x;
        const char* listing;
    };
    const Case cases[] = {
        {"nothing to move", 720, 0, false, false, 0, ""},
        {"offset added", 720, 96, false, false, 10, "move-h 106\n"},
        {"1440 doubles the offset", 1440, 96, false, false, 10, "move-h/1440 202\n"},
        {"four-byte at 1440 scales the offset", 1440, 96, true, false, 10, "hpos32 202\n"},
        {"four-byte in dots", 1440, 96, true, true, 10, "hpos32 106\n"},
        {"four-byte nothing to move", 720, 0, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FbInstanceFixture f;
        f.fb->init.hResolution = c.hResolution;
        f.fb->init.leftOffset = c.leftOffset;
        f.fb->command.fourByteHPos = c.fourByte;
        f.fb->command.positionsInDots = c.dots;
        ASSERT_EQ(SendHPosCommand(f.fb, c.x), 1);
        EXPECT_EQ(EclDecoder::listing(EclDecoder::decode(f.host.stream())), c.listing);
    }
}

// 134217728 is 2 to the 27th. The value is rejected before output, so the sender itself has to set
// the status; no host reply could have done it.
TEST(LinewrightEcl, FourByteHorizontalPositionRefusesHugeValuesWithOutputStatus)
{
    FbInstanceFixture f;
    f.fb->command.fourByteHPos = 1;
    EXPECT_EQ(SendHPosCommand(f.fb, 134217728), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT) << "a write that ends here must have a reason";
    EXPECT_TRUE(f.host.commands().empty());
}

// The two-byte form splits 20000 into 16383 + 3617, and the four-byte form sends it whole. Either
// way verticalPosition grows by the full distance.
TEST(LinewrightEcl, VerticalMovesChunkAndAdvanceThePosition)
{
    FbInstanceFixture f;
    ASSERT_EQ(SendVPosCommand(f.fb, 20000), 1);
    EXPECT_EQ(EclDecoder::listing(EclDecoder::decode(f.host.stream())), "move-v 16383\nmove-v 3617\n");
    EXPECT_EQ(f.fb->verticalPosition, 20000);

    FbInstanceFixture wide;
    wide.fb->command.fourByteVPos = 1;
    ASSERT_EQ(SendVPosCommand(wide.fb, 20000), 1);
    EXPECT_EQ(EclDecoder::listing(EclDecoder::decode(wide.host.stream())), "move-v32 20000\n");
    // A negative move is refused in the four-byte form and must leave verticalPosition at 20000,
    // or later moves would be counted from a place the paper never reached.
    EXPECT_EQ(SendVPosCommand(wide.fb, -1), 0);
    EXPECT_EQ(wide.fb->status, FB_STATUS_OUTPUT);
    EXPECT_EQ(wide.fb->verticalPosition, 20000);
}

// With either flag missing the sender still returns 1, so callers need not check the flags first.
// With both set, value 0 gives the byte 33 and any value tested otherwise, here 1, gives 31.
TEST(LinewrightEcl, DirectionNeedsBothFlags)
{
    struct Case {
        bool direction;
        bool shift;
        int32_t value;
        std::vector<std::string> bytes;
    };
    const Case cases[] = {
        {true, true, 0, {"1B 55 33"}},
        {true, true, 1, {"1B 55 31"}},
        {true, false, 0, {}},
        {false, true, 0, {}},
    };
    for (const Case& c : cases) {
        FbInstanceFixture f;
        f.fb->command.direction = c.direction;
        f.fb->setting.shiftTextPresent = c.shift;
        EXPECT_EQ(SendDirectionCommand(f.fb, c.value), 1);
        EXPECT_EQ(sent(f), c.bytes);
    }
}

// The plane number is an index into a colour table chosen by form and colour definition.
// Definition 2 starts directly at colour 2, so plane 0 means 02 there but 00 under definition 1.
// In the longer form, planes 4 and 5 repeat colours 2 and 1 with a first byte of 01.
TEST(LinewrightEcl, ColourCodesByFormAndColourDefinition)
{
    struct Case {
        uint32_t form;
        uint32_t colorDef;
        std::vector<std::string> planes;  // bytes sent for planes 0, 1, 2 ...
    };
    const Case cases[] = {
        {0, 1, {"1B 72 00", "1B 72 02", "1B 72 01", "1B 72 04"}},
        {0, 2, {"1B 72 02", "1B 72 01", "1B 72 04"}},
        {1, 3,
            {"1B 28 72 02 00 00 00", "1B 28 72 02 00 00 02", "1B 28 72 02 00 00 01", "1B 28 72 02 00 00 04",
                "1B 28 72 02 00 01 02", "1B 28 72 02 00 01 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("form " + std::to_string(c.form) + " colour definition " + std::to_string(c.colorDef));
        FbInstanceFixture f;
        f.fb->command.colorCommandForm = c.form;
        f.fb->init.colorDef = c.colorDef;
        for (size_t plane = 0; plane < c.planes.size(); ++plane)
            ASSERT_EQ(SendColorCommand(f.fb, static_cast<int32_t>(plane)), 1);
        // The planes share one fixture, so this compares the whole sequence, including its order.
        EXPECT_EQ(sent(f), c.planes);
        // The plane after the table has no colour code.
        EXPECT_EQ(SendColorCommand(f.fb, static_cast<int32_t>(c.planes.size())), 0);
        EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT);
    }
}

// The same plane number can mean another colour byte in another variant, and each table has its
// own end: variant 2 accepts plane 5 but refuses 6, and variant 3 refuses even plane 0.
TEST(LinewrightEcl, TwoHeadRasterHeaderTakesTheVariantsColourByte)
{
    struct Case {
        uint32_t variant;
        int32_t plane;
        int expected;  // -1: refused
    };
    const Case cases[] = {
        {0, 6, 0x24}, {1, 7, 0x30}, {2, 5, 0x11}, {7, 4, 0x40}, {8, 19, 0x4D}, {9, 9, 0x7F}, {10, 23, 0xBF},
        {2, 6, -1}, {3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant " + std::to_string(c.variant) + " plane " + std::to_string(c.plane));
        FbInstanceFixture f;
        f.fb->command.twoHead = 1;
        f.fb->command.twoHeadVariant = c.variant;
        HEAD_REC head{};
        head.dataBytes = 40;
        head.compression = 1;
        const int32_t result = SendRasterCommand2Head(f.fb, &head, 8, c.plane);
        if (c.expected < 0) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT);
            continue;
        }
        ASSERT_EQ(result, 1);
        ASSERT_EQ(f.host.commands().size(), 1u);
        // Byte 2 follows the two-byte prefix 1B 69 and holds the colour.
        EXPECT_EQ(f.host.commands()[0].bytes[2], c.expected);
    }
}

// Traces every field of the longer header: colour 02 for plane 1, 05 for compression 1 plus the
// size flag 4, 02 bits per pixel, 28 00 for 40 bytes, 08 00 rows, a zero byte, then 300 as 2C 01
// 00 00.
TEST(LinewrightEcl, TwoHeadRasterHeaderWithSizeCarriesThePassSize)
{
    FbInstanceFixture f;
    f.fb->command.twoHead = 1;
    f.fb->command.compressedSize = 1;
    f.fb->init.bitsPerPixel = 2;
    f.fb->passData[FB_PHASE_WEAVE].interleave = 2;
    HEAD_REC head{};
    head.dataBytes = 80;
    head.compression = 1;
    head.size = 300;
    ASSERT_EQ(SendRasterCommand2Head(f.fb, &head, 8, 1), 1);
    EXPECT_EQ(f.host.commands()[0].code, 18u);
    EXPECT_EQ(hex(f.host.commands()[0].bytes), "1B 69 02 05 02 28 00 08 00 00 2C 01 00 00");
}

TEST(LinewrightEcl, RasterHeaderLimits)
{
    FbInstanceFixture f;
    f.fb->init.hResolution = 720;
    f.fb->passData[FB_PHASE_WEAVE].interleave = 2;
    ASSERT_EQ(SendRasterCommand1Head(f.fb, 100, 5, 8, 1), 1);
    // 100 bytes at interleave 2 are 400 columns; horizontal density 2 x 3600 / 720.
    EXPECT_EQ(hex(f.host.commands()[0].bytes), "1B 2E 01 05 0A 08 90 01");
    EXPECT_EQ(SendRasterCommand1Head(f.fb, 100, 5, 256, 1), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT) << "too many rows for the header";
    // Clears the status left by the previous refusal, so that the next check proves the second
    // call set it again.
    f.fb->status = 0;
    // At interleave 2, 16384 bytes are 16384 x 8 / 2 = 65536 columns, one more than the two-byte
    // column field can hold.
    EXPECT_EQ(SendRasterCommand1Head(f.fb, 16384, 5, 8, 1), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT);

    FbInstanceFixture two;
    two.fb->command.twoHead = 1;
    HEAD_REC head{};
    // One past the largest two-byte count. The call after it has a valid byte count but zero rows,
    // which is refused as well.
    head.dataBytes = 65536;
    EXPECT_EQ(SendRasterCommand2Head(two.fb, &head, 8, 0), 0);
    head.dataBytes = 40;
    EXPECT_EQ(SendRasterCommand2Head(two.fb, &head, 0, 0), 0);
    EXPECT_TRUE(two.host.commands().empty());
}

// A refused row in the middle of a pass is passed over, returning 1 with the status untouched; the
// same reply on the last row fails the call. The last row is a + b - 1, here 2.
TEST(LinewrightEcl, RasterDataToleratesRefusalExceptOnTheLastRow)
{
    FbInstanceFixture f;
    FB_DATA_REC& data = f.fb->passData[FB_PHASE_WEAVE];
    data.a = 2;
    data.b = 1;  // rows 0 to 2; row 2 is the last
    f.host.setReply([](const FB_OUTPUT_REC&) { return 5; });
    const uint8_t row[] = {1, 2, 3};
    HEAD_REC head{};
    EXPECT_EQ(SendRasterCommandData(f.fb, &head, 3, row, 1), 1);
    EXPECT_EQ(f.fb->status, 0);
    EXPECT_EQ(SendRasterCommandData(f.fb, &head, 3, row, 2), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT);
    // The length does not fit the 16-bit count, and the buffer has only three bytes, so the call
    // must fail before touching the data. The count of two below confirms this: the host records
    // refused commands too, but never saw this one.
    EXPECT_EQ(SendRasterCommandData(f.fb, &head, 65536, row, 0), 0);
    EXPECT_EQ(f.host.commands().size(), 2u);
}

// Sends several commands into one stream and compares the listing, so the order of calls is
// checked too. The first carriage-return call must add no line.
TEST(LinewrightEcl, ModeAndPageCommands)
{
    FbInstanceFixture f;
    f.fb->init.modeCommandLength = 3;
    f.fb->init.modeCommand[0] = 7;
    f.fb->init.modeCommand[1] = 8;
    f.fb->init.modeCommand[2] = 9;
    f.fb->init.dotSize = 0x11;
    f.fb->init.hResolution = 360;
    f.fb->init.vResolution = 360;
    f.fb->init.weaveSelection = 1;
    ASSERT_EQ(SendFBPrintModeCommand(f.fb), 1);
    ASSERT_EQ(SendFBPrintModeCommand2(f.fb), 1);
    ASSERT_EQ(SendDotControlCommand(f.fb, 3), 1);  // 3 x 1440 / 360
    ASSERT_EQ(SendExtMonoModeCommand(f.fb, 1, 2), 1);
    ASSERT_EQ(SendACKCommand(f.fb), 1);
    ASSERT_EQ(SendCRCommand(f.fb), 1);  // no carriage-return flag: nothing
    f.fb->command.carriageReturn = 1;
    ASSERT_EQ(SendCRCommand(f.fb), 1);
    ASSERT_EQ(SendFormFeedCommand(f.fb), 1);
    EXPECT_EQ(EclDecoder::listing(EclDecoder::decode(f.host.stream())),
        "mode 7\nmode-data 07 08 09\ndot-size x=12 size=17\nmono-mode 1 2\nack\ncarriage-return\nform-feed\n");

    // With weaveSelection 0 the acknowledge call succeeds but sends nothing, in contrast to the 1
    // set above.
    FbInstanceFixture band;
    band.fb->init.weaveSelection = 0;
    EXPECT_EQ(SendACKCommand(band.fb), 1);
    EXPECT_TRUE(band.host.commands().empty());
}

// Both values are steps of 1/14400 inch. At 720 dpi one dot is 14400 / 720 = 20, so a nozzle pitch
// of 4 gives v=80 and an interleave of 2 gives h=40.
TEST(LinewrightEcl, TwoHeadResolutionCommand)
{
    FbInstanceFixture f;
    f.fb->command.twoHead = 1;
    f.fb->init.hResolution = 720;
    f.fb->init.vResolution = 720;
    f.fb->init.nozzlePitch = 4;  // nozzles 1/180 inch apart: 14400 / 180
    f.fb->passData[FB_PHASE_WEAVE].interleave = 2;
    ASSERT_EQ(SendRaster2HeadCommand(f.fb), 1);
    EXPECT_EQ(EclDecoder::listing(EclDecoder::decode(f.host.stream())), "resolution base=14400 v=80 h=40\n");
}

// Outside raster data a refusal by the host is not tolerated: the sender returns 0 and records the
// output status.
TEST(LinewrightEcl, RefusedOutputSetsStatusSeven)
{
    FbInstanceFixture f;
    f.host.setReply([](const FB_OUTPUT_REC&) { return 1; });
    EXPECT_EQ(SendFBPrintModeCommand(f.fb), 0);
    EXPECT_EQ(f.fb->status, FB_STATUS_OUTPUT);
}
