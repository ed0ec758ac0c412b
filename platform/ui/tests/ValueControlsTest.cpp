// Sliders, steppers, segmented controls and matrices, built from a layout and driven as the user would.
#include "TestSupport.h"

#include <platform/ui/Matrix.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/SegmentedControl.h>
#include <platform/ui/Slider.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

namespace platform::ui::test {
namespace {

// Loads one window with a slider, a stepper, a segmented control and a matrix, binds them to the
// fixture's members and works them through UserEvents by identifier. All four share the action
// "changed", which adds the sender's class name to one list, so a test can check both the new
// value and how many actions ran. KitTest's set-up must come first, since the layout is loaded and
// the window shown in the application it renews.
class ValueControlsTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto loaded = Layout::loadString(R"(<layout>
  <Window outlet="window" frame="0 0 300 200">
    <Slider outlet="slider" identifier="density" minValue="-2" maxValue="2" numberOfTickMarks="5"
            allowsTickMarkValuesOnly="true" frame="10 10 200 20" action="changed"/>
    <Stepper outlet="stepper" identifier="copies" minValue="1" maxValue="3" integerValue="1" frame="220 10 20 30" action="changed"/>
    <SegmentedControl outlet="segments" identifier="side" labels="Off|Long|Short" tags="0|1|2" frame="10 50 200 24"
                      selectedSegment="0" action="changed"/>
    <Matrix outlet="matrix" identifier="mode" columns="2" frame="10 90 200 40" action="changed">
      <MatrixCell title="A" tag="0" state="on"/>
      <MatrixCell title="B" tag="1"/>
      <MatrixCell title="C" tag="3" enabled="false"/>
    </Matrix>
  </Window>
</layout>)",
            "values");
        // A fatal failure in SetUp keeps the test body from running, so the tests use the bound
        // members without checking them.
        ASSERT_TRUE(loaded) << loaded.error();
        // The layout is loaded only now, so the member is an optional that stays empty until this
        // point.
        layout.emplace(std::move(*loaded));
        OutletBinder binder(*layout);
        binder.bind("window", window).bind("slider", slider).bind("stepper", stepper).bind("segments", segments)
            .bind("matrix", matrix);
        // The action writes to the fixture through this, so it must not run after the fixture is
        // gone.
        binder.action("changed", [this](UIObject& sender) { changes.push_back(sender.className()); });
        ASSERT_TRUE(binder.finish());
        window->makeKeyAndOrderFront();
    }

    std::optional<Layout> layout;
    std::shared_ptr<Window> window;
    std::shared_ptr<Slider> slider;
    std::shared_ptr<Stepper> stepper;
    std::shared_ptr<SegmentedControl> segments;
    std::shared_ptr<Matrix> matrix;
    std::vector<std::string> changes;
};

TEST_F(ValueControlsTest, SliderHoldsToItsRangeAndTicks)
{
    struct Case {
        double to;
        double shown;
    };
    // Five ticks from -2 to 2 lie 1 apart. So 0.4 goes to 0 and 0.6 to 1, while -7 and 9 are held
    // to the ends, -2 and 2.
    for (const Case& c : { Case { 0.4, 0 }, Case { 0.6, 1 }, Case { -7, -2 }, Case { 9, 2 } }) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(UserEvents::slide(*window, "density", c.to));
        EXPECT_EQ(slider->doubleValue(), c.shown);
    }
    // Ticks count from 0 at the minimum: -2 plus one step of 1 is -1.
    EXPECT_EQ(slider->tickMarkValue(1), -1);
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ValueControlsTest, StepperStopsOrWrapsAtItsEnds)
{
    std::vector<double> values;
    // From 1 with a maximum of 3, the steps give 2, 3, 3 and 2. The third changes nothing, yet the
    // event itself succeeds.
    for (bool up : { true, true, true, false }) {
        ASSERT_TRUE(UserEvents::step(*window, "copies", up));
        values.push_back(stepper->doubleValue());
    }
    EXPECT_EQ(values, (std::vector<double> { 2, 3, 3, 2 }));
    EXPECT_EQ(changes.size(), 3u) << "a step that changes nothing runs no action";
    stepper->setValueWraps(true);
    // Starts at the maximum again, so that one step up must wrap to the minimum, 1.
    stepper->setIntegerValue(3);
    ASSERT_TRUE(UserEvents::step(*window, "copies", true));
    EXPECT_EQ(stepper->integerValue(), 1);
}

TEST_F(ValueControlsTest, SegmentsSelectByTrackingMode)
{
    EXPECT_EQ(segments->selectedSegment(), 0);
    ASSERT_TRUE(UserEvents::select(*window, "side", 2));
    EXPECT_EQ(segments->selectedSegment(), 2);
    EXPECT_FALSE(segments->segments()[0].selected);
    // The change is made in the control's own segment, so the next event already finds it
    // disabled.
    segments->segment(1)->enabled = false;
    EXPECT_EQ(UserEvents::select(*window, "side", 1).error().code(), UserEvents::Refused);
    // Selecting from code works by tag and runs no action, as the list at the end shows.
    EXPECT_TRUE(segments->selectSegmentWithTag(0));
    EXPECT_EQ(segments->integerValue(), 0);

    // Segment 0 is still selected from the line above. In this mode choosing 2 adds to it, where
    // the first mode took the old selection away.
    segments->setTracking(SegmentTracking::SelectAny);
    ASSERT_TRUE(UserEvents::select(*window, "side", 2));
    EXPECT_TRUE(segments->segments()[0].selected);
    EXPECT_TRUE(segments->segments()[2].selected);
    segments->setTracking(SegmentTracking::Momentary);
    ASSERT_TRUE(UserEvents::select(*window, "side", 0));
    EXPECT_EQ(segments->selectedSegment(), 0);
    // Only the three accepted user choices are here: 2, then 2 again, then 0. The refused one left
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::string> { "SegmentedControl", "SegmentedControl", "SegmentedControl" }));
}

TEST_F(ValueControlsTest, MatrixCellsAreChosenRowByRowAsClicked)
{
    // The number is the cell's place, counted from 0 along each row. With two columns, 0 and 1 are
    // A and B, and 2 is C at the start of the second row.
    ASSERT_TRUE(UserEvents::select(*window, "mode", 1));
    EXPECT_EQ(matrix->integerValue(), 1);
    // Place 2 is C although its tag is 3, so the event does not go by tags.
    EXPECT_EQ(UserEvents::select(*window, "mode", 2).error().code(), UserEvents::Refused) << "a disabled cell";
    EXPECT_EQ(UserEvents::select(*window, "mode", 4).error().code(), UserEvents::Refused) << "no such cell";
    // Neither refusal may move the selection or, as the next check shows, run the action.
    EXPECT_EQ(matrix->integerValue(), 1);
    EXPECT_EQ(changes, (std::vector<std::string> { "Matrix" }));
}

} // namespace
} // namespace platform::ui::test
