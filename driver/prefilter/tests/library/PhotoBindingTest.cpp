// The two photo bindings against a framework that answers as a test chooses: the calls they make for a
// photo enhanced as a whole, by the fast path and piece by piece after a failure, and what a framework
// without some of its entry points leaves of the photo passes.
#include "LumisiftJob.h"
#include <testing/PdfFixture.h>
#include "../RenderedPage.h"

#include <imagelift/ImageliftToneCurve.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace lumisift_test;

namespace {

// A 400 x 300 page with a 300 x 240 photo placed 1:1 at (50, 30), cut into three strips of 300 x 80; grey
// 100, with a round red eye in the middle strip.
std::vector<std::uint8_t> stripedPhoto()
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R "
                   "/Resources << /XObject << /A 5 0 R /B 6 0 R /C 7 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("q 300 0 0 80 50 190 cm /A Do Q q 300 0 0 80 50 110 cm /B Do Q "
                                      "q 300 0 0 80 50 30 cm /C Do Q"));
    std::string grey(300 * 80 * 3, '\x64'), eyed = grey;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x - 150) * (x - 150) + (y - 40) * (y - 40) <= 36)
                eyed.replace(std::size_t(y * 300 + x) * 3, 3, "\xDC\x20\x20");
    const std::string entries = "/Type /XObject /Subtype /Image /Width 300 /Height 80 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    fixture.set(5, PdfFixture::stream(grey, entries));
    fixture.set(6, PdfFixture::stream(eyed, entries));
    fixture.set(7, PdfFixture::stream(grey, entries));
    return fixture.bytes();
}

platform::Value withPasses(int enhancement, int redEye)
{
    platform::Value settings = photoSettings();
    settings.set("ColorManagement", enhancement);
    settings.set("FixRedEye", redEye);
    return settings;
}

std::string fixture(const std::string& log, const std::string& entries = "")
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CallLog</key><string>" + log + "</string>"
        + entries + "</dict></plist>";
}

// The framework's calls of the photo-enhancement entry points, in order, separated by spaces.
std::string enhancementCalls(const fs::path& log)
{
    std::ifstream in(log);
    std::string line, calls;
    while (std::getline(in, line))
        if (line.rfind("Photo", 0) == 0)
            calls += (calls.empty() ? "" : " ") + line;
    return calls;
}

// Grey 100 as the stand-in enhances it in this photo: the eye is too small a part of it to stretch its
// levels, so the curve only lifts the mid-tones.
bool toned(RenderedPage::Rgb c)
{
    const std::uint8_t grey[3] = {100, 100, 100};
    const int t = imagelift::ImageliftToneCurve::of(grey, 1)(100);
    return t > 100 && std::abs(c.r - t) <= 1 && std::abs(c.g - t) <= 1 && std::abs(c.b - t) <= 1;
}

// The photo (x 50..350, y 30..270 from the page top, the eye at 200, 150) is enhanced everywhere.
void expectEnhanced(const Conversion& result)
{
    ASSERT_EQ(result.converted, 0);
    auto document = result.document();
    ASSERT_TRUE(document);
    RenderedPage page = RenderedPage::of(*document->page(1));
    for (auto [x, y] : {std::pair{60, 40}, {200, 100}, {340, 260}, {200, 200}})
        EXPECT_TRUE(toned(page.at(std::uint32_t(x), std::uint32_t(y)))) << x << "," << y;
}

const char* const kJob = "PhotoGetSupportInfo PhotoCreateJob";

} // namespace

TEST(PhotoBinding, AGroupIsSampledAsAWholeAndEnhancedByItsPieces)
{
    struct Case {
        const char* version;
        const char* page;
    } const cases[] = {
        {"14", "PhotoCreate PhotoInit PhotoDoSamp PhotoDoSamp PhotoDoSamp PhotoGetSizeInfo PhotoGetSizeInfo "
               "PhotoGetSizeInfo PhotoSrcAdd PhotoSrcAdd PhotoSrcAdd PhotoDestGet PhotoDestGet PhotoDestGet "
               "PhotoSrcRelease PhotoSrcRelease PhotoSrcRelease PhotoDestroy"},
        // From version 15 the group's colour space is chosen first.
        {"15", "PhotoSetColorSpace PhotoCreate PhotoInit PhotoDoSamp PhotoDoSamp PhotoDoSamp PhotoGetSizeInfo "
               "PhotoGetSizeInfo PhotoGetSizeInfo PhotoSrcAdd PhotoSrcAdd PhotoSrcAdd PhotoDestGet PhotoDestGet "
               "PhotoDestGet PhotoSrcRelease PhotoSrcRelease PhotoSrcRelease PhotoDestroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LumisiftJob job(false, "", c.version);
        const fs::path log = job.sandbox().host("/calls.txt");
        job.installImagelift(LUMISIFT_IMAGELIFT_CODE, fixture(log.string()));
        expectEnhanced(job.convert(stripedPhoto(), withPasses(1, 0)));
        EXPECT_EQ(enhancementCalls(log), std::string(kJob) + " " + c.page + " PhotoDestroyJob");
    }
}

TEST(PhotoBinding, TheFastPathEnhancesEachPieceInPlace)
{
    LumisiftJob job(false);
    const fs::path log = job.sandbox().host("/calls.txt");
    job.installImagelift(LUMISIFT_IMAGELIFT_CODE, fixture(log.string(), "<key>PhotoInit</key><integer>65536</integer>"));
    expectEnhanced(job.convert(stripedPhoto(), withPasses(1, 0)));
    EXPECT_EQ(enhancementCalls(log), std::string(kJob) + " PhotoCreate PhotoInit PhotoDoSamp PhotoDoSamp PhotoDoSamp "
                                                        "PhotoDoEnhance PhotoDoEnhance PhotoDoEnhance PhotoDestroy PhotoDestroyJob");
}

TEST(PhotoBinding, AFailingSourcePieceSendsTheGroupPieceByPiece)
{
    // The second piece's PhotoSrcAdd fails: the first is released again, the photo destroyed, and each
    // piece is enhanced on its own.
    LumisiftJob job(false);
    const fs::path log = job.sandbox().host("/calls.txt");
    job.installImagelift(LUMISIFT_IMAGELIFT_CODE, fixture(log.string(), "<key>PhotoSrcAddFailsAt</key><integer>2</integer>"));
    expectEnhanced(job.convert(stripedPhoto(), withPasses(1, 0)));
    const std::string piece = " PhotoCreate PhotoInit PhotoDoEnhance PhotoDestroy";
    EXPECT_EQ(enhancementCalls(log), std::string(kJob) + " PhotoCreate PhotoInit PhotoDoSamp PhotoDoSamp PhotoDoSamp "
                                                        "PhotoGetSizeInfo PhotoGetSizeInfo PhotoGetSizeInfo PhotoSrcAdd PhotoSrcAdd "
                                                        "PhotoSrcRelease PhotoDestroy" + piece + piece + piece + " PhotoDestroyJob");
}

TEST(PhotoBinding, AFrameworkWithoutSomeEntryPointsLosesThePassesThatNeedThem)
{
    // Without DRVRedEye_AutoRemove red-eye correction is off for the job; without PhotoSetColorSpace,
    // which version 15 needs, so is enhancement, and with both passes off the caller keeps its PDF.
    struct Case {
        const char* version;
        int converted;
    } const cases[] = {{"14", 0}, {"15", -50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        LumisiftJob job(false, "", c.version);
        job.installImagelift(LUMISIFT_IMAGELIFT_INCOMPLETE_CODE);
        Conversion result = job.convert(stripedPhoto(), withPasses(1, 1));
        EXPECT_EQ(result.converted, c.converted);
        if (result.converted != 0)
            continue;
        auto document = result.document();
        ASSERT_TRUE(document);
        RenderedPage page = RenderedPage::of(*document->page(1));
        EXPECT_TRUE(toned(page.at(60, 40)));
        // The eye kept its red, toned as the rest.
        EXPECT_GT(page.at(200, 150).r, 200);
    }
}
