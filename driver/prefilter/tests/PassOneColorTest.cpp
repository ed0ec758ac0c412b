// Pass one brings images that carry an ICC profile of their own into the working space of the photo
// framework (from version 15 on), and hands every other image's pixels on as they are decoded.
#include "GfxPageRun.h"
#include "IccProfiles.h"
#include "VersionedTwoPass.h"

#include "photo/PDFOutPassOne.h"
#include "photo/TwoPass.h"

#include <platform/graphics/ColorProfile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace icc_test;

namespace {

// The image's samples, first row first (as the PDF holds them).
const std::vector<std::uint8_t> kRGB = {250, 10, 10, 10, 240, 20, 20, 30, 230, 128, 128, 128};
const std::vector<std::uint8_t> kGrey = {0, 60, 128, 250};

struct Handed {
    bool collected = false;
    std::vector<std::uint8_t> pixels; // first row first
    std::uint32_t code = 99;
};

// A 2 x 2 image drawn through pass one; the colour space is given as it stands in the image dictionary,
// objects 11 on being the extra bodies (the profile stream is 11).
Handed runPassOne(std::uint32_t version, const std::string& colorSpace, const std::vector<std::uint8_t>& samples,
    const std::vector<std::string>& extra = {})
{
    const std::string data(samples.begin(), samples.end());
    PageOptions options;
    options.resources = "<< /XObject << /Im1 10 0 R >> >>";
    options.extra = {PdfFixture::stream(data,
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace " + colorSpace)};
    options.extra.insert(options.extra.end(), extra.begin(), extra.end());
    VersionedTwoPass state(version);
    Handed handed;
    {
        PDFOutPassOne device(nullptr, &state);
        PageRun run = runPage(device, "q 20 0 0 20 10 10 cm /Im1 Do Q", options);
        EXPECT_EQ(run.error, "");
    }
    pm_image_param* group = state.GetFirstGroup();
    if (!group || !group->firstPiece || !group->firstPiece->sourcePixels)
        return handed;
    handed.collected = true;
    handed.code = group->colorSpace;
    const std::uint8_t* bottomUp = group->firstPiece->sourcePixels;
    for (int row = 1; row >= 0; --row)
        handed.pixels.insert(handed.pixels.end(), bottomUp + row * 6, bottomUp + row * 6 + 6);
    return handed;
}

std::string iccStream(const std::string& profile, int components, bool hexEncoded = false)
{
    if (!hexEncoded)
        return PdfFixture::stream(profile, "/N " + std::to_string(components));
    std::string hex;
    for (unsigned char byte : profile) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return PdfFixture::stream(hex + ">", "/N " + std::to_string(components) + " /Filter /ASCIIHexDecode");
}

// What lcms2 itself makes of the samples, from the profile's bytes into the destination.
std::vector<std::uint8_t> lcmsConverted(const std::string& profile, bool grey, cmsHPROFILE destination,
    const std::vector<std::uint8_t>& samples)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(source, grey ? TYPE_GRAY_8 : TYPE_RGB_8, destination, TYPE_RGB_8,
        INTENT_PERCEPTUAL, 0);
    EXPECT_NE(transform, nullptr);
    std::vector<std::uint8_t> out(4 * 3);
    if (transform)
        cmsDoTransform(transform, samples.data(), out.data(), 4);
    cmsDeleteTransform(transform);
    cmsCloseProfile(source);
    return out;
}

std::vector<std::uint8_t> spread(const std::vector<std::uint8_t>& grey)
{
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t g : grey)
        rgb.insert(rgb.end(), {g, g, g});
    return rgb;
}

void expectNear(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(int(actual[i]), int(expected[i]), 1) << "sample " << i;
}

enum class Into { Nothing, SRGB, AdobeRGB };

TEST(PassOneColour, ImagesWithAProfileOfTheirOwnAreConvertedFromVersion15On)
{
    struct Case {
        const char* description;
        bool grey;
        std::uint32_t version;
        Into into;
        std::uint32_t code;
        bool hexEncoded = false;
    } cases[] = {
        {"Wide Test RGB", false, 15, Into::SRGB, 1},
        // A filtered profile stream is read decoded.
        {"Wide Test RGB", false, 15, Into::SRGB, 1, true},
        {"ProPhoto RGB", false, 15, Into::AdobeRGB, 0},
        {"ColorMatch RGB", false, 16, Into::AdobeRGB, 0},
        {"Grey Test", true, 15, Into::SRGB, 1},
        // Already a working space: the samples stay, the wide one is enhanced as such.
        {"sRGB IEC61966-2.1", false, 15, Into::Nothing, 1},
        {"Adobe RGB (1998)", false, 15, Into::Nothing, 0},
        // An older framework gets no colour work at all.
        {"Wide Test RGB", false, 14, Into::Nothing, 1},
        {"ProPhoto RGB", false, 14, Into::Nothing, 1},
        // A description the profile cannot give (only its terminating NUL): nothing is converted.
        {"", false, 15, Into::Nothing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.description) + " v" + std::to_string(c.version));
        const std::string profile = saved(c.grey ? greyProfile() : wideProfile(), c.description);
        const auto& samples = c.grey ? kGrey : kRGB;
        Handed handed = runPassOne(c.version, "[/ICCBased 11 0 R]", samples, {iccStream(profile, c.grey ? 1 : 3, c.hexEncoded)});
        ASSERT_TRUE(handed.collected);
        EXPECT_EQ(handed.code, c.code);
        const auto decoded = c.grey ? spread(samples) : samples;
        if (c.into == Into::Nothing) {
            EXPECT_EQ(handed.pixels, decoded);
            continue;
        }
        auto target = c.into == Into::SRGB ? platform::graphics::ColorProfile::sRGB()
                                           : platform::graphics::ColorProfile::adobeRGB1998();
        const auto expected = lcmsConverted(profile, c.grey, target->handle(), samples);
        expectNear(handed.pixels, expected);
        EXPECT_NE(handed.pixels, decoded);
    }
}

TEST(PassOneColour, AnUnreadableProfileLeavesTheImageUnconverted)
{
    const std::string profile = saved(wideProfile(), "Wide Test RGB");
    std::string lyingCount = profile;
    // The description's count points far past its tag (and the profile's end).
    if (auto at = lyingCount.find("desc\0\0\0\0", 128, 8); at != std::string::npos)
        lyingCount.replace(at + 8, 4, std::string("\x7f\xff\xff\xff", 4));
    struct Case {
        const char* name;
        std::string colorSpace;
        std::vector<std::string> extra;
    } cases[] = {
        {"truncated profile", "[/ICCBased 11 0 R]", {iccStream(profile.substr(0, 200), 3)}},
        {"not a profile", "[/ICCBased 11 0 R]", {iccStream(std::string(300, 'x'), 3)}},
        {"empty profile stream", "[/ICCBased 11 0 R]", {iccStream("", 3)}},
        {"description past its tag", "[/ICCBased 11 0 R]", {iccStream(lyingCount, 3)}},
        {"device space", "/DeviceRGB", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handed handed = runPassOne(15, c.colorSpace, kRGB, c.extra);
        ASSERT_TRUE(handed.collected);
        EXPECT_EQ(handed.code, 1u);
        EXPECT_EQ(handed.pixels, kRGB);
    }
}

TEST(PassOneColour, FrameworkConstantsByName)
{
    EXPECT_STREQ(PDFOutPassOne::GetDefinePointer("kColorSyncSRGBProfile"), "sRGB");
    EXPECT_STREQ(PDFOutPassOne::GetDefinePointer("kColorSyncAdobeRGB1998Profile"), "AdobeRGB1998");
    EXPECT_EQ(PDFOutPassOne::GetDefinePointer("kColorSyncNoSuchConstant"), nullptr);
    EXPECT_EQ(PDFOutPassOne::GetDefinePointer(nullptr), nullptr);
}

} // namespace
