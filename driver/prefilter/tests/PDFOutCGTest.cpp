// The graphics-context device: pages interpreted into it over a bitmap, and the pixels they leave.
#include "DeviceFixture.h"

#include "fonts/GfxFont.h"
#include "graphics/GfxState.h"
#include "pdf/GString.h"
#include "pdf/PDFRectangle.h"

#include "GfxObjectFixture.h"
#include "RecordingDevice.h"
#include "VersionedTwoPass.h"

#include "graphics/GfxParametricShadings.h"

#include <gtest/gtest.h>

namespace {

constexpr Rgb white{255, 255, 255}, black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};

// Each channel is compared by itself and the bound is included. Half-opaque black over white comes
// to 127.5, so the 128 expected below matches whichever way it is rounded.
bool near(const Rgb& a, const Rgb& b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(PDFOutCG, FillsStrokesAndCurvesInTheFillAndStrokeColours)
{
    // Coordinates count y from the bottom. The line at y 80 is 10 wide, so it covers 75 to 85 and
    // leaves (150, 70) white. The curve is a quarter circle of radius 30 about (180, 30); (170,
    // 40) is about 14 from that centre, so inside.
    DevicePage page("1 0 0 rg 10 10 50 50 re f "
                    "0 0 1 RG 10 w 100 80 m 190 80 l S "
                    "0 1 0 rg 150 30 m 150 46.6 163.4 60 180 60 c 180 30 l h f");
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(30, 30), red);
    EXPECT_EQ(page.at(5, 5), white);
    EXPECT_EQ(page.at(150, 80), blue);
    EXPECT_EQ(page.at(150, 70), white);
    EXPECT_EQ(page.at(170, 40), green);
}

TEST(PDFOutCG, ClipsAndEvenOddFills)
{
    // The clip cuts the red at x 100, though its rectangle runs to 200. The two blue rectangles
    // wind the same way, so the even-odd rule leaves the inner one empty where the nonzero rule
    // would fill it.
    DevicePage page("q 0 0 100 100 re W n 1 0 0 rg 0 0 200 100 re f Q "
                    "0 0 1 rg 120 10 70 80 re 140 30 30 40 re f* "
                    "0 1 0 rg 0 90 10 10 re f");
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(50, 50), red);
    EXPECT_EQ(page.at(150, 50), white) << "the hole of the even-odd fill";
    // This point lies outside the clip of 0 to 100, so blue reaches it only after Q.
    EXPECT_EQ(page.at(125, 50), blue);
    EXPECT_EQ(page.at(5, 95), green) << "the restore takes the clip away";
}

TEST(PDFOutCG, ColoursAndAlphaComeBackWithRestore)
{
    // No colour operator follows Q, so the second square is red only if the saved fill colour came
    // back.
    DevicePage page("1 0 0 rg q 0 0 1 rg 0 0 10 10 re f Q 20 0 10 10 re f");
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(5, 5), blue);
    EXPECT_EQ(page.at(25, 5), red);
}

TEST(PDFOutCG, OpacitiesAndBlendModesFromTheExtGState)
{
    // The blend cases paint the blue backdrop before /G is set. Multiplying magenta (255, 0, 255)
    // with blue (0, 0, 255) keeps only the channel both have, which is blue; screening red with
    // blue keeps the channels either has, (255, 0, 255).
    struct Case {
        const char* name;
        const char* gs;
        const char* content;
        Rgb expected;
    } cases[] = {
        {"fill opacity", "<< /ca 0.5 >>", "/G gs 0 0 0 rg 0 0 100 100 re f", {128, 128, 128}},
        {"stroke opacity", "<< /CA 0.5 >>", "/G gs 0 0 0 RG 20 w 0 50 m 100 50 l S", {128, 128, 128}},
        {"multiply", "<< /BM /Multiply >>", "0 0 1 rg 0 0 100 100 re f /G gs 1 0 1 rg 0 0 100 100 re f", blue},
        {"screen", "<< /BM /Screen >>", "0 0 1 rg 0 0 100 100 re f /G gs 1 0 0 rg 0 0 100 100 re f", {255, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevicePage page(c.content, std::string("<< /ExtGState << /G ") + c.gs + " >> >>");
        ASSERT_TRUE(page.run());
        EXPECT_TRUE(near(page.at(50, 50), c.expected)) << page.at(50, 50);
    }
}

TEST(PDFOutCG, TransparencyGroupOfAForm)
{
    // Objects in the list are numbered from 10, which makes the form 10 0 R. The half opacity is
    // set inside the form, so the page's own rectangle after it must come out solid.
    DevicePage page("/Fm Do 0 0 0 rg 150 0 50 100 re f", "<< /XObject << /Fm 10 0 R >> >>",
        {PdfFixture::stream("/G gs 0 0 0 rg 0 0 100 100 re f",
            "/Type /XObject /Subtype /Form /FormType 1 /BBox [0 0 200 100] /Group << /S /Transparency >> "
            "/Resources << /ExtGState << /G << /ca 0.5 >> >> >>")});
    ASSERT_TRUE(page.run());
    EXPECT_TRUE(near(page.at(50, 50), {128, 128, 128})) << page.at(50, 50);
    EXPECT_EQ(page.at(175, 50), black) << "the group's opacity ends with it";
}

struct FirstFillCase {
    const char* name;
    bool distinction;
    const char* content;
    Rgb firstRect, secondRect;
};

TEST(PDFOutCG, FirstWhiteRectangleOfThePageIsDroppedWithObjectDistinction)
{
    // The check is spent on the first rectangle recognised, even if that one is drawn: 0.99899
    // does not count as white, so it is painted, and the pure white rectangle after it is no
    // longer the first.
    const FirstFillCase cases[] = {
        {"white, distinction on", true, "1 1 1 rg 0 0 50 50 re f 60 0 50 50 re f", black, white},
        {"white, distinction off", false, "1 1 1 rg 0 0 50 50 re f 60 0 50 50 re f", white, white},
        {"nearly white", true, "0.99899 0.99899 0.99899 rg 0 0 50 50 re f 1 1 1 rg 60 0 50 50 re f", white, white},
        // A rectangle whose first edge is vertical is not recognised, so the next one is the first.
        {"first edge vertical", true, "1 1 1 rg 50 0 m 50 50 l 0 50 l 0 0 l h f 60 0 50 50 re f", white, black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DevicePage page(c.content);
        // On white paper a dropped white rectangle would look the same as a drawn one.
        page.background(0, 0, 0);
        page.device->SetPassMode3(c.distinction ? PDFOutCG::kObjectDistinction : 0);
        ASSERT_TRUE(page.run());
        EXPECT_TRUE(near(page.at(25, 25), c.firstRect)) << page.at(25, 25);
        EXPECT_EQ(page.at(85, 25), c.secondRect);
    }
}

TEST(PDFOutCG, RectangleRecognitionOfThePathConversion)
{
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    PDFOutCG device(nullptr, nullptr, nullptr, nullptr);
    // Without a context the conversion still recognises the rectangle.
    auto bitmap = platform::graphics::BitmapContext::create(new std::uint8_t[4], 1, 1, 8, 4,
        platform::graphics::ColorSpace::deviceRGB(), std::uint32_t(platform::graphics::AlphaInfo::PremultipliedFirst),
        [](std::uint8_t* data) { delete[] data; });
    ASSERT_TRUE(bitmap.hasValue());
    device.SetContext(*bitmap);
    // The path starts at the upper right corner and goes left, so its first edge is horizontal and
    // its start is not the rectangle's origin.
    state.moveTo(30, 40);
    state.lineTo(10, 40);
    state.lineTo(10, 20);
    state.lineTo(30, 20);
    state.closePath();
    device.DoPath(&state, PDFOutCG::kFillPath);
    // The four numbers are x, y, width and height: lowest corner (10, 20), sides 30 - 10 and 40 -
    // 20.
    const double* r = device.GetLastRect();
    EXPECT_EQ(numbers({r[0], r[1], r[2], r[3]}), "10 20 20 20");
}

TEST(PDFOutCG, BlendModesReachThePlatformByName)
{
    // 16 is one past the last mode and falls back to Normal.
    const std::pair<int, platform::graphics::BlendMode> cases[] = {
        {0, platform::graphics::BlendMode::Normal},
        {1, platform::graphics::BlendMode::Multiply},
        {8, platform::graphics::BlendMode::HardLight},
        {9, platform::graphics::BlendMode::SoftLight},
        {15, platform::graphics::BlendMode::Luminosity},
        {16, platform::graphics::BlendMode::Normal},
    };
    for (const auto& [state, platformMode] : cases)
        EXPECT_EQ(PDFOutCG::platformBlendMode(state), int(platformMode)) << state;
}

TEST(PDFOutCG, ImageWithColourKeyLeavesKeyedPixelsUnpainted)
{
    // The samples are 5 and 200, each 100 units wide on the page. The key range 0 to 10 takes in
    // the 5, so the red background shows there.
    DevicePage page("200 0 0 100 0 0 cm /Im Do", "<< /XObject << /Im 10 0 R >> >>",
        {PdfFixture::stream(std::string("\x05\xC8", 2),
            "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
            "/Mask [0 10]")});
    page.background(255, 0, 0);
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(50, 50), red);
    EXPECT_EQ(page.at(150, 50), (Rgb{200, 200, 200}));
    EXPECT_EQ(page.device->GetImageCount(), 1u);
}

TEST(PDFOutCG, SoftMaskBecomesTheAlphaOfItsImage)
{
    // Both strings hold zero bytes, so their lengths are passed; from the literal alone each would
    // end up empty. Both pixels are blue, so the difference between the halves comes from the mask
    // alone: 0 hides, 255 shows.
    DevicePage page("200 0 0 100 0 0 cm /Im Do", "<< /XObject << /Im 10 0 R >> >>",
        {PdfFixture::stream(std::string("\x00\x00\xFF\x00\x00\xFF", 6),
             "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
             "/SMask 11 0 R"),
            PdfFixture::stream(std::string("\x00\xFF", 2),
                "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8")});
    page.background(255, 0, 0);
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(50, 50), red);
    EXPECT_EQ(page.at(150, 50), blue);
}

TEST(PDFOutCG, AnEnhancedImageIsDrawnInTheSpaceItWasEnhancedIn)
{
    // The photo passes left (200, 100, 50) for the page's one image, enhanced with a framework of version
    // 15; the bitmap is in sRGB. As sRGB or plain RGB (code 1) it is drawn as it is; only in Adobe RGB
    // (1998) (code 0) is it matched into the bitmap's space, which changes it.
    const Rgb enhanced{200, 100, 50};
    for (std::uint32_t code : {1u, 0u}) {
        SCOPED_TRACE(code);
        // Declared before the page, which is given its address, so the state outlives it.
        VersionedTwoPass state(15);
        state.CountImage();
        PMSampInfoRecord record {};
        record.bitmap = _StrBitmapInfo {2, 2, 24, 4, 6, {0, 0, 0}};
        record.pixels = static_cast<std::uint8_t*>(std::calloc(12, 1));
        record.colorSpace = code;
        pm_image_param* group = state.ProcessGlintPreSampling(&record);
        ASSERT_TRUE(group && group->firstPiece);
        SSamplingImageInfo* piece = group->firstPiece;
        piece->outputPixels = static_cast<std::uint8_t*>(std::malloc(12));
        for (int i = 0; i < 4; ++i) {
            piece->outputPixels[3 * i] = std::uint8_t(enhanced.r);
            piece->outputPixels[3 * i + 1] = std::uint8_t(enhanced.g);
            piece->outputPixels[3 * i + 2] = std::uint8_t(enhanced.b);
        }
        piece->outputWidth = piece->outputHeight = 2;
        // The document's own image is all black, so (200, 100, 50) on the page can only come from
        // the piece filled in above. The image covers 10 to 50 both ways, with (30, 30) its
        // middle.
        DevicePage page("q 40 0 0 40 10 10 cm /Im Do Q", "<< /XObject << /Im 10 0 R >> >>",
            {PdfFixture::stream(std::string(12, '\0'),
                "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8")},
            &state, true);
        page.device->SetPassMode3(0x1);
        ASSERT_TRUE(page.run());
        const Rgb drawn = page.at(30, 30);
        if (code == 1)
            EXPECT_TRUE(near(drawn, enhanced)) << drawn;
        else
            EXPECT_FALSE(near(drawn, enhanced, 6)) << drawn;
    }
}

TEST(PDFOutCG, ImageRowsRunFromTheTop)
{
    // The data's first row is red. As y grows upwards, it belongs at y 50 to 100.
    DevicePage page("200 0 0 100 0 0 cm /Im Do", "<< /XObject << /Im 10 0 R >> >>",
        {PdfFixture::stream(std::string("\xFF\x00\x00\x00\xFF\x00", 6),
            "/Type /XObject /Subtype /Image /Width 1 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8")});
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(100, 75), red);
    EXPECT_EQ(page.at(100, 25), green);
}

TEST(PDFOutCG, ImagesBeyondThePlatformsLimitsAreSkippedUnallocated)
{
    // The first size is too long in one direction only; in the second each side is shorter, but
    // together they make 3.6 billion samples.
    for (const char* size : {"/Width 70000 /Height 1", "/Width 60000 /Height 60000"}) {
        SCOPED_TRACE(size);
        DevicePage page("200 0 0 100 0 0 cm /Im Do /M Do", "<< /XObject << /Im 10 0 R /M 11 0 R >> >>",
            {PdfFixture::stream("abc", std::string("/Type /XObject /Subtype /Image ") + size
                    + " /ColorSpace /DeviceGray /BitsPerComponent 8"),
                PdfFixture::stream("abc", std::string("/Type /XObject /Subtype /Image ") + size + " /ImageMask true")});
        ASSERT_TRUE(page.run());
        EXPECT_EQ(page.at(100, 50), white);
        EXPECT_EQ(page.device->GetImageCount(), 1u);
    }
}

TEST(PDFOutCG, ImageMaskPaintsTheFillColour)
{
    // Row bits 0 then 1: the left half paints, the right half does not; Decode [1 0] turns that round.
    for (const auto& [decode, left, right] : {std::tuple{"", green, white}, std::tuple{"/Decode [1 0]", white, green}}) {
        SCOPED_TRACE(decode);
        // 0x40 is 01000000 in binary: width 2 uses the top two bits and the other six fill the row
        // up to a byte.
        DevicePage page("0 1 0 rg 200 0 0 100 0 0 cm /M Do", "<< /XObject << /M 10 0 R >> >>",
            {PdfFixture::stream(std::string("\x40", 1),
                std::string("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ImageMask true ") + decode)});
        ASSERT_TRUE(page.run());
        EXPECT_EQ(page.at(50, 50), left);
        EXPECT_EQ(page.at(150, 50), right);
    }
}

TEST(PDFOutCG, RadialShadingRunsFromTheInnerToTheOuterColour)
{
    // The interpreter breaks shadings into fills itself; the device's own gradient serves callers that
    // hand it a radial shading whole.
    GfxObjectFixture object("<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [100 50 0 100 50 40] "
                            "/Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] "
                            "/N 1 >> >>");
    std::unique_ptr<GfxShading> shading(GfxShading::parse(object.get()));
    ASSERT_TRUE(shading);
    DevicePage page("");
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    page.device->doRadialShading(&state, static_cast<GfxRadialShading*>(shading.get()));
    // The middle of a pixel may lie 0.7 from the shading's centre, and 0.7 of a radius of 40
    // already shifts a channel by 4 or 5, hence the wider tolerance.
    EXPECT_TRUE(near(page.at(100, 50), red, 8)) << page.at(100, 50);
    EXPECT_TRUE(near(page.at(10, 50), blue, 8)) << page.at(10, 50) << " the outer end extends";
    // 20 units out of a radius of 40 is half way, near (128, 0, 128).
    Rgb half = page.at(120, 50);
    EXPECT_TRUE(half.r > 90 && half.r < 170 && half.b > 90 && half.b < 170 && half.g < 8) << half;
}

// Each byte is one character whose code and Unicode value are the byte itself, and which advances
// by half the font size. The 1 returned is the number of bytes used.
class PlainFont : public GfxFont {
public:
    PlainFont() : GfxFont("F1", new GString("Plain"), fontTypeType1, nullptr) {}
    int getNextChar(const char* s, int, unsigned* code, unsigned* u, int, int* uLen, double* dx, double* dy,
        double*, double*) override
    {
        *code = u[0] = static_cast<unsigned char>(*s);
        *uLen = 1;
        *dx = 0.5;
        *dy = 0;
        return 1;
    }
};

TEST(PDFOutCG, TextWithoutAnEmbeddedProgramFailsThePage)
{
    DevicePage page("");
    PDFRectangle box{0, 0, 200, 100};
    GfxState state(&box, 0, false);
    PlainFont font;
    GString text("Hi");
    GString empty("");
    state.setFont(&font, 12);
    // Mode 0 fills glyphs and mode 7 adds them to the clip, so both need outlines; mode 3 is
    // invisible text, which succeeds without them.
    const std::pair<int, int> cases[] = {{0, PDFOut::kFatalTextError}, {3, 0}, {7, PDFOut::kFatalTextError}};
    for (const auto& [mode, expected] : cases) {
        state.setRender(mode);
        EXPECT_EQ(page.device->drawString(&state, &text), expected) << mode;
    }
    state.setRender(0);
    EXPECT_EQ(page.device->drawString(&state, &empty), 0);
}

} // namespace

// The matrix sends (x, y) to (20y + 30, 52y), so x drops out and the unit square folds onto a line
// from (30, 0) to (50, 52). Q has to bring back the page's matrix, or the red square would not
// land on (15, 15).
TEST(PDFOutCG, AMatrixWithoutInverseDoesNotBreakTheContext)
{
    // What the singular matrix maps is not drawn; the red square after it still is.
    DevicePage page("q 0 0 20 52 30 0 cm 0 0 1 rg 0 0 1 1 re f Q 1 0 0 rg 10 10 20 20 re f");
    ASSERT_TRUE(page.run());
    EXPECT_EQ(page.at(15, 15), (Rgb{255, 0, 0}));
    EXPECT_EQ(page.at(100, 50), (Rgb{255, 255, 255}));
}
