// Tests of colour matching: the Adobe RGB (1998) space, and images of one profile drawn into bitmap
// contexts of another and into a new PDF document.
#include <platform/graphics/BitmapContext.h>
#include <platform/graphics/ColorProfile.h>
#include <platform/graphics/ColorSpace.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/DataConsumer.h>
#include <platform/graphics/Image.h>
#include <platform/graphics/PdfContext.h>
#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfPage.h>

#include <gtest/gtest.h>

#include <lcms2.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform;
using namespace platform::graphics;

namespace {

using RGB = std::array<int, 3>;

// Premultiplied alpha in the last slot: bytes run R, G, B, A, which is the order at() and the
// direct byte checks count on.
constexpr std::uint32_t kRGBA = std::uint32_t(AlphaInfo::PremultipliedLast);

// The context draws straight into `bytes`, so the vector must not be resized once the context
// exists. Moving a Bitmap keeps the vector's buffer and the link; a copy would have bytes of its
// own that the shared context does not draw into.
struct Bitmap {
    std::vector<std::uint8_t> bytes;
    Ref<BitmapContext> context;
};

// An RGBA bitmap one row high, holding `pixels` (opaque).
Bitmap rgbaBitmap(const std::vector<RGB>& pixels, Ref<ColorSpace> space)
{
    Bitmap b;
    for (const auto& p : pixels)
        b.bytes.insert(b.bytes.end(), {std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2]), 255});
    const auto w = std::uint32_t(pixels.size());
    auto context = BitmapContext::create(b.bytes.data(), w, 1, 8, w * 4, std::move(space), kRGBA);
    EXPECT_TRUE(context);
    // On failure the context stays null. The expectation above only records the failure, and the
    // caller still gets its bitmap back.
    if (context)
        b.context = *context;
    return b;
}

// A one-row image of 24 bits a pixel with no alpha, so each sample reaches the drawing
// unmultiplied. It returns null after a recorded failure, and callers here dereference the result
// at once.
Ref<Image> rgbImage(const std::vector<RGB>& pixels, Ref<ColorSpace> space)
{
    std::vector<std::uint8_t> bytes;
    for (const auto& p : pixels)
        bytes.insert(bytes.end(), {std::uint8_t(p[0]), std::uint8_t(p[1]), std::uint8_t(p[2])});
    const auto w = std::uint32_t(pixels.size());
    auto image = Image::create({w, 1, 8, 24, w * 3, 0}, std::move(space), DataProvider::withCopy(bytes));
    EXPECT_TRUE(image);
    return image ? *image : nullptr;
}

// Stretches the image over the full width of the row; with as many image pixels as bitmap pixels,
// each lands on its own. The assertion ends only this helper, so a caller goes on to its own
// checks after a failed draw.
void drawOver(Bitmap& b, const Image& image)
{
    ASSERT_TRUE(b.context->drawImage({0, 0, float(b.context->width()), 1}, image));
}

// Reads the stored bytes without dividing by alpha, so the result is the true colour only for
// opaque pixels.
RGB at(const Bitmap& b, std::size_t x) { return {b.bytes[4 * x], b.bytes[4 * x + 1], b.bytes[4 * x + 2]}; }

// The tolerance holds for each channel alone, not for their sum: at 1, (219, 0, 0) is near (218,
// 1, 1). A tolerance of 0 asks for equality.
bool near(const RGB& a, const RGB& b, int tolerance)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

std::string text(const RGB& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

// A grey space with a pure power curve, D65 white.
Ref<ColorSpace> grayOfGamma(double gamma)
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsHPROFILE handle = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    // The profile holds its own copy of the curve, so the curve can be freed before the profile is
    // saved.
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    // With no buffer, lcms2 only reports the size needed; the second call fills the bytes.
    cmsSaveProfileToMem(handle, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(handle, bytes.data(), &size);
    cmsCloseProfile(handle);
    auto profile = ColorProfile::openData(bytes);
    EXPECT_TRUE(profile);
    return profile ? ColorSpace::withProfile(*profile) : nullptr;
}

// Black, white and the primaries sit at the ends of the range, where clipping shows; the others
// test small steps and mid-tones. Tests refer to entries by position (2 is red, 3 green, 6 and 8
// mid-tones), so new colours belong at the end.
const std::vector<RGB> kRamp = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3},
    {128, 64, 200}, {250, 251, 252}, {17, 130, 90}};

} // namespace

// Compares the profile's signature with lcms2's own constant and its data byte for byte after
// reopening, so the space must carry a complete profile and not just a name.
TEST(ColorMatchingTest, AdobeRGBIsANamedProfiledSpace)
{
    auto space = ColorSpace::named("AdobeRGB1998");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->model(), ColorModel::RGB);
    EXPECT_EQ(space->name(), "AdobeRGB1998");
    ASSERT_TRUE(space->profile());
    EXPECT_EQ(space->profile()->colorSpaceSignature(), std::uint32_t(cmsSigRgbData));
    EXPECT_EQ(space->profile()->description(), "Adobe RGB (1998)");
    // Its bytes reopen as the same profile.
    auto reopened = ColorProfile::openData(space->profile()->data());
    ASSERT_TRUE(reopened);
    EXPECT_EQ((*reopened)->data(), space->profile()->data());
}

TEST(ColorMatchingTest, SRGBImageDrawnIntoAdobeRGBBitmapTakesKnownValues)
{
    // sRGB primaries in Adobe RGB (1998): its gamut holds sRGB's, so nothing clips.
    struct Case {
        RGB srgb, adobe;
    };
    // Red needs only 219 of Adobe RGB's wider red, while sRGB green needs some red and blue as
    // well. Black and white stay put, since matching keeps both ends of the grey axis.
    const Case cases[] = {
        {{255, 0, 0}, {219, 0, 0}},
        {{0, 255, 0}, {144, 255, 60}},
        {{0, 0, 255}, {0, 0, 250}},
        {{255, 255, 255}, {255, 255, 255}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    std::vector<RGB> in, zeros(std::size(cases), RGB{0, 0, 0});
    for (const auto& c : cases)
        in.push_back(c.srgb);
    auto bitmap = rgbaBitmap(zeros, ColorSpace::named("AdobeRGB1998"));
    drawOver(bitmap, *rgbImage(in, ColorSpace::named("sRGB")));
    // One unit of tolerance leaves room for rounding in the conversion to 8 bits.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(near(at(bitmap, i), cases[i].adobe, 1)) << text(cases[i].srgb) << " gave " << text(at(bitmap, i));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bitmap.bytes[4 * i + 3], 255) << "alpha is carried through";
}

TEST(ColorMatchingTest, TranslucentPixelsAreMatchedBeforeTheirAlphaIsApplied)
{
    // Half-transparent sRGB red over a transparent Adobe RGB bitmap: 219 premultiplied by 128/255.
    std::vector<std::uint8_t> pixel = {255, 0, 0, 128};
    // AlphaInfo::Last marks the pixel as not premultiplied: its red is a full 255 beside alpha
    // 128.
    auto image = Image::create({1, 1, 8, 32, 4, std::uint32_t(AlphaInfo::Last)}, ColorSpace::named("sRGB"),
        DataProvider::withCopy(pixel));
    ASSERT_TRUE(image);
    std::vector<std::uint8_t> bytes(4, 0);
    auto context = BitmapContext::create(bytes.data(), 1, 1, 8, 4, ColorSpace::named("AdobeRGB1998"), kRGBA);
    ASSERT_TRUE(context);
    ASSERT_TRUE((*context)->drawImage({0, 0, 1, 1}, **image));
    // 219 * 128 / 255 = 109.9, hence 110. The bitmap started as zeros, so nothing from below mixes
    // in.
    EXPECT_NEAR(bytes[0], 110, 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 128);
}

// Covers the cases in which no conversion may happen: the same space, equal profiles in separate
// objects, and a device space on either side. The comparison is exact, as even a conversion that
// changes nothing in theory could move a value by one through rounding.
TEST(ColorMatchingTest, DrawingWithoutAChangeOfProfileKeepsEveryValue)
{
    struct Case {
        const char* what;
        Ref<ColorSpace> image, context;
    };
    const Case cases[] = {
        {"same space object", ColorSpace::named("AdobeRGB1998"), nullptr},
        {"equal profiles built twice", ColorSpace::named("sRGB"), ColorSpace::named("sRGB")},
        {"device image into a profiled bitmap", ColorSpace::deviceRGB(), ColorSpace::named("AdobeRGB1998")},
        {"profiled image into a device bitmap", ColorSpace::named("AdobeRGB1998"), ColorSpace::deviceRGB()},
    };
    for (const auto& c : cases) {
        // A null context space in the table means the image's own object is used for both sides.
        auto contextSpace = c.context ? c.context : c.image;
        // The 9, 9, 9 filling is not in kRamp, so a pixel left undrawn fails the check.
        auto bitmap = rgbaBitmap(std::vector<RGB>(kRamp.size(), RGB{9, 9, 9}), contextSpace);
        drawOver(bitmap, *rgbImage(kRamp, c.image));
        for (std::size_t i = 0; i < kRamp.size(); ++i)
            EXPECT_EQ(at(bitmap, i), kRamp[i]) << c.what << " at " << i;
    }
}

TEST(ColorMatchingTest, BandRetaggedWithAnotherProfileChangesWhenDrawnOverItself)
{
    // What colour emulation does: the bitmap's own pixels, read as another device's, drawn back.
    auto bitmap = rgbaBitmap(kRamp, ColorSpace::named("sRGB"));
    auto snapshot = bitmap.context->makeImage();
    ASSERT_TRUE(snapshot);
    // A copy, since drawing changes bitmap.bytes in place.
    const std::vector<std::uint8_t> before = bitmap.bytes;
    auto same = Image::withColorSpace(*snapshot, ColorSpace::named("sRGB"));
    ASSERT_TRUE(same);
    drawOver(bitmap, **same);
    EXPECT_EQ(bitmap.bytes, before)
        << "re-tagged with an equal profile, nothing moves";

    // Made from the same snapshot as before. The pixel values stay and only the space they are
    // read in changes, so drawing into the sRGB bitmap now converts them.
    auto emulated = Image::withColorSpace(*snapshot, ColorSpace::named("AdobeRGB1998"));
    ASSERT_TRUE(emulated);
    drawOver(bitmap, **emulated);
    // Adobe RGB's red lies outside sRGB, so it clips; its mid-tones move towards the saturated.
    EXPECT_EQ(at(bitmap, 0), (RGB{0, 0, 0}));
    EXPECT_EQ(at(bitmap, 1), (RGB{255, 255, 255}));
    EXPECT_EQ(at(bitmap, 2), (RGB{255, 0, 0}));
    EXPECT_TRUE(near(at(bitmap, 3), RGB{0, 255, 0}, 0)) << text(at(bitmap, 3));
    // For the mid-tones only a change is asked for, not a value; without matching they would equal
    // the ramp exactly.
    EXPECT_NE(at(bitmap, 6), kRamp[6]);
    EXPECT_NE(at(bitmap, 8), kRamp[8]);
}

TEST(ColorMatchingTest, GreyImagesAreMatchedThroughTheirCurves)
{
    // Linear grey 128 (0.502) through a gamma 2.2 grey bitmap: 0.502^(1/2.2) = 0.731 -> 186.
    std::vector<std::uint8_t> grey = {0, 128, 255};
    auto image = Image::create({3, 1, 8, 8, 3, 0}, grayOfGamma(1.0), DataProvider::withCopy(grey));
    ASSERT_TRUE(image);
    // Starts at 7, a value that none of the three results may have, so a pixel that was not drawn
    // shows up.
    std::vector<std::uint8_t> bytes(3, 7);
    auto context = BitmapContext::create(bytes.data(), 3, 1, 8, 3, grayOfGamma(2.2), 0);
    ASSERT_TRUE(context);
    ASSERT_TRUE((*context)->drawImage({0, 0, 3, 1}, **image));
    // A power curve leaves 0 and 1 where they are, so both ends must be exact and only the middle
    // value gets a tolerance.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_NEAR(bytes[1], 186, 1);
    EXPECT_EQ(bytes[2], 255);
}

TEST(ColorMatchingTest, AnImageOfAnotherProfileIsWrittenIntoAPdfInSRGB)
{
    // The sRGB primaries' Adobe RGB values (as above) come back as the primaries; device RGB stays.
    const std::vector<RGB> adobe = {{219, 0, 0}, {144, 255, 60}, {0, 0, 250}}, device = {{219, 0, 0}};
    std::vector<std::uint8_t> bytes;
    // The page is 4 by 1 units, so each image pixel covers one unit and lands on one pixel of the
    // bitmap drawn below.
    auto pdf = PdfContext::create(DataConsumer::appendingTo(bytes), Rect{0, 0, 4, 1});
    ASSERT_TRUE(pdf);
    (*pdf)->beginPage();
    ASSERT_TRUE((*pdf)->drawImage({0, 0, 3, 1}, *rgbImage(adobe, ColorSpace::named("AdobeRGB1998"))));
    ASSERT_TRUE((*pdf)->drawImage({3, 0, 1, 1}, *rgbImage(device, ColorSpace::deviceRGB())));
    (*pdf)->endPage();
    // The document is closed before its bytes are opened again; `bytes` is complete only from here
    // on.
    ASSERT_TRUE((*pdf)->close());
    auto document = PdfDocument::create(DataProvider::withCopy(bytes));
    ASSERT_TRUE(document);
    auto drawn = rgbaBitmap(std::vector<RGB>(4, RGB{0, 0, 0}), ColorSpace::deviceRGB());
    // Pages count from 1 here.
    ASSERT_TRUE(drawn.context->drawPdfPage(*(*document)->page(1)));
    const RGB want[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {219, 0, 0}};
    // The tolerance is 2 because the rounded Adobe RGB inputs already lie slightly off the exact
    // primaries before they are converted.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(near(at(drawn, i), want[i], 2)) << text(want[i]) << " drew " << text(at(drawn, i));
}

namespace {

// White points as XYZ with Y = 1, which ColorSpace::lab insists on.
constexpr std::array<double, 3> kD65 = { 0.9505, 1.0, 1.089 };
constexpr std::array<double, 3> kD50 = { 0.9642, 1.0, 0.8249 };
// Minimum and maximum of a*, then of b*. Its width of 255 is what labSamples divides by, so the
// two must change together.
constexpr std::array<double, 4> kByteRange = { -128, 127, -128, 127 };

// One row of samples of the space, drawn into an sRGB bitmap.
Bitmap drawnIntoSRGB(const std::vector<std::uint8_t>& samples, std::uint32_t width, std::uint32_t bitsPerPixel,
    std::uint32_t bitsPerComponent, Ref<ColorSpace> space)
{
    // The 7, 7, 7 filling stays when the image cannot be made, so the caller's colour checks fail
    // too instead of passing by chance.
    auto bitmap = rgbaBitmap(std::vector<RGB>(width, RGB { 7, 7, 7 }), ColorSpace::named("sRGB"));
    // All the samples form a single row, so their count is also the bytes per row.
    auto image = Image::create({ width, 1, bitsPerComponent, bitsPerPixel, std::uint32_t(samples.size()), 0 },
        std::move(space), DataProvider::withCopy(samples));
    EXPECT_TRUE(image) << (image ? "" : image.error().describe());
    if (image)
        drawOver(bitmap, **image);
    return bitmap;
}

// The samples of L*, a* and b* over the byte range, of 8 bits or of 16 (big-endian), which keep a colour at
// the gamut's edge where 8 bits move it by half a unit.
std::vector<std::uint8_t> labSamples(const std::vector<std::array<double, 3>>& colours, int bits = 8)
{
    const double most = bits == 16 ? 65535 : 255;
    std::vector<std::uint8_t> samples;
    for (const auto& lab : colours)
        for (double value : { lab[0] / 100, (lab[1] + 128) / 255, (lab[2] + 128) / 255 }) {
            // The L* of 53.24 becomes 136 in 8 bits, and an a* of 80.09 gives 208.09 / 255, which
            // is 208 in 8 bits or 53479 in 16, stored as 0xD0 0xE7.
            const auto sample = std::uint32_t(std::lround(value * most));
            if (bits == 16)
                samples.push_back(std::uint8_t(sample >> 8));
            // Comes after the high byte because the images are made with bitmap info 0 and their
            // 16-bit samples are read high byte first.
            samples.push_back(std::uint8_t(sample));
        }
    return samples;
}

} // namespace

// Feeds known L*a*b* values in and compares the sRGB that comes out, first under the D65 white
// they were worked out for, then under D50, and last through an explicit decode array. The entry
// at index 3, red, is used again by the later parts, so the order of the table matters.
TEST(ColorMatchingTest, LabImagesDrawTheColoursOfTheirValuesRelativeToTheirWhitePoint)
{
    auto d65 = ColorSpace::lab(kD65, kByteRange);
    ASSERT_TRUE(d65);
    EXPECT_EQ(d65->model(), ColorModel::Lab);
    EXPECT_EQ(d65->components(), 3);
    ASSERT_TRUE(d65->profile()) << "lcms2's Lab profile";
    EXPECT_EQ(d65->profile()->colorSpaceSignature(), std::uint32_t(cmsSigLabData));
    // sRGB's own colours by their L*a*b* under its D65 white.
    const struct {
        const char* what;
        std::array<double, 3> lab;
        RGB srgb;
    } cases[] = {
        { "white", { 100, 0, 0 }, { 255, 255, 255 } },
        { "black", { 0, 0, 0 }, { 0, 0, 0 } },
        { "mid grey", { 50, 0, 0 }, { 119, 119, 119 } },
        { "red", { 53.24, 80.09, 67.20 }, { 255, 0, 0 } },
        { "green", { 87.73, -86.18, 83.18 }, { 0, 255, 0 } },
        { "blue", { 32.30, 79.19, -107.86 }, { 0, 0, 255 } },
    };
    std::vector<std::array<double, 3>> colours;
    for (const auto& entry : cases)
        colours.push_back(entry.lab);
    // Three samples of 16 bits make the 48 bits a pixel. The space comes without a decode array,
    // so its default ranges apply.
    auto bitmap = drawnIntoSRGB(labSamples(colours, 16), std::uint32_t(colours.size()), 48, 16, d65);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(near(at(bitmap, i), cases[i].srgb, 2)) << text(at(bitmap, i));
    }
    // The same values under a D50 white are another red: the white point is part of the colour.
    auto d50 = drawnIntoSRGB(labSamples({ cases[3].lab }, 16), 1, 48, 16, ColorSpace::lab(kD50, kByteRange));
    EXPECT_FALSE(near(at(d50, 0), RGB { 255, 0, 0 }, 2)) << text(at(d50, 0));
    // A decode array gives the samples their range: 0 to 255 spans L* 0 to 100 and a*, b* -128 to 127 alike.
    auto image = Image::create({ 1, 1, 8, 24, 3, 0 }, d65, DataProvider::withCopy(labSamples({ cases[3].lab })),
        { 0, 100, -128, 127, -128, 127 });
    ASSERT_TRUE(image);
    // Reads the image's own conversion without a bitmap. There is no alpha, so the premultiplied
    // bytes are the plain colours.
    auto decoded = (*image)->toPremultipliedRGBA();
    EXPECT_TRUE(near(RGB { decoded[0], decoded[1], decoded[2] }, RGB { 255, 0, 0 }, 2));
}

TEST(ColorMatchingTest, IndexedImagesDrawTheirTablesColoursInTheBaseSpace)
{
    // Three entries of three bytes: black, red and blue. The last two differ, so an index off by
    // one shows.
    const std::vector<std::uint8_t> table = { 0, 0, 0, 255, 0, 0, 0, 0, 255 };
    auto space = ColorSpace::indexed(ColorSpace::deviceRGB(), 3, table);
    ASSERT_TRUE(space);
    EXPECT_EQ(space->components(), 1);
    EXPECT_EQ(space->colorCount(), 3u);
    // An index past the table takes its last colour.
    auto bytes = drawnIntoSRGB({ 0, 1, 2, 200 }, 4, 8, 8, space);
    EXPECT_EQ(at(bytes, 0), (RGB { 0, 0, 0 }));
    EXPECT_EQ(at(bytes, 1), (RGB { 255, 0, 0 }));
    EXPECT_EQ(at(bytes, 2), (RGB { 0, 0, 255 }));
    EXPECT_EQ(at(bytes, 3), (RGB { 0, 0, 255 }));
    // Two bits an index, four to a byte: 1, 2, 0, 1.
    auto packed = drawnIntoSRGB({ 0b01100001 }, 4, 2, 2, space);
    EXPECT_EQ(at(packed, 0), (RGB { 255, 0, 0 }));
    EXPECT_EQ(at(packed, 1), (RGB { 0, 0, 255 }));
    EXPECT_EQ(at(packed, 2), (RGB { 0, 0, 0 }));

    // A profiled base is matched into the bitmap: sRGB's red as Adobe RGB (1998) has it.
    auto adobe = ColorSpace::indexed(ColorSpace::named("AdobeRGB1998"), 1, std::vector<std::uint8_t> { 219, 0, 0 });
    auto matched = drawnIntoSRGB({ 0 }, 1, 8, 8, adobe);
    EXPECT_TRUE(near(at(matched, 0), RGB { 255, 0, 0 }, 2)) << text(at(matched, 0));
    // A Lab base: the entries' bytes span L* and the a*, b* range.
    auto labBase = ColorSpace::indexed(ColorSpace::lab(kD65, kByteRange), 1, labSamples({ { 53.24, 80.09, 67.20 } }));
    auto red = drawnIntoSRGB({ 0 }, 1, 8, 8, labBase);
    EXPECT_TRUE(near(at(red, 0), RGB { 255, 0, 0 }, 2)) << text(at(red, 0));
}

TEST(ColorMatchingTest, LabAndIndexedSpacesRefuseWhatHasNoMeaning)
{
    // Only Y is off here, and in the next line only X, which is 0, so each refusal has one cause.
    EXPECT_FALSE(ColorSpace::lab({ 0.95, 0.9, 1.08 }, kByteRange)) << "Y of the white point is not 1";
    EXPECT_FALSE(ColorSpace::lab({ 0, 1, 1.08 }, kByteRange));
    EXPECT_FALSE(ColorSpace::lab(kD65, { 100, -100, -100, 100 })) << "a range that runs backwards";
    // Room for 257 RGB colours, so the refusal of 257 below comes from the count and not from a
    // short table.
    const std::vector<std::uint8_t> table(3 * 257, 0);
    auto rgb = ColorSpace::deviceRGB();
    auto indexed = ColorSpace::indexed(rgb, 2, table);
    // It must be valid, or the refusal of an indexed base further down would be that of a null
    // one.
    ASSERT_TRUE(indexed);
    EXPECT_FALSE(ColorSpace::indexed(nullptr, 2, table));
    EXPECT_FALSE(ColorSpace::indexed(indexed, 2, table)) << "an indexed space over an indexed one";
    EXPECT_FALSE(ColorSpace::indexed(rgb, 0, table));
    EXPECT_FALSE(ColorSpace::indexed(rgb, 257, table));
    EXPECT_FALSE(ColorSpace::indexed(rgb, 2, std::span(table).first(5))) << "two RGB colours need six bytes";
    std::vector<std::uint8_t> bytes(8);
    EXPECT_FALSE(BitmapContext::create(bytes.data(), 1, 1, 8, 8, ColorSpace::lab(kD65, kByteRange), 0))
        << "nothing draws into Lab";
}
