// Photos printed on the demo queue of a private CUPS scheduler with the prefilter's photo passes asked for
// by the job's options, against the same document printed without them. With photo enhancement and red-eye
// correction the printer's replayed page differs exactly inside the photo, its levels stretched (its face
// lighter), its red eyes corrected and its red scarf still red. With red-eye correction alone (nothing red to correct) a
// document of turned pages, a crop box off the origin, CID fonts and CMYK photos comes out as it does
// without the rewrite, and every mark stands where the document puts it in its colour: every page in
// place, every glyph there.
#include "PrintRoad.h"

#include <demo/PhotoComparison.h>
#include <demo/SampleDocument.h>

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>
#include <linewright/replay/ReplayImage.h>

#include <gtest/gtest.h>

#include <testing/PdfFixture.h>

#include <fstream>
#include <iterator>

using namespace print_road;

namespace {

// The pages of a job as a viewer sees their inks, shrunk four times (180 dpi).
std::vector<suite_demo::RgbPicture> replayedPictures(const fs::path& stream)
{
    const std::string bytes = contentsOf(stream);
    const auto decoded = linewright::EclDecoder::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    linewright::ReplaySettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hResolution = settings.vResolution = kResolution;
    settings.bitsPerPixel = 2;
    const auto replay = linewright::EclReplayer::replay(decoded, settings);
    std::vector<suite_demo::RgbPicture> pictures;
    for (const auto& page : replay.pages) {
        if (page.empty())
            continue;
        const auto image = linewright::replayImage(page, kWidth, kHeight, 4, 2);
        pictures.push_back({image.width, image.height, image.pixels});
    }
    return pictures;
}

// Prints the file with the options and waits for the job; its replayed pages.
std::vector<suite_demo::RgbPicture> printed(PrintRoad& road, const fs::path& file, const std::string& options, int number)
{
    const int job = road.print(file, options);
    EXPECT_GT(job, 0) << cupsLastErrorString();
    const JobState done = road.waitFor(job, [](const JobState& s) { return s.state >= IPP_JSTATE_CANCELED; });
    EXPECT_EQ(done.state, IPP_JSTATE_COMPLETED) << done.reasons << "\n" << road.errorLog();
    const std::string line = road.jobLine();
    EXPECT_NE(line.find(" end=clean "), std::string::npos) << line;
    return replayedPictures(road.jobFile(number));
}

std::string fontFile(const std::string& name)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/platform/graphics/tests/data/fonts/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string photoSamples(int w, int h, std::initializer_list<int> pixel)
{
    std::string one;
    for (int c : pixel)
        one += char(c);
    std::string all;
    for (int i = 0; i < w * h; ++i)
        all += one;
    return all;
}

// Three 4 x 6 in pages: a landscape page turned by /Rotate 90 with text in a CID compact font and a red
// square; a page whose crop box lies off the origin, with a photo of CMYK inks under a four-component
// profile (red) and a blue square inside the crop; a page with text in a CID TrueType font with ToUnicode.
// Each page also shows an RGB photo with one red eye, the one thing red-eye correction changes.
std::string turnedCroppedCIDAndCMYK()
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /Resources << /Font << /C 9 0 R /T 10 0 R >> "
                   "/XObject << /K 14 0 R /P 15 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 288] /Rotate 90 /Contents 6 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 432] /CropBox [30 40 270 420] /Contents 7 0 R >>");
    fixture.set(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 288 432] /Contents 8 0 R >>");
    fixture.set(6, PdfFixture::stream("1 0 0 rg 20 220 60 50 re f BT 0 g /C 80 Tf 120 100 Td <006400C8> Tj ET "
                                      "q 150 0 0 112 260 20 cm /P Do Q"));
    fixture.set(7, PdfFixture::stream("0 0 1 rg 50 320 80 60 re f q 160 0 0 120 60 100 cm /K Do Q q 100 0 0 75 150 300 cm /P Do Q"));
    fixture.set(8, PdfFixture::stream("BT 0 g /T 80 Tf 30 300 Td <00010002> Tj ET q 150 0 0 112 60 60 cm /P Do Q"));
    const std::string identity = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 600";
    fixture.set(9, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+TinyCID /Encoding /Identity-H /DescendantFonts [11 0 R] >>");
    fixture.set(10, "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Tiny /Encoding /Identity-H /DescendantFonts [12 0 R] "
                    "/ToUnicode 16 0 R >>");
    fixture.set(11, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /ABCDEF+TinyCID " + identity
            + " /FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+TinyCID /Flags 4 /FontBBox [0 0 1000 1000] "
              "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile3 13 0 R >> >>");
    fixture.set(12, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Tiny " + identity
            + " /CIDToGIDMap /Identity /FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+Tiny /Flags 4 "
              "/FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 "
              "/FontFile2 17 0 R >> >>");
    fixture.set(13, PdfFixture::stream(fontFile("cid.cff"), "/Subtype /CIDFontType0C"));
    fixture.set(14, PdfFixture::stream(photoSamples(80, 60, {0, 230, 230, 0}),
        "/Type /XObject /Subtype /Image /Width 80 /Height 60 /BitsPerComponent 8 /ColorSpace [/ICCBased 18 0 R]"));
    std::string eyed = photoSamples(100, 75, {60, 140, 200});
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 100; ++x)
            if ((x - 50) * (x - 50) + (y - 37) * (y - 37) <= 25)
                eyed.replace(std::size_t(y * 100 + x) * 3, 3, "\xE0\x20\x28");
    fixture.set(15, PdfFixture::stream(eyed,
        "/Type /XObject /Subtype /Image /Width 100 /Height 75 /BitsPerComponent 8 /ColorSpace /DeviceRGB"));
    fixture.set(16, PdfFixture::stream("/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange "
                                       "<0000> <FFFF> endcodespacerange 2 beginbfchar <0001> <0041> <0002> <0042> endbfchar "
                                       "endcmap CMapName currentdict /CMap defineresource pop end end"));
    fixture.set(17, PdfFixture::stream(fontFile("tiny.ttf")));
    fixture.set(18, PdfFixture::stream(std::string(200, 'x'), "/N 4"));
    const auto bytes = fixture.bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The blocks (two points square) whose mean colour differs by more than `tolerance` of 255, and the box
// they lie in, in points.
struct Differences {
    int blocks = 0;
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};
Differences differingBlocks(const suite_demo::RgbPicture& a, const suite_demo::RgbPicture& b, double tolerance)
{
    const double perPoint = a.width / suite_demo::kSamplePageWidth;
    const int block = int(2 * perPoint);
    Differences found;
    for (int y = 0; y + block <= a.height; y += block)
        for (int x = 0; x + block <= a.width; x += block) {
            double sums[2][3] = {};
            for (int yy = y; yy < y + block; ++yy)
                for (int xx = x; xx < x + block; ++xx)
                    for (int c = 0; c < 3; ++c) {
                        const std::size_t at = (std::size_t(yy) * std::size_t(a.width) + std::size_t(xx)) * 3 + std::size_t(c);
                        sums[0][c] += a.pixels[at];
                        sums[1][c] += b.pixels[at];
                    }
            bool differs = false;
            for (int c = 0; c < 3; ++c)
                differs = differs || std::abs(sums[0][c] - sums[1][c]) / (block * block) > tolerance;
            if (!differs)
                continue;
            ++found.blocks;
            found.left = std::min(found.left, x / perPoint);
            found.top = std::min(found.top, y / perPoint);
            found.right = std::max(found.right, (x + block) / perPoint);
            found.bottom = std::max(found.bottom, (y + block) / perPoint);
        }
    return found;
}

// The mean colour of the 4 x 4 pt square around (x, y) pt from the sheet's top-left corner.
struct Rgb {
    double r, g, b;
};
Rgb colourAt(const suite_demo::RgbPicture& picture, double x, double y)
{
    const double perPoint = picture.width / suite_demo::kSamplePageWidth;
    double sums[3] = {};
    int count = 0;
    for (int yy = int((y - 2) * perPoint); yy < int((y + 2) * perPoint); ++yy)
        for (int xx = int((x - 2) * perPoint); xx < int((x + 2) * perPoint); ++xx, ++count)
            for (int c = 0; c < 3; ++c)
                sums[c] += picture.pixels[(std::size_t(yy) * std::size_t(picture.width) + std::size_t(xx)) * 3 + std::size_t(c)];
    return {sums[0] / count, sums[1] / count, sums[2] / count};
}
bool isRed(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }
bool isBlue(Rgb c) { return c.b > 180 && c.r < 90 && c.g < 90; }
bool isPhotoBlue(Rgb c) { return c.b > c.r + 60 && c.b > 150 && c.g > 90; }
bool isDark(Rgb c) { return c.r < 100 && c.g < 100 && c.b < 100; }
bool isWhite(Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }

// Where the fixture's marks land on the 4 x 6 in sheet, in points from its top-left corner: page 1 turned
// a quarter clockwise (its x runs down the sheet, its y across), page 2's crop box centred on the sheet
// (x - 6, y + 14 from the media box), page 3 as it stands.
struct Spot {
    int page;
    const char* what;
    double x, y;
    bool (*is)(Rgb);
};
const Spot kSpots[] = {
    {1, "the red square", 245, 50, isRed},
    {1, "the first CID compact glyph", 128, 136, isDark},
    {1, "the second CID compact glyph", 128, 188, isDark},
    {1, "the gap between the glyphs", 128, 160, isWhite},
    {1, "the photo, upright on the turned page", 40, 300, isPhotoBlue},
    {1, "the photo's corrected eye", 76, 335, isDark},
    {2, "the blue square", 84, 96, isBlue},
    {2, "the CMYK photo (magenta and yellow inks)", 134, 286, isRed},
    {2, "the RGB photo", 160, 90, isPhotoBlue},
    {2, "the RGB photo's corrected eye", 194, 108.5, isDark},
    {2, "the sheet below the crop box", 134, 420, isWhite},
    {3, "A of the CID TrueType font", 46, 104, isDark},
    {3, "B of the CID TrueType font", 98, 104, isDark},
    {3, "the gap between A and B", 70, 104, isWhite},
    {3, "the photo", 80, 280, isPhotoBlue},
    {3, "the photo's corrected eye", 135, 316, isDark},
};

} // namespace

TEST(PhotoPrint, ThePassesChangeTheReplayedPageExactlyInsideThePhoto)
{
    ASSERT_TRUE(fs::exists("/usr/sbin/cupsd")) << "cupsd is installed by the set-up script";
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "photo.pdf";
    std::ofstream(pdf, std::ios::binary) << suite_demo::photoDocument();
    const auto off = printed(road, pdf, "PageSize=4x6", 1);
    const auto on = printed(road, pdf, "PageSize=4x6 NVIJ_CMat=1 NVIJ_REye=1", 2);
    ASSERT_EQ(off.size(), 1u);
    ASSERT_EQ(on.size(), 1u);
    suite_demo::PhotoChanges changes;
    ASSERT_TRUE(suite_demo::comparePhotoPages(off[0], on[0], off[0].width / suite_demo::kSamplePageWidth, &changes));
    EXPECT_TRUE(changes.asExpected()) << changes.describe();
    EXPECT_EQ(changes.changedOutside, 0) << changes.describe();
}

TEST(PhotoPrint, TurnedPagesCropBoxesCIDTextAndCMYKPhotosComeOutAsWithoutTheRewrite)
{
    ASSERT_TRUE(fs::exists("/usr/sbin/cupsd")) << "cupsd is installed by the set-up script";
    PrintRoad road(kTwoWayPrinter);
    ASSERT_TRUE(road.isReady());
    const fs::path pdf = road.folder() / "pages.pdf";
    std::ofstream(pdf, std::ios::binary) << turnedCroppedCIDAndCMYK();
    const auto off = printed(road, pdf, "PageSize=4x6", 1);
    const auto on = printed(road, pdf, "PageSize=4x6 NVIJ_REye=1", 2);
    ASSERT_EQ(off.size(), 3u);
    ASSERT_EQ(on.size(), 3u);
    for (std::size_t page = 0; page < 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // Only the eye changed (so the page was rewritten); everything else came out as without the
        // rewrite, glyph edges drawn as outlines dithering a little differently from the renderer's text.
        const Differences found = differingBlocks(off[page], on[page], 24);
        EXPECT_GT(found.blocks, 0);
        EXPECT_LE(found.right - found.left, 24) << found.left << ".." << found.right;
        EXPECT_LE(found.bottom - found.top, 24) << found.top << ".." << found.bottom;
    }
    for (const Spot& spot : kSpots) {
        const Rgb c = colourAt(on[std::size_t(spot.page - 1)], spot.x, spot.y);
        EXPECT_TRUE(spot.is(c)) << "page " << spot.page << ", " << spot.what << " at (" << spot.x << ", " << spot.y
                                << ") pt is " << c.r << " " << c.g << " " << c.b;
    }
}
