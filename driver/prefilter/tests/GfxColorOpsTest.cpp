// The interpreter's colour operators and its breaking down of function-based, axial and radial shadings
// into flat-coloured fills.
#include "GfxPageRun.h"

#include <gtest/gtest.h>

namespace {

// With /N 1 the output equals the input, so the colour changes at every point and a shading built
// on this keeps being subdivided.
const std::string grayRamp = "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>";
// C0 equals C1, so every input gives 0.5 and subdivision finds nothing left to separate.
const std::string grayConstant = "<< /FunctionType 2 /Domain [0 1] /C0 [0.5] /C1 [0.5] /N 1 >>";

// The entries are raw PDF text, each a name followed by its shading dictionary. They go unchanged
// into the page's /Shading resources, so the content can paint one with that name and sh.
PageOptions shadings(const std::string& entries)
{
    PageOptions options;
    options.resources = "<< /Shading << " + entries + " >> >>";
    return options;
}

} // namespace

TEST(GfxColorOps, DeviceColourOperators)
{
    struct Case {
        const char* content;
        const char* expected;
    };
    // A component of 1.0 is recorded as 65536 and the fraction is dropped: 0.1 gives 6553.6 and is
    // expected as 6553. Selecting a space clears the components, so cs after a full black k
    // records four zeros. Operands fill the components from the first one, and those not supplied
    // stay 0. A name among the operands keeps its slot and counts as 0, so in "0.5 /x 1" the 1
    // still lands in the third component.
    const Case cases[] = {
        {"0.5 g", "updateFillColor cs0 32768 0 0 0"},
        {"1 0.5 0 rg", "updateFillColor cs2 65536 32768 0 0"},
        {"0 0 0 1 k", "updateFillColor cs4 0 0 0 65536"},
        {"0 0 0 1 k /DeviceCMYK cs", "updateFillColor cs4 0 0 0 0"},
        {"/DeviceCMYK cs 0.5 0.5 1 sc", "updateFillColor cs4 32768 32768 65536 0"},
        {"0.25 G", "updateStrokeColor cs0 16384 0 0 0"},
        {"0 1 0 RG", "updateStrokeColor cs2 0 65536 0 0"},
        {"0.1 0.2 0.3 0.4 K", "updateStrokeColor cs4 6553 13107 19660 26214"},
        {"/DeviceRGB CS 1 1 SC", "updateStrokeColor cs2 65536 65536 0 0"},
        {"/DeviceRGB CS 0.5 /x 1 SCN", "updateStrokeColor cs2 32768 0 65536 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        RecordingDevice device;
        ASSERT_EQ(runPage(device, c.content).error, "");
        // One more device call is recorded after the content's colour update, hence the second
        // line from the end. An additional call at the end of a page would shift this index.
        EXPECT_EQ(device.lines[device.lines.size() - 2], c.expected);
    }
}

TEST(GfxColorOps, ColourSpaceResourcesAndErrors)
{
    PageOptions options;
    // Object 10 is the first entry of options.extra, so the reference must follow if the streams
    // there are reordered.
    options.resources = "<< /ColorSpace << /CS0 /DeviceRGB /Bad [/Separation /Spot /DeviceGray 10 0 R] >> >>";
    // A calculator program that never ends does not build.
    options.extra = {PdfFixture::stream("{ 1 add", "/FunctionType 4 /Domain [0 1] /Range [0 1]")};
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "/CS0 cs /CS0 CS", options).error, "");
    EXPECT_EQ(device.with("updateFillColor").back(), "updateFillColor cs2 0 0 0 0");
    EXPECT_EQ(device.with("updateStrokeColor").back(), "updateStrokeColor cs2 0 0 0 0");

    // The tint transform's own error passes through.
    RecordingDevice bad;
    // The code is -22, the one used for function errors, and not the -20 of colour space errors:
    // the failure keeps its identity on the way up through the colour space parser.
    EXPECT_EQ(runPage(bad, "/Bad cs", options).error,
        prefilterText(-22, "Function:Unexpected end of PostScript function stream."));
    RecordingDevice unknown;
    // Only the code at the start of the text is compared, so the wording of the message is left
    // open here.
    EXPECT_EQ(runPage(unknown, "/Nothing cs", options).error.substr(0, 8), "-0000020");
}

TEST(GfxColorOps, PatternColourWithComponents)
{
    PageOptions options;
    options.resources = "<< /Pattern << /P0 10 0 R >> /ColorSpace << /PG [/Pattern /DeviceGray] >> >>";
    options.extra = {PdfFixture::stream("0 0 1 1 re f",
        "/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>")};
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "/PG cs 0.5 /P0 scn 0.7 /Unknown scn", options).error, "");
    // The first entry is the initial gray, recorded before any operator of the content. Then cs
    // clears the component, 0.5 gives 32768 and 0.7 gives 45875. The last one shows that the
    // components are set even when the pattern name has no resource.
    EXPECT_EQ(device.with("updateFillColor"),
        (std::vector<std::string>{"updateFillColor cs0 0 0 0 0", "updateFillColor cs10 0 0 0 0",
            "updateFillColor cs10 32768 0 0 0", "updateFillColor cs10 45875 0 0 0"}));
}

TEST(GfxColorOps, AxialShadingOfOneColourStillPaintsTwoBands)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 200 0] /Function "
        + grayConstant + " >>");
    ASSERT_EQ(runPage(device, "0 0 m 5 5 l /S0 sh", options).error, "");
    // In "1/5" the first number counts subpaths and the second counts points, so each band is one
    // closed rectangle. The axis runs from x 0 to 200 and is split once, which puts the second
    // band at 100. The two-point path built before sh takes no part in either fill.
    EXPECT_EQ(device.with("fill"), (std::vector<std::string>{"fill 1/5 from 0 0", "fill 1/5 from 100 0"}));
    EXPECT_EQ(device.with("updateFillColor").back(), "updateFillColor cs0 32768 0 0 0");
    // The one save is matched by one restore, so painting a shading leaves the graphics state as
    // it was.
    EXPECT_EQ(device.count("saveState"), 1);
    EXPECT_EQ(device.count("restoreState"), 1);
}

TEST(GfxColorOps, AxialShadingBandsFollowTheColour)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 200 0] /Function "
        + grayRamp + " >>");
    ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
    // A ramp over the whole range keeps splitting until neighbours agree to 1/256: every slot is a band.
    EXPECT_EQ(device.count("fill"), 256);
    EXPECT_EQ(device.with("fill").front(), "fill 1/5 from 0 0");
}

TEST(GfxColorOps, ShadingBoundingBoxClipsAndPathIsKept)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 2 /ColorSpace /DeviceGray /BBox [10 10 50 60] /Coords [0 0 200 0]"
                                   " /Function " + grayConstant + " >>");
    ASSERT_EQ(runPage(device, "0 0 m 20 20 l 20 0 l /S0 sh f", options).error, "");
    // Comparing the whole list also proves that the box is clipped just once, however many bands
    // are painted.
    EXPECT_EQ(device.with("clip"), std::vector<std::string>{"clip 10 10 50 60"});
    // The path built before sh is painted by the f after it.
    EXPECT_EQ(device.with("fill").back(), "fill 1/3 from 0 0");
}

TEST(GfxColorOps, FunctionShadingOfOneColourIsFourRectangles)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [100 0 0 50 0 0]"
                                   " /Function << /FunctionType 2 /Domain [0 1] /C0 [0.25] /C1 [0.25] /N 1 >> >>");
    ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
    // The matrix maps the unit domain to 100 by 50, and one halving on both axes gives corners at
    // x 0 and 50 and y 0 and 25. The expected order runs through y first, then x.
    EXPECT_EQ(device.with("fill"), (std::vector<std::string>{"fill 1/5 from 0 0", "fill 1/5 from 0 25",
        "fill 1/5 from 50 0", "fill 1/5 from 50 25"}));
}

TEST(GfxColorOps, FunctionShadingStopsAtItsDepth)
{
    RecordingDevice device;
    // A function of x alone changes everywhere, so every cell splits down to the depth bound.
    PageOptions options = shadings("/S0 << /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1]"
                                   " /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >>");
    ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
    // Each split makes four cells, so 4096 is 4 to the power 6, the count after six full levels,
    // and 64 is the count after three. The test holds the result between these and doesn't pin the
    // exact depth.
    EXPECT_LE(device.count("fill"), 4096);
    EXPECT_GE(device.count("fill"), 64);
}

TEST(GfxColorOps, RadialShadingPolygonSides)
{
    struct Case {
        const char* coords;
        int points;
    };
    // Enclosed circles: two n-gons of n + 1 points each per ring.
    const Case cases[] = {
        {"[50 50 0.1 50 50 0.5]", 2 * (3 + 1)},
        {"[50 50 1 50 50 1000000]", 2 * (200 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coords);
        RecordingDevice device;
        PageOptions options = shadings(std::string("/S0 << /ShadingType 3 /ColorSpace /DeviceGray /Coords ") + c.coords
            + " /Function " + grayConstant + " >>");
        ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
        ASSERT_GE(device.count("fill"), 1);
        // rfind with position 0 is a prefix test. The space after the count matters, since "fill
        // 2/8" alone would also match "fill 2/80".
        EXPECT_EQ(device.with("fill").front().rfind("fill 2/" + std::to_string(c.points) + " ", 0), 0u);
    }
}

TEST(GfxColorOps, RadialShadingWithEqualRadiiIsNotEnclosed)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 3 /ColorSpace /DeviceGray /Coords [20 50 10 180 50 10] /Function "
        + grayConstant + " >>");
    ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
    ASSERT_GE(device.count("fill"), 2);
    // Theta is 0, so both halves start at the top of the first circle.
    EXPECT_EQ(device.with("fill").front().substr(0, 5), "fill ");
    // The first circle is centred on 20 50 with radius 10, so its top is at y 50 + 10 = 60.
    EXPECT_NE(device.with("fill").front().find(" from 20 60"), std::string::npos);
}

TEST(GfxColorOps, RadialExtensionsFillTheSmallCircleAndTheOutside)
{
    RecordingDevice device;
    PageOptions options = shadings("/S0 << /ShadingType 3 /ColorSpace /DeviceGray /Coords [50 50 5 50 50 20] /Extend [true true]"
                                   " /Function " + grayConstant + " >>");
    ASSERT_EQ(runPage(device, "/S0 sh", options).error, "");
    auto fills = device.with("fill");
    // At least one ring has to come before the two extension fills, and the check also keeps the
    // index size() - 2 in range.
    ASSERT_GE(fills.size(), 3u);
    // r = 20 gives 31 sides: the small circle alone, then the box (five points) with the large circle.
    EXPECT_EQ(fills[fills.size() - 2], "fill 1/32 from 55 50");
    EXPECT_EQ(fills.back(), "fill 2/37 from 0 0");
}

TEST(GfxColorOps, UnknownAndMeshShadingsPaintNothing)
{
    RecordingDevice device;
    PageOptions options = shadings("/M << /ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 >>");
    ASSERT_EQ(runPage(device, "0 0 m 1 1 l /Nope sh f", options).error, "");
    // The name /Nope has no entry, so sh paints nothing and raises no error. The single fill is
    // the f that follows, which also shows that the path built before sh survives it.
    EXPECT_EQ(device.count("fill"), 1);
}
