// The interpreter's text operators: text state and positioning, the showing operators, the three ways a
// string reaches the device, text filled with a pattern and Type 3 glyph procedures.
#include "GfxPageRun.h"

#include <gtest/gtest.h>

namespace {

// Keeps the recorded order across several prefixes, which separate filtered lists could not show.
// The break stops a line that matches two prefixes from being listed twice.
std::vector<std::string> lines(const RecordingDevice& device, const std::vector<std::string>& prefixes)
{
    std::vector<std::string> out;
    for (const auto& line : device.lines)
        for (const auto& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
                break;
            }
    return out;
}

// The extra objects are numbered from 10 in list order, which is what references such as 10 0 R
// and 11 0 R in procs rely on.
PageOptions type3(const std::string& procs, const std::vector<std::string>& extra)
{
    PageOptions options;
    options.resources = "<< /Procs << " + procs + " >> >>";
    options.extra = extra;
    return options;
}

} // namespace

TEST(GfxText, HorizontalScalingMarksTheFontChanged)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "/F1 10 Tf BT (a) Tj 50 Tz (b) Tj (c) Tj ET").error, "");
    // One from the page's start, one after BT and Tf, one after Tz.
    EXPECT_EQ(device.count("updateFont"), 3);
    // Each glyph advances half the font size, 5 units. At 50 percent scaling b takes only 2.5,
    // which puts c at 7.5.
    EXPECT_EQ(device.with("drawString"), (std::vector<std::string>{"drawString a render 0 at 0 0",
        "drawString b render 0 at 5 0", "drawString c render 0 at 7.5 0"}));
}

TEST(GfxText, LinesAndLeading)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "BT 0 -12 TD T* 5 5 Td 2 0 0 2 10 10 Tm T* 3 TL T* ET").error, "");
    // TD also sets the leading to 12, which the first T* uses. Td moves from the line start: 0 + 5
    // and -24 + 5. After Tm the leading is scaled by the matrix, so T* drops 12 * 2 = 24 to -14,
    // and with TL 3 it drops 6 to -20.
    EXPECT_EQ(device.with("updateTextPos"), (std::vector<std::string>{"updateTextPos 0 0", "updateTextPos 0 -12",
        "updateTextPos 0 -24", "updateTextPos 5 -19", "updateTextPos 10 10", "updateTextPos 10 -14",
        "updateTextPos 10 -20"}));
}

TEST(GfxText, ShowSpaceTextShiftsWithoutScaling)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "BT /F1 10 Tf 50 Tz [-250 (a) 100] TJ ET").error, "");
    // The numbers are thousandths of the font size and are subtracted: 250 / 1000 * 10 moves 2.5
    // right, with the 50 percent scaling left out. The glyph itself is scaled and adds 2.5, then
    // 100 takes back 1, leaving 4.
    EXPECT_EQ(device.with("updateTextShift"),
        (std::vector<std::string>{"updateTextShift -250 2.5 0", "updateTextShift 100 4 0"}));
    PageOptions vertical;
    vertical.verticalFont = true;
    RecordingDevice down;
    ASSERT_EQ(runPage(down, "BT /F1 10 Tf [-250] TJ ET", vertical).error, "");
    // In a vertical font the same adjustment moves y instead of x.
    EXPECT_EQ(down.with("updateTextShift"), std::vector<std::string>{"updateTextShift -250 0 2.5"});
}

TEST(GfxText, WholeStringAdvanceCountsSpacing)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "BT /F1 10 Tf 1 Tc 2 Tw (a b) Tj (x) Tj ET").error, "");
    // Three half-unit glyphs at size 10, plus 3 x 1 character spacing and one word space of 2.
    EXPECT_EQ(device.with("drawString").back(), "drawString x render 0 at 20 0");
}

TEST(GfxText, RenderModesOutsideTheTableDrawNothing)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "BT /F1 10 Tf 9 Tr (ab) Tj 0 Tr (c) Tj -1 Tr (d) Tj 7 Tr (e) Tj ET").error, "");
    // Undrawn strings still advance the position: ab takes 10 units, so c starts at 10, and d
    // takes 5 more after c, so e starts at 20. Mode 7 still reaches the device.
    EXPECT_EQ(device.with("drawString"),
        (std::vector<std::string>{"drawString c render 0 at 10 0", "drawString e render 7 at 20 0"}));
}

TEST(GfxText, MoveSetShowUpdatesInOrder)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "BT /F1 10 Tf 4 TL 1 2 (a) \" ET").error, "");
    auto seen = lines(device, {"updateWordSpace", "updateCharSpace", "updateTextPos", "drawString"});
    // The page's start and the earlier operators record updates too, so only the last four lines
    // are compared. Both spacings must be set before the line move and the drawing.
    EXPECT_EQ(std::vector<std::string>(seen.end() - 4, seen.end()), (std::vector<std::string>{"updateWordSpace",
        "updateCharSpace", "updateTextPos 0 -4", "drawString a render 0 at 0 -4"}));
}

TEST(GfxText, UnknownFontChangesNothing)
{
    RecordingDevice device;
    // With no font set earlier, the failed Tf leaves none, and the error comes from the show
    // operator, not from Tf.
    EXPECT_EQ(runPage(device, "BT /Nope 10 Tf (a) Tj ET").error, prefilterText(-24, "Gfx:No font in show."));
    RecordingDevice kept;
    EXPECT_EQ(runPage(kept, "BT /F1 10 Tf /Nope 20 Tf (a) Tj (b) Tj ET").error, "");
    // The failed Tf leaves the size alone as well: b starts at 5, the advance of a at size 10,
    // where size 20 would put it at 10.
    EXPECT_EQ(kept.with("drawString").back(), "drawString b render 0 at 5 0");
}

TEST(GfxText, FatalDeviceTextFailureMarksThePage)
{
    RecordingDevice device;
    device.drawStringStatus = PDFOut::kFatalTextError;
    PageRun run = runPage(device, "BT /F1 10 Tf (a) Tj ET 1 w");
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.fatal);
    // The failure raises the fatal flag but does not stop the interpreter, so the operator after
    // ET still runs and the error text stays empty.
    EXPECT_EQ(device.with("updateLineWidth").back(), "updateLineWidth 1");
    RecordingDevice fine;
    EXPECT_FALSE(runPage(fine, "BT /F1 10 Tf (a) Tj ET").fatal);
}

TEST(GfxText, CharacterByCharacterDevice)
{
    RecordingDevice device;
    device.drawChars = true;
    ASSERT_EQ(runPage(device, "BT /F1 10 Tf 1 Tc 2 Ts (a ) Tj ET").error, "");
    // The advance of 6 is the glyph's 5 plus 1 of character spacing, and the rise of 2 appears as
    // y. No drawString is expected, because this device gets its strings glyph by glyph.
    EXPECT_EQ(lines(device, {"beginString", "drawChar", "endString", "drawString"}),
        (std::vector<std::string>{"beginString a ", "drawChar 0 2 6 0 97", "drawChar 6 2 6 0 32", "endString"}));
    PageOptions vertical;
    vertical.verticalFont = true;
    RecordingDevice down;
    down.drawChars = true;
    ASSERT_EQ(runPage(down, "BT /F1 10 Tf 1 Tc (a) Tj ET", vertical).error, "");
    // The advance of 6 moves to the y component for a vertical font.
    EXPECT_EQ(down.with("drawChar"), std::vector<std::string>{"drawChar 0 0 0 6 97"});
}

TEST(GfxText, PatternFilledTextClipsThenStrokes)
{
    PageOptions options;
    options.resources = "<< /Pattern << /P 10 0 R >> >>";
    options.extra = {PdfFixture::stream("0 0 5 5 re f", "/PatternType 1 /TilingType 1 /PaintType 1 /BBox [0 0 100 100]"
                                                        " /XStep 100 /YStep 100 /Resources << >>")};
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "/Pattern cs /P scn BT /F1 10 Tf 2 Tr (ab) Tj (c) Tj ET", options).error, "");
    // Each string goes through the full sequence before the next begins: glyphs in mode 10, the
    // pattern cells, then the outline in mode 1. Stroking last keeps the outline on top of the
    // pattern. The rectangle counts as one subpath of five points.
    EXPECT_EQ(lines(device, {"drawString", "fill"}),
        (std::vector<std::string>{"drawString ab render 10 at 0 0", "fill 1/5 from 0 0", "fill 1/5 from 0 0",
            "drawString ab render 1 at 0 0", "drawString c render 10 at 10 0", "fill 1/5 from 0 0", "fill 1/5 from 0 0",
            "drawString c render 1 at 10 0"}));
    // The glyphs are the device's clip: the state's clip box stays the page's, so both cells of it run.
    EXPECT_EQ(device.count("clip"), 0);
}

TEST(GfxText, Type3GlyphProcedures)
{
    RecordingDevice device;
    PageOptions options = type3("/a 10 0 R /b 11 0 R",
        {PdfFixture::stream("1 0 d0 0 0 1 1 re f"), PdfFixture::stream("2 0 d0 q q 1 w")});
    ASSERT_EQ(runPage(device, "BT /T3 10 Tf 1 0 0 1 20 30 Tm (ab) Tj ET", options).error, "");
    // The second glyph starts 5 units further on, at 25; the widths given to d0 do not set the
    // advance.
    EXPECT_EQ(lines(device, {"beginType3Char", "d0", "fill", "endType3Char"}),
        (std::vector<std::string>{"beginType3Char 97 ctm 0.1 0 0 0.1 20 30", "d0 1 0", "fill 1/5 from 0 0",
            "endType3Char", "beginType3Char 98 ctm 0.1 0 0 0.1 25 30", "d0 2 0", "endType3Char"}));
    // The procedure for b leaves two q operators open. They must be undone when the glyph ends, or
    // the text after it would run in the wrong state.
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));

    RecordingDevice missing;
    EXPECT_EQ(runPage(missing, "BT /T3 10 Tf (z) Tj ET", options).error,
        prefilterText(-25, "Gfx:Missing or bad Type3 CharProc entry."));

    RecordingDevice asStrings;
    // A device that declines Type 3 interpretation gets the whole string in one call, and no glyph
    // procedure runs.
    asStrings.type3 = false;
    ASSERT_EQ(runPage(asStrings, "BT /T3 10 Tf (ab) Tj ET", options).error, "");
    EXPECT_EQ(asStrings.count("beginType3Char"), 0);
    EXPECT_EQ(asStrings.count("drawString"), 1);
}

TEST(GfxText, Type3GlyphShowingItsOwnFontStopsAtTheNestingBound)
{
    RecordingDevice device;
    PageOptions options = type3("/a 10 0 R", {PdfFixture::stream("BT /T3 10 Tf (a) Tj ET")});
    ASSERT_EQ(runPage(device, "BT /T3 10 Tf (a) Tj ET", options).error, "");
    // The outermost glyph is counted along with the nested ones, hence the + 1. Reaching the bound
    // is no error: the innermost show is dropped and the saved states unwind.
    EXPECT_EQ(device.count("beginType3Char"), Gfx::maxNestDepth + 1);
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));
}
