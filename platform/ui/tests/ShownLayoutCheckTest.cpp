// The check of a window as a person sees it: a window laid out well passes, and each fault a person
// would see is named once, with the view and where it lies.
#include "TestSupport.h"

#include <platform/ui/ShownLayoutCheck.h>

#include <algorithm>

namespace platform::ui::test {
namespace {

// Feeds small windows written as layout text to shownLayoutProblems and compares the sentences it
// returns, whole and in order, with the expected list. windowOf wraps the given views in a 400 by
// 240 window, and a null from it ends the test before the window is used. Since whole lists are
// compared, a window made for one fault must be free of the others. Some tests move or rename a
// view of a loaded window and check it again, so they also show that the check reads the views as
// they are now.
std::shared_ptr<Window> windowOf(const std::string& views)
{
    // The views are pasted in as they are, so they must be well-formed markup. The outlet name
    // here is the one looked up below.
    auto layout = Layout::loadString("<layout><Window outlet=\"window\" frame=\"0 0 400 240\">" + views + "</Window></layout>", "t");
    // This cannot be an ASSERT, which returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(layout) << (layout ? "" : layout.error().describe());
    // The shared pointer keeps the window alive after the local layout is gone. A failed load or
    // an outlet of another type gives null, so callers assert before they dereference.
    return layout ? std::dynamic_pointer_cast<Window>(layout->outlet("window")) : nullptr;
}

// Holds the label placements the check must accept. A label may stand left of its control: "Paper
// Source:" ends at x 140 and its popup starts at 150. It may stand above, as "Copies:" does over
// its field, or be a matrix cell on the field's row, as "Width" and "Height" are. The "mm" texts
// start at x 370, just where the fields end, so touching edges must not count as an overlap.
constexpr const char* wellLaidOut = R"(
    <TextField editable="false" stringValue="Paper Source:" frame="20 160 120 20"/>
    <PopUpButton identifier="source" frame="150 156 200 26"><MenuItem title="Rear Tray"/></PopUpButton>
    <TextField editable="false" stringValue="Brightness:" frame="20 120 120 20"/>
    <Slider frame="150 118 150 24"/>
    <TextField identifier="brightness" stringValue="0" frame="310 118 50 22"/>
    <Button buttonType="checkBox" title="Borderless Printing" frame="20 80 200 20"/>
    <TextField editable="false" stringValue="Cyan:" frame="20 202 40 17"/>
    <Slider frame="70 198 256 24"/>
    <TextField identifier="cyan" stringValue="0" frame="336 199 50 22"/>
    <Matrix columns="1" frame="230 60 70 44"><MatrixCell title="Width"/><MatrixCell title="Height"/></Matrix>
    <TextField identifier="width" stringValue="8.26" frame="310 82 60 22"/>
    <TextField identifier="height" stringValue="11.69" frame="310 60 60 22"/>
    <TextField editable="false" stringValue="mm" frame="370 82 28 22"/>
    <TextField editable="false" stringValue="mm" frame="370 60 28 22"/>
    <TabView tabViewType="noTabs" frame="10 10 190 60">
      <TabViewItem identifier="AvSt" label="Advanced">
        <TextField editable="false" stringValue="Copies:" frame="10 30 80 20"/>
        <TextField identifier="copies" stringValue="1" frame="10 6 80 22"/>
      </TabViewItem>
    </TabView>)";

// Guards against rules that are too strict: a rule that wrongly objects to one of these placements
// fails here, even while every faulty window below is still reported.
TEST(ShownLayoutCheck, AWellLaidOutWindowHasNoProblem)
{
    auto window = windowOf(wellLaidOut);
    ASSERT_TRUE(window);
    EXPECT_EQ(shownLayoutProblems(*window), std::vector<std::string> {});
}

// A case fails when a second problem is reported just as when none is. That is why some windows
// carry extra views: the empty popup has a "Width:" label beside it, so that only its missing
// choice is left to report.
TEST(ShownLayoutCheck, EachFaultAPersonWouldSeeIsNamed)
{
    // The rectangles are chosen so that one limit is broken. The OK button spans x 350 to 430 in a
    // window 400 wide. Buttons a and b span x 10 to 90 and 60 to 140, and y 10 to 38 and 20 to 48,
    // so they share 30 by 18 points. The label that is too far ends at x 40, while its field
    // starts at 320.
    const struct {
        const char* what;
        const char* views;
        // The full sentence: identifier, kind of view, frame as x, y, width and height, then the
        // fault. A repeated caption gives one sentence for all its views, and a colon at its end
        // does not count: "Automatic Cutting:" and "Automatic Cutting" are the same caption.
        const char* problem;
    } cases[] = {
        { "a popup without a label", R"(<PopUpButton identifier="media" frame="150 156 200 26"><MenuItem title="Plain"/></PopUpButton>)",
            "#media popup (150, 156, 200, 26): no label" },
        { "a field whose label is too far", R"(<TextField editable="false" stringValue="Width:" frame="0 100 40 20"/>
            <TextField identifier="width" frame="320 100 60 22"/>)",
            "#width field (320, 100, 60, 22): no label" },
        { "a control past the window's edge", R"(<Button identifier="ok" title="OK" frame="350 10 80 28"/>)",
            "#ok button (350, 10, 80, 28): outside the window" },
        { "a control outside its superview", R"(<View frame="0 0 100 100"><Button identifier="in" title="In" frame="60 10 80 28"/></View>)",
            "#in button (60, 10, 80, 28): outside its superview" },
        { "two siblings on one place", R"(<Button identifier="a" title="A" frame="10 10 80 28"/><Button identifier="b" title="B" frame="60 20 80 28"/>)",
            "#a button (10, 10, 80, 28): overlaps #b button (60, 20, 80, 28)" },
        { "a field below a matrix's cell, off its row", R"(<Matrix columns="1" frame="10 60 90 22"><MatrixCell title="Width"/></Matrix>
            <TextField identifier="width" frame="110 10 60 22"/>)",
            "#width field (110, 10, 60, 22): no label" },
        { "a raw key as a title", R"(<Button identifier="advanced" buttonType="checkBox" title="NVIJ_ECAv" frame="10 10 200 20"/>)",
            "#advanced button (10, 10, 200, 20): shows the key \"NVIJ_ECAv\"" },
        { "a segment's code", R"(<SegmentedControl identifier="switch" labels="PrStSlID.0|Colour" frame="10 10 200 24"/>)",
            "#switch segments (10, 10, 200, 24): shows the key \"PrStSlID.0\"" },
        { "a tab view's switcher over what the tab shows", R"(<TabView identifier="sides" tabViewType="noTabs" frame="0 0 400 160">
              <TabViewItem identifier="one" label="One"><Button identifier="top" title="Top" frame="150 130 100 28"/></TabViewItem></TabView>
            <SegmentedControl identifier="switch" labels="One|Two" frame="100 147 200 26"/>)",
            "#switch segments (100, 147, 200, 26): overlaps #top button (150, 130, 100, 28)" },
        { "a string key", R"(<TextField identifier="read" editable="false" stringValue="STR3-en" frame="10 10 200 20"/>)",
            "#read text (10, 10, 200, 20): shows the key \"STR3-en\"" },
        { "an empty popup face", R"(<TextField editable="false" stringValue="Width:" frame="10 10 60 20"/><PopUpButton identifier="roll" frame="80 6 200 26"/>)",
            "#roll popup (80, 6, 200, 26): shows no choice" },
        { "a caption longer than its place", R"(<TextField identifier="extension" editable="false" stringValue="Amount of Extension:" frame="10 10 100 17"/>)",
            "#extension text (10, 10, 100, 17): its text \"Amount of Extension:\" does not fit" },
        { "a check box too narrow for its title", R"(<Button identifier="borderless" buttonType="checkBox" title="Borderless Printing" frame="10 10 100 20"/>)",
            "#borderless button (10, 10, 100, 20): its text \"Borderless Printing\" does not fit" },
        { "a button without a caption", R"(<Button identifier="install" title=" " frame="10 10 120 28"/>)",
            "#install button (10, 10, 120, 28): shows no caption" },
        { "a header that names no column", R"(<TableView identifier="models" frame="10 10 200 100"><TableColumn identifier="name" width="198"/></TableView>)",
            "#models view (10, 10, 200, 100): its header names no column \"name\"" },
        { "an empty picture", R"(<ImageView identifier="paper" frame="10 10 48 48"/>)", "#paper picture (10, 10, 48, 48): shows no picture" },
        { "a view that draws nothing", R"(<View identifier="preview" frame="10 10 68 48"/>)", "#preview view (10, 10, 68, 48): draws nothing" },
        { "a label's caption again on a check box", R"(<TextField identifier="cutLabel" editable="false" stringValue="Automatic Cutting:" frame="10 60 140 17"/>
            <Button identifier="cut" buttonType="checkBox" title="Automatic Cutting" frame="10 10 200 20"/>)",
            "the caption \"Automatic Cutting\" shows 2 times: #cutLabel text (10, 60, 140, 17), #cut button (10, 10, 200, 20)" },
        { "a caption in a box of its own name", R"(<Box identifier="ink" title="Ink" frame="0 0 200 100"><View frame="0 0 200 80">
              <Button identifier="inkBox" buttonType="checkBox" title="Ink" frame="10 10 100 20"/></View></Box>)",
            "the caption \"Ink\" shows 2 times: #ink view (0, 0, 200, 100), #inkBox button (10, 10, 100, 20)" },
    };
    for (const auto& entry : cases) {
        // Adds the case's name to a failure message, as all cases fail on the same lines.
        SCOPED_TRACE(entry.what);
        auto window = windowOf(entry.views);
        // Ends the whole test, not just this round, so the cases after a layout that does not load
        // are not run.
        ASSERT_TRUE(window);
        auto problems = shownLayoutProblems(*window);
        EXPECT_EQ(problems, std::vector<std::string> { entry.problem });
    }
}

// The same table as in the header case above, with the header turned off. A column without a title
// is a fault only where a header would show it.
TEST(ShownLayoutCheck, AListWithoutAHeaderNamesNoColumn)
{
    auto window = windowOf(R"(<TableView identifier="models" showsHeader="false" frame="10 10 200 100"><TableColumn identifier="name" width="198"/></TableView>)");
    ASSERT_TRUE(window);
    EXPECT_EQ(shownLayoutProblems(*window), std::vector<std::string> {});
}

TEST(ShownLayoutCheck, ABackdropFillingItsSuperviewLiesUnderItsSiblings)
{
    // The backdrop has the window's own size, 400 by 240, and so may lie under the others. The
    // half box is as high but only 200 wide, so it is treated as an ordinary sibling. The two
    // titles differ, which keeps the repeated caption rule out of this test.
    auto window = windowOf(R"(
        <Box identifier="backdrop" title="Paper" frame="0 0 400 240"/>
        <Button identifier="ok" title="OK" frame="300 10 80 28"/>
        <Box identifier="half" title="Ink" frame="0 0 200 240"/>)");
    ASSERT_TRUE(window);
    EXPECT_EQ(shownLayoutProblems(*window), std::vector<std::string> {}) << "the backdrop is under OK, the half box beside it";
    // Only the origin changes. OK now spans x 150 to 230 and covers the half box from 150 to 200,
    // and the backdrop still is not named.
    window->findView("ok")->setFrameOrigin({ 150, 10 });
    EXPECT_EQ(shownLayoutProblems(*window),
        std::vector<std::string> { "#ok button (150, 10, 80, 28): overlaps #half view (0, 0, 200, 240)" });
}

TEST(ShownLayoutCheck, OnlyWhatIsShownCounts)
{
    // A hidden view, and one on a tab that is not selected, may lie anywhere and say what a shown one
    // says.
    auto window = windowOf(R"(
        <Button title="Gone" hidden="true" frame="350 10 80 28"/>
        <Button title="Save Roll Paper" buttonType="checkBox" hidden="true" frame="10 210 150 20"/>
        <TabView tabViewType="noTabs" frame="0 0 400 200">
          <TabViewItem identifier="one" label="One">
            <Button title="Save Roll Paper" buttonType="checkBox" frame="10 10 150 20"/>
          </TabViewItem>
          <TabViewItem identifier="two" label="Two">
            <PopUpButton frame="500 500 200 26"/>
            <Button title="Save Roll Paper" buttonType="checkBox" frame="10 10 150 20"/>
          </TabViewItem>
        </TabView>)");
    ASSERT_TRUE(window);
    EXPECT_EQ(shownLayoutProblems(*window), std::vector<std::string> {});
    // A dot or a digit does not make a key by itself: a plain number and a measure with spaces
    // must pass as text for people.
    EXPECT_TRUE(ShownLayoutRules::looksLikeKey("MoOp.1"));
    EXPECT_FALSE(ShownLayoutRules::looksLikeKey("24 in (610 mm)"));
    EXPECT_FALSE(ShownLayoutRules::looksLikeKey("2.2"));
}

TEST(ShownLayoutCheck, TheRulesMayLetACaptionShowTwiceOnTheViewsTheyName)
{
    auto window = windowOf(R"(
        <TextField identifier="widthLabel" editable="false" stringValue="Roll Width:" frame="10 200 90 17"/>
        <PopUpButton identifier="width" frame="110 196 200 26"><MenuItem title="24 in"/></PopUpButton>
        <TextField identifier="sizeWidthLabel" editable="false" stringValue="Roll Width:" frame="10 100 90 17"/>
        <PopUpButton identifier="sizeWidth" frame="110 96 200 26"><MenuItem title="24 in"/></PopUpButton>)");
    ASSERT_TRUE(window);
    ShownLayoutRules rules;
    // The rule is given the caption without its colon and the identifiers in layout order. It
    // compares the whole list, so a third view with this caption, or another pair, would still be
    // reported.
    rules.mayShowTwice = [](std::string_view caption, const std::vector<std::string>& identifiers) {
        return caption == "Roll Width" && identifiers == std::vector<std::string> { "widthLabel", "sizeWidthLabel" };
    };
    EXPECT_EQ(shownLayoutProblems(*window, rules), std::vector<std::string> {}) << "the popups' one choice is no caption";
    // Without the rules the same window has its one problem, which shows that the exception above
    // did the work.
    EXPECT_EQ(shownLayoutProblems(*window).size(), 1u);
    // With one identifier changed the list no longer matches, so the same rules report the caption
    // again.
    window->findView("sizeWidthLabel")->setIdentifier("other");
    EXPECT_EQ(shownLayoutProblems(*window, rules),
        std::vector<std::string> { "the caption \"Roll Width\" shows 2 times: #widthLabel text (10, 200, 90, 17), #other text (10, 100, 90, 17)" });
}

} // namespace
} // namespace platform::ui::test
