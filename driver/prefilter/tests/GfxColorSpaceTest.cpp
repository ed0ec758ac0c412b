// Colour spaces: parsing and its errors, conversions, palettes and tint transforms, image colour maps.
#include "GfxObjectFixture.h"

#include "graphics/GfxCalibratedColorSpaces.h"
#include "graphics/GfxColorSpace.h"
#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxICCBasedColorSpace.h"
#include "graphics/GfxImageColorMap.h"
#include "graphics/GfxIndexedColorSpace.h"
#include "graphics/GfxPatternColorSpace.h"
#include "graphics/GfxTintColorSpaces.h"
#include "pdf/GString.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A space parsed from the object text, or the error it raised.
struct Parsed {
    // The object text is loaded first and then parsed inside the lambda, so an error raised by
    // parse ends up in error and leaves space null. Tests that expect success therefore check
    // space before using it.
    explicit Parsed(const std::string& body, const std::vector<std::string>& extra = {}) : object(body, extra)
    {
        error = prefilterErrorOf([&] { space.reset(GfxColorSpace::parse(object.get())); });
    }
    // Declared before space, so the parsed object exists before the colour space is made from it
    // and is destroyed after it.
    GfxObjectFixture object;
    std::unique_ptr<GfxColorSpace> space;
    std::string error;
};

// Colour space errors carry the code -20. Errors of the functions used as tint transforms carry
// -22 and are built with prefilterText directly.
std::string csError(const std::string& message) { return prefilterText(-20, message); }

// Clearing first gives a defined 0 to the components the caller leaves out. There must not be more
// values than GfxColor has components, because the loop writes one slot per value without a check.
GfxColor colorOf(std::vector<double> values)
{
    GfxColor color;
    clearColor(&color);
    for (std::size_t i = 0; i < values.size(); ++i)
        color.c[i] = dblToCol(values[i]);
    return color;
}

std::array<int, 3> rgbOf(const GfxColorSpace& space, std::vector<double> values)
{
    GfxColor color = colorOf(values);
    GfxRGB rgb;
    space.getRGB(&color, &rgb);
    return {rgb.r, rgb.g, rgb.b};
}

std::array<int, 4> cmykOf(const GfxColorSpace& space, std::vector<double> values)
{
    GfxColor color = colorOf(values);
    GfxCMYK cmyk;
    space.getCMYK(&color, &cmyk);
    return {cmyk.c, cmyk.m, cmyk.y, cmyk.k};
}

int grayOf(const GfxColorSpace& space, std::vector<double> values)
{
    GfxColor color = colorOf(values);
    GfxGray gray;
    space.getGray(&color, &gray);
    return gray;
}

std::array<int, 3> rgb(int r, int g, int b) { return {r, g, b}; }
std::array<int, 4> cmyk(int c, int m, int y, int k) { return {c, m, y, k}; }

// Two RGB entries, red and then green, so it is exactly long enough for a highest index of 1. The
// space between the hex digits is ignored by PDF syntax.
const std::string sixBytePalette = "<FF0000 00FF00>";

} // namespace

TEST(GfxColorSpace, ParsesEveryKind)
{
    struct Case {
        std::string body;
        GfxColorSpaceMode mode;
        int nComps;
    };
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0 0.5] /N 1 >>";
    // The short names /G, /RGB, /CMYK and /I are accepted beside the long ones, and further
    // elements after a device name in an array are ignored. CalRGB parses from an empty
    // dictionary. A Pattern space reports 0 components even when it has an underlying space.
    // DeviceN takes its count from the names array, here 2, and may carry a fifth element.
    const Case cases[] = {
        {"/DeviceGray", csDeviceGray, 1},
        {"/G", csDeviceGray, 1},
        {"/RGB", csDeviceRGB, 3},
        {"/CMYK", csDeviceCMYK, 4},
        {"/Pattern", csPattern, 0},
        {"[/G]", csDeviceGray, 1},
        {"[/DeviceCMYK 1 2 3]", csDeviceCMYK, 4},
        {"[/CalGray << /WhitePoint [0.9 1 1.1] >>]", csCalGray, 1},
        {"[/CalRGB << >>]", csCalRGB, 3},
        {"[/Lab << /WhitePoint [1 1 1] >>]", csLab, 3},
        {"[/I /DeviceRGB 1 " + sixBytePalette + "]", csIndexed, 1},
        {"[/Separation /Spot /DeviceRGB " + tint + "]", csSeparation, 1},
        {"[/DeviceN [/A /B] /DeviceRGB " + tint + " << >>]", csDeviceN, 2},
        {"[/Pattern]", csPattern, 0},
        {"[/Pattern /DeviceRGB]", csPattern, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Parsed parsed(c.body);
        EXPECT_EQ(parsed.error, "");
        ASSERT_TRUE(parsed.space);
        EXPECT_EQ(parsed.space->getMode(), c.mode);
        EXPECT_EQ(parsed.space->getNComps(), c.nComps);
        // The copy goes into its own unique_ptr and is freed separately from the original, so the
        // two must not share anything that either one deletes.
        std::unique_ptr<GfxColorSpace> copy(parsed.space->copy());
        EXPECT_EQ(copy->getMode(), c.mode);
        EXPECT_EQ(copy->getNComps(), c.nComps);
    }
}

TEST(GfxColorSpace, ParseErrors)
{
    struct Case {
        std::string body;
        std::string message;
    };
    const std::string tint = "<< /FunctionType 2 /Domain [0 1] /N 1 >>";
    // One name more than the 32 a colour can hold. TintTransforms builds the matching list of 32,
    // which has to parse.
    std::string names33 = "[";
    for (int i = 0; i < 33; ++i)
        names33 += "/N" + std::to_string(i) + " ";
    names33 += "]";
    // An unknown name is quoted in the message only when the space is given as a bare name; in an
    // array the message is general. Where a base or underlying space is bad, its own error comes
    // out and not one about the outer space. The highest index must be an integer from 0 to 255,
    // and the table must hold (highest index + 1) times the base's component count: for index 1
    // over RGB that is 6 bytes, while the string here has 5.
    const Case cases[] = {
        {"/Spot", "GfxState:Bad color space 'Spot'."},
        {"[/Spot]", "GfxState:Bad color space."},
        {"[3 /DeviceRGB]", "GfxState:Bad color space."},
        {"[]", "GfxState:Bad color space."},
        {"42", "GfxState:Bad color space - expected name or array."},
        {"[/CalGray 1]", "GfxState:Bad color space."},
        {"[/CalRGB /X]", "GfxState:Bad CalRGB color space."},
        {"[/Lab]", "GfxState:Bad color space."},
        {"[/ICCBased << /N 3 >>]", "GfxState:Bad ICCBased color space (stream)."},
        {"[/ICCBased 4 0 R]", "GfxState:Bad ICCBased color space (N)."},
        {"[/Indexed /DeviceRGB 1]", "GfxState:Bad Indexed color space."},
        {"[/Indexed /Spot 1 <00>]", "GfxState:Bad color space 'Spot'."},
        {"[/Indexed /DeviceRGB 1.5 <00>]", "GfxState:Bad Indexed color space (hival)."},
        {"[/Indexed /DeviceGray 256 <00>]", "GfxState:Bad Indexed color space (invalid indexHigh value)."},
        {"[/Indexed /DeviceGray -1 <00>]", "GfxState:Bad Indexed color space (invalid indexHigh value)."},
        {"[/Indexed /DeviceRGB 1 <FF0000 00FF>]", "GfxState:Bad Indexed color space (lookup table string too short)."},
        {"[/Indexed /DeviceRGB 1 4 0 R]", "GfxState:Bad Indexed color space (lookup table stream too short)."},
        {"[/Indexed /DeviceRGB 1 7]", "GfxState:Bad Indexed color space (lookup table)."},
        {"[/Separation /Spot /DeviceRGB]", "GfxState:Bad Separation color space."},
        {"[/Separation (Spot) /DeviceRGB " + tint + "]", "GfxState:Bad Separation color space (name)."},
        {"[/DeviceN /A /DeviceRGB " + tint + "]", "GfxState:Bad DeviceN color space (names)."},
        {"[/DeviceN [/A 1] /DeviceRGB " + tint + "]", "GfxState:Bad DeviceN color space (names)."},
        {"[/DeviceN " + names33 + " /DeviceRGB " + tint + "]",
            "DeviceN color space with too many (nCompsA > gfxColorMaxComps) components."},
        {"[/DeviceN [/A]]", "GfxState:Bad DeviceN color space."},
        {"[/Pattern /DeviceRGB /DeviceRGB]", "GfxState:Bad Pattern color space."},
        {"[/Pattern /Spot]", "GfxState:Bad color space 'Spot'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // This stream is object 4 in each case and serves two of them. As a profile it fails
        // because /N is the real 3.0 and not an integer; as a palette it is shorter than the 6
        // bytes needed.
        Parsed parsed(c.body, {PdfFixture::stream("\xFF\x00\x00\x00\x00", "/N 3.0")});
        EXPECT_EQ(parsed.error, csError(c.message));
        EXPECT_FALSE(parsed.space);
    }
}

TEST(GfxColorSpace, TintTransformErrorsPassThrough)
{
    // A bad tint transform is reported by the function parser, so the code is -22 and the text
    // starts with "Function:".
    Parsed separation("[/Separation /Spot /DeviceGray << /FunctionType 7 >>]");
    EXPECT_EQ(separation.error, prefilterText(-22, "Function:Unimplemented function type (7)."));
    Parsed deviceN("[/DeviceN [/A] /DeviceGray 5]");
    EXPECT_EQ(deviceN.error, prefilterText(-22, "Function:Expected function dictionary or stream."));
}

TEST(GfxColorSpace, NestingIsBounded)
{
    std::string body = "/DeviceGray";
    // Each pass adds one level around the innermost name, so this makes 20 arrays. The number has
    // to stay at or above maxNesting: with a limit of 21 or more this body would parse and the
    // test would fail.
    for (int i = 0; i < 20; ++i)
        body = "[/Pattern " + body + "]";
    Parsed deep(body);
    EXPECT_EQ(deep.error, csError("GfxState:Bad color space (nested too deeply)."));
    std::string shallow = "/DeviceGray";
    // The innermost name takes one level itself, so maxNesting - 1 arrays around it are the
    // deepest form that this test requires to parse.
    for (int i = 0; i < GfxColorSpace::maxNesting - 1; ++i)
        shallow = "[/Pattern " + shallow + "]";
    Parsed ok(shallow);
    EXPECT_EQ(ok.error, "");
    EXPECT_TRUE(ok.space);
}

TEST(GfxColorSpace, DeviceConversions)
{
    GfxDeviceGrayColorSpace gray;
    GfxDeviceRGBColorSpace deviceRGB;
    GfxDeviceCMYKColorSpace deviceCMYK;
    Parsed calRGB("[/CalRGB << >>]");

    EXPECT_EQ(grayOf(gray, {1.5}), 65536);
    EXPECT_EQ(rgbOf(gray, {0.5}), rgb(32768, 32768, 32768));
    // Gray becomes black ink alone: 1 - 0.25 = 0.75, which is 49152.
    EXPECT_EQ(cmykOf(gray, {0.25}), cmyk(0, 0, 0, 49152));

    EXPECT_EQ(grayOf(deviceRGB, {1, 1, 1}), 65536);
    EXPECT_EQ(grayOf(*calRGB.space, {1, 1, 1}), 65536);
    EXPECT_EQ(grayOf(deviceRGB, {0.5, 0.5, 0.5}), 32768);
    // The two kinds of RGB weigh red differently. DeviceRGB uses 0.3, and 0.3 * 65536 = 19660.8 is
    // rounded to 19661; CalRGB uses 0.299, which gives 19595. In both, the weights add up to 1, so
    // white stays at 65536.
    EXPECT_EQ(grayOf(deviceRGB, {1, 0, 0}), 19661);
    EXPECT_EQ(grayOf(*calRGB.space, {1, 0, 0}), 19595);
    EXPECT_EQ(rgbOf(deviceRGB, {-1, 0.5, 2}), rgb(0, 32768, 65536));
    EXPECT_EQ(cmykOf(deviceRGB, {1, 0, 0}), cmyk(0, 65536, 65536, 0));
    // The inks start as 0.75, 0.75 and 0.5. The smallest, 0.5, becomes black and is taken off the
    // others, leaving 0.25, 0.25 and 0.
    EXPECT_EQ(cmykOf(deviceRGB, {0.25, 0.25, 0.5}), cmyk(16384, 16384, 0, 32768));

    EXPECT_EQ(rgbOf(deviceCMYK, {0, 0, 0, 0}), rgb(65536, 65536, 65536));
    // Full black ink gives a dark gray and not 0 0 0, so the conversion to RGB isn't a plain
    // subtraction from white. The gray conversion two lines below is: half black gives exactly
    // 32768.
    EXPECT_EQ(rgbOf(deviceCMYK, {0, 0, 0, 1}), rgb(8998, 7969, 8224));
    EXPECT_EQ(rgbOf(deviceCMYK, {1, 0, 0, 0}), rgb(0, 44459, 61426));
    EXPECT_EQ(grayOf(deviceCMYK, {0, 0, 0, 0.5}), 32768);
    EXPECT_EQ(cmykOf(deviceCMYK, {-1, 0.5, 1, 3}), cmyk(0, 32768, 65536, 65536));

    GfxPatternColorSpace pattern(nullptr);
    // A pattern has no colour of its own, so the conversions give black whatever the component
    // holds.
    EXPECT_EQ(grayOf(pattern, {1}), 0);
    EXPECT_EQ(cmykOf(pattern, {1}), cmyk(0, 0, 0, 65536));
}

TEST(GfxColorSpace, ComponentsFarOutOfRangeStayDefined)
{
    GfxDeviceRGBColorSpace deviceRGB;
    GfxColor color;
    clearColor(&color);
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int.
    // Components must be clipped to 0..65536 before the arithmetic: taking this value from 65536
    // would overflow, which is undefined for signed integers. Clipped, the colour is 0 1 0, pure
    // green, hence full cyan and yellow.
    color.c[0] = -2147483647 - 1;
    color.c[1] = 2147483647;
    GfxCMYK result;
    deviceRGB.getCMYK(&color, &result);
    EXPECT_EQ(cmyk(result.c, result.m, result.y, result.k), cmyk(65536, 0, 65536, 0));
    // A double too large for an int is undefined to convert, so dblToCol has to stop at the
    // largest int instead.
    EXPECT_EQ(dblToCol(1e300), 2147483647);
}

TEST(GfxColorSpace, LabWhiteIsWhite)
{
    Parsed lab("[/Lab << /WhitePoint [1 1 1] /Range [-50 50 -60 60] >>]");
    ASSERT_TRUE(lab.space);
    EXPECT_EQ(rgbOf(*lab.space, {100, 0, 0}), rgb(65536, 65536, 65536));
    EXPECT_EQ(rgbOf(*lab.space, {0, 0, 0}), rgb(0, 0, 0));
    double low[3], range[3];
    lab.space->getDefaultRanges(low, range, 255);
    EXPECT_EQ(std::vector<double>(low, low + 3), (std::vector<double>{0, -50, -60}));
    // The second array holds widths and not upper limits: L runs from 0 to 100, a from -50 to 50,
    // which is 100 wide, and b from -60 to 60, which is 120 wide.
    EXPECT_EQ(std::vector<double>(range, range + 3), (std::vector<double>{100, 100, 120}));
}

TEST(GfxColorSpace, CalibratedParametersAndDefaults)
{
    Parsed cal("[/CalRGB << /WhitePoint [0.95 1 1.09] /Gamma [2.2 2.2] /Matrix [1 0 0 0 1 0 0 0 /x] >>]");
    // The cast doesn't check the type and relies on the array naming CalRGB. A null pointer stays
    // null through it, so the assertion after it still catches a failed parse.
    auto* space = static_cast<GfxCalRGBColorSpace*>(cal.space.get());
    ASSERT_TRUE(space);
    EXPECT_EQ(space->getPoints().whiteX, 0.95);
    // Two gammas where three are needed are dropped as a whole, so red falls back to 1 and doesn't
    // take the 2.2. The black point of two numbers below is treated the same way.
    EXPECT_EQ(space->getGammaR(), 1);
    EXPECT_EQ(space->getMatrix()[8], 1);
    Parsed gray("[/CalGray << /Gamma 1.8 /BlackPoint [0.1 0.1] >>]");
    auto* calGray = static_cast<GfxCalGrayColorSpace*>(gray.space.get());
    ASSERT_TRUE(calGray);
    EXPECT_EQ(calGray->getGamma(), 1.8);
    EXPECT_EQ(calGray->getPoints().blackX, 0);
}

TEST(GfxColorSpace, ICCBased)
{
    Parsed rgbProfile("[/ICCBased 4 0 R]", {PdfFixture::stream("profile", "/N 3")});
    ASSERT_TRUE(rgbProfile.space);
    EXPECT_EQ(rgbProfile.space->getNComps(), 3);
    auto* icc = static_cast<GfxICCBasedColorSpace*>(rgbProfile.space.get());
    // Without an /Alternate the space is chosen from N: 3 gives DeviceRGB, and 4, further down,
    // gives DeviceCMYK. There is no such default for 2, so that one is an error.
    EXPECT_EQ(icc->getAlt()->getMode(), csDeviceRGB);
    EXPECT_EQ(rgbOf(*icc, {1, 0, 0.5}), rgb(65536, 0, 32768));

    Parsed twoComps("[/ICCBased 4 0 R]", {PdfFixture::stream("profile", "/N 2")});
    EXPECT_EQ(twoComps.error, csError("GfxState:Bad ICCBased color space - invalid N."));
    // Here an alternate is present, so it is the size of N that is refused: 33 is above the 32
    // components a colour can hold.
    Parsed tooMany("[/ICCBased 4 0 R]", {PdfFixture::stream("profile", "/N 33 /Alternate /DeviceRGB")});
    EXPECT_EQ(tooMany.error, csError("GfxState:Bad ICCBased color space - invalid N."));

    Parsed withAlt("[/ICCBased 4 0 R]", {PdfFixture::stream("p", "/N 1 /Alternate /DeviceCMYK /Range [0 0.5]")});
    auto* alt = static_cast<GfxICCBasedColorSpace*>(withAlt.space.get());
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getAlt()->getMode(), csDeviceCMYK);
    // The alternate has four components but N stays in charge of the count.
    EXPECT_EQ(alt->getNComps(), 1);
    EXPECT_EQ(alt->getRangeMax(0), 0.5);
    // Component 1 lies beyond N and beyond the /Range given, and still reads as the default 1.
    EXPECT_EQ(alt->getRangeMax(1), 1);
    std::unique_ptr<GfxColorSpace> copy(alt->copy());
    EXPECT_EQ(static_cast<GfxICCBasedColorSpace*>(copy.get())->getRangeMax(0), 0.5);

    // An alternate with fewer components than N: the ranges of the others are still defined.
    Parsed narrowAlt("[/ICCBased 4 0 R]", {PdfFixture::stream("p", "/N 3 /Alternate [/Indexed /DeviceRGB 0 <000000>]")});
    ASSERT_TRUE(narrowAlt.space) << narrowAlt.error;
    // The -7 marks entries that getDefaultRanges leaves unwritten; a zero fill would hide them
    // among the expected lows.
    double low[3] = {-7, -7, -7}, range[3] = {-7, -7, -7};
    narrowAlt.space->getDefaultRanges(low, range, 255);
    EXPECT_EQ(std::vector<double>(low, low + 3), (std::vector<double>{0, 0, 0}));
    // The Indexed alternate supplies just the first range, 255, which is the largest sample value
    // passed in and not its highest index 0. The other two fall back to 1.
    EXPECT_EQ(std::vector<double>(range, range + 3), (std::vector<double>{255, 1, 1}));

    // A null alternate counts as absent and doesn't raise an error.
    Parsed nullAlt("[/ICCBased 4 0 R]", {PdfFixture::stream("p", "/N 4 /Alternate null")});
    ASSERT_TRUE(nullAlt.space);
    EXPECT_EQ(static_cast<GfxICCBasedColorSpace*>(nullAlt.space.get())->getAlt()->getMode(), csDeviceCMYK);
}

TEST(GfxColorSpace, IndexedPalette)
{
    Parsed exact("[/Indexed /DeviceRGB 1 " + sixBytePalette + "]");
    ASSERT_TRUE(exact.space);
    EXPECT_EQ(rgbOf(*exact.space, {0}), rgb(65536, 0, 0));
    // The component is a palette index rounded to the nearest entry, so 0.6 selects 1. Indexes
    // outside the table are held to its ends: 7 reads entry 1 and -3 reads entry 0.
    EXPECT_EQ(rgbOf(*exact.space, {0.6}), rgb(0, 65536, 0));
    EXPECT_EQ(rgbOf(*exact.space, {7}), rgb(0, 65536, 0));
    EXPECT_EQ(rgbOf(*exact.space, {-3}), rgb(65536, 0, 0));

    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string. Four entries are used; the fifth byte shows that a longer table is accepted.
    Parsed fromStream("[/Indexed /DeviceGray 3 4 0 R]", {PdfFixture::stream(std::string("\x00\x40\x80\xFF\x11", 5))});
    ASSERT_TRUE(fromStream.space);
    EXPECT_EQ(grayOf(*fromStream.space, {3.6}), 65536);
    // Entry 2 is 0x80, and 128 / 255 * 65536 = 32896.5, kept as 32896.
    EXPECT_EQ(grayOf(*fromStream.space, {2}), 32896);

    // 512 hex digits are 256 bytes, the largest palette there is: highest index 255 is accepted
    // here, while ParseErrors refuses 256.
    Parsed full("[/Indexed /DeviceGray 255 <" + std::string(512, 'A') + ">]");
    EXPECT_EQ(full.error, "");
    ASSERT_TRUE(full.space);
    std::unique_ptr<GfxColorSpace> copy(full.space->copy());
    EXPECT_EQ(grayOf(*copy, {255}), grayOf(*full.space, {255}));
}

TEST(GfxColorSpace, TintTransforms)
{
    const std::string redTint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>";
    Parsed separation("[/Separation /All /DeviceRGB " + redTint + "]");
    ASSERT_TRUE(separation.space);
    EXPECT_EQ(rgbOf(*separation.space, {1}), rgb(65536, 0, 0));
    EXPECT_EQ(rgbOf(*separation.space, {0}), rgb(65536, 65536, 65536));
    EXPECT_STREQ(static_cast<GfxSeparationColorSpace*>(separation.space.get())->getName()->getCString(), "All");

    // One output for a three-component alternate: the missing outputs count as 0.
    const std::string oneOutput = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
    Parsed short_("[/Separation /S /DeviceRGB " + oneOutput + "]");
    EXPECT_EQ(rgbOf(*short_.space, {0.5}), rgb(32768, 0, 0));

    // For 0.25 and 0.5 the program leaves 0.75 and then 0, matching the two outputs that /Range
    // declares. DeviceGray uses the first, 0.75 * 65536 = 49152, and the surplus output does no
    // harm.
    const std::string sum = PdfFixture::stream("{ add 0 }", "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1]");
    Parsed deviceN("[/DeviceN [/A /B] /DeviceGray 4 0 R]", {sum});
    ASSERT_TRUE(deviceN.space);
    EXPECT_EQ(grayOf(*deviceN.space, {0.25, 0.5}), 49152);
    std::unique_ptr<GfxColorSpace> copy(deviceN.space->copy());
    // Colorant names count from 0, so 1 is the second. Reading the name and converting through the
    // copy shows that both the names and the tint transform were carried over.
    EXPECT_STREQ(static_cast<GfxDeviceNColorSpace*>(copy.get())->getColorantName(1)->getCString(), "B");
    EXPECT_EQ(grayOf(*copy, {0.25, 0.5}), 49152);

    // The closing bracket is added where the text is put together below. The function has a single
    // input, so this checks parsing and the count, not a conversion.
    std::string names32 = "[";
    for (int i = 0; i < 32; ++i)
        names32 += "/N" + std::to_string(i) + " ";
    Parsed wide("[/DeviceN " + names32 + "] /DeviceGray " + oneOutput + "]");
    EXPECT_EQ(wide.error, "");
    ASSERT_TRUE(wide.space);
    EXPECT_EQ(wide.space->getNComps(), 32);
}

TEST(GfxColorSpace, RGBXCopiesAsPlainRGB)
{
    GfxDeviceRGBXColorSpace rgbx;
    EXPECT_EQ(rgbx.getNComps(), 4);
    EXPECT_EQ(rgbx.getMode(), csDeviceRGB);
    std::unique_ptr<GfxColorSpace> copy(rgbx.copy());
    // The fourth component exists only in the original: a copy is an ordinary three-component
    // DeviceRGB. Code that sizes buffers by getNComps has to ask the object it actually uses.
    EXPECT_EQ(copy->getNComps(), 3);
    double low[4], range[4];
    rgbx.getDefaultRanges(low, range, 255);
    EXPECT_EQ(range[3], 1);
}

namespace {

// A map over the parsed space with the Decode text ("" for none).
struct Map {
    // An empty decode text is parsed as the null object, which stands for an image without
    // /Decode. release() hands the raw pointer over, so parsed.space is null afterwards and a test
    // must go through map.
    Map(int bits, const std::string& space, const std::string& decode, const std::vector<std::string>& extra = {})
        : parsed(space, extra), decodeObject(decode.empty() ? "null" : decode)
    {
        map = std::make_unique<GfxImageColorMap>(bits, decodeObject.get(), parsed.space.release());
    }
    // The pixel needs one sample for each component of the space, as only the data pointer is
    // passed on and the map can't see the length.
    std::array<int, 3> rgbAt(std::vector<unsigned char> pixel) const
    {
        GfxRGB result;
        map->getRGB(pixel.data(), &result);
        return {result.r, result.g, result.b};
    }
    Parsed parsed;
    GfxObjectFixture decodeObject;
    std::unique_ptr<GfxImageColorMap> map;
};

} // namespace

TEST(GfxImageColorMap, DecodeAndTables)
{
    Map inverted(1, "/DeviceGray", "[1 0]");
    ASSERT_TRUE(inverted.map->isOk());
    EXPECT_EQ(inverted.rgbAt({0}), rgb(65536, 65536, 65536));
    EXPECT_EQ(inverted.rgbAt({1}), rgb(0, 0, 0));
    // A sample above the largest value of its bit depth reads as that value.
    EXPECT_EQ(inverted.rgbAt({200}), rgb(0, 0, 0));

    Map deep(16, "/DeviceRGB", "");
    ASSERT_TRUE(deep.map->isOk());
    // Samples of 16 bits are looked up by 8 bits, so the tables end at 255 as they do for 8-bit
    // images.
    EXPECT_EQ(deep.map->getMaxPixel(), 255);
    EXPECT_EQ(deep.map->getLookup(2)[255], 65536);
    // There is one table per component, so RGB has 0 to 2 and any slot after them is null.
    EXPECT_EQ(deep.map->getLookup(3), nullptr);
    // 51 / 255 is 0.2, and 0.2 * 65536 gives 13107.
    EXPECT_EQ(deep.rgbAt({255, 0, 51}), rgb(65536, 0, 13107));

    Map cmyk(8, "/DeviceCMYK", "[0 1 0 1 0 1 0 1]");
    EXPECT_EQ(cmyk.rgbAt({0, 0, 0, 0}), rgb(65536, 65536, 65536));
}

TEST(GfxImageColorMap, RefusedLayouts)
{
    struct Case {
        int bits;
        std::string space;
        std::string decode;
    };
    // RGB needs three pairs in /Decode and gets two; then come an entry that isn't a number, a
    // string in place of the array, and a depth of 0 bits. Each is reported through isOk() and not
    // as an error, so callers have to ask before they use the map.
    const Case cases[] = {
        {8, "/DeviceRGB", "[0 1 0 1]"},
        {8, "/DeviceGray", "[0 /one]"},
        {8, "/DeviceGray", "(01)"},
        {0, "/DeviceGray", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space + " " + c.decode);
        Map map(c.bits, c.space, c.decode);
        EXPECT_FALSE(map.map->isOk());
    }
}

TEST(GfxImageColorMap, IndexedAndSeparationTablesHoldTheFinalColour)
{
    Map indexed(2, "[/Indexed /DeviceRGB 1 " + sixBytePalette + "]", "");
    ASSERT_TRUE(indexed.map->isOk());
    EXPECT_EQ(indexed.rgbAt({0}), rgb(65536, 0, 0));
    EXPECT_EQ(indexed.rgbAt({1}), rgb(0, 65536, 0));
    // Two bits allow samples up to 3 while the palette ends at 1, so the table entries past the
    // end repeat the last colour.
    EXPECT_EQ(indexed.rgbAt({3}), rgb(0, 65536, 0));

    Map reversed(1, "[/Indexed /DeviceRGB 1 " + sixBytePalette + "]", "[1 0]");
    // /Decode acts on the index and not on the colour: sample 0 is mapped to index 1, which is
    // green.
    EXPECT_EQ(reversed.rgbAt({0}), rgb(0, 65536, 0));

    const std::string redTint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [1 0 0] /N 1 >>";
    Map separation(8, "[/Separation /Spot /DeviceRGB " + redTint + "]", "");
    ASSERT_TRUE(separation.map->isOk());
    // Sample 255 is tint 1.0, and the tint transform has already turned it into red. Unlike
    // DeviceRGB, one sample is enough to give all three values.
    EXPECT_EQ(separation.rgbAt({255}), rgb(65536, 0, 0));
    EXPECT_EQ(separation.rgbAt({0}), rgb(65536, 65536, 65536));
}
