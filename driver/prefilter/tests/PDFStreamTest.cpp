// Stream data of the input document: single streams, content arrays, JPEG decode and image samples.
#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Dict.h"
#include "pdf/ImageStream.h"
#include "pdf/PDFStream.h"

#include <driver/utility/CException.h>
#include <driver/utility/UEnv.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

using platform::graphics::PdfObject;

namespace {

// A stream is reference counted: decRef returns the count that is left, and the object is deleted
// only when that is 0, so a reference held elsewhere keeps it alive.
struct StreamDeleter {
    void operator()(PDFStream* stream) const
    {
        if (stream->decRef() == 0)
            delete stream;
    }
};
using StreamPtr = std::unique_ptr<PDFStream, StreamDeleter>;

// Reads on from the current position without a reset. Bytes have to come as 0 to 255, since a 0xFF
// turned into -1 would look like the end.
std::string readAll(PDFStream& stream)
{
    std::string out;
    for (int c = stream.getChar(); c >= 0; c = stream.getChar())
        out += char(c);
    return out;
}

// A JPEG of one solid colour per pixel given; CMYK is written with the Adobe marker, which stores the
// samples inverted, so the values given are the ink amounts.
std::string jpeg(int width, int height, int components, std::vector<std::uint8_t> pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself. jpeg_destroy_compress
    // does not free it, so it is released by hand once the bytes are copied into the result.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults depend on in_color_space, so that is set before them; they also set a quality
    // of their own, so the 100 has to come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (components == 4)
        for (auto& sample : pixels)
            sample = std::uint8_t(255 - sample);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() + std::size_t(info.next_scanline) * std::size_t(width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string result(reinterpret_cast<char*>(out), size);
    std::free(out);
    return result;
}

std::vector<std::uint8_t> solid(int width, int height, std::vector<std::uint8_t> pixel)
{
    std::vector<std::uint8_t> out;
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

// A document whose page-like dictionary 3 holds "Contents" as given, with extra objects from 4 on.
struct ContentsDocument {
    // Entry i of the list becomes object i + 4, so the first is 4 0 R in the contents given.
    ContentsDocument(const std::string& contents, const std::vector<std::string>& objects)
    {
        PdfFixture fixture;
        fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /P 3 0 R >>");
        fixture.set(3, "<< " + contents + " >>");
        for (std::size_t i = 0; i < objects.size(); ++i)
            fixture.set(int(i) + 4, objects[i]);
        document = fixture.open();
    }
    const PdfObject* page() const { return document->catalog()->get("P"); }
    platform::Ref<platform::graphics::PdfDocument> document;
};

struct JpegStream {
    explicit JpegStream(const std::string& data) : document(PdfFixture::withStream(data, "/Filter /DCTDecode"))
    {
        // This is the smart pointer's reset, which only takes over the new stream; stream->reset()
        // is the call that decodes. The document is declared before the stream and so outlives it.
        stream.reset(new PDFStream(document->catalog()->get("S")));
    }
    platform::Ref<platform::graphics::PdfDocument> document;
    StreamPtr stream;
};

// 0 stands for a reset that raised nothing; an exception of another type passes through.
int driverErrorOf(PDFStream& stream)
{
    try {
        stream.reset();
    } catch (const CException& error) {
        return error.GetErrorCode();
    }
    return 0;
}

} // namespace

TEST(PDFStream, ASingleStreamReadsItsDataAndStopsAtTheEnd)
{
    auto document = PdfFixture::withStream("0 0 m", "/Extra 5");
    StreamPtr stream(new PDFStream(document->catalog()->get("S")));
    EXPECT_EQ(stream->getChar(), -1) << "nothing is read before reset";
    stream->reset();
    EXPECT_EQ(stream->GetLength(), 5);
    // lookChar leaves the byte in place, so the reading after it still starts with this '0'.
    EXPECT_EQ(stream->lookChar(), '0');
    EXPECT_EQ(readAll(*stream), "0 0 m");
    EXPECT_EQ(stream->lookChar(), -1);
    // Even with 3 as its argument, reset goes back to the first byte and the whole text is read
    // again.
    stream->reset(3);
    EXPECT_EQ(readAll(*stream), "0 0 m");
    EXPECT_FALSE(stream->IsImageFormatConverted());
    EXPECT_EQ(stream->GetKind(), 0);
    Object extra;
    EXPECT_EQ(stream->getDict()->lookup("Extra", &extra)->getInt(), 5);
    Object untouched;
    untouched.initInt(7);
    // The dictionary's lookup finds /Extra, while the stream's own lookup returns 0 and leaves the
    // object as it was, here 7.
    EXPECT_EQ(stream->lookup("Extra", &untouched), 0);
    EXPECT_EQ(untouched.getInt(), 7);
}

TEST(PDFStream, AContentArrayReadsAsOneSequence)
{
    // The empty second element must not end the reading: the sequence goes on with the third and
    // ends only after it.
    ContentsDocument d("/Contents [4 0 R 5 0 R 6 0 R]",
        {PdfFixture::stream("q 1 0 0"), PdfFixture::stream(""), PdfFixture::stream("1 0 0 cm Q")});
    StreamPtr stream(new PDFStream(d.page(), "Contents"));
    stream->reset();
    EXPECT_EQ(readAll(*stream), "q 1 0 01 0 0 cm Q");
    EXPECT_EQ(stream->lookChar(), -1);
    EXPECT_EQ(stream->lookChar(), -1);
    EXPECT_EQ(stream->getChar(), -1);
    stream->reset();
    EXPECT_EQ(readAll(*stream), "q 1 0 01 0 0 cm Q");
}

TEST(PDFStream, JpegInAContentArray)
{
    std::string image = jpeg(8, 8, 1, solid(8, 8, {0x80}));
    ContentsDocument first("/Contents [4 0 R 5 0 R]",
        {PdfFixture::stream(image, "/Filter /DCTDecode"), PdfFixture::stream("Q")});
    StreamPtr head(new PDFStream(first.page(), "Contents"));
    EXPECT_EQ(prefilterErrorOf([&] { head->reset(); }), prefilterText(-3, "PDFStream:Stream array format is JPEG."));

    ContentsDocument later("/Contents [4 0 R 5 0 R]",
        {PdfFixture::stream("q "), PdfFixture::stream(image, "/Filter /DCTDecode")});
    StreamPtr tail(new PDFStream(later.page(), "Contents"));
    tail->reset();
    EXPECT_EQ(readAll(*tail), "q " + image) << "a later element is read as its encoded bytes";
}

TEST(PDFStream, ContentsThatCannotBeRead)
{
    struct Case {
        std::string contents;
        std::string error;
    } cases[] = {
        {"/Other 1", "PDFStream:The 'Contents' key cannot be acquired."},
        {"/Contents []", "PDFStream:The array cannot be acquired."},
        {"/Contents [1]", "PDFStream:The array cannot be acquired."},
        {"/Contents 5", "PDFStream:The type of 'Contents' is wrong."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        ContentsDocument d(c.contents, {});
        // The constructor is expected to raise, so the delete is not reached; it frees the stream
        // should a case not raise.
        EXPECT_EQ(prefilterErrorOf([&] { delete new PDFStream(d.page(), "Contents"); }), prefilterText(-3, c.error));
    }
    // A bad element behind a good one is found only when reading gets to it: the constructor and
    // reset pass, and the error comes after "abc".
    ContentsDocument later("/Contents [4 0 R 7]", {PdfFixture::stream("abc")});
    StreamPtr stream(new PDFStream(later.page(), "Contents"));
    stream->reset();
    EXPECT_EQ(prefilterErrorOf([&] { readAll(*stream); }), prefilterText(-3, "PDFStream:The array cannot be acquired."));
}

TEST(PDFStream, DataThePlatformCannotDecodeRaises)
{
    // Drawn as empty, its marks would be lost without a word; raised, its page prints as it stands.
    auto document = PdfFixture::withStream("abc", "/Filter /NoSuchDecode");
    StreamPtr stream(new PDFStream(document->catalog()->get("S")));
    EXPECT_EQ(prefilterErrorOf([&] { stream->reset(); }), "-0000003 , PDFStream:The stream data cannot be decoded.\n");
    EXPECT_EQ(stream->getChar(), -1);
}

TEST(PDFStream, GreyJpegDecodesToOneBytePerPixel)
{
    JpegStream s(jpeg(8, 8, 1, solid(8, 8, {0x80})));
    // The kind is known before reset; the size is there after it, 8 * 8 samples of one byte making
    // 64.
    EXPECT_EQ(s.stream->GetKind(), 1);
    s.stream->reset();
    EXPECT_TRUE(s.stream->IsImageFormatConverted());
    EXPECT_EQ(s.stream->GetBytesPerPixel(), 1);
    ASSERT_EQ(s.stream->GetLength(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(s.stream->GetBytePtr()[i], 0x80, 1) << i;
}

TEST(PDFStream, RgbJpegDecodesToFourBytesPerPixelRowsInOrder)
{
    // Top half red, bottom half blue, so a flipped drawing would show.
    std::vector<std::uint8_t> pixels = solid(8, 8, {255, 0, 0});
    std::vector<std::uint8_t> blue = solid(8, 8, {0, 0, 255});
    pixels.insert(pixels.end(), blue.begin(), blue.end());
    JpegStream s(jpeg(8, 16, 3, pixels));
    s.stream->reset();
    EXPECT_EQ(s.stream->GetBytesPerPixel(), 4);
    ASSERT_EQ(s.stream->GetLength(), 8 * 16 * 4);
    const std::uint8_t* first = s.stream->GetBytePtr();
    // The last of the 16 rows starts 15 * 8 * 4 = 480 bytes in. It and the first row lie farthest
    // from the colour edge in the middle, where compression blurs most.
    const std::uint8_t* last = first + 15 * 8 * 4;
    EXPECT_NEAR(first[0], 255, 2);
    EXPECT_NEAR(first[2], 0, 2);
    EXPECT_NEAR(last[0], 0, 2);
    EXPECT_NEAR(last[2], 255, 2);
}

TEST(PDFStream, CmykJpegConvertsToRgb)
{
    // Ink amounts run from 0 to 255, and the fourth byte out is 255 throughout. Red, green and
    // blue are what their own ink and the black leave of the white: in {0, 255, 0, 255} the full
    // black takes all three to 0.
    struct Case {
        std::vector<std::uint8_t> cmyk;
        std::vector<int> rgb;
    } cases[] = {
        {{0, 0, 0, 0}, {255, 255, 255, 255}},
        {{255, 0, 0, 0}, {0, 255, 255, 255}},
        {{0, 255, 0, 255}, {0, 0, 0, 255}},
        {{0, 0, 255, 0}, {255, 255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cmyk[0]) * 1000 + c.cmyk[1] * 100 + c.cmyk[2] * 10 + c.cmyk[3]);
        JpegStream s(jpeg(8, 8, 4, solid(8, 8, c.cmyk)));
        s.stream->reset();
        EXPECT_EQ(s.stream->GetColorSpaceModel(), 2);
        EXPECT_EQ(s.stream->GetBytesPerPixel(), 4);
        ASSERT_EQ(s.stream->GetLength(), 8 * 8 * 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(s.stream->GetBytePtr()[i], c.rgb[std::size_t(i)], 2) << i;
    }
}

TEST(PDFStream, BeforeTheNewerSystemsCmykGoesTheDrawingRoadWhichRefusesIt)
{
    const char* saved = std::getenv(UEnv::compatibilityVersionVariable);
    // Copied because setenv may make the pointer from getenv invalid.
    std::string previous = saved ? saved : "";
    setenv(UEnv::compatibilityVersionVariable, "10.6.8", 1);
    // The version is cached, so a changed variable counts only after the cache is reset; the same
    // goes for the restored value at the end.
    UEnv::ResetOSVersionCache();
    JpegStream s(jpeg(8, 8, 4, solid(8, 8, {0, 0, 0, 0})));
    EXPECT_EQ(driverErrorOf(*s.stream), kDriverMemFullErr);
    JpegStream grey(jpeg(8, 8, 1, solid(8, 8, {0x40})));
    EXPECT_EQ(driverErrorOf(*grey.stream), 0);
    // The outcomes above are checked with EXPECT, which goes on after a failure; an ASSERT would
    // return there and leave the old version set for the tests that follow.
    if (saved)
        setenv(UEnv::compatibilityVersionVariable, previous.c_str(), 1);
    else
        unsetenv(UEnv::compatibilityVersionVariable);
    UEnv::ResetOSVersionCache();
}

TEST(PDFStream, ABrokenJpegRaisesTheDriverError)
{
    // The data opens with a JPEG start marker but holds no picture. After the error the stream is
    // empty, with no partial data left in it.
    JpegStream s("\xFF\xD8\xFF\xE0 not really a jpeg");
    EXPECT_EQ(driverErrorOf(*s.stream), kDriverMemFullErr);
    EXPECT_EQ(s.stream->GetLength(), 0);
    EXPECT_EQ(s.stream->getChar(), -1);
}

namespace {

// Members are set up in the order declared: the document, the stream read from it, then the image
// reading that stream. Another order would build one from something not yet there.
struct Samples {
    Samples(const std::string& data, int width, int components, int bits)
        : document(PdfFixture::withStream(data)), stream(new PDFStream(document->catalog()->get("S"))),
          image(stream.get(), width, components, bits)
    {
        image.Reset();
    }
    std::vector<int> line()
    {
        std::uint8_t* samples = image.GetLine();
        if (!samples)
            return {};
        return std::vector<int>(samples, samples + image.GetSamplesPerLine());
    }
    platform::Ref<platform::graphics::PdfDocument> document;
    StreamPtr stream;
    ImageStream image;
};

} // namespace

TEST(ImageStream, LinesByBitsPerComponent)
{
    // A line starts on a new byte: 0xA0 is 101 and padding, 0x40 is 010 and padding. 0x1B is 00 01
    // 10 11, so at 2 bits it gives 0, 1, 2, 3. At 16 bits the high byte alone is kept, 0x1234
    // becoming 0x12. Where the data runs out the samples are 0, as in {7, 0}.
    struct Case {
        std::string data;
        int width, components, bits;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {"\xA0\x40", 3, 1, 1, {{1, 0, 1}, {0, 1, 0}}},
        {"\x1B\xC0", 5, 1, 2, {{0, 1, 2, 3, 3}}},
        {"\x1B\xFF\xE4", 3, 1, 2, {{0, 1, 2}, {3, 3, 3}, {3, 2, 1}}},
        {"\x12\x34\x50", 5, 1, 4, {{1, 2, 3, 4, 5}}},
        {"\x01\x02\x03\x04", 2, 2, 8, {{1, 2, 3, 4}}},
        {"\x12\x34\x56\x78", 1, 2, 16, {{0x12, 0x56}}},
        {"\x07", 2, 1, 8, {{7, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.components) + "x" + std::to_string(c.bits));
        Samples s(c.data, c.width, c.components, c.bits);
        for (const auto& expected : c.lines)
            EXPECT_EQ(s.line(), expected);
    }
}

TEST(ImageStream, PixelsAndSkippedLines)
{
    // Width 5, 3 components, 4 bits: a line is 60 bits, 8 bytes.
    std::string data(8, '\0');
    data += "\x12\x30\x00\x00\x00\x00\x00\x00";
    Samples s(std::string(data.data(), 16), 5, 3, 4);
    s.image.SkipLine();
    std::uint8_t pixel[3];
    // The skip took the whole first line, so this pixel opens the second. At four bits a
    // component, 0x12 0x30 gives 1, 2 and 3, and the next pixel starts in the low half of 0x30
    // with 0.
    ASSERT_TRUE(s.image.GetPixel(pixel));
    EXPECT_EQ(pixel[0], 1);
    EXPECT_EQ(pixel[1], 2);
    EXPECT_EQ(pixel[2], 3);
    ASSERT_TRUE(s.image.GetPixel(pixel));
    EXPECT_EQ(pixel[0], 0);
}

TEST(ImageStream, UnusableLayoutsYieldNoLines)
{
    // Neither 3 nor 32 is a usable depth, a width or component count of 0 gives no samples, 33
    // components are too many, and the last case asks for twice maxLineSamples.
    struct Case {
        int width, components, bits;
    } cases[] = {{4, 1, 3}, {4, 1, 32}, {0, 1, 8}, {4, 0, 8}, {4, 33, 8}, {ImageStream::maxLineSamples, 2, 8}};
    for (const auto& c : cases) {
        Samples s("abcd", c.width, c.components, c.bits);
        EXPECT_EQ(s.image.GetLine(), nullptr);
        std::uint8_t pixel[4];
        EXPECT_FALSE(s.image.GetPixel(pixel));
        s.image.SkipLine();
    }
}
