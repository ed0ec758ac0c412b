// Slider cells: a replacing cell decides where the knob rests and may paint over the bar and its ticks.
#include "TestSupport.h"

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Slider.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <cmath>

namespace platform::ui::test {
namespace {

// Puts a cell of its own into a slider and checks what the slider leaves to it: where the knob
// rests, the value range and the drawing of the bar. One test drives the slider through user
// events in a window, the other draws it into a bitmap and reads single pixels. Both need the
// fresh application and clock that KitTest sets up.
class SliderCellTest : public KitTest { };

// Rests on whole numbers and paints the second tick mark red.
class WholeNumberCell : public SliderCell {
public:
    // std::round takes halves away from zero, so 2.5 rests at 3 and -2.5 at -3. The number of tick
    // marks plays no part.
    double closestTickMarkValueToValue(double value) const override { return std::round(value); }
    void drawBarInside(Rect rect, bool flipped) override
    {
        // The normal bar comes first, as anything painted before it could be covered by it.
        SliderCell::drawBarInside(rect, flipped);
        ++bars;
        GraphicsContext::current()->setFillColor(Color::rgb(1, 0, 0));
        // Tick marks count from 0, so index 1 is the second.
        GraphicsContext::current()->fillRect(rectOfTickMarkAtIndex(1));
    }
    int bars = 0;
};

TEST_F(SliderCellTest, AReplacingCellDecidesWhereTheKnobRestsAndKeepsTheSlidersAction)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 300, 100 });
    auto slider = std::make_shared<Slider>(Rect { 10, 10, 200, 24 });
    slider->setIdentifier("level");
    int actions = 0;
    slider->setAction([&](Control&) { ++actions; });
    window->contentView()->addSubview(slider);
    window->makeKeyAndOrderFront();

    auto cell = std::make_shared<WholeNumberCell>();
    cell->setMinValue(-5);
    cell->setMaxValue(5);
    // Without this the slider would have no reason to ask the cell for the closest value.
    cell->setAllowsTickMarkValuesOnly(true);
    slider->setCell(cell);
    EXPECT_EQ(cell->controlView(), slider.get());
    slider->setCell(nullptr);
    EXPECT_EQ(slider->cell(), cell) << "none is ignored";

    // The last case leaves the range: 9 is held to the maximum and rests at 5.
    const struct {
        double to;
        double rests;
    } cases[] = { { 2.5, 3 }, { -2.5, -3 }, { 2.4, 2 }, { 9, 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(UserEvents::slide(*window, "level", c.to));
        EXPECT_EQ(slider->doubleValue(), c.rests) << "with no tick marks at all";
    }
    // One action for each slide, and none for the change of cell.
    EXPECT_EQ(actions, 4);
    EXPECT_EQ(slider->minValue(), -5) << "the slider reads the cell's state";
}

TEST_F(SliderCellTest, TheBarIsDrawnByTheCellWhichMayPaintOverATickMark)
{
    auto slider = std::make_shared<Slider>(Rect { 0, 0, 120, 30 });
    auto cell = std::make_shared<WholeNumberCell>();
    cell->setNumberOfTickMarks(5);
    slider->setCell(cell);
    const auto tick = cell->rectOfTickMarkAtIndex(1);
    ASSERT_GT(tick.width, 0);
    EXPECT_LT(cell->rectOfTickMarkAtIndex(0).x, tick.x);
    EXPECT_EQ(cell->rectOfTickMarkAtIndex(5).width, 0) << "past the last tick";

    auto rep = slider->bitmapImageRepForCachingDisplay();
    ASSERT_TRUE(rep);
    slider->cacheDisplay(rep);
    EXPECT_EQ(cell->bars, 1);
    // Aims at the middle of the tick, away from its edges.
    const auto x = static_cast<std::uint32_t>(tick.x + tick.width / 2);
    // The cell measures y from the bottom and the bitmap counts rows from the top, so y is taken
    // from the slider's height of 30.
    const auto yFromTop = static_cast<std::uint32_t>(30 - (tick.y + tick.height / 2));
    const auto painted = rep->colorAt(x, yFromTop);
    EXPECT_GT(painted.red, 0.9);
    EXPECT_LT(painted.green, 0.1);
    // The fourth tick serves as the control: it shows that red was painted on one tick and not
    // along the whole bar.
    const auto plain = rep->colorAt(static_cast<std::uint32_t>(cell->rectOfTickMarkAtIndex(3).x + 1), yFromTop);
    EXPECT_LT(plain.red, 0.1) << "the other tick marks are drawn plainly";
}

} // namespace
} // namespace platform::ui::test
