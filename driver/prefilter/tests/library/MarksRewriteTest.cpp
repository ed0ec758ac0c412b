// Every kind of mark a page draws comes out of the rewrite as poppler draws the document itself: each
// fixture is rewritten and both are drawn at four pixels a point, the rewrite's ink within a few percent
// of the document's and its pixels, channel by channel, close to them. A page whose marks cannot be
// drawn prints as it stands.
#include "LumisiftJob.h"
#include "../IccProfiles.h"
#include "../Type1ProgramBuilder.h"

#include <testing/PdfFixture.h>
#include <testing/TempFolder.h>

#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/PdfPage.h>
#include <platform/graphics/PixelFormat.h>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <map>

using namespace lumisift_test;

namespace {

namespace pg = platform::graphics;

constexpr int kScale = 4;

// The page's red, green and blue, kScale pixels a point, the top row first.
std::vector<std::uint8_t> pixels(const pg::PdfPage& page)
{
    const pg::Rect box = page.box(pg::PdfBox::Media);
    const auto width = std::uint32_t(box.width * kScale), height = std::uint32_t(box.height * kScale);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 0xFF);
    auto bitmap = pg::BitmapContext::create(rgba.data(), width, height, 8, width * 4, pg::ColorSpace::deviceRGB(),
        std::uint32_t(pg::AlphaInfo::PremultipliedLast));
    EXPECT_TRUE(bitmap);
    if (!bitmap)
        return {};
    (*bitmap)->scaleCTM(kScale, kScale);
    EXPECT_TRUE((*bitmap)->drawPdfPage(page));
    std::vector<std::uint8_t> out(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = rgba[i / 3 * 4 + i % 3];
    return out;
}

double ink(const std::vector<std::uint8_t>& pixels)
{
    double sum = 0;
    for (std::uint8_t p : pixels)
        sum += (255 - p) / 255.0;
    return sum;
}

// A page printed as it stands is the document's page placed whole as a form.
bool printedAsItStands(const pg::PdfPage& page)
{
    const pg::PdfObject* resources = page.dictionary()->get("Resources");
    const pg::PdfObject* forms = resources ? resources->get("XObject") : nullptr;
    return forms && forms->get("Fx0");
}

// One 200 x 120 page with the content and the resources dictionary's entries; objects from 10 on are
// the case's own.
std::vector<std::uint8_t> page(const std::string& content, const std::string& resources,
    const std::map<int, std::string>& objects = {}, const std::string& catalogEntries = "")
{
    PdfFixture fixture;
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>");
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 120] /Contents 4 0 R /Resources << " + resources
            + " >> >>");
    fixture.set(4, PdfFixture::stream(content));
    for (const auto& [number, body] : objects)
        fixture.set(number, body);
    return fixture.bytes();
}

// Table rules: rows of 400 black samples, encoded as fax data by libtiff's encoder.
std::string faxRule(std::uint16_t compression = COMPRESSION_CCITTFAX4, std::uint32_t group3Options = 0)
{
    platform::testing::TempFolder folder;
    const std::string path = (folder.path() / "rule.tif").string();
    TIFF* out = TIFFOpen(path.c_str(), "w");
    TIFFSetField(out, TIFFTAG_IMAGEWIDTH, 400);
    TIFFSetField(out, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_COMPRESSION, compression);
    if (compression == COMPRESSION_CCITTFAX3)
        TIFFSetField(out, TIFFTAG_GROUP3OPTIONS, group3Options);
    TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 2);
    std::vector<std::uint8_t> row(100, 0xFF);
    TIFFWriteEncodedStrip(out, 0, row.data(), tmsize_t(row.size()));
    TIFFClose(out);
    TIFF* in = TIFFOpen(path.c_str(), "r");
    std::string raw(std::size_t(TIFFRawStripSize(in, 0)), '\0');
    TIFFReadRawStrip(in, 0, raw.data(), tmsize_t(raw.size()));
    TIFFClose(in);
    return raw;
}

// A Type 1 font whose Aacute is the seac of A and acute, the accent's origin 100 units right of the
// base's: A fills 100..500 x 0..600 of the em, acute 200..400 x 700..900 of its own.
std::string seacFont()
{
    using namespace type1;
    return program("TinySeac",
        {{".notdef", num(0) + num(500) + hsbw + endchar}, {"A", box(600, 100, 0, 500, 600)},
            {"acute", box(600, 200, 700, 400, 900)},
            {"Aacute", num(0) + num(600) + hsbw + num(200) + num(300) + num(0) + num(65) + num(194) + seac}});
}

// Samples of a w x h image of `components` components: a ramp across, another down, the rest mixed.
std::string ramps(int w, int h, int components)
{
    std::string samples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                samples += char(c == 0 ? 255 * x / (w - 1) : c == 1 ? 255 * y / (h - 1) : 255 * (x + y) / (w + h - 2));
    return samples;
}

// A w x h image XObject of the samples in the colour space, drawn over most of the page.
std::vector<std::uint8_t> imagePage(int w, int h, const std::string& samples, const std::string& colorSpace,
    const std::map<int, std::string>& objects = {})
{
    std::map<int, std::string> all = objects;
    all[10] = PdfFixture::stream(samples, "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height "
            + std::to_string(h) + " /BitsPerComponent 8 /ColorSpace " + colorSpace);
    return page("q 160 0 0 100 20 10 cm /I Do Q", "/XObject << /I 10 0 R >>", all);
}

// Object distinction alone rewrites the page without the photo passes: its images are drawn as the
// document gives them, not enhanced.
platform::Value rewriteAloneSettings()
{
    platform::Value settings = photoSettings();
    settings.set("ColorManagement", 0);
    settings.set("FixRedEye", 0);
    settings.set("ObjectDistinction", 1);
    return settings;
}

struct Case {
    const char* name;
    std::vector<std::uint8_t> pdf;
    bool rewritten; // else the page prints as it stands
    platform::Value settings = photoSettings();
};

std::vector<Case> cases()
{
    const std::string rule = faxRule();
    const std::string mask = "/Type /XObject /Subtype /Image /ImageMask true /Width 400 /Height 2";
    const std::string font = seacFont();
    std::string widths;
    for (int code = 65; code <= 193; ++code)
        widths += "600 ";
    using namespace icc_test;
    const std::string wide = saved(wideProfile(), "Wide Test RGB"), linearGrey = saved(greyProfile(), "Linear Test Grey");
    return {
        {"a DeviceN image of cyan and black",
            imagePage(8, 8, ramps(8, 8, 2), "[/DeviceN [/Cyan /Black] /DeviceCMYK 11 0 R]",
                {{11, PdfFixture::stream("{0 0 3 -1 roll}", "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]")}}),
            true, rewriteAloneSettings()},
        {"a DeviceN image of one black ink",
            imagePage(8, 8, ramps(8, 8, 1), "[/DeviceN [/Black] /DeviceGray 11 0 R]",
                {{11, "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>"}}),
            true, rewriteAloneSettings()},
        {"a photo in a wide-gamut ICC profile", imagePage(16, 16, ramps(16, 16, 3), "[/ICCBased 11 0 R]",
                                                   {{11, PdfFixture::stream(wide, "/N 3")}}),
            true, rewriteAloneSettings()},
        {"a photo in a linear grey ICC profile", imagePage(16, 16, ramps(16, 16, 1), "[/ICCBased 11 0 R]",
                                                     {{11, PdfFixture::stream(linearGrey, "/N 1")}}),
            true, rewriteAloneSettings()},
        {"table rules in Group 4 fax image masks",
            page("q 160 0 0 2 20 60 cm /R Do Q q 160 0 0 2 20 90 cm /R Do Q", "/XObject << /R 10 0 R >>",
                {{10, PdfFixture::stream(rule, mask + " /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 400 >>")}}),
            true},
        {"an image mask thinner than a pixel of the grid",
            page("q 160 0 0 0.48 20 60 cm /T Do Q", "/XObject << /T 10 0 R >>",
                {{10, PdfFixture::stream(std::string(100, '\0'), mask)}}),
            true},
        {"a shading painted inside a form's bounding box",
            page("/F Do", "/XObject << /F 10 0 R >>",
                {{10, PdfFixture::stream("/S sh", "/Type /XObject /Subtype /Form /BBox [20 20 70 70] /Resources << "
                                                  "/Shading << /S << /ShadingType 2 /ColorSpace /DeviceGray /Coords "
                                                  "[0 0 200 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 "
                                                  "[0.5] /N 1 >> >> >> >>")}}),
            true},
        {"optional content that is switched off",
            page("0 0 1 rg /OC /Off BDC 10 10 80 80 re f EMC /OC /On BDC 110 10 80 80 re f EMC /Hidden Do",
                "/Properties << /Off 10 0 R /On 11 0 R >> /XObject << /Hidden 12 0 R >>",
                {{10, "<< /Type /OCG /Name (Off) >>"}, {11, "<< /Type /OCG /Name (On) >>"},
                    {12, PdfFixture::stream("0 g 0 0 200 120 re f", "/Type /XObject /Subtype /Form /BBox [0 0 200 120] /OC 13 0 R")},
                    {13, "<< /Type /OCMD /OCGs [10 0 R] /P /AllOn >>"}},
                "/OCProperties << /OCGs [10 0 R 11 0 R] /D << /OFF [10 0 R] >> >>"),
            true},
        {"a Type 1 accented composite (seac)",
            page("BT /F1 100 Tf 10 20 Td (A\301) Tj ET", "/Font << /F1 10 0 R >>",
                {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /TinySeac /FirstChar 65 /LastChar 193 /Widths [" + widths
                      + "] /Encoding /WinAnsiEncoding /FontDescriptor 11 0 R >>"},
                    {11, "<< /Type /FontDescriptor /FontName /TinySeac /Flags 32 /FontBBox [0 0 1000 1000] /FontFile 12 0 R >>"},
                    {12, PdfFixture::stream(font, "/Length1 0 /Length2 0 /Length3 0")}}),
            true},
        // Mixed two-dimensional fax rows, their end-of-line codes not announced: libtiff's codec finds
        // no rows in them, though a reader that looks for the codes anyway draws them.
        {"fax data the platform cannot decode",
            page("q 160 0 0 2 20 60 cm /R Do Q", "/XObject << /R 10 0 R >>",
                {{10, PdfFixture::stream(faxRule(COMPRESSION_CCITTFAX3, GROUP3OPT_2DENCODING),
                          mask + " /Filter /CCITTFaxDecode /DecodeParms << /K 4 /Columns 400 >>")}}),
            false},
    };
}

} // namespace

TEST(MarksRewrite, EachKindOfMarkPrintsAsTheDocumentDrawsIt)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        LumisiftJob job;
        Conversion result = job.convert(c.pdf, c.settings);
        ASSERT_EQ(result.converted, 0);
        auto output = result.document();
        ASSERT_TRUE(output);
        auto input = pg::PdfDocument::create(pg::DataProvider::withCopy(c.pdf));
        ASSERT_TRUE(input);
        ASSERT_EQ(output->pageCount(), 1u);
        EXPECT_EQ(!printedAsItStands(*output->page(1)), c.rewritten);
        const auto want = pixels(*(*input)->page(1)), got = pixels(*output->page(1));
        ASSERT_EQ(want.size(), got.size());
        const double wanted = ink(want), drawn = ink(got);
        EXPECT_GT(wanted, 10.0) << "the fixture draws something";
        EXPECT_NEAR(drawn, wanted, 0.05 * wanted);
        double difference = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            difference += std::abs(int(want[i]) - int(got[i])) / 255.0;
        EXPECT_LT(difference, 0.05 * wanted) << "the marks stand where the document puts them";
    }
}
