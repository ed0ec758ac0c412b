// Matrices of cells, segment widths, fitting buttons to their titles and stand-alone scrollers.
#include "TestSupport.h"

#include <platform/ui/Button.h>
#include <platform/ui/Matrix.h>
#include <platform/ui/Scroller.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/ViewTreeDump.h>

namespace platform::ui::test {
namespace {

// Tests matrices, segmented controls, buttons and scrollers without a window, calling their
// methods directly. Most matrix tests load the same small layout and then select, click or change
// its cells; the others build their controls in code. Many checks are about the edges, where a
// value is clamped, a call returns false or a lookup gives null.
class CellControlsTest : public KitTest { };

// Gives null when the text does not load or its first object is no Matrix, so callers assert the
// result before using it. EXPECT is used because ASSERT cannot stand in a function that returns a
// value.
std::shared_ptr<Matrix> loadMatrix(std::string_view text)
{
    auto layout = Layout::loadString(text, "matrix");
    EXPECT_TRUE(layout.hasValue()) << (layout ? "" : layout.error().message());
    return layout ? std::dynamic_pointer_cast<Matrix>(layout->topLevelObjects().at(0)) : nullptr;
}

// Four cells in two columns make two rows, and the tags 0 to 3 follow the reading order. B starts
// selected, C is disabled and D has a tool tip.
constexpr std::string_view twoByTwo = R"(<layout>
  <Matrix identifier="m" columns="2" frame="0 0 200 40">
    <MatrixCell title="A" tag="0"/>
    <MatrixCell title="B" tag="1" state="on"/>
    <MatrixCell title="C" tag="2" enabled="false"/>
    <MatrixCell title="D" tag="3" toolTip="dee"/>
  </Matrix>
</layout>)";

TEST_F(CellControlsTest, AMatrixFromALayoutKeepsItsCellsInReadingOrder)
{
    auto matrix = loadMatrix(twoByTwo);
    ASSERT_TRUE(matrix);
    EXPECT_EQ(matrix->numberOfRows(), 2u);
    EXPECT_EQ(matrix->numberOfColumns(), 2u);
    EXPECT_EQ(matrix->cellAt(1, 0)->title(), "C");
    EXPECT_EQ(matrix->cellAt(0, 2), nullptr);
    EXPECT_EQ(matrix->cellAt(2, 0), nullptr);
    // The integer value of a matrix is the tag of its selected cell, here B.
    EXPECT_EQ(matrix->integerValue(), 1);
    EXPECT_EQ(matrix->selectedRow(), 0);
    EXPECT_EQ(matrix->selectedColumn(), 1);
    EXPECT_EQ(matrix->toolTipForCell(*matrix->cellWithTag(3)), "dee");
    // In the dump a star marks the selected cell and a bar separates the cells.
    EXPECT_EQ(dumpViewTree(*matrix), "Matrix #m frame=(0, 0, 200, 40) columns=2 cells=\"A|*B|C(disabled)|D\"\n");
}

TEST_F(CellControlsTest, MatrixCellsAreSelectedByTagAsRadioButtons)
{
    auto matrix = loadMatrix(twoByTwo);
    ASSERT_TRUE(matrix);
    EXPECT_TRUE(matrix->selectCellWithTag(3));
    EXPECT_EQ(matrix->selectedCell()->title(), "D");
    EXPECT_EQ(matrix->cellWithTag(1)->state(), ControlState::Off);
    EXPECT_FALSE(matrix->selectCellWithTag(9));
    EXPECT_EQ(matrix->integerValue(), 3) << "a tag no cell has leaves the selection";
    // Unlike selectCellWithTag, setting an unknown value clears the selection, and the value then
    // reads -1.
    matrix->setIntegerValue(9);
    EXPECT_EQ(matrix->selectedCell(), nullptr);
    EXPECT_EQ(matrix->integerValue(), -1);
}

TEST_F(CellControlsTest, AClickSelectsAnEnabledCellAndRunsTheAction)
{
    auto matrix = loadMatrix(twoByTwo);
    ASSERT_TRUE(matrix);
    int actions = 0;
    matrix->setAction([&](Control&) { ++actions; });
    EXPECT_FALSE(matrix->clickCellAt(1, 0)) << "disabled cell";
    EXPECT_TRUE(matrix->clickCellAt(0, 0));
    EXPECT_EQ(matrix->integerValue(), 0);
    // A disabled matrix refuses the click even on D, which is itself enabled. Refused clicks run
    // no action, so the count stays at 1.
    matrix->setEnabled(false);
    EXPECT_FALSE(matrix->clickCellAt(1, 1));
    EXPECT_EQ(actions, 1);
}

TEST_F(CellControlsTest, RowsAreAddedAndRemovedWholly)
{
    Matrix matrix;
    matrix.setNumberOfColumns(2);
    matrix.addCell(std::make_shared<MatrixCell>("A", 0));
    matrix.addCell(std::make_shared<MatrixCell>("B", 1));
    matrix.addCell(std::make_shared<MatrixCell>("C", 2));
    // C alone in its row is first given an empty neighbour, making four cells; the new row in
    // front brings them to six and moves A to row 1.
    matrix.insertRow(0);
    ASSERT_EQ(matrix.cells().size(), 6u) << "the short last row is filled first";
    EXPECT_EQ(matrix.cellAt(1, 0)->title(), "A");
    EXPECT_EQ(matrix.cellAt(2, 0)->title(), "C");
    EXPECT_EQ(matrix.cellAt(2, 1)->title(), "");
    EXPECT_TRUE(matrix.removeRow(1));
    EXPECT_EQ(matrix.cellAt(1, 0)->title(), "C");
    // Two rows are left after the removal, so index 2 is past the end.
    EXPECT_FALSE(matrix.removeRow(2));
    matrix.addRow();
    EXPECT_EQ(matrix.numberOfRows(), 3u);
    matrix.setNumberOfColumns(0);
    EXPECT_EQ(matrix.numberOfColumns(), 1u);
    // The cast gives the largest std::size_t, which is cut to kMaxColumns; 0 was raised to 1
    // before.
    matrix.setNumberOfColumns(static_cast<std::size_t>(-1));
    EXPECT_EQ(matrix.numberOfColumns(), Matrix::kMaxColumns);
}

TEST_F(CellControlsTest, RemovingToolTipsClearsTheCellsToo)
{
    auto matrix = loadMatrix(twoByTwo);
    ASSERT_TRUE(matrix);
    matrix->setToolTip("all");
    matrix->removeAllToolTips();
    EXPECT_EQ(matrix->toolTip(), "");
    EXPECT_EQ(matrix->cellWithTag(3)->toolTip(), "");
}

TEST_F(CellControlsTest, SegmentsTakeWidthsOfTheirOwn)
{
    SegmentedControl control;
    control.setLabels("One|Two");
    EXPECT_TRUE(control.setWidth(41.5, 1));
    EXPECT_FALSE(control.setWidth(10, 2));
    EXPECT_EQ(control.widthForSegment(0), 0);
    EXPECT_EQ(control.widthForSegment(1), 41.5);
    // A segment that does not exist reads 0 just like one without a width, so 0 does not tell the
    // two apart.
    EXPECT_EQ(control.widthForSegment(7), 0);
    EXPECT_NE(dumpViewTree(control).find("segments=\"One|Two(41.5)\""), std::string::npos);
}

TEST_F(CellControlsTest, AButtonFitsItsTitle)
{
    // The kit's measure: half the font size per character.
    const struct {
        // Ten characters of 6.5 make 65, so check boxes and radio buttons become 87 wide and push
        // buttons 89. Origin and height stay as they were.
        ButtonType type;
        double width;
    } cases[] = { { ButtonType::Switch, 10 * 6.5 + 22 }, { ButtonType::Radio, 10 * 6.5 + 22 },
        { ButtonType::MomentaryPush, 10 * 6.5 + 24 } };
    for (const auto& c : cases) {
        Button button({ 5, 7, 20, 18 }, "0123456789", c.type);
        button.sizeToFit();
        EXPECT_EQ(button.frame(), (Rect { 5, 7, c.width, 18 }));
    }
}

TEST_F(CellControlsTest, AScrollerKeepsItsKnobOnTheTrack)
{
    Scroller scroller;
    int actions = 0;
    scroller.setAction([&](Control&) { ++actions; });
    // A drag past the end is cut to 1.0 and still runs the action; the drag on the disabled
    // scroller does not.
    EXPECT_TRUE(scroller.dragKnobTo(1.5));
    EXPECT_EQ(scroller.doubleValue(), 1.0);
    scroller.setKnobProportion(-1);
    EXPECT_EQ(scroller.knobProportion(), 0.0);
    scroller.setEnabled(false);
    EXPECT_FALSE(scroller.dragKnobTo(0.5));
    EXPECT_EQ(actions, 1);
}

} // namespace
} // namespace platform::ui::test
