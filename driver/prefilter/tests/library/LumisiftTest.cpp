// The prefilter library as the filter drives it: the real Lumisift.framework through its four exported
// functions, with the photo-enhancement stand-in where the PPD names it; rewrites read back and drawn.
#include "LumisiftJob.h"
#include <testing/PdfFixture.h>
#include "../RenderedPage.h"

#include <imagelift/ImageliftToneCurve.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace lumisift_test;

namespace {

namespace pg = platform::graphics;

// A patch of flash red (220, 32, 32) in a photo, from the image's top-left corner: a disc filling the box
// (a pupil lit by the flash) or the whole box (a red dress).
struct RedPatch {
    int x, y, w, h;
    bool disc;
    bool covers(int px, int py) const
    {
        if (px < x || px >= x + w || py < y || py >= y + h)
            return false;
        const double dx = (px + 0.5 - x) / w - 0.5, dy = (py + 0.5 - y) / h - 0.5;
        return !disc || dx * dx + dy * dy <= 0.25;
    }
};

// RGB samples of a w x h image: mid-grey 100 with the red patches given.
std::string photo(int w, int h, std::initializer_list<RedPatch> patches = {})
{
    std::string samples;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool red = false;
            for (const RedPatch& patch : patches)
                red = red || patch.covers(x, y);
            samples += red ? std::string("\xDC\x20\x20", 3) : std::string("\x64\x64\x64", 3);
        }
    }
    return samples;
}

std::string imageStream(int w, int h, const std::string& samples)
{
    return PdfFixture::stream(samples, "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height "
            + std::to_string(h) + " /ColorSpace /DeviceRGB /BitsPerComponent 8");
}

// A 200 x 100 page: a red vector square at (5, 5, 10, 10) and two 60 x 40 photos placed 1:1 at (20, 30)
// and (120, 30), the first with a red eye, a disc in the 10 x 10 box at (25, 15), and a red dress, the
// 30 x 12 block at (0, 28).
std::string photoWithEyeAndDress() { return photo(60, 40, {{25, 15, 10, 10, true}, {0, 28, 30, 12, false}}); }

std::vector<std::uint8_t> twoPhotos()
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                   "/Resources << /XObject << /A 5 0 R /B 6 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("1 0 0 rg 5 85 10 10 re f q 60 0 0 40 20 30 cm /A Do Q q 60 0 0 40 120 30 cm /B Do Q"));
    fixture.set(5, imageStream(60, 40, photoWithEyeAndDress()));
    fixture.set(6, imageStream(60, 40, photo(60, 40)));
    return fixture.bytes();
}

bool isWhite(RenderedPage::Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }
// What the stand-in's enhancement makes of `grey` in a photo of these samples.
int tonedGrey(const std::string& samples, int grey = 100)
{
    return imagelift::ImageliftToneCurve::of(reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() / 3)(
        std::uint8_t(grey));
}
// Grey 100 enhanced, by default in a plain grey photo (whose curve only lifts its mid-tones).
bool isToned(RenderedPage::Rgb c, int toned = tonedGrey(photo(60, 40)))
{
    return std::abs(c.r - toned) <= 1 && std::abs(c.g - toned) <= 1 && std::abs(c.b - toned) <= 1;
}

} // namespace

TEST(Lumisift, EnhancesAndCorrectsPhotosExactlyInsideTheirRectangles)
{
    LumisiftJob job;
    Conversion result = job.convert(twoPhotos());
    ASSERT_EQ(result.initialized, 0);
    EXPECT_EQ(result.converted, 0);
    ASSERT_EQ(result.fetched, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 1u);
    RenderedPage page = RenderedPage::of(*document->page(1));
    // The photos occupy x 20..80 and 120..180, y 30..70 from the top; the first one's reds stretch its
    // levels, the second is grey alone.
    const int toned = tonedGrey(photoWithEyeAndDress());
    EXPECT_LT(toned, tonedGrey(photo(60, 40)));
    EXPECT_TRUE(isToned(page.at(21, 31), toned));
    EXPECT_TRUE(isToned(page.at(79, 69), toned));
    EXPECT_TRUE(isToned(page.at(150, 50)));
    EXPECT_TRUE(isWhite(page.at(19, 50)));
    EXPECT_TRUE(isWhite(page.at(81, 50)));
    EXPECT_TRUE(isWhite(page.at(50, 29)));
    EXPECT_TRUE(isWhite(page.at(50, 71)));
    EXPECT_TRUE(isWhite(page.at(100, 50)));
    // The eye (x 45..55, y 45..55 from the page top) lost its red; the dress (x 20..50, y 58..70) and the
    // vector square kept theirs.
    RenderedPage::Rgb eye = page.at(50, 50);
    EXPECT_LT(eye.r, 120) << eye.r << "," << eye.g << "," << eye.b;
    RenderedPage::Rgb dress = page.at(35, 65);
    EXPECT_TRUE(dress.r > 200 && dress.g < 120 && dress.b < 120) << dress.r << "," << dress.g << "," << dress.b;
    EXPECT_TRUE(page.redAt(10, 10));
}

TEST(Lumisift, AConversionThatIsNotUsedHandsOutNothing)
{
    // A 4-bit image stops the photo passes for the job; without the framework both switch themselves
    // off. Either way the rewrite is abandoned and the caller keeps its own PDF.
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                   "/Resources << /XObject << /A 5 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("1 0 0 rg 5 85 10 10 re f q 60 0 0 40 20 30 cm /A Do Q"));
    fixture.set(5, PdfFixture::stream(std::string(60 * 40 / 2, '\x5A'), "/Type /XObject /Subtype /Image /Width 60 "
            "/Height 40 /ColorSpace /DeviceGray /BitsPerComponent 4"));
    struct Case {
        const char* name;
        bool framework;
        std::vector<std::uint8_t> pdf;
    } const cases[] = {{"no photo framework", false, twoPhotos()}, {"an image of 4 bits", true, fixture.bytes()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumisiftJob job(c.framework);
        Conversion result = job.convert(c.pdf);
        ASSERT_EQ(result.initialized, 0);
        EXPECT_EQ(result.converted, -50);
        EXPECT_EQ(result.fetched, 0);
        EXPECT_TRUE(result.pdf.empty());
    }
}

TEST(Lumisift, NoPassBitsRefuseTheConversion)
{
    LumisiftJob job;
    platform::Value settings = photoSettings();
    settings.set("ColorManagement", 0);
    settings.set("FixRedEye", 0);
    Conversion result = job.convert(twoPhotos(), settings);
    ASSERT_EQ(result.initialized, 0);
    EXPECT_EQ(result.converted, -50);
    EXPECT_EQ(result.fetched, 0);
    EXPECT_TRUE(result.pdf.empty());
}

TEST(Lumisift, WithoutPrintSettingsTheConvertManagerGivesThemTheDemoQueuesOptionsIncluded)
{
    // One sandbox for all cases: the platform keeps a bundle it has bound for the life of the process.
    // The stand-in reads its answer afresh for every job.
    struct Case {
        const char* name;
        bool installed;
        platform::Value answer;
        int initialized, converted;
    } const cases[] = {
        {"no convert manager", false, platform::Value(), -50, -1},
        {"settings from the convert manager", true, photoSettings(), 0, 0},
        {"settings without the pass keys: every pass off", true, platform::Value::dictionary({{"MediaID", 1}}), 0, -50},
    };
    LumisiftJob job;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.installed)
            job.installConvertManager(c.answer);
        Conversion result = job.convert(twoPhotos(), platform::Value());
        EXPECT_EQ(result.initialized, c.initialized);
        if (result.initialized == 0) {
            EXPECT_EQ(result.converted, c.converted);
        }
        if (result.converted == 0) {
            auto document = result.document();
            ASSERT_TRUE(document);
            EXPECT_TRUE(isToned(RenderedPage::of(*document->page(1)).at(150, 50)));
        }
    }
    // The demo queue's own answer turns the colour mode 1 and red-eye correction, job options, into the
    // numbers the passes read; without them every pass is off.
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/driver/queue/data/Morphane.plist", std::ios::binary);
    const std::string demoQueue {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(demoQueue.empty());
    job.installConvertManagerFile(demoQueue);
    struct Options {
        const char* options;
        int converted;
        bool toned, corrected;
    } const options[] = {
        {"", -50, false, false},
        {"NVIJ_CMat=1", 0, true, false},
        {"NVIJ_REye=1", 0, false, true},
        {"NVIJ_CMat=1 NVIJ_REye=1", 0, true, true},
    };
    for (const Options& c : options) {
        SCOPED_TRACE(c.options);
        Conversion result = job.convert(twoPhotos(), platform::Value(), c.options);
        ASSERT_EQ(result.initialized, 0);
        EXPECT_EQ(result.converted, c.converted);
        if (result.converted != 0)
            continue;
        auto document = result.document();
        ASSERT_TRUE(document);
        RenderedPage page = RenderedPage::of(*document->page(1));
        EXPECT_EQ(isToned(page.at(150, 50)), c.toned);
        EXPECT_EQ(page.at(50, 50).r < 120, c.corrected);
    }
}

TEST(Lumisift, RefusesWhatItCannotOpen)
{
    LumisiftJob job;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pdf;
        int initialized;
    } const cases[] = {
        {"bytes of length 0", {}, -108},
        {"not a PDF", {'n', 'o', 'p', 'e'}, -108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(job.convert(c.pdf).initialized, c.initialized);
    }
    LumisiftLibrary& library = LumisiftLibrary::shared();
    EXPECT_EQ(library.terminate(nullptr), -108);
    EXPECT_EQ(library.convert(nullptr), -108);
    const void* data = nullptr;
    EXPECT_EQ(library.getPDFData(nullptr, &data), -108);
    EXPECT_EQ(library.initialize(nullptr, nullptr), -108);
}

TEST(Lumisift, APageThatCannotBeRewrittenPrintsUnconvertedAndTheRestIsRewritten)
{
    // Page 1: an inline image; page 2: a JPEG that does not decode; page 3: a photo that is rewritten.
    // Pages 1 and 2 also fill a red square at (10, 10, 20, 20).
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 100 100] "
                   "/Resources << /XObject << /J 8 0 R /P 9 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>");
    fixture.set(5, "<< /Type /Page /Parent 2 0 R /Contents 10 0 R >>");
    fixture.set(6, PdfFixture::stream("1 0 0 rg 10 70 20 20 re f q 20 0 0 20 60 60 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x20\x30\x40 EI Q"));
    fixture.set(7, PdfFixture::stream("1 0 0 rg 10 70 20 20 re f q 20 0 0 20 60 60 cm /J Do Q"));
    fixture.set(8, PdfFixture::stream("\xFF\xD8 not a JPEG at all",
                       "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"));
    fixture.set(9, imageStream(60, 40, photo(60, 40)));
    fixture.set(10, PdfFixture::stream("q 60 0 0 40 20 30 cm /P Do Q"));
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes());
    ASSERT_EQ(result.initialized, 0);
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 3u);
    for (std::size_t number : {1u, 2u}) {
        SCOPED_TRACE(number);
        RenderedPage page = RenderedPage::of(*document->page(number));
        EXPECT_TRUE(page.redAt(20, 20));
        EXPECT_TRUE(isWhite(page.at(90, 90)));
    }
    // The inline image itself came through as the job drew it.
    EXPECT_FALSE(isWhite(RenderedPage::of(*document->page(1)).at(70, 30)));
    EXPECT_TRUE(isToned(RenderedPage::of(*document->page(3)).at(50, 50)));
}

TEST(Lumisift, PhotosAfterAPageThatStoppedEarlyKeepTheirOwnEnhancement)
{
    // Page 1: a JPEG that does not decode, then a photo; the page stops at the JPEG and prints from the
    // job's own data. Page 2: two photos of different greys (100 and 36), which the stand-in lifts to 112
    // and 42; each must show its own.
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] "
                   "/Resources << /XObject << /J 5 0 R /P 6 0 R /D 7 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 9 0 R >>");
    fixture.set(5, PdfFixture::stream("\xFF\xD8 not a JPEG at all",
                       "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode"));
    fixture.set(6, imageStream(60, 40, photo(60, 40)));
    fixture.set(7, imageStream(60, 40, std::string(60 * 40 * 3, '\x24')));
    fixture.set(8, PdfFixture::stream("q 20 0 0 20 150 70 cm /J Do Q q 60 0 0 40 20 30 cm /P Do Q"));
    fixture.set(9, PdfFixture::stream("q 60 0 0 40 20 30 cm /P Do Q q 60 0 0 40 120 30 cm /D Do Q"));
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes());
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 2u);
    RenderedPage second = RenderedPage::of(*document->page(2));
    EXPECT_TRUE(isToned(second.at(50, 50)));
    const RenderedPage::Rgb dark = second.at(150, 50);
    EXPECT_TRUE(isToned(dark, tonedGrey(std::string(60 * 40 * 3, '\x24'), 36))) << dark.r << "," << dark.g << "," << dark.b;
}

TEST(Lumisift, TextInAFontWithoutItsProgramPrintsThePageAsItStands)
{
    // Helvetica is not embedded: the rewrite cannot draw it, so the page is printed from the job's own
    // data with its text; the photo of page 2 is still enhanced.
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 100] "
                   "/Resources << /Font << /F1 5 0 R >> /XObject << /P 6 0 R >> >> >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>");
    fixture.set(4, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
    fixture.set(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    fixture.set(6, imageStream(60, 40, photo(60, 40)));
    fixture.set(7, PdfFixture::stream("BT /F1 80 Tf 10 20 Td (II) Tj ET"));
    fixture.set(8, PdfFixture::stream("q 60 0 0 40 20 30 cm /P Do Q"));
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes());
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    EXPECT_TRUE(result.keepsFonts());
    RenderedPage first = RenderedPage::of(*document->page(1));
    int ink = 0;
    for (std::uint32_t x = 10; x < 60; ++x)
        ink += first.at(x, 50).r < 100 ? 1 : 0;
    EXPECT_GT(ink, 5);
    EXPECT_TRUE(isToned(RenderedPage::of(*document->page(2)).at(50, 50)));
}

TEST(Lumisift, ADocumentBeyondTheRewritesPageNumbersIsLeftToTheCaller)
{
    // 32768 pages, one more than the rewrite numbers: refused whole, never cut short.
    constexpr int kPages = 32768;
    PdfFixture fixture;
    fixture.set(3, PdfFixture::stream("0 0 10 10 re f"));
    std::string kids;
    for (int i = 0; i < kPages; ++i)
        kids += std::to_string(fixture.add("<< /Type /Page /Parent 2 0 R /Contents 3 0 R /Resources << >> >>")) + " 0 R ";
    fixture.set(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " /MediaBox [0 0 20 20] >>");
    LumisiftJob job;
    Conversion result = job.convert(fixture.bytes());
    ASSERT_EQ(result.initialized, 0);
    EXPECT_EQ(result.converted, -50);
    EXPECT_TRUE(result.pdf.empty());
}
