// The command-stream reader reads back what the command builder writes.
#include "EclCommand.h"

#include <linewright/replay/EclDecoder.h>
#include <FbInstanceFixture.h>

#include <gtest/gtest.h>

using linewright::DecodeResult;
using linewright::EclDecoder;
using linewright::FbInstanceFixture;

namespace {

using Bytes = std::vector<uint8_t>;

// Sends raster bytes as code 3, which adds no prefix, so they land directly behind the header sent
// before. The length must fit 16 bits. ASSERT_EQ leaves only this helper on failure; the calling
// test goes on.
void sendData(UNI_FB_GLOBAL* fb, const Bytes& bytes)
{
    TAG_ECL_REC record{};
    record.u.data = bytes.data();
    record.x = static_cast<uint16_t>(bytes.size());
    ASSERT_EQ(UniversalECL(fb, ECL_DATA, 0, &record), 1);
}

DecodeResult decode(const Bytes& bytes)
{
    return EclDecoder::decode(bytes);
}

} // namespace

// Sends a complete page in printing order and expects its meaning back. Rows must directly follow
// their raster header, because the reader uses the header's compression, row count and columns to
// find where the data ends.
TEST(LinewrightDecoder, ReadsAOneHeadPassBackByMeaning)
{
    FbInstanceFixture f;
    f.fb->init.modeCommandLength = 1;
    f.fb->init.modeCommand[0] = 2;
    f.fb->init.dotSize = 0x10;
    f.fb->init.hResolution = 720;
    f.fb->init.leftOffset = 0;
    ASSERT_EQ(SendFBPrintModeCommand(f.fb), 1);
    ASSERT_EQ(SendDotControlCommand(f.fb, 0), 1);
    ASSERT_EQ(SendVPosCommand(f.fb, 120), 1);
    ASSERT_EQ(SendColorCommand(f.fb, 1), 1);
    ASSERT_EQ(SendHPosCommand(f.fb, 32), 1);
    // Two rows of 16 columns, raw.
    ASSERT_EQ(SendRasterCommand1Head(f.fb, 2, 5, 2, 0), 1);
    sendData(f.fb, {0xF0, 0x0F});
    sendData(f.fb, {0x81, 0x18});
    // Returns 1, yet the expected listing has no line for it, and the indexes 5 and 6 below depend
    // on that.
    ASSERT_EQ(SendACKCommand(f.fb), 1);
    // Two rows of 32 columns, PackBits: a run of four, then a literal of four.
    ASSERT_EQ(SendRasterCommand1Head(f.fb, 4, 5, 2, 1), 1);
    // 0xFD is -3 as a signed byte, meaning 1 + 3 = 4 copies of 0xAA; 0x03 means four literal bytes
    // follow. Both rows arrive in a single data command, so the reader has to split them by
    // unpacked length.
    sendData(f.fb, {0xFD, 0xAA, 0x03, 0x01, 0x02, 0x03, 0x04});
    ASSERT_EQ(SendFormFeedCommand(f.fb), 1);

    const DecodeResult result = EclDecoder::decode(f.host.stream());
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(EclDecoder::listing(result),
        "mode 2\n"
        "dot-size x=0 size=16\n"
        "move-v 120\n"
        "color 2\n"
        "move-h 32\n"
        "raster comp=0 density=5 hdensity=5 rows=2 columns=16 +2 rows\n"
        "raster comp=1 density=5 hdensity=5 rows=2 columns=32 +2 rows\n"
        "form-feed\n");
    const auto& raw = result.commands[5];
    EXPECT_EQ(raw.rows, (std::vector<Bytes>{{0xF0, 0x0F}, {0x81, 0x18}}));
    const auto& packed = result.commands[6];
    EXPECT_EQ(packed.rows, (std::vector<Bytes>{{0xAA, 0xAA, 0xAA, 0xAA}, {0x01, 0x02, 0x03, 0x04}}));
    // data keeps the packed form, 2 + 5 = 7 bytes for two rows of four, and bytes holds just the
    // 8-byte header. The offset check then shows that the second raster starts right where the
    // first one's data ends.
    EXPECT_EQ(packed.data.size(), 7u);
    EXPECT_EQ(packed.bytes.size(), 8u);
    EXPECT_EQ(packed.offset, raw.offset + raw.bytes.size() + raw.data.size());
}

// Covers both two-head headers. The first is followed by three raw bytes; the second carries the
// packed size, 2, and its row unpacks to the three bytes the header announces.
TEST(LinewrightDecoder, ReadsTwoHeadPasses)
{
    FbInstanceFixture f;
    f.fb->command.twoHead = 1;
    f.fb->init.nozzlePitch = 2;
    ASSERT_EQ(SendRaster2HeadCommand(f.fb), 1);
    HEAD_REC head{};
    head.dataBytes = 3;
    head.compression = 0;
    ASSERT_EQ(SendRasterCommand2Head(f.fb, &head, 1, 2), 1);
    sendData(f.fb, {1, 2, 3});
    // Switches the same instance to the header with a size. It has to come after the first pass,
    // which expects the shorter form.
    f.fb->command.compressedSize = 1;
    head.compression = 1;
    head.size = 2;
    ASSERT_EQ(SendRasterCommand2Head(f.fb, &head, 1, 3), 1);
    sendData(f.fb, {0xFE, 0x07});

    const DecodeResult result = EclDecoder::decode(f.host.stream());
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(EclDecoder::listing(result),
        "resolution base=14400 v=40 h=20\n"
        "raster2 color=1 comp=0 bits=1 bytes=3 rows=1 +1 rows\n"
        "raster2-size color=4 comp=1 bits=1 bytes=3 rows=1 p8=0 size=2 +1 rows\n");
    // 0xFE is -2, so 0x07 is repeated three times. Index 2 is the second raster, after the
    // resolution command and the raw one.
    EXPECT_EQ(result.commands[2].rows[0], (Bytes{7, 7, 7}));
}

// The stream is written by hand, so the reader is tested without the builder. A letter alone does
// not settle the code: ESC ( V is code 6 with two parameter bytes and 19 with four.
TEST(LinewrightDecoder, ReadsEveryShortCommand)
{
    const Bytes stream = {
        0x1B, 'r', 1,                                     // 0
        0x1B, '(', 'r', 2, 0, 0, 1,                       // 1
        0x1B, '(', 'V', 2, 0, 0x10, 0,                    // 6
        0x1B, '$', 0x20, 0,                               // 8
        0x1B, '\\', 0x30, 0,                              // 9
        0x1B, '(', '\\', 4, 0, 0xA0, 0x05, 0x40, 0,       // 10
        0x0D,                                             // 12
        0x1B, 0x06,                                       // 13
        0x1B, '(', 'd', 4, 0, 0xA0, 0x05, 0x50, 0,        // 14
        0x1B, '(', 'V', 4, 0, 1, 0, 1, 0,                 // 19
        0x1B, '(', '$', 4, 0, 2, 0, 0, 0,                 // 21
        0x1B, '(', 'K', 3, 0, 0, 1, 2,                    // 22
        0x1B, 'U', 0x31,                                  // 23
        0x1B, '(', 'i', 2, 0, 5, 6,                       // 24
        0x1B, '(', 'S', 8, 0, 0xD2, 5, 0, 0, 0x34, 8, 0, 0, // the paper, 1490 by 2100 /360 in
    };
    const DecodeResult result = decode(stream);
    ASSERT_FALSE(result.error) << *result.error;
    std::vector<int> codes;
    for (const auto& command : result.commands)
        codes.push_back(command.code);
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 6, 8, 9, 10, 12, 13, 14, 19, 21, 22, 23, 24, linewright::kEclPaperSize}));
    // The parameters 1, 0, 1, 0 make 1 + 65536, so a reader that took only the lower two bytes
    // would give 1 and fail.
    EXPECT_EQ(result.commands[9].value, 65537);
    EXPECT_EQ(result.commands[13].modeData, (Bytes{5, 6}));
    EXPECT_EQ(result.commands[14].describe(), "paper width=1490 length=2100 /360");
}

// Each stream breaks in a different place, and the offset in the message tells where. An unknown
// command is reported at its ESC, cut parameters where they start, and a missing row where it
// should begin: an 8-byte header and one row byte put row 1 at offset 9.
TEST(LinewrightDecoder, ReportsWhatItCannotRead)
{
    struct Case {
        const char* name;
        Bytes stream;
        const char* error;
    };
    const Case cases[] = {
        {"cut parameters", {0x1B, '(', 'v', 2, 0, 1}, "offset 5: parameters of ESC ( v are cut short"},
        {"unknown ESC letter", {0x1B, 'Z'}, "offset 0: unknown command ESC 90"},
        {"unknown ECL 2 command", {0x1B, '(', 'Q', 1, 0, 0}, "offset 0: unknown command ESC ( Q of 1 bytes"},
        {"stray byte", {0x0C, 0x41}, "offset 1: stray byte 65 outside raster data"},
        {"missing raster rows", {0x1B, '.', 0, 5, 5, 2, 8, 0, 0xFF}, "offset 9: row 1 is cut short"},
        {"packed run past the row end", {0x1B, '.', 1, 5, 5, 1, 8, 0, 0xFE, 0}, "offset 9: compressed row 0 is cut short"},
        {"ESC at the end", {0x1B}, "offset 1: ESC at the end of the stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeResult result = decode(c.stream);
        // Fatal, because the next line dereferences the error.
        ASSERT_TRUE(result.error);
        EXPECT_EQ(*result.error, c.error);
    }
}
