// Photos that carry an ICC profile of their own, rewritten by the real library with the photo stand-in:
// from framework version 15 on they are enhanced in the working space, not in their own.
#include "LumisiftJob.h"
#include "../IccProfiles.h"
#include <testing/PdfFixture.h>
#include "../RenderedPage.h"

#include <imagelift/ImageliftToneCurve.h>
#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace lumisift_test;
using namespace icc_test;

namespace {

const std::string kWide = saved(wideProfile(), "Wide Test RGB");
// The same wide profile, claiming to be sRGB: its samples are enhanced as they stand.
const std::string kClaimsSRGB = saved(wideProfile(), "sRGB IEC61966-2.1");

std::string uniform(std::uint8_t value) { return std::string(40 * 30 * 3, char(value)); }

// What lcms2 makes of grey `value` in the wide profile, in sRGB.
std::uint8_t wideInSRGB(std::uint8_t value)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(kWide.data(), cmsUInt32Number(kWide.size()));
    cmsHPROFILE target = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    std::uint8_t in[3] = {value, value, value}, out[3] = {};
    cmsDoTransform(transform, in, out, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(target);
    cmsCloseProfile(source);
    return out[1];
}

// A 200 x 100 page with three 40 x 30 photos placed 1:1 at x 10, 80 and 150 (y 35..65 from the top),
// each with the ICC profile and samples given.
std::vector<std::uint8_t> threePhotos(const std::string (&profiles)[3], const std::string (&samples)[3])
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                   "/Resources << /XObject << /A 5 0 R /B 6 0 R /C 7 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("q 40 0 0 30 10 35 cm /A Do Q q 40 0 0 30 80 35 cm /B Do Q "
                                      "q 40 0 0 30 150 35 cm /C Do Q"));
    for (int i = 0; i < 3; ++i) {
        fixture.set(5 + i, PdfFixture::stream(samples[i], "/Type /XObject /Subtype /Image /Width 40 /Height 30 "
                "/BitsPerComponent 8 /ColorSpace [/ICCBased " + std::to_string(8 + i) + " 0 R]"));
        fixture.set(8 + i, PdfFixture::stream(profiles[i], "/N 3"));
    }
    return fixture.bytes();
}

RenderedPage rewritten(const std::string& glintVersion, const std::vector<std::uint8_t>& pdf,
    const platform::Value& settings = photoSettings())
{
    LumisiftJob job(true, "", glintVersion);
    Conversion result = job.convert(pdf, settings);
    EXPECT_EQ(result.converted, 0);
    auto document = result.document();
    if (document && document->pageCount() == 1)
        return RenderedPage::of(*document->page(1));
    ADD_FAILURE() << "no rewritten page";
    RenderedPage blank;
    blank.width = 200;
    blank.height = 100;
    blank.pixels.assign(std::size_t(200) * 100 * 4, 0xFF);
    return blank;
}

bool near(RenderedPage::Rgb a, RenderedPage::Rgb b, int by)
{
    return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

} // namespace

TEST(ProfiledPhoto, FromVersion15ThePhotoIsEnhancedInSRGB)
{
    // A: grey 100 in the wide profile; B: what lcms2 makes of it in sRGB, under a profile that is taken
    // as sRGB; C: grey 100 under that profile, as A would be without the conversion.
    const std::uint8_t converted = wideInSRGB(100);
    ASSERT_GT(converted, 110);
    const std::string profiles[3] = {kWide, kClaimsSRGB, kClaimsSRGB};
    const std::string samples[3] = {uniform(100), uniform(converted), uniform(100)};
    RenderedPage page = rewritten("15", threePhotos(profiles, samples));
    const auto a = page.at(30, 50), b = page.at(100, 50), c = page.at(170, 50);
    EXPECT_TRUE(near(a, b, 2)) << int(a.g) << " against " << int(b.g);
    EXPECT_FALSE(near(a, c, 6)) << int(a.g) << " against " << int(c.g);
}

TEST(ProfiledPhoto, AnOlderFrameworkOrAnUnreadableProfileEnhancesTheSamplesAsTheyStand)
{
    struct Case {
        const char* name;
        const char* version;
        std::string profile;
    } cases[] = {
        {"version 14", "14", kWide},
        {"truncated profile", "15", kWide.substr(0, 300)},
        {"not a profile", "15", std::string(400, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third photo shows how grey 100 comes out unconverted under the same framework version.
        const std::string profiles[3] = {c.profile, c.profile, kClaimsSRGB};
        const std::string samples[3] = {uniform(100), uniform(100), uniform(100)};
        RenderedPage page = rewritten(c.version, threePhotos(profiles, samples));
        EXPECT_TRUE(near(page.at(30, 50), page.at(170, 50), 2));
        EXPECT_TRUE(near(page.at(100, 50), page.at(170, 50), 2));
        EXPECT_FALSE(near(page.at(30, 50), RenderedPage::Rgb{255, 255, 255}, 10));
    }
}

namespace {

// The stand-in's tone curve of a photo of one grey.
int toned(int value)
{
    const std::uint8_t grey[3] = {std::uint8_t(value), std::uint8_t(value), std::uint8_t(value)};
    return imagelift::ImageliftToneCurve::of(grey, 1)(std::uint8_t(value));
}

// Enhancement alone: the photos' reds are no eyes to correct.
platform::Value enhancementOnly()
{
    platform::Value settings = photoSettings();
    settings.set("FixRedEye", 0);
    return settings;
}

// A 200 x 100 page with two 40 x 30 photos at x 10 and 150 (y 35..65 from the top), each given by its
// image dictionary entries, samples and, when not empty, its profile of so many components (objects 7
// and 8).
struct Profile {
    std::string bytes;
    int components = 3;
};
std::vector<std::uint8_t> twoPhotos(const std::string (&entries)[2], const std::string (&samples)[2],
    const Profile (&profiles)[2])
{
    PdfFixture fixture;
    fixture.set(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    fixture.set(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                   "/Resources << /XObject << /A 5 0 R /B 6 0 R >> >> >>");
    fixture.set(4, PdfFixture::stream("q 40 0 0 30 10 35 cm /A Do Q q 40 0 0 30 150 35 cm /B Do Q"));
    for (int i = 0; i < 2; ++i) {
        fixture.set(5 + i, PdfFixture::stream(samples[i], "/Type /XObject /Subtype /Image /Width 40 /Height 30 "
                "/BitsPerComponent 8 " + entries[i]));
        if (!profiles[i].bytes.empty())
            fixture.set(7 + i, PdfFixture::stream(profiles[i].bytes, "/N " + std::to_string(profiles[i].components)));
    }
    return fixture.bytes();
}

std::string pixels(std::initializer_list<int> components)
{
    std::string one;
    for (int c : components)
        one += char(c);
    std::string all;
    for (int i = 0; i < 40 * 30; ++i)
        all += one;
    return all;
}

} // namespace

TEST(ProfiledPhoto, DecodeArraysAndCMYKProfilesAreEnhancedInTheColoursTheyShow)
{
    // A: RGB samples 100 through an inverting Decode array, that is 155, toned; B: pure magenta and yellow
    // inks under a CMYK profile, a red, which must stay red (its samples read as RGB would be cyan).
    const std::string entries[2] = {"/ColorSpace /DeviceRGB /Decode [1 0 1 0 1 0]", "/ColorSpace [/ICCBased 8 0 R]"};
    const std::string samples[2] = {pixels({100, 100, 100}), pixels({0, 255, 255, 0})};
    const Profile profiles[2] = {{}, {saved(cmykProfile(), "Test CMYK"), 4}};
    for (const char* version : {"14", "15"}) {
        SCOPED_TRACE(version);
        RenderedPage page = rewritten(version, twoPhotos(entries, samples, profiles), enhancementOnly());
        const auto a = page.at(30, 50), b = page.at(170, 50);
        EXPECT_TRUE(near(a, RenderedPage::Rgb{toned(155), toned(155), toned(155)}, 2)) << a.r << "," << a.g << "," << a.b;
        EXPECT_GT(b.r, 200) << b.r << "," << b.g << "," << b.b;
        EXPECT_LT(b.g, 150);
        EXPECT_LT(b.b, 150);
    }
}
