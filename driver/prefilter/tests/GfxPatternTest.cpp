// The interpreter's painting with tiling and shading patterns: clips, cells, colours, matrices and the
// bounds on the cell loop.
#include "GfxPageRun.h"

#include <gtest/gtest.h>

namespace {

// Pattern P (object 10) on the fill and stroke side through the Pattern spaces PC (coloured) and PU
// (uncoloured over DeviceRGB).
PageOptions patterns(const std::string& pattern)
{
    PageOptions options;
    // The space PU is a Pattern space over DeviceRGB, so a content stream gives three colour
    // operands before the pattern name. Coloured patterns use the plain name Pattern and need no
    // entry here. P refers to object 10 because runPage numbers the extra bodies from 10, which
    // makes the pattern the first of them.
    options.resources = "<< /Pattern << /P 10 0 R >> /ColorSpace << /PU [/Pattern /DeviceRGB] >> >>";
    options.extra = {pattern};
    return options;
}

// The default content records one fill per run and the cell starts at its own origin, so the
// number of fills in the device equals the number of cells run. Tests that pass other content lose
// that equality.
std::string tiling(const std::string& entries, const std::string& content = "0 0 5 5 re f")
{
    return PdfFixture::stream(content, "/PatternType 1 /TilingType 1 /Resources << >> " + entries);
}

std::vector<std::string> cellFills(const RecordingDevice& device) { return device.with("fill"); }

} // namespace

// The rectangle is 30 x 20 and the steps are 10, so columns 0 to 2 and rows 0 to 1 give six cells.
// The first matrix is the identity and the last is moved by 2 * 10 and 1 * 10, which pins both
// ends of the loop.
TEST(GfxPattern, TilingFillRunsOneCellPerGridStep)
{
    RecordingDevice device;
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10"));
    ASSERT_EQ(runPage(device, "/Pattern cs /P scn 0 0 30 20 re f", options).error, "");
    // The clip is the rectangle: 3 x 2 cells of 10, each running the cell's fill.
    EXPECT_EQ(device.with("clip"), std::vector<std::string>{"clip 0 0 30 20"});
    EXPECT_EQ(cellFills(device).size(), 6u);
    EXPECT_EQ(device.with("updateCTM").front(), "updateCTM 1 0 0 1 0 0");
    EXPECT_EQ(device.with("updateCTM").back(), "updateCTM 1 0 0 1 20 10");
    // Afterwards the device is brought back in step.
    const std::vector<std::string> tail = {"restoreState", "updateFillColor cs10 0 0 0 0",
        "updateStrokeColor cs0 0 0 0 0", "updateLineWidth 1", "endPage"};
    EXPECT_EQ(std::vector<std::string>(device.lines.end() - 5, device.lines.end()), tail);
}

// A Pattern space with no pattern chosen paints nothing, yet f must still consume the path.
// Otherwise the later S would stroke the rectangle too.
TEST(GfxPattern, FillWithoutPatternOrWithoutNonTextDevice)
{
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10"));
    RecordingDevice none;
    ASSERT_EQ(runPage(none, "/Pattern cs 0 0 30 20 re f 5 5 m 6 6 l S", options).error, "");
    EXPECT_EQ(none.count("clip"), 0);
    EXPECT_EQ(none.count("fill"), 0);
    // The path was ended by f, so the S after it strokes only its own line.
    EXPECT_EQ(none.with("stroke"), std::vector<std::string>{"stroke 1/2 from 5 5"});

    RecordingDevice textOnly;
    // The flag has to be set before runPage. With it off, the pattern fill is dropped before any
    // state is saved, so no clip and no saveState reach the device.
    textOnly.nonText = false;
    ASSERT_EQ(runPage(textOnly, "/Pattern cs /P scn 0 0 30 20 re f", options).error, "");
    EXPECT_EQ(textOnly.count("clip"), 0);
    EXPECT_EQ(textOnly.count("saveState"), 0);
}

TEST(GfxPattern, UncolouredPatternPaintsInTheGivenColour)
{
    RecordingDevice device;
    PageOptions options = patterns(tiling("/PaintType 2 /BBox [0 0 10 10] /XStep 10 /YStep 10"));
    // The operands 1 0 0 come before the name and are colours in DeviceRGB. The red component 1 is
    // recorded as 65536, since components are held in 16.16 fixed point. Both the fill and the
    // stroke colour are set, so cell content using either operator gets the given colour.
    ASSERT_EQ(runPage(device, "/PU cs 1 0 0 /P scn 0 0 10 10 re f", options).error, "");
    EXPECT_NE(std::find(device.lines.begin(), device.lines.end(), "updateFillColor cs2 65536 0 0 0"), device.lines.end());
    EXPECT_NE(std::find(device.lines.begin(), device.lines.end(), "updateStrokeColor cs2 65536 0 0 0"),
        device.lines.end());
    EXPECT_EQ(cellFills(device).size(), 1u);
}

TEST(GfxPattern, EmptyClipRunsNoCellButRestoresTheDevice)
{
    RecordingDevice device;
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10"));
    // The clip ends at 10 and the rectangle starts at 50, so their intersection is empty. The line
    // width update is part of bringing the device back in step, and its count shows that this
    // happens even when the cell loop does not run.
    ASSERT_EQ(runPage(device, "0 0 10 10 re W n /Pattern cs /P scn 50 50 10 10 re f", options).error, "");
    EXPECT_EQ(device.count("fill"), 0);
    EXPECT_EQ(device.count("updateCTM"), 0);
    EXPECT_EQ(device.count("updateLineWidth"), 3);
}

TEST(GfxPattern, CellGridBounds)
{
    // A zero step paints nothing, and negative steps give the same six cells as positive ones.
    // These cases end without an error text: the fill is left out and the page goes on.
    struct Case {
        const char* steps;
        int cells;
    };
    const Case cases[] = {
        {"/XStep 0 /YStep 10", 0},
        {"/XStep -10 /YStep -10", 6},
        // 30 000 x 20 000 cells is beyond the bound: nothing is painted.
        {"/XStep 0.001 /YStep 0.001", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        RecordingDevice device;
        PageOptions options = patterns(tiling(std::string("/PaintType 1 /BBox [0 0 10 10] ") + c.steps));
        ASSERT_EQ(runPage(device, "/Pattern cs /P scn 0 0 30 20 re f", options).error, "");
        EXPECT_EQ(device.count("fill"), c.cells);
    }
}

// The translation 0.4 0.6 becomes 0 1 for a fill but 1 1 for a stroke. With the fill origin at y =
// 1, the strip from 0 to 1 lies below cell 0, so cell -1 is needed as well: 1 - 100 * 2 = -199.
TEST(GfxPattern, MatrixRoundingOfFillAndStroke)
{
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 100 100] /XStep 100 /YStep 100 /Matrix [2 0 0 2 0.4 0.6]"));
    RecordingDevice fill;
    ASSERT_EQ(runPage(fill, "/Pattern cs /P scn 0 0 10 10 re f", options).error, "");
    // Cells j = -1 and 0 of the rounded matrix [2 0 0 2 0 1].
    EXPECT_EQ(fill.with("updateCTM"), (std::vector<std::string>{"updateCTM 2 0 0 2 0 -199", "updateCTM 2 0 0 2 0 1"}));
    RecordingDevice stroke;
    ASSERT_EQ(runPage(stroke, "/Pattern CS /P SCN 2 w 10 10 m 20 10 l S", options).error, "");
    EXPECT_EQ(stroke.with("updateCTM").front(), "updateCTM 2 0 0 2 1 1");
}

TEST(GfxPattern, StrokeClipsToTheOutline)
{
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10"));
    RecordingDevice open;
    ASSERT_EQ(runPage(open, "/Pattern CS /P SCN 4 w 10 10 m 30 10 l S", options).error, "");
    // Half of the width 4 lies on each side of y = 10, giving 8 to 12, while the ends stay at 10
    // and 30. The cells are painted inside this clip and no stroke reaches the device.
    EXPECT_EQ(open.with("clip"), std::vector<std::string>{"clip 10 8 30 12"});
    EXPECT_EQ(open.count("stroke"), 0);

    RecordingDevice two;
    ASSERT_EQ(runPage(two, "/Pattern CS /P SCN 4 w 10 10 m 30 10 l 40 40 m 50 50 l S", options).error, "");
    // With two subpaths the clip is the box around their points, 10 10 to 50 50, without the half
    // width of 2.
    EXPECT_EQ(two.with("clip"), std::vector<std::string>{"clip 10 10 50 50"});

    RecordingDevice zero;
    // A line of no length has no outline to clip to, so no cell is painted.
    ASSERT_EQ(runPage(zero, "/Pattern CS /P SCN 4 w 10 10 m 10 10 l S", options).error, "");
    EXPECT_EQ(zero.count("clip"), 0);
    EXPECT_EQ(zero.count("fill"), 0);
}

TEST(GfxPattern, ShadingPatternWithBackground)
{
    RecordingDevice device;
    // C0 and C1 are both 1, so the ramp is a constant 65536 and cannot be confused with the
    // background, 0.5 * 65536 = 32768. The background is filled over the whole rectangle first,
    // and the shading's own fills follow inside the same clip.
    PageOptions options = patterns("<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceGray"
                                   " /Background [0.5] /Coords [0 0 100 0] /Function << /FunctionType 2 /Domain [0 1]"
                                   " /C0 [1] /C1 [1] /N 1 >> >> >>");
    ASSERT_EQ(runPage(device, "/Pattern cs /P scn 0 0 40 20 re f", options).error, "");
    auto fills = device.with("fill");
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(fills.front(), "fill 1/5 from 0 0");
    auto colours = device.with("updateFillColor cs0");
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[1], "updateFillColor cs0 32768 0 0 0");
    EXPECT_EQ(device.with("clip"), std::vector<std::string>{"clip 0 0 40 20"});
}

TEST(GfxPattern, PatternCellsDrawingThemselvesStopAtTheNestingBound)
{
    RecordingDevice device;
    PageOptions options;
    options.resources = "<< /Pattern << /P 10 0 R >> >>";
    options.extra = {tiling("/PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << /Pattern << /P 10 0 R >> >>",
        "/Pattern cs /P scn 0 0 10 10 re f")};
    // Replace the pattern's own resources entry: the stream above names itself.
    options.extra[0] = PdfFixture::stream("/Pattern cs /P scn 0 0 10 10 re f",
        "/PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << /Pattern << /P 10 0 R >> >>");
    // Each level covers one cell and so sends one matrix update, which lets the update count stand
    // for the depth reached. Reaching the bound raises no error, and each saved state must still
    // be restored on the way out.
    ASSERT_EQ(runPage(device, "/Pattern cs /P scn 0 0 10 10 re f", options).error, "");
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));
    EXPECT_LE(device.count("updateCTM"), Gfx::maxNestDepth);
}

TEST(GfxPattern, EmptyCellsCountTowardTheOperatorBudget)
{
    PageOptions options = patterns(tiling("/PaintType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1", ""));
    // The budget is set through setUp because that runs before the content is displayed. The 20
    // 000 cells contain no operators, so the limit of 1000 is reached only if the runs themselves
    // are counted. The error leaves from the middle of the cell loop, and the saved states must
    // still balance.
    options.setUp = [](Gfx& gfx) { gfx.setOperatorBudget(1000); };
    RecordingDevice device;
    // 200 x 100 cells of empty content, each a nested run.
    EXPECT_EQ(runPage(device, "/Pattern cs /P scn 0 0 200 100 re f", options).error,
        prefilterText(-6, "Gfx:Too many operators in content stream."));
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));
}
