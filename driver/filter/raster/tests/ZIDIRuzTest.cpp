// The printer-command binding's page geometry: which rasterised rows reach the library's halftone area.
#include <driver/filter/raster/CPTEZIDIRuz.h>

#include <gtest/gtest.h>

namespace {

// Checks the planning of which page rows are sent, working from rectangles alone without any
// raster data. The helper sets just the top and bottom edges and the lines per write and leaves
// the rest zero, so results hang on vertical positions. One test runs a table through PlanRows;
// the other calls two smaller calculations directly.
SZIDIRuzPageInfo area(double rasterTop, double rasterBottom, double halftoneTop, double halftoneBottom, std::uint32_t lines)
{
    SZIDIRuzPageInfo page{};
    page.rasterRect[0] = rasterTop;
    page.rasterRect[2] = rasterBottom;
    page.halftoneRect[0] = halftoneTop;
    page.halftoneRect[2] = halftoneBottom;
    page.linesPerWrite = lines;
    return page;
}

TEST(ZIDIRuzGeometry, RowsPlannedAgainstTheHalftoneArea)
{
    struct Case {
        const char* name;
        SZIDIRuzPageInfo page;
        std::uint32_t pageRows;
        bool align;
        std::uint32_t skip, start, rowsToSend, halftoneHeight;
    };
    // Aligning lowers the start to a multiple of linesPerWrite: offset 10 with 8 lines becomes 8,
    // so 30 - 8 = 22 rows go out. Edges are rounded before subtracting: 2.5 becomes 3 and 100 - 3
    // = 97, whereas rounding 97.5 would give 98.
    const Case cases[] = {
        {"halftone top 10 rows below the raster top", area(0, 100, 10, 100, 8), 100, false, 10, 0, 90, 90},
        {"halftone top 10 rows above, aligned", area(10, 50, 0, 30, 8), 40, true, 0, 8, 22, 30},
        {"halftone top 10 rows above, not aligned", area(10, 50, 0, 30, 8), 40, false, 0, 10, 20, 30},
        {"no overlap", area(0, 40, 50, 90, 8), 40, false, 50, 0, 0, 40},
        {"page shorter than the overlap", area(0, 100, 0, 100, 8), 60, false, 0, 0, 60, 100},
        {"halves round away from zero", area(0, 100, 2.5, 100, 8), 100, false, 3, 0, 97, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPTEZIDIRuz::RowPlan plan = CPTEZIDIRuz::PlanRows(c.page, c.pageRows, c.align);
        EXPECT_EQ(plan.skip, c.skip);
        EXPECT_EQ(plan.start, c.start);
        EXPECT_EQ(plan.rowsToSend, c.rowsToSend);
        EXPECT_EQ(plan.halftoneHeight, c.halftoneHeight);
    }
}

TEST(ZIDIRuzGeometry, NegativeSpansBecomeZero)
{
    // Nonzero starting values prove that the zeros are written.
    std::uint32_t overlap = 7, height = 7, skip = 7, offset = 7;
    SZIDIRuzPageInfo inverted = area(0, 10, 30, 20, 8);
    CPTEZIDIRuz::GetHalftoneAreaHeight(inverted, &overlap, &height);
    EXPECT_EQ(overlap, 0u);
    EXPECT_EQ(height, 0u);
    CPTEZIDIRuz::GetRasterTopPosition(area(12.5, 40, 0, 40, 8), &skip, &offset);
    EXPECT_EQ(skip, 0u);
    EXPECT_EQ(offset, 13u);
}

} // namespace
