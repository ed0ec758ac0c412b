// The interpreter's operator table, operand checks, errors, path and painting operators, graphics-state
// operators, save and restore, the page's life cycle and the bounds on its work.
#include "GfxPageRun.h"

#include <gtest/gtest.h>

#include <cstring>

// The names stand in strcmp order, by byte value: punctuation first, capitals before small
// letters, "T*" before "TD". A new operator has to be added here at its sorted place as well as to
// the table, or one of the checks below fails.
TEST(Gfx, OperatorTableIsSortedAndComplete)
{
    int found = 0;
    // The empty string sorts below the first name, so the first comparison holds; the strict
    // less-than also rejects a name listed twice.
    const char* previous = "";
    const char* names[] = {"\"", "'", "B", "B*", "BDC", "BI", "BMC", "BT", "BX", "CS", "DP", "Do", "EI", "EMC", "ET",
        "EX", "F", "G", "ID", "J", "K", "M", "MP", "Q", "RG", "S", "SC", "SCN", "T*", "TD", "TJ", "TL", "Tc", "Td",
        "Tf", "Tj", "Tm", "Tr", "Ts", "Tw", "Tz", "W", "W*", "b", "b*", "c", "cm", "cs", "d", "d0", "d1", "f", "f*",
        "g", "gs", "h", "i", "j", "k", "l", "m", "n", "q", "re", "rg", "ri", "s", "sc", "scn", "sh", "v", "w", "y"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const GfxOperator* op = Gfx::findOp(name);
        ASSERT_NE(op, nullptr);
        EXPECT_STREQ(op->name, name);
        EXPECT_LT(std::strcmp(previous, name), 0);
        previous = name;
        ++found;
    }
    // Catches an operator that the table has and this list lacks, which the lookups by name can't
    // notice.
    EXPECT_EQ(found, Gfx::numOps);
    EXPECT_EQ(Gfx::findOp("xx"), nullptr);
    EXPECT_EQ(Gfx::findOp(""), nullptr);
}

TEST(Gfx, ErrorsThatEndThePage)
{
    struct Case {
        const char* content;
        int code;
        const char* message;
    };
    // Some rows sit just past a limit that a later test meets exactly: sc fails with five operands
    // and passes with four, scn fails with six and passes with five. "1 2" fails because the
    // content ends with operands that no operator took, and "1.5 J" because J wants an integer. A
    // row with an empty message has only its code compared.
    const Case cases[] = {
        {"1 2 3 4 5 6 7 8 9 cm", -6, "Gfx:Too many args in content stream."},
        {"1 2", -7, "Gfx:Leftover args in content stream."},
        {"1 2 zz", -8, "Gfx:Unknown operator 'zz'."},
        {"1 2 3 4 5 cm", -9, "Gfx:Too few args to 'cm' operator."},
        {"(a) w", -10, "Gfx:Arg to 'w' operator is wrong type ."},
        {"1.5 J", -10, "Gfx:Arg to 'J' operator is wrong type ."},
        {"1 2 3 4 5 sc", -6, "Gfx:Too many args in content stream."},
        {"1 2 3 4 5 6 scn", -6, "Gfx:Too many args in content stream."},
        {"10 10 l", -23, "Gfx:No current point in lineto."},
        {"1 2 3 4 5 6 c", -23, "Gfx:No current point in curveto."},
        {"1 2 3 4 v", -23, "Gfx:No current point in curveto1."},
        {"1 2 3 4 y", -23, "Gfx:No current point in curveto2."},
        {"h", -23, "Gfx:No current point in closepath."},
        {"BI /W 1 /H 1 ID", -8, "Gfx:Internal: got 'BI' operator."},
        {"EI", -8, "Gfx:Internal: got 'EI' operator."},
        {"/Missing cs", -20, ""},
        {"(x) Tj", -24, "Gfx:No font in show."},
        {"(x) '", -24, "Gfx:No font in move/show."},
        {"1 2 (x) \"", -24, "Gfx:No font in move/set/show."},
        {"[(x)] TJ", -24, "Gfx:No font in show/space."},
        {"/F1 10 Tf [/x] TJ", -25, "Gfx:Element of show/space array must be number or string."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        RecordingDevice device;
        PageRun run = runPage(device, c.content);
        // The code and its separator take eleven characters, as in "-0000010 , ": eight for the
        // padded number and three for the comma with its spaces. Comparing that much checks the
        // code without fixing the wording. An empty error yields an empty prefix and so fails.
        if (*c.message)
            EXPECT_EQ(run.error, prefilterText(c.code, c.message));
        else
            EXPECT_EQ(run.error.substr(0, 11), prefilterText(c.code, "").substr(0, 11));
        // The page is still ended on the device.
        EXPECT_EQ(device.lines.back(), "endPage");
    }
}

TEST(Gfx, WrongTypeMessageText)
{
    RecordingDevice device;
    // The text is spelled out here rather than built by prefilterText, so a change in the number
    // padding, the separator or the closing newline shows up even if the helper changes with it.
    EXPECT_EQ(runPage(device, "(s) w").error, "-0000010 , Gfx:Arg to 'w' operator is wrong type .\n");
}

// An operator takes its operands from the end of the list. Of "9 1 0 0 1 5 6" cm uses the last
// six, so the matrix is 1 0 0 1 5 6 and the 9 is dropped without an error.
TEST(Gfx, ExtraLeadingOperandsAreIgnored)
{
    RecordingDevice six, seven;
    EXPECT_EQ(runPage(six, "1 0 0 1 5 6 cm").error, "");
    EXPECT_EQ(runPage(seven, "9 1 0 0 1 5 6 cm").error, "");
    EXPECT_EQ(six.with("updateCTM"), std::vector<std::string>{"updateCTM 1 0 0 1 5 6"});
    EXPECT_EQ(seven.with("updateCTM"), six.with("updateCTM"));
}

TEST(Gfx, VariableCountOperatorsTakeUpToTheirLimit)
{
    RecordingDevice device;
    // Four numbers and a pattern name make five operands for scn, and sc gets four, the highest
    // counts they accept.
    EXPECT_EQ(runPage(device, "/Pattern cs 0.1 0.2 0.3 0.4 /P0 scn 1 2 3 4 sc").error, "");
}

// Sections nest, so the inner EX must not end the outer section. The operands 1 2 before the
// skipped zz have to be discarded with it, or they would be reported as left over.
TEST(Gfx, CompatibilitySectionsSkipUnknownOperators)
{
    RecordingDevice device;
    EXPECT_EQ(runPage(device, "BX 1 2 zz BX yy EX EX").error, "");
    RecordingDevice after;
    // A surplus EX must leave the nesting count at zero. If it went to -1, a test for "not zero"
    // would still swallow zz.
    EXPECT_EQ(runPage(after, "BX EX EX zz").error, prefilterText(-8, "Gfx:Unknown operator 'zz'."));
}

// Three saves are still open when the content ends. The page unwinds them before endPage, so the
// device sees as many restores as saves.
TEST(Gfx, PageLifeCycleOnTheDevice)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "q q q 1 w").error, "");
    const std::vector<std::string> start = {"startPage 1", "updateLineDash", "updateFlatness 1", "updateLineJoin",
        "updateLineCap", "updateMiterLimit", "updateLineWidth 1", "updateFillColor cs0 0 0 0 0",
        "updateStrokeColor cs0 0 0 0 0", "updateFont"};
    // The 10 here and the 5 below are the lengths of the expected lists and must change with them.
    // The order of the calls is checked too, not just their presence.
    EXPECT_EQ(std::vector<std::string>(device.lines.begin(), device.lines.begin() + 10), start);
    // The width is already 1 from the start of the page, yet "1 w" reports it again: an operator
    // that sets the same value still reaches the device.
    const std::vector<std::string> end = {"updateLineWidth 1", "restoreState", "restoreState", "restoreState", "endPage"};
    EXPECT_EQ(std::vector<std::string>(device.lines.end() - 5, device.lines.end()), end);
    EXPECT_EQ(device.getDefaultCTM()[0], 1);
}

// The content is empty, so the clip can come only from setting up the page. It is given as two
// corners, not as a corner and a size.
TEST(Gfx, CropBoxBecomesTheFirstClip)
{
    RecordingDevice device;
    PageOptions options;
    options.pageEntries = "/CropBox [10 20 110 90]";
    ASSERT_EQ(runPage(device, "", options).error, "");
    EXPECT_EQ(device.with("clip"), std::vector<std::string>{"clip 10 20 110 90"});
}

// Of the three Q operators only the one that matches the q reaches the device. The first and the
// last are ignored without an error.
TEST(Gfx, RestoreWithoutSaveKeepsTheDeviceBalanced)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "Q q Q Q").error, "");
    EXPECT_EQ(device.count("saveState"), 1);
    EXPECT_EQ(device.count("restoreState"), 1);
}

TEST(Gfx, ClipsWaitForTheEndOfThePath)
{
    RecordingDevice device;
    // The rectangle at 10 20 with size 30 by 40 has the corners 10 20 and 40 60. W takes effect at
    // the n that ends the path, and the f after it finds no path, so it paints nothing.
    ASSERT_EQ(runPage(device, "10 20 30 40 re W n W f 0 0 m 5 5 l 5 0 l W* f").error, "");
    // The W before an empty f stays pending and clips the next path.
    EXPECT_EQ(device.with("clip"), std::vector<std::string>{"clip 10 20 40 60"});
    // W* takes the place of the W still pending, so the second path is clipped once, by the
    // even-odd rule.
    EXPECT_EQ(device.with("eoClip"), std::vector<std::string>{"eoClip 0 0 5 5"});
    EXPECT_EQ(device.with("fill"), std::vector<std::string>{"fill 1/3 from 0 0"});
}

// In a recorded line such as "fill 1/3 from 0 0" the numbers are subpaths, points and the starting
// point. The operators s, b and b* close the path first, which adds a point and gives 1/4.
TEST(Gfx, PaintingOperators)
{
    struct Case {
        const char* op;
        std::vector<std::string> calls;
    };
    const std::string open = "0 0 m 10 0 l 10 10 l ";
    const Case cases[] = {
        {"f", {"fill 1/3 from 0 0"}},
        {"F", {"fill 1/3 from 0 0"}},
        {"f*", {"eoFill 1/3 from 0 0"}},
        {"S", {"stroke 1/3 from 0 0"}},
        {"s", {"stroke 1/4 from 0 0"}},
        {"B", {"fill 1/3 from 0 0", "stroke 1/3 from 0 0"}},
        {"B*", {"eoFill 1/3 from 0 0", "stroke 1/3 from 0 0"}},
        {"b", {"fill 1/4 from 0 0", "stroke 1/4 from 0 0"}},
        {"b*", {"eoFill 1/4 from 0 0", "stroke 1/4 from 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        RecordingDevice device;
        ASSERT_EQ(runPage(device, open + c.op + " S").error, "");
        std::vector<std::string> painted;
        // The lines are filtered in one pass to keep their order, so B has to fill before it
        // strokes. The match is on the start of a line, which leaves out calls such as
        // updateFillColor.
        for (const auto& line : device.lines)
            if (line.rfind("fill", 0) == 0 || line.rfind("eoFill", 0) == 0 || line.rfind("stroke", 0) == 0)
                painted.push_back(line);
        // The path is ended after painting, so the trailing S paints nothing.
        EXPECT_EQ(painted, c.calls);
    }
    // A path of a single point is not filled, but with W it still gives a clip.
    RecordingDevice pending;
    ASSERT_EQ(runPage(pending, "5 5 m f 5 5 m W n").error, "");
    EXPECT_EQ(pending.count("fill"), 0);
    EXPECT_EQ(pending.count("clip"), 1);
}

TEST(Gfx, GraphicsStateOperators)
{
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "2.5 w 3.9 i -2.5 i [3 1.5] 2 d [] 0 d 1 J 2 j 4 M /Perceptual ri /Tag BMC EMC").error,
        "");
    EXPECT_EQ(device.with("updateLineWidth").back(), "updateLineWidth 2.5");
    // Flatness is cut toward zero, not rounded down: 3.9 becomes 3 and -2.5 becomes -2. The
    // leading 1 is the value set at the start of the page.
    EXPECT_EQ(device.with("updateFlatness"),
        (std::vector<std::string>{"updateFlatness 1", "updateFlatness 3", "updateFlatness -2"}));
    // One update comes from the start of the page and two from the d operators; the empty array
    // counts as a change as well.
    EXPECT_EQ(device.count("updateLineDash"), 3);
}

TEST(Gfx, ExtGState)
{
    PageOptions options;
    options.resources = "<< /ExtGState << /A << /BM /Multiply /ca 0.5 /CA 0.25 >> /W << /LW 3 >> /Bad << /BM /Nope >>"
                        " /Wrong 5 >> >>";
    RecordingDevice device;
    ASSERT_EQ(runPage(device, "/A gs /W gs /Missing gs", options).error, "");
    EXPECT_EQ(device.with("updateBlendMode"), std::vector<std::string>{"updateBlendMode 1"});
    EXPECT_EQ(device.with("updateFillOpacity"), std::vector<std::string>{"updateFillOpacity 0.5"});
    EXPECT_EQ(device.with("updateStrokeOpacity"), std::vector<std::string>{"updateStrokeOpacity 0.25"});
    // The single update is the one from the start of the page, so the LW entry of /W has no
    // effect. An unknown name such as /Missing is passed over without an error.
    EXPECT_EQ(device.count("updateLineWidth"), 1);

    RecordingDevice bad;
    EXPECT_EQ(runPage(bad, "/Bad gs", options).error, prefilterText(-3, "Invalid blend mode in ExtGState."));
    RecordingDevice wrong;
    EXPECT_EQ(runPage(wrong, "/Wrong gs", options).error, prefilterText(-3, "Gfx:ExtGState 'Wrong' is wrong type."));
}

TEST(Gfx, CancelProcedureEndsThePage)
{
    RecordingDevice device;
    int polls = 0;
    PageOptions options;
    // The callback captures nothing and reaches the counter through the data pointer, so polls has
    // to outlive the run.
    options.setUp = [&polls](Gfx& gfx) {
        gfx.setJobCancelProc([](void* data) { return ++*static_cast<int*>(data) == 2; }, &polls);
    };
    EXPECT_EQ(runPage(device, "1 w 2 w 3 w", options).error, prefilterText(-5, "Gfx:JobCancelProc = abort"));
    // The second poll returns true after "2 w" has been carried out and before "3 w".
    EXPECT_EQ(device.with("updateLineWidth").back(), "updateLineWidth 2");
}

TEST(Gfx, BoundsOnSavesAndOperators)
{
    std::string saves;
    // The loop runs one time more than the limit, so the last q is the one refused. The saves
    // accepted before it are still restored after the error.
    for (int i = 0; i <= Gfx::maxSaveDepth; ++i)
        saves += "q ";
    RecordingDevice deep;
    EXPECT_EQ(runPage(deep, saves).error, prefilterText(-6, "Gfx:Too many nested saves in content stream."));
    EXPECT_EQ(deep.count("restoreState"), Gfx::maxSaveDepth);

    RecordingDevice busy;
    PageOptions options;
    // Three operators use up the budget exactly and pass; the fourth ends the page.
    options.setUp = [](Gfx& gfx) { gfx.setOperatorBudget(3); };
    EXPECT_EQ(runPage(busy, "1 w 1 w 1 w", options).error, "");
    EXPECT_EQ(runPage(busy, "1 w 1 w 1 w 1 w", options).error,
        prefilterText(-6, "Gfx:Too many operators in content stream."));
}
