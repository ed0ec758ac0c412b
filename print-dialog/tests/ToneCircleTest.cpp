// The ZELO tone circle in a pane over the driver data manager stand-in: the point clamped into the
// circle, a scripted drag writing "CirX" and "CirY" at every step and nothing at the release, the tint
// in the ZELO preview's pixels, the coordinate fields and steppers held inside the circle by the other
// coordinate, and the defaults button.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2ZELOColorCircle.h>
#include <calderin/CDRXV2ZELOPreview.h>

#include <platform/core/File.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Stepper.h>
#include <platform/ui/TextField.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/Window.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace calderin_test;
using platform::ui::Color;
using platform::ui::Point;

namespace {

// The circle is 150 points square, so one point is one unit of the circle (centre at 75, 75).
constexpr const char* circleLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 400 200">
    <CDRXV2NibZELOColorCircle identifier="circle" tag="600" frame="10 10 150 150"/>
    <TextField identifier="x" tag="601" frame="170 10 40 20"/>
    <Stepper identifier="xStep" tag="602" minValue="-100" maxValue="100" frame="215 10 15 20"/>
    <TextField identifier="y" tag="603" frame="170 40 40 20"/>
    <Stepper identifier="yStep" tag="604" minValue="-100" maxValue="100" frame="215 40 15 20"/>
    <Button identifier="defaults" tag="700" title="Defaults" frame="170 70 80 20"/>
    <CDRXV2NibZELOPreview identifier="preview" tag="400" frame="240 100 68 48"/>
    <View identifier="log" tag="20" frame="0 190 1 1"/>
  </TagTablePaneView>
</layout>
)";

// Notes the stored point at every refresh, so a drag shows what each of its steps wrote.
class PointLog : public CDRXV2Control {
public:
    // The list is static because the registered factory makes the control and the tests hold no
    // pointer to it. It outlives the pane, so SetUp and open() empty it.
    static std::vector<std::string>& entries()
    {
        static std::vector<std::string> log;
        return log;
    }
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        std::int64_t x = 0;
        std::int64_t y = 0;
        getPDEDataManager()->getDataByDataID(drxDataID("CirX"), x);
        getPDEDataManager()->getDataByDataID(drxDataID("CirY"), y);
        // An entry reads reason, colon, point: "3:60,0" is a refresh for reason 3 that found
        // "CirX" at 60 and "CirY" at 0.
        entries().push_back(std::to_string(info.mUpdateReason) + ":" + std::to_string(x) + "," + std::to_string(y));
        return kDRXNoErr;
    }
};

// Reads a real resource from the source tree. A file that cannot be read fails the test by an
// EXPECT, since ASSERT does not work in a function returning a value, and an empty string is
// handed back.
std::string sample(const std::string& name)
{
    auto contents = platform::File::read(
        std::string(SUITE_SOURCE_DIR) + "/print-dialog/resources/UIPluginResources/" + name, 1 << 20);
    EXPECT_TRUE(contents.hasValue()) << name;
    return contents ? *contents : std::string();
}

// The 151 whole numbers from -75 to 75 as strings. The range is the same for both coordinates and
// so covers the square around the circle: 75 and 75 are each allowed, but not together. Keeping
// the point inside is left to the controls.
platform::Value coordinateRange()
{
    auto values = platform::Value::array();
    for (int v = -75; v <= 75; ++v)
        values.append(std::to_string(v));
    return values;
}

// The pane is placed in a real window because the scripted drags, clicks and steps are sent to a
// window and find their view by its identifier.
class ToneCircle : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        CDRXV2Control::registerControlClass("PointLog", "CDRXV2Control", [] { return platform::makeRef<PointLog>(); });
        paneTagTable() = { { 600, { "CDRXV2ZELOColorCircle", "" } },
            { 601, { "CDRXV2ZELOColorCircleEditTextField", "CirX" } }, { 602, { "CDRXV2ZELOColorCircleStepper", "CirX" } },
            { 603, { "CDRXV2ZELOColorCircleEditTextField", "CirY" } }, { 604, { "CDRXV2ZELOColorCircleStepper", "CirY" } },
            { 700, { "CDRXV2ZELODefaultButton", "" } }, { 400, { "CDRXV2ZELOPreview", "" } }, { 20, { "PointLog", "" } } };
        CDRXV2IllustrationPictures::clear();
        // Only the preview's picture is supplied. The circle gets none, which the drawing test at
        // the end relies on when it expects a stroked outline.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", circleLayout },
            { "ZELOPreviewImage.png", sample("ZELOPreviewImage.png") } });
        PointLog::entries().clear();
    }
    void TearDown() override
    {
        // There may be no window: a test can end before it opened one, and the test of the weak
        // reference drops it itself.
        if (window)
            window->close();
        // The tag table is shared beyond this fixture, so it is emptied and later tests do not
        // find these entries.
        paneTagTable().clear();
    }
    // Opens the pane at `x`, `y` (the ZELO defaults 0, 0) in a window of its own.
    void open(std::int64_t x, std::int64_t y)
    {
        auto data = standardModelData();
        // Neutral values for the point and the other settings listed with it. They are merged into
        // the standard defaults one at a time, so the remaining defaults stay, and the defaults
        // button has a 0, 0 to go back to.
        auto neutral = platform::Value::dictionary({ { "CirX", 0 }, { "CirY", 0 }, { "MoGm", 3 }, { "Mobr", 0 },
            { "MoCo", 0 }, { "ShTo", 0 }, { "HiTo", 0 }, { "MxOD", 0 }, { "HiPS", 0 }, { "IkDt", 0 } });
        // Kept in a variable so that the dictionary the loop below walks through lives as long as
        // the loop.
        const auto defaults = asDriverChoices(neutral);
        for (const auto& [code, value] : defaults.asDictionary())
            data.get("Defaults").set(code, value);
        data.set("Settings", driverChoices({ { "CirX", x }, { "CirY", y } }));
        data.set("Ranges", platform::Value::dictionary({ { "NVIJ_CirX", coordinateRange() }, { "NVIJ_CirY", coordinateRange() } }));
        OpenPane::open(std::move(data));
        ASSERT_NE(pane, nullptr);
        window = std::make_shared<platform::ui::Window>(platform::ui::Rect { 0, 0, 400, 200 });
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        // The first refresh brings the stored point into the controls and is itself logged, so the
        // log is emptied right after it and a test sees only what its own steps caused.
        pane->updateControlsData(1);
        PointLog::entries().clear();
    }
    // Null for an unknown ID or another class. The control belongs to the pane's container, so the
    // pointer must not be used after the pane has gone.
    template <class T> T* wrapper(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(paneID, found);
        return dynamic_cast<T*>(found.get());
    }
    CDRXV2ZELOColorCircle* circle() { return wrapper<CDRXV2ZELOColorCircle>(600); }
    platform::ui::TextField* field(const char* identifier) { return pane->findView<platform::ui::TextField>(identifier); }
    // Draws the preview into a new bitmap at each call, so the colour belongs to the settings of
    // that moment and can be compared with one taken earlier.
    Color previewPixel(std::uint32_t x, std::uint32_t y)
    {
        auto* preview = pane->findView("preview");
        auto rep = preview->bitmapImageRepForCachingDisplay();
        preview->cacheDisplay(rep);
        return rep->colorAt(x, y);
    }

    std::shared_ptr<platform::ui::Window> window;
};

} // namespace

TEST(ToneCirclePoint, APointIsClampedIntoTheCircleBeforeItIsTruncated)
{
    // A point outside is pulled back along its own direction. 60, 60 is about 84.85 from the
    // centre, and scaling by 75 / 84.85 gives 53.03, truncated to 53. -120, -90 is 150 away and is
    // halved to -60, -45. 45, 60 lies exactly on the circle, since 2025 + 3600 = 5625 = 75 * 75.
    const struct {
        Point in, out;
    } cases[] = {
        { { 80, 0 }, { 75, 0 } },
        { { 60, 60 }, { 53, 53 } },
        { { 45, 60 }, { 45, 60 } }, // on the circle: stays
        { { -53.7, 20.2 }, { -53, 20 } }, // inside: the unrounded values, truncated
        { { 0, -200 }, { 0, -75 } },
        { { -120, -90 }, { -60, -45 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y));
        const auto out = CDRXV2ZELOColorCircle::convertPoint(c.in, 75);
        EXPECT_EQ(out.x, c.out.x);
        EXPECT_EQ(out.y, c.out.y);
        // Truncating moves towards 0 and so cannot leave the circle, while rounding up could: 53,
        // 53 gives 5618, but 54, 54 would give 5832, more than 5625.
        EXPECT_LE(out.x * out.x + out.y * out.y, 75 * 75);
    }
}

TEST(ToneCirclePoint, TheLimitOfACoordinateNeverTakesTheRootOfANegativeNumber)
{
    // The limit is the whole part of the root of 75 * 75 minus the other coordinate squared: for
    // 74 that is 5625 - 5476 = 149, so 12; for 60 it is 2025, so 45. Beyond 75 the difference
    // would be negative and the limit is 0. The smallest 64-bit number is included because neither
    // its square nor its negation fits into the type.
    const struct {
        std::int64_t other, limit;
    } cases[] = { { 74, 12 }, { 0, 75 }, { 75, 0 }, { -75, 0 }, { 60, 45 }, { 90, 0 }, { -1000, 0 },
        { std::numeric_limits<std::int64_t>::min(), 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        EXPECT_EQ(drxZELOCoordinateLimit(c.other), c.limit);
    }
}

TEST_F(ToneCircle, ADragWritesTheClampedPointAtEveryStepAndNothingOnRelease)
{
    open(0, 0);
    ASSERT_NE(circle(), nullptr);
    // Taken at the neutral point, as the reference for the tinted pixel at the end.
    const auto before = previewPixel(10, 20);
    // Centre; 60 to the right; far beyond the upper right corner; left of the centre. The release
    // comes at the last point.
    ASSERT_TRUE(platform::ui::UserEvents::drag(*window, "circle", { { 75, 75 }, { 135, 75 }, { 300, 300 }, { 20, 75 } }));
    // Positions in the view become coordinates by subtracting the centre, 75: 135 gives 60 and 20
    // gives -55. The position 300, 300 is 225, 225 from the centre and is clamped to 53, 53. The
    // press on the centre is logged too, although the point was already 0, 0.
    EXPECT_EQ(PointLog::entries(), (std::vector<std::string> { "3:0,0", "3:60,0", "3:53,53", "3:-55,0" }))
        << "one write of both coordinates and one refresh per step; none at the release";
    EXPECT_EQ(setting("CirX"), -55);
    EXPECT_EQ(setting("CirY"), 0);
    EXPECT_EQ(field("x")->stringValue(), "-55") << "the coordinate fields follow";
    EXPECT_EQ(circle()->getCurrentPoint().x, -55);

    // The tint: a point towards the red end changes the preview's grey patch.
    PointLog::entries().clear();
    // From 65 to 85 right of the centre; the second lies outside and is held at 75.
    ASSERT_TRUE(platform::ui::UserEvents::drag(*window, "circle", { { 140, 75 }, { 160, 75 } }));
    EXPECT_EQ(setting("CirX"), 75);
    const auto tinted = previewPixel(10, 20);
    // Red has to exceed green by a clear margin, so a tiny difference in the drawing does not pass
    // for a tint.
    EXPECT_GT(tinted.red, tinted.green + 0.05) << "the grey patch shows reddish";
    EXPECT_NE(tinted, before);
}

TEST_F(ToneCircle, AStoredPointBeyondTheCircleIsClampedWhenShown)
{
    // 300, -400 is 500 from the centre, so it is scaled by 75 / 500 = 0.15 to 45, -60. The test
    // looks at the point the circle shows, not at the stored settings.
    open(300, -400);
    ASSERT_NE(circle(), nullptr);
    EXPECT_EQ(circle()->getCurrentPoint().x, 45);
    EXPECT_EQ(circle()->getCurrentPoint().y, -60);
}

TEST_F(ToneCircle, TheCoordinateFieldsAndSteppersKeepInsideTheCircle)
{
    // The stored "CirY" sets the limit for "CirX", and the sign typed is kept: 60 allows 45 either
    // way, so -50 becomes -45. With 75 or more stored, only 0 is left. With 20 the limit is 72,
    // and -40 passes unchanged.
    const struct {
        const char* name;
        std::int64_t storedY;
        const char* typed;
        std::int64_t written;
    } cases[] = {
        { "CirY 74 and 20 typed", 74, "20", 12 },
        { "CirY 60 and -50 typed", 60, "-50", -45 },
        { "CirY -74 and 13 typed", -74, "13", 12 },
        { "CirY 75 holds CirX at 0", 75, "-3", 0 },
        { "CirY stored beyond the circle", 90, "20", 0 },
        { "inside the limit", 20, "-40", -40 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "CirX" starts at 5, which no row expects as its result, so a field that wrote nothing
        // would be noticed.
        open(5, c.storedY);
        auto* x = field("x");
        ASSERT_NE(x, nullptr);
        ASSERT_TRUE(x->replaceText(c.typed));
        // Ending the edit with Return hands the typed text over; both the setting and the text in
        // the field must then show the limited value and not the typed one.
        x->endEditing(platform::ui::TextMovement::Return);
        EXPECT_EQ(setting("CirX"), c.written);
        EXPECT_EQ(x->stringValue(), std::to_string(c.written));
    }
    // The stepper: up from 12 with CirY 74 stays at 12, so nothing changes.
    open(12, 74);
    auto* step = pane->findView<platform::ui::Stepper>("xStep");
    ASSERT_NE(step, nullptr);
    // 12 and 74 give 144 + 5476 = 5620, just inside 5625; 13 would give 5645.
    auto stepped = platform::ui::UserEvents::step(*window, "xStep", true);
    ASSERT_TRUE(stepped) << stepped.error().message();
    EXPECT_EQ(setting("CirX"), 12);
    // The step down shows that the stepper does write, so the unchanged 12 above was the limit at
    // work and not a dead control.
    stepped = platform::ui::UserEvents::step(*window, "xStep", false);
    ASSERT_TRUE(stepped) << stepped.error().message();
    EXPECT_EQ(setting("CirX"), 11);
}

TEST_F(ToneCircle, TheDefaultsButtonPutsThePointBack)
{
    open(30, -40);
    // The button has no setting of its own in the tag table. Its effect is seen in both stored
    // coordinates, in the circle's point and in the text field, so the refresh after the click is
    // covered as well.
    ASSERT_TRUE(platform::ui::UserEvents::click(*window, "defaults"));
    EXPECT_EQ(setting("CirX"), 0);
    EXPECT_EQ(setting("CirY"), 0);
    EXPECT_EQ(circle()->getCurrentPoint().x, 0);
    EXPECT_EQ(field("y")->stringValue(), "0");
}

TEST_F(ToneCircle, TheCellHoldsItsWrapperWeakly)
{
    open(10, 10);
    auto* nib = pane->findView<CDRXV2NibZELOColorCircle>("circle");
    ASSERT_NE(nib, nullptr);
    ASSERT_EQ(nib->cell()->getColorCircleDataSource(), circle());
    // The view outlives the pane's controls: its cell then reaches nothing and tracks nothing.
    std::shared_ptr<CDRXV2NibZELOColorCircle> kept;
    // findView gives no share in the view's ownership, so the owning pointer is looked up among
    // the pane's subviews. It keeps this one view alive through the teardown below.
    for (const auto& subview : pane->subviews())
        if (subview.get() == nib)
            kept = std::static_pointer_cast<CDRXV2NibZELOColorCircle>(subview);
    ASSERT_NE(kept, nullptr);
    // Everything that holds the pane is let go in turn: the window that shows it, the system, and
    // the test's own hold on the view. The pane pointer is cleared too, since what it refers to is
    // gone.
    window->close();
    window.reset();
    system.reset();
    view.reset();
    pane = nullptr;
    EXPECT_EQ(kept->cell()->getColorCircleDataSource(), nullptr);
    // Without a wrapper there is nowhere to write a point, so tracking has to end at once and
    // report false.
    EXPECT_FALSE(kept->cell()->trackMouse({}, kept->bounds(), kept.get(), true));
}

TEST_F(ToneCircle, TheCrossIsDrawnAtThePointOverTheOutline)
{
    open(0, 0);
    auto* nib = pane->findView("circle");
    // The view is 150 points square and the point is 0, 0, so the cross is centred on 75, 75 of
    // the bitmap.
    auto rep = nib->bitmapImageRepForCachingDisplay();
    nib->cacheDisplay(rep);
    // No picture loaded: the outline is stroked, and the cross's arms reach 5 units from the centre.
    EXPECT_GT(rep->colorAt(75, 75).alpha, 0.5) << "the centre of the cross";
    EXPECT_GT(rep->colorAt(79, 75).alpha, 0.3);
    // 79 is 4 from the centre and still on the arm of 5; 85 is 10 away and off it.
    EXPECT_EQ(rep->colorAt(85, 75).alpha, 0) << "beyond the arm";
    // About 49 from the centre, well within the outline at 75: a transparent pixel here shows that
    // the circle is stroked and not filled.
    EXPECT_EQ(rep->colorAt(40, 40).alpha, 0);
}
