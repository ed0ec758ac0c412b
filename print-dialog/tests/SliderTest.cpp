// The slider wrappers in a pane the dialog builds: the integer cell in place of the nib's, bounds from all
// values, state from the allowed ones, the focus to the linked field after a click, and the defeasible
// tick slider that rests on allowed values and greys the ticks of the others.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DefeasibleTickSlider.h>
#include <calderin/CDRXV2SliderCell.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

using namespace calderin_test;

namespace {

// The tick marks carry the expectations below: "level" has five from 1 to 5, so the tick of index
// i stands for the value i + 1, and "gamma" has three at 0, 2 and 4. "density" does not ask for
// allowsTickMarkValuesOnly, which is what gets its cell replaced, and its bounds of 0 and 1 give
// way to those of the setting.
constexpr const char* sliderLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 200">
    <Slider identifier="density" tag="40" minValue="0" maxValue="1" numberOfTickMarks="3" frame="10 10 200 24"/>
    <Slider identifier="level" tag="41" minValue="1" maxValue="5" numberOfTickMarks="5"
            allowsTickMarkValuesOnly="true" frame="10 50 120 30"/>
    <TextField identifier="densityText" tag="42" frame="220 10 60 20"/>
    <Slider identifier="gamma" tag="43" minValue="0" maxValue="4" numberOfTickMarks="3"
            allowsTickMarkValuesOnly="true" frame="10 90 200 24"/>
    <TextField identifier="other" tag="44" frame="220 50 60 20"/>
  </TagTablePaneView>
</layout>
)";

// Within this namespace the fixture takes the name Slider, so the platform's class has to be
// written out as platform::ui::Slider. SetUp prepares only the tag table and the layout; each test
// opens the pane itself with its own values.
class Slider : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        // Tag 40 is a slider of "Dens", 41 the defeasible tick slider of "QuaLevel", 42 the edit field of
        // "Dens", 43 a slider of "Gamm" that stops on its tick marks in the nib, 44 a field of no setting.
        paneTagTable() = { { 40, { "CDRXV2Slider", "Dens" } }, { 41, { "CDRXV2DefeasibleTickSlider", "QuaLevel" } },
            { 42, { "CDRXV2EditTextField", "Dens" } }, { 43, { "CDRXV2Slider", "Gamm" } } };
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", sliderLayout } });
    }
    // Takes the current choices, the values allowed now and all values of the driver, in that
    // order. A test may call it again, as the bounds test does for each case, and then has to look
    // up its views anew.
    void open(platform::Value settings, platform::Value ranges, platform::Value allRanges)
    {
        auto data = standardModelData();
        data.set("Settings", std::move(settings));
        data.set("Ranges", std::move(ranges));
        data.set("AllRanges", std::move(allRanges));
        OpenPane::open(std::move(data));
        ASSERT_NE(pane, nullptr);
        pane->updateControlsData(1);
    }
    platform::ui::Slider* slider(const char* identifier) { return pane->findView<platform::ui::Slider>(identifier); }
    CDRXV2ControlContainer& container() { return *pane->getPDEViewController()->getControlContainer(); }
    // Looks a wrapper up by the tag of its view, not by the identifier, and gives null for a
    // wrapper of another type. The local reference ends on return, so the pointer is good only
    // while the container holds the control.
    template <class T> T* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        container().findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
};

TEST_F(Slider, ANibSliderThatStopsAnywhereGetsACopyThatRestsOnWholeNumbers)
{
    open(driverChoices({ { "Dens", 0 }, { "QuaLevel", 3 }, { "Gamm", 2 } }),
        driverRanges({ { "Dens", { -5, 0, 5 } }, { "QuaLevel", { 1, 3, 5 } }, { "Gamm", { 0, 2, 4 } } }),
        driverRanges({ { "Dens", { -5, 0, 5 } }, { "QuaLevel", { 1, 2, 3, 4, 5 } }, { "Gamm", { 0, 2, 4 } } }));
    auto* density = slider("density");
    auto* cell = dynamic_cast<CDRXV2IntegerSliderCell*>(density->cell().get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->numberOfTickMarks(), 3) << "the nib cell's settings are copied";
    // The layout leaves this off for "density", so it comes with the new cell and not from the
    // nib's.
    EXPECT_TRUE(cell->allowsTickMarkValuesOnly());
    EXPECT_EQ(dynamic_cast<CDRXV2IntegerSliderCell*>(slider("gamma")->cell().get()), nullptr)
        << "a nib slider that stops on its tick marks keeps its cell";

    // The ticks lie at -5, 0 and 5, yet the knob rests on 3, -3 and 1: the cell rounds to whole
    // numbers and does not jump to a tick. Halves go away from zero on both sides; rounding to
    // even would give 2 and -2.
    const struct {
        double to;
        std::int64_t written;
    } drags[] = { { 2.5, 3 }, { -2.5, -3 }, { 1.4, 1 } };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.to);
        ASSERT_TRUE(density->slideTo(drag.to));
        EXPECT_EQ(density->doubleValue(), static_cast<double>(drag.written));
        EXPECT_EQ(setting("Dens"), drag.written);
    }
}

// The bounds come from all values, so they stay at -5 and 5 however few are allowed. A single
// allowed value leaves nothing to choose and disables the slider, none hides it. With no values at
// all the bounds are -1 and 1, and the current 2, which lies outside them, shows as 0.
TEST_F(Slider, BoundsSpanAllValuesAndTheStateFollowsTheAllowedOnes)
{
    const struct {
        const char* name;
        std::vector<std::int64_t> allowed;
        std::vector<std::int64_t> all;
        double min, max, value;
        bool hidden, enabled;
    } cases[] = {
        { "several allowed", { -2, 0, 2 }, { -5, 0, 5 }, -5, 5, 2, false, true },
        { "one allowed", { 2 }, { -5, 0, 5 }, -5, 5, 2, false, false },
        { "none allowed", {}, { -5, 0, 5 }, -5, 5, 2, true, true },
        { "no values at all", { 2 }, {}, -1, 1, 0, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto all = platform::Value::array();
        for (auto value : c.all)
            all.append(std::to_string(value));
        // "Dens" is left out here and set below under its full key, so that a case can also hand
        // over an empty array.
        auto ranges = driverRanges({ { "QuaLevel", { 3 } } });
        auto allowed = platform::Value::array();
        for (auto value : c.allowed)
            allowed.append(std::to_string(value));
        ranges.set("NVIJ_Dens", allowed);
        auto allRanges = platform::Value::dictionary({ { "NVIJ_Dens", all } });
        open(driverChoices({ { "Dens", 2 }, { "QuaLevel", 3 }, { "Gamm", 0 } }), ranges, allRanges);
        auto* density = slider("density");
        EXPECT_EQ(density->minValue(), c.min);
        EXPECT_EQ(density->maxValue(), c.max);
        EXPECT_EQ(density->doubleValue(), c.value);
        EXPECT_EQ(density->isHidden(), c.hidden);
        // A hidden slider's enabled state is left open, so it counts only for the visible cases.
        EXPECT_TRUE(c.hidden || density->isEnabled() == c.enabled);
        EXPECT_EQ(wrapper<CDRXV2Slider>(40)->getMinDataValue(), static_cast<std::int64_t>(c.min));
    }
}

TEST_F(Slider, AClickMovesTheFocusToTheLinkedFieldUnlessItHasItAlready)
{
    open(driverChoices({ { "Dens", 0 }, { "QuaLevel", 3 }, { "Gamm", 0 } }),
        driverRanges({ { "Dens", { -5, 0, 5 } }, { "QuaLevel", { 3 } }, { "Gamm", { 0, 2 } } }),
        driverRanges({ { "Dens", { -5, 0, 5 } } }));
    auto window = std::make_shared<platform::ui::Window>();
    window->setContentView(view);
    // The field with tag 44 belongs to no setting, which makes it a neutral place for the focus to
    // start from.
    auto* other = pane->findView("other");
    auto* field = pane->findView("densityText");

    // Without a linked field only the value is written.
    window->makeFirstResponder(other);
    ASSERT_TRUE(slider("density")->slideTo(2));
    EXPECT_EQ(setting("Dens"), 2);
    EXPECT_EQ(window->firstResponder(), other);

    // The edit field's tag comes first, the slider's second; 0 means that the link was made.
    ASSERT_EQ(container().linkEditTextToSliderBar(42, 40), 0);
    ASSERT_TRUE(slider("density")->slideTo(4));
    EXPECT_EQ(setting("Dens"), 4);
    EXPECT_EQ(window->firstResponder(), field);
    // The field has the focus from the slide before, and a further slide must leave it there.
    ASSERT_TRUE(slider("density")->slideTo(3));
    EXPECT_EQ(window->firstResponder(), field);
}

TEST_F(Slider, TheDefeasibleTickSliderRestsOnAllowedValuesAndGreysTheTicksOfTheOthers)
{
    open(driverChoices({ { "Dens", 0 }, { "QuaLevel", 3 }, { "Gamm", 0 } }),
        driverRanges({ { "Dens", { 0 } }, { "QuaLevel", { 1, 3, 5 } }, { "Gamm", { 0 } } }),
        driverRanges({ { "QuaLevel", { 1, 2, 3, 4, 5, 6, 7 } } }));
    // The driver knows values up to 7, but unlike the integer slider this one does not take its
    // bounds from them.
    auto* level = slider("level");
    auto* cell = dynamic_cast<CDRXV2DefeasibleTickSliderCell*>(level->cell().get());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(level->minValue(), 1) << "the bounds stay as the nib has them";
    EXPECT_EQ(level->maxValue(), 5);
    EXPECT_EQ(level->doubleValue(), 3);

    // Only 1, 3 and 5 are allowed. 2.2 is 0.8 from 3 and 1.2 from 1, so it rests on 3. 2.0 and 4.0
    // lie halfway between two allowed values and go to the lower one, 1 and 3.
    const struct {
        double knob;
        double rests;
    } knobs[] = { { 2.0, 1 }, { 2.2, 3 }, { 4.6, 5 }, { 4.0, 3 } };
    for (const auto& knob : knobs) {
        SCOPED_TRACE(knob.knob);
        EXPECT_EQ(cell->closestTickMarkValueToValue(knob.knob), knob.rests);
    }

    auto rep = level->bitmapImageRepForCachingDisplay();
    ASSERT_TRUE(rep);
    level->cacheDisplay(rep);
    // Samples the middle of a tick. The tick's y is taken from the view's height because the
    // bitmap counts its rows from the opposite edge.
    auto colourOfTick = [&](int index) {
        const auto tick = cell->rectOfTickMarkAtIndex(index);
        return rep->colorAt(static_cast<std::uint32_t>(tick.x + tick.width / 2),
            static_cast<std::uint32_t>(level->bounds().height - (tick.y + tick.height / 2)));
    };
    const auto grid = platform::ui::Color::grid();
    for (int index : { 1, 3 }) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(colourOfTick(index).red, grid.red, 0.02) << "values 2 and 4 are not allowed";
    }
    // These indices are the allowed values 1, 3 and 5, whose ticks stay nearly black.
    for (int index : { 0, 2, 4 }) {
        SCOPED_TRACE(index);
        EXPECT_LT(colourOfTick(index).red, 0.1);
    }

    ASSERT_TRUE(level->slideTo(4.4));
    EXPECT_EQ(setting("QuaLevel"), 5) << "the knob rests on the nearest allowed value";
}

// The setting's 7 is allowed, but the nib's bounds end at 5, so the slider hides and does not show
// a wrong position.
TEST_F(Slider, ADefeasibleTickSliderHidesForAValueOutsideItsBoundsAndItsCellOutlivesIt)
{
    open(driverChoices({ { "Dens", 0 }, { "QuaLevel", 7 }, { "Gamm", 0 } }),
        driverRanges({ { "Dens", { 0 } }, { "QuaLevel", { 1, 3, 7 } }, { "Gamm", { 0 } } }),
        driverRanges({ { "QuaLevel", { 1, 3, 7 } } }));
    EXPECT_TRUE(slider("level")->isHidden());

    // This reference alone has to keep the cell alive once the view and its wrapper are gone.
    auto kept = slider("level")->cell();
    auto* cell = dynamic_cast<CDRXV2DefeasibleTickSliderCell*>(kept.get());
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->getDefeasibleTickSliderDataSource(), nullptr);
    view.reset();
    pane = nullptr;
    system.reset();
    EXPECT_EQ(cell->getDefeasibleTickSliderDataSource(), nullptr) << "the cell does not keep its wrapper";
    // Without a data source the cell must still answer; 2.6 is nearest to the tick at 3.
    EXPECT_EQ(cell->closestTickMarkValueToValue(2.6), 3);
}

} // namespace
