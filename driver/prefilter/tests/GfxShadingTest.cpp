// Function-based, axial and radial shadings, tiling and shading patterns, and their resource lookups.
#include "GfxObjectFixture.h"

#include "graphics/GfxColorSpace.h"
#include "graphics/GfxParametricShadings.h"
#include "graphics/GfxPattern.h"
#include "graphics/GfxShading.h"
#include "pdf/Dict.h"
#include "pdf/GfxResources.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A shading or pattern parsed from the object text, or the error it raised.
template <typename T> struct Parsed {
    // The body and extra texts follow the numbering of GfxObjectFixture, so a body can name its
    // first extra object as 4 0 R. Parsing happens here, in the constructor, which is why tests
    // that watch stderr must start capturing before they create one of these.
    explicit Parsed(const std::string& body, const std::vector<std::string>& extra = {}) : object(body, extra)
    {
        // When parse raises, reset is not reached and the pointer stays null with the text in
        // error. A null pointer with an empty error therefore means that parse itself returned
        // null, and the tests tell these two outcomes apart.
        error = prefilterErrorOf([&] { parsed.reset(T::parse(object.get())); });
    }
    // Declared before parsed, so it is destroyed after it: the document and its object outlive the
    // result read from them.
    GfxObjectFixture object;
    std::unique_ptr<T> parsed;
    std::string error;
};

struct ParsedShading : Parsed<GfxShading> {
    using Parsed::Parsed;
    // Another name for the base's pointer, not a second owner. The base is complete before this
    // reference is bound, and a reset through either name is seen through both.
    std::unique_ptr<GfxShading>& shading = parsed;
};

struct ParsedPattern : Parsed<GfxPattern> {
    using Parsed::Parsed;
    // An alias bound in the same way as the one in ParsedShading.
    std::unique_ptr<GfxPattern>& pattern = parsed;
};

// The exponent 1 makes the ramp linear from C0 to C1, so t = 1 gives 1, 0.5 and 0.25, or 65536,
// 32768 and 16384 in fixed point. This one function yields three components.
const std::string rgbRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0.25] /N 1 >>";
// One output only, so an array of these supplies one colour component per function.
const std::string grayRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";

// Builds a PDF array of count gray ramps, used on both sides of the limit of 32 functions.
std::string functions(int count)
{
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += grayRamp + " ";
    return list + "]";
}

std::string axial(const std::string& entries) { return "<< /ShadingType 2 /ColorSpace /DeviceRGB " + entries + " >>"; }

} // namespace

// Each body breaks one rule of the parser, and the code and text must both match. An error must
// also leave no half-built shading behind.
TEST(GfxShading, DispatchAndErrors)
{
    struct Case {
        std::string body;
        std::string error;
    };
    // A ShadingType of 2.0 is a real, not an integer, and fails like a missing one. Types 4 to 7
    // are given as plain dictionaries and are refused for that, before a missing ColorSpace
    // matters. The radial case also lacks a ColorSpace yet reports its five Coords, so those are
    // checked first. Too many functions give -21 for the axial kind but -22 for the function-based
    // kind. DeviceCMYK needs four Background components and gets three.
    const Case cases[] = {
        {"<< /ShadingType 2.0 >>", prefilterText(-21, "GfxState:ShadingType in shading dictionary.")},
        {"<< /ColorSpace /DeviceRGB >>", prefilterText(-21, "GfxState:ShadingType in shading dictionary.")},
        {"<< /ShadingType 4 /ColorSpace /DeviceRGB >>", prefilterText(-21, "Invalid Type 4 shading object.")},
        {"<< /ShadingType 5 >>", prefilterText(-21, "Invalid Type 5 shading object.")},
        {"<< /ShadingType 6 >>", prefilterText(-21, "Invalid Type 6 shading object.")},
        {"<< /ShadingType 7 >>", prefilterText(-21, "Invalid Type 7 shading object.")},
        {axial("/Coords [0 0 1] /Function " + rgbRamp),
            prefilterText(-21, "GfxState:Missing or invalid Coords in shading dictionary.")},
        {axial("/Coords [0 0 1 /x] /Function " + rgbRamp),
            prefilterText(-21, "GfxState:Missing or invalid Coords in shading dictionary.")},
        {"<< /ShadingType 3 /Coords [0 0 1 1 1] /Function " + rgbRamp + " >>",
            prefilterText(-21, "GfxState:Missing or invalid Coords in shading dictionary.")},
        {axial("/Coords [0 0 1 1] /Function " + functions(33)),
            prefilterText(-21, "GfxState:Invalid Function array in shading dictionary.")},
        {"<< /ShadingType 1 /ColorSpace /DeviceGray /Function " + functions(33) + " >>",
            prefilterText(-22, "GfxState:Invalid Function array in shading dictionary.")},
        {axial("/Coords [0 0 1 1]"), prefilterText(-22, "Function:Expected function dictionary or stream.")},
        {"<< /ShadingType 2 /Coords [0 0 1 1] /Function " + rgbRamp + " >>",
            prefilterText(-20, "GfxState:Bad color space - expected name or array.")},
        {"<< /ShadingType 2 /ColorSpace /DeviceCMYK /Background [1 0 0] /Coords [0 0 1 1] /Function " + rgbRamp + " >>",
            prefilterText(-21, "GfxState:Bad Background in shading dictionary.")},
        {axial("/BBox [0 0 1] /Coords [0 0 1 1] /Function " + rgbRamp),
            prefilterText(-21, "GfxState:Bad BBox in shading dictionary.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ParsedShading parsed(c.body);
        EXPECT_EQ(parsed.error, c.error);
        EXPECT_FALSE(parsed.shading);
    }
}

// An unknown type number is logged and gives null without raising an error. An object that is not
// a dictionary, such as an array or a name, gives null without a log line.
TEST(GfxShading, UnimplementedTypesAndOtherObjectsGiveNull)
{
    for (const char* body : {"<< /ShadingType 8 >>", "<< /ShadingType 0 >>", "[/ShadingType 2]", "/Sh"}) {
        SCOPED_TRACE(body);
        testing::internal::CaptureStderr();
        ParsedShading parsed(body);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.error, "");
        EXPECT_FALSE(parsed.shading);
        // Only the dictionary bodies are logged. The type digit sits at index 16 of the body,
        // after the 16 characters of "<< /ShadingType ", and is copied from there into the
        // expected text.
        if (std::string(body).find("<<") == 0)
            EXPECT_EQ(log, "ERROR:GfxState:Unimplemented shading type " + std::string(body).substr(16, 1) + " \n");
        else
            EXPECT_EQ(log, "");
    }
}

// 32 is the largest accepted count and matches the 32 components of GfxColor; the error table
// covers 33.
TEST(GfxShading, FunctionArraysUpToThirtyTwo)
{
    ParsedShading parsed(axial("/Coords [0 0 1 1] /Function " + functions(32)));
    EXPECT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.shading);
    auto* shading = static_cast<GfxAxialShading*>(parsed.shading.get());
    EXPECT_EQ(shading->getNFuncs(), 32);
    GfxColor color;
    // The space is DeviceRGB, but all 32 components are written: the number of functions decides
    // how many are evaluated, not the number of components in the space. Each ramp gives 0.5, or
    // 32768.
    shading->getColor(0.5, &color);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(color.c[i], 32768);

    // An empty array is accepted and leaves a shading with no functions, unlike a missing Function
    // entry, which raises an error.
    ParsedShading empty(axial("/Coords [0 0 1 1] /Function []"));
    ASSERT_TRUE(empty.shading);
    EXPECT_EQ(static_cast<GfxAxialShading*>(empty.shading.get())->getNFuncs(), 0);
}

// Domain and Extend are optional, and an array of the wrong length is ignored as a whole. [0.2]
// leaves the domain at 0 to 1, and [true] leaves both ends unextended instead of setting the
// first.
TEST(GfxShading, AxialEntriesAndDefaults)
{
    struct Case {
        std::string entries;
        double t0, t1;
        int extend0, extend1;
    };
    const Case cases[] = {
        {"", 0, 1, 0, 0},
        {"/Domain [0.2 0.8] /Extend [true false]", 0.2, 0.8, 1, 0},
        {"/Domain [0.2] /Extend [true]", 0, 1, 0, 0},
        {"/Extend [false true]", 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        ParsedShading parsed(axial("/Coords [1 2 3 4] /Function " + rgbRamp + " " + c.entries));
        ASSERT_TRUE(parsed.shading) << parsed.error;
        auto* shading = static_cast<GfxAxialShading*>(parsed.shading.get());
        EXPECT_EQ(shading->getType(), 2);
        EXPECT_EQ(shading->getDomain0(), c.t0);
        EXPECT_EQ(shading->getDomain1(), c.t1);
        EXPECT_EQ(shading->getExtend0(), c.extend0);
        EXPECT_EQ(shading->getExtend1(), c.extend1);
        EXPECT_FALSE(shading->getHasBackground());
        EXPECT_FALSE(shading->getHasBBox());
    }
}

TEST(GfxShading, ColoursFromFunctions)
{
    ParsedShading one(axial("/Coords [0 0 1 1] /Function " + rgbRamp));
    auto* axialShading = static_cast<GfxAxialShading*>(one.shading.get());
    ASSERT_TRUE(axialShading);
    GfxColor color;
    // The marker -1 shows which components getColor writes. Components 3 to 31 must come back as
    // 0, so the call clears those that the function does not supply.
    for (int& component : color.c)
        component = -1;
    axialShading->getColor(1, &color);
    EXPECT_EQ(color.c[0], 65536);
    EXPECT_EQ(color.c[1], 32768);
    EXPECT_EQ(color.c[2], 16384);
    for (int i = 3; i < 32; ++i)
        EXPECT_EQ(color.c[i], 0);

    // No clipping: a t outside the domain goes to the function as it is.
    const std::string calculator = PdfFixture::stream("{ 2 mul }", "/FunctionType 4 /Domain [-10 10] /Range [-100 100]");
    // The shading has no Domain of its own and so covers 0 to 1, while the function accepts -10 to
    // 10 and doubles its input. With t = 3 the result is 6; clipping t to 1 first would give 2.
    ParsedShading radial("<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 0 10 10 5] /Function 4 0 R >>",
        {calculator});
    auto* radialShading = static_cast<GfxRadialShading*>(radial.shading.get());
    ASSERT_TRUE(radialShading) << radial.error;
    radialShading->getColor(3, &color);
    EXPECT_EQ(color.c[0], 6 * 65536);
    double x0, y0, r0, x1, y1, r1;
    // The order is centre and radius of the first circle, then of the second, as in the Coords
    // array.
    radialShading->getCoords(&x0, &y0, &r0, &x1, &y1, &r1);
    EXPECT_EQ(std::vector<double>({x0, y0, r0, x1, y1, r1}), std::vector<double>({0, 0, 0, 10, 10, 5}));
}

TEST(GfxShading, FunctionBased)
{
    // The function adds its two inputs, so the result shows that both coordinates reach it.
    const std::string sum = PdfFixture::stream("{ add }", "/FunctionType 4 /Domain [0 2 0 3] /Range [0 5]");
    ParsedShading parsed("<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 2 0 3] "
                         "/Matrix [2 0 0 2 5 6] /Function 4 0 R >>",
        {sum});
    auto* shading = static_cast<GfxFunctionShading*>(parsed.shading.get());
    ASSERT_TRUE(shading) << parsed.error;
    double x0, y0, x1, y1;
    // The Domain array lists the x range and then the y range, while getDomain returns the two
    // corners: [0 2 0 3] comes back as 0 0 and 2 3.
    shading->getDomain(&x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({0, 0, 2, 3}));
    EXPECT_EQ(shading->getMatrix()[4], 5);
    GfxColor color;
    // The point is taken in domain coordinates and the matrix is not applied: 0.5 + 1 = 1.5, and
    // 1.5 * 65536 = 98304.
    shading->getColor(0.5, 1, &color);
    EXPECT_EQ(color.c[0], 98304);

    // A Domain of three numbers is ignored and the unit square is used. Without a Matrix entry the
    // matrix starts with 1, as the identity does.
    ParsedShading defaults("<< /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 2 0] /Function 4 0 R >>", {sum});
    auto* plain = static_cast<GfxFunctionShading*>(defaults.shading.get());
    ASSERT_TRUE(plain);
    plain->getDomain(&x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({0, 0, 1, 1}));
    EXPECT_EQ(plain->getMatrix()[0], 1);
}

TEST(GfxShading, BackgroundAndBBox)
{
    // DeviceGray has one component, so a Background of one number is the right length here. Its
    // 0.5 is stored as 32768, in the same fixed point as computed colours.
    ParsedShading gray("<< /ShadingType 2 /ColorSpace /DeviceGray /Background [0.5] /BBox [1 2 3 4] "
                       "/Coords [0 0 1 1] /Function " + grayRamp + " >>");
    ASSERT_TRUE(gray.shading) << gray.error;
    EXPECT_TRUE(gray.shading->getHasBackground());
    EXPECT_EQ(gray.shading->getBackground()->c[0], 32768);
    EXPECT_TRUE(gray.shading->getHasBBox());
    double xMin, yMin, xMax, yMax;
    gray.shading->getBBox(&xMin, &yMin, &xMax, &yMax);
    EXPECT_EQ(std::vector<double>({xMin, yMin, xMax, yMax}), std::vector<double>({1, 2, 3, 4}));
}

TEST(GfxShading, CopiesAreExact)
{
    ParsedShading parsed("<< /ShadingType 2 /ColorSpace [/Indexed /DeviceRGB 0 <102030>] /Background [0] "
                         "/Coords [1 2 3 4] /Domain [0.1 0.9] /Extend [false true] /Function " + grayRamp + " >>");
    ASSERT_TRUE(parsed.shading) << parsed.error;
    std::unique_ptr<GfxShading> copy(parsed.shading->copy());
    // The original is deleted before the copy is read, so the checks below hold only if the copy
    // has its own colour space and functions. The document stays open in parsed.
    parsed.shading.reset();
    auto* shading = static_cast<GfxAxialShading*>(copy.get());
    double x0, y0, x1, y1;
    shading->getCoords(&x0, &y0, &x1, &y1);
    EXPECT_EQ(std::vector<double>({x0, y0, x1, y1}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(shading->getDomain0(), 0.1);
    EXPECT_EQ(shading->getDomain1(), 0.9);
    EXPECT_EQ(shading->getExtend1(), 1);
    EXPECT_TRUE(shading->getHasBackground());
    EXPECT_EQ(shading->getColorSpace()->getMode(), csIndexed);
    GfxColor color;
    shading->getColor(0.25, &color);
    EXPECT_EQ(color.c[0], 16384);
}

TEST(GfxPattern, Tiling)
{
    // The third BBox element is a name, not a number. The array still has four elements, so it is
    // accepted and that element reads as 1, where a three-element BBox raises an error.
    const std::string entries = "/PatternType 1 /PaintType 2 /TilingType 3 /BBox [0 0 /a 10] /XStep 5 /YStep 6.5 "
                                "/Resources << /Font << >> >> /Matrix [1 0 0 1 7 8]";
    ParsedPattern parsed(PdfFixture::stream("0 0 5 5 re f", entries));
    ASSERT_TRUE(parsed.pattern) << parsed.error;
    auto* tiling = static_cast<GfxTilingPattern*>(parsed.pattern.get());
    EXPECT_EQ(tiling->getType(), 1);
    EXPECT_EQ(tiling->getPaintType(), 2);
    EXPECT_EQ(tiling->getTilingType(), 3);
    EXPECT_EQ(std::vector<double>(tiling->getBBox(), tiling->getBBox() + 4), std::vector<double>({0, 0, 1, 10}));
    EXPECT_EQ(tiling->getYStep(), 6.5);
    EXPECT_EQ(tiling->getMatrix()[5], 8);
    ASSERT_TRUE(tiling->getResDict());
    // The resource dictionary holds only the Font entry, so a length of 1 shows that the pattern's
    // own dictionary was taken.
    EXPECT_EQ(tiling->getResDict()->getLength(), 1);
    EXPECT_TRUE(tiling->getContentStream()->isStream());

    std::unique_ptr<GfxPattern> copy(tiling->copy());
    // The copy must still reach its resources and content stream after the original pattern is
    // gone.
    parsed.pattern.reset();
    auto* copied = static_cast<GfxTilingPattern*>(copy.get());
    EXPECT_EQ(copied->getXStep(), 5);
    ASSERT_TRUE(copied->getResDict());
    EXPECT_TRUE(copied->getContentStream()->isStream());
}

// Each entry that a tiling pattern needs is missing or malformed in turn, with the others valid,
// so the message names the entry at fault. As with ShadingType, a real such as 1.0 does not count
// as an integer PaintType.
TEST(GfxPattern, TilingErrors)
{
    struct Case {
        std::string entries;
        std::string message;
    };
    const std::string rest = "/BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>";
    const Case cases[] = {
        {"/PaintType 1.0 /TilingType 1 " + rest, "GfxState:Invalid or missing PaintType in pattern."},
        {"/PaintType 1 " + rest, "GfxState:Invalid or missing TilingType in pattern."},
        {"/PaintType 1 /TilingType 1 /BBox [0 0 1] /XStep 1 /YStep 1 /Resources << >>",
            "GfxState:Invalid or missing BBox in pattern."},
        {"/PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep /a /YStep 1 /Resources << >>",
            "GfxState:Invalid or missing XStep in pattern."},
        {"/PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /Resources << >>",
            "GfxState:Invalid or missing YStep in pattern."},
        {"/PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1",
            "GfxState:Invalid or missing Resources in pattern."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The body has to be a stream: a tiling pattern given as a plain dictionary returns null
        // before its entries are checked and would raise none of these errors.
        ParsedPattern parsed(PdfFixture::stream("", "/PatternType 1 " + c.entries));
        EXPECT_EQ(parsed.error, prefilterText(-21, c.message));
    }
}

TEST(GfxPattern, ShadingPatternsAndWrongKinds)
{
    // The shading is written inline, so the pattern parser passes a nested dictionary on to the
    // shading parser.
    const std::string shading = axial("/Coords [0 0 1 1] /Function " + rgbRamp);
    ParsedPattern parsed("<< /PatternType 2 /Shading " + shading + " /Matrix [2 0 0 2 0 0] >>");
    ASSERT_TRUE(parsed.pattern) << parsed.error;
    auto* pattern = static_cast<GfxShadingPattern*>(parsed.pattern.get());
    EXPECT_EQ(pattern->getType(), 2);
    EXPECT_EQ(pattern->getMatrix()[0], 2);
    EXPECT_EQ(pattern->getShading()->getType(), 2);
    std::unique_ptr<GfxPattern> copy(pattern->copy());
    parsed.pattern.reset();
    // The nested shading is reached through the copy after the original is deleted, so it must
    // belong to the copy as well.
    EXPECT_EQ(static_cast<GfxShadingPattern*>(copy.get())->getShading()->getColorSpace()->getMode(), csDeviceRGB);

    // A shading pattern must be a dictionary and a tiling pattern a stream, so the first two
    // bodies have the right number on the wrong kind of object. In the last one the inner shading
    // has an unimplemented type and comes back null, which makes the whole pattern null. None of
    // these raises an error.
    for (const std::string& body : {PdfFixture::stream("", "/PatternType 2 /Shading " + shading),
             std::string("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
                         "/Resources << >> >>"),
             std::string("<< /PatternType 3 >>"), std::string("<< /PatternType 2.0 >>"), std::string("7"),
             std::string("<< /PatternType 2 /Shading << /ShadingType 9 >> >>")}) {
        SCOPED_TRACE(body);
        // Shading type 9 writes a log line, so stderr is captured to keep the test output quiet.
        // The text is dropped because other tests check it.
        testing::internal::CaptureStderr();
        ParsedPattern wrong(body);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(wrong.error, "");
        EXPECT_FALSE(wrong.pattern);
    }
}

TEST(GfxResources, LookupShadingAndPatternSearchOutward)
{
    const std::string shading = axial("/Coords [0 0 1 1] /Function " + rgbRamp);
    GfxObjectFixture outer("<< /Shading << /Sh1 " + shading + " >> /Pattern << /P1 << /PatternType 2 /Shading "
        + shading + " >> >> >>");
    GfxObjectFixture inner("<< /Shading << /Other 5 >> >>");
    ASSERT_TRUE(outer.get()->isDict());
    GfxResources page(outer.get()->getDict(), nullptr, nullptr);
    // The form level gets the page level as its parent, so lookups that miss in the form go on to
    // the page. The page is declared first and therefore outlives the form that points to it.
    GfxResources form(inner.get()->getDict(), nullptr, &page);

    // The form has a Shading dictionary without Sh1, so a missing name is enough to continue
    // outward. The caller owns the returned object.
    std::unique_ptr<GfxShading> found(form.LookupShading("Sh1"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getType(), 2);
    // Here the form has no Pattern dictionary at all, and the search continues outward just the
    // same.
    std::unique_ptr<GfxPattern> pattern(form.LookupPattern("P1"));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->getType(), 2);
    EXPECT_FALSE(form.LookupShading("Missing"));
    // Sh1 exists on the page, but under Shading. Each kind of resource is looked up in its own
    // dictionary, so the name is not found as a pattern.
    EXPECT_FALSE(form.LookupPattern("Sh1"));
    // The inner level holds the name, with a value that is no shading: nothing, and no search further.
    EXPECT_FALSE(form.LookupShading("Other"));
}
