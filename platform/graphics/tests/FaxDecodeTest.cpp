// Streams of CCITT fax data (PDF's CCITTFaxDecode) are read decoded: the bitmap a fax encoder was given
// comes back, in each of the forms libtiff's codec reads; data it cannot read gives nothing.
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <testing/PdfFixture.h>
#include <testing/TempFolder.h>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <string>
#include <vector>

using namespace platform::graphics;

namespace {

// Draws a small one-bit picture, has libtiff encode it in a temporary TIFF file, and lifts the
// bare strip out of that file to serve as an image stream in a PDF built in memory. Reading that
// stream through the page's dictionary has to give the picture back, so no stored samples are
// needed. The numbers 37 and 6 are also spelled out in the PDF text and the decode parameters, and
// must change together with these two constants.
constexpr std::uint32_t kWidth = 37, kHeight = 6;

// Rows of kWidth one-bit samples, 1 for black: a frame, a diagonal and a bar of varying length.
std::vector<std::uint8_t> bitmap()
{
    const std::size_t row = (kWidth + 7) / 8;
    // A row takes (37 + 7) / 8 = 5 bytes, whose last 3 bits are padding and stay 0. Row 0 has x 0,
    // 3, 10, 11 and 36 set, which gives the bytes 90 30 00 00 08 in hexadecimal.
    std::vector<std::uint8_t> bits(row * kHeight, 0);
    auto set = [&](std::uint32_t x, std::uint32_t y) { bits[y * row + x / 8] |= std::uint8_t(0x80 >> (x % 8)); };
    for (std::uint32_t y = 0; y < kHeight; ++y) {
        set(0, y);
        set(kWidth - 1, y);
        set(3 + 5 * y, y);
        for (std::uint32_t x = 10; x < 12 + 4 * y && x < kWidth; ++x)
            set(x, y);
    }
    return bits;
}

// The bitmap encoded by libtiff's fax encoder.
std::string encoded(const platform::testing::TempFolder& folder, std::uint16_t compression, std::uint32_t group3Options)
{
    const std::string path = (folder.path() / "fax.tif").string();
    TIFF* out = TIFFOpen(path.c_str(), "w");
    EXPECT_NE(out, nullptr);
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    // Under this photometric a 0 sample is white, which agrees with the bitmap's 1 for black.
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    // One strip holds the whole picture, so reading strip 0 back gives the complete fax data.
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, kHeight);
    // The tag belongs to the Group 3 codec, so it is set after the compression and left out for
    // the other forms.
    if (compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(out, TIFFTAG_GROUP3OPTIONS, group3Options);
    std::vector<std::uint8_t> bits = bitmap();
    EXPECT_GT(TIFFWriteEncodedStrip(out, 0, bits.data(), tmsize_t(bits.size())), 0);
    // Closing writes out what is still pending; the file has to be complete before it is opened
    // again for its raw bytes.
    TIFFClose(out);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    EXPECT_NE(in, nullptr);
    std::string raw(std::size_t(TIFFRawStripSize(in, 0)), '\0');
    TIFFReadRawStrip(in, 0, raw.data(), tmsize_t(raw.size()));
    TIFFClose(in);
    return raw;
}

// What the platform reads of an image mask stream with the data and decode parameters.
std::optional<std::vector<std::uint8_t>> read(const std::string& data, const std::string& parameters)
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /M 4 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream(data, "/Type /XObject /Subtype /Image /ImageMask true /Width 37 /Height 6"
                                            " /Filter /CCITTFaxDecode /DecodeParms << " + parameters + " >>"));
    auto document = fixture.open();
    EXPECT_TRUE(document);
    return document->page(1)->dictionary()->get("Resources")->get("XObject")->get("M")->streamData();
}

} // namespace

TEST(FaxDecodeTest, EachFormOfFaxDataReadsAsTheBitmapItEncodes)
{
    platform::testing::TempFolder folder;
    struct Case {
        const char* name;
        std::uint16_t compression;
        std::uint32_t options;
        std::string parameters;
    } const cases[] = {
        {"Group 4", COMPRESSION_CCITTFAX4, 0, "/K -1 /Columns 37"},
        {"Group 3, one-dimensional, end-of-line codes", COMPRESSION_CCITTFAX3, 0, "/K 0 /EndOfLine true /Columns 37"},
        {"Group 3, two-dimensional", COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING, "/K 4 /EndOfLine true /Columns 37 /Rows 6"},
        {"Group 3, one-dimensional, byte-aligned rows", COMPRESSION_CCITTRLE, 0, "/K 0 /EncodedByteAlign true /Columns 37"},
    };
    std::vector<std::uint8_t> black0 = bitmap();
    // PDF's default is 0 for black, so the expected bytes are complemented whole, padding bits
    // included: row 0 then ends in F7 where the bitmap has 08.
    for (std::uint8_t& byte : black0)
        byte = std::uint8_t(~byte);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = encoded(folder, c.compression, c.options);
        auto decoded = read(data, c.parameters);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, black0) << "0 is black";
        auto blackIs1 = read(data, c.parameters + " /BlackIs1 true");
        ASSERT_TRUE(blackIs1);
        EXPECT_EQ(*blackIs1, bitmap());
    }
}

TEST(FaxDecodeTest, DataTheCodecCannotReadGivesNothing)
{
    platform::testing::TempFolder folder;
    const std::string group4 = encoded(folder, COMPRESSION_CCITTFAX4, 0);
    // Mixed two-dimensional rows without end-of-line codes, cut data, and a width beyond the limit.
    EXPECT_FALSE(read(encoded(folder, COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING), "/K 4 /Columns 37"));
    EXPECT_FALSE(read(group4.substr(0, group4.size() / 3), "/K -1 /Columns 37"));
    // The data is the whole stream that reads well at 37 columns in the test above, so /Columns
    // alone brings the refusal.
    EXPECT_FALSE(read(group4, "/K -1 /Columns 100000"));
}
